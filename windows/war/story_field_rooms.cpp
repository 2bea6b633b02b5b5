#include "windows/war/story_field_rooms.h"

CStoryFieldRoomMng& CStoryFieldRoomMng::Instance() {
    static CStoryFieldRoomMng manager;
    return manager;
}

void CStoryFieldRoomMng::RemoveMember(int32_t k) {
    if (k < 0 || k >= kSlots) return;
    for (int32_t i = k; i + 1 < kSlots; ++i) members[static_cast<size_t>(i)] = members[static_cast<size_t>(i + 1)];
    members[kSlots - 1] = StoryFieldRoomMember{};
}

StoryFieldRoomWindows& GetStoryFieldRoomWindows() {
    static StoryFieldRoomWindows windows;
    return windows;
}
