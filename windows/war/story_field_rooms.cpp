#include "windows/war/story_field_rooms.h"

#include "data/story_tables.h"
#include "session/game_send.h"
#include "windows/war/story_field.h"

CStoryFieldRoomMng& CStoryFieldRoomMng::Instance() {
    static CStoryFieldRoomMng manager;
    return manager;
}

void CStoryFieldRoomMng::RemoveMember(int32_t k) {
    if (k < 0 || k >= kSlots) return;
    for (int32_t i = k; i + 1 < kSlots; ++i) members[static_cast<size_t>(i)] = members[static_cast<size_t>(i + 1)];
    members[kSlots - 1] = StoryFieldRoomMember{};
}

void CStoryFieldRoomMng::Reset() {
    roomId = 0;
    roomValue = secondRoomValue = 0;
    finished = 0;
    started = false;
    title.clear();
    comment.clear();
    currentStoryId = -1;
    members = {};
    ResetUnitSettings();
}

void CStoryFieldRoomMng::ResetUnitSettings() {
    for (StoryUnitSettingSlot& s : selection) {
        if (s.selected) SendStoryUnitSetting(s.row, s.column, 0);
        s = StoryUnitSettingSlot{};
    }
}

void CStoryFieldRoomMng::AddListEntry(const StoryFieldRoomListEntry& entry) {
    if (list.size() < kListRows) list.push_back(entry);
}

void CStoryFieldRoomMng::AcceptPendingRoom() {
    roomId = pending.roomId;
    title = pending.title;
    comment = pending.comment;
    roomValue = pending.memberLimit;
    secondRoomValue = pending.storyId;
    finished = pending.playing;
}

const std::u16string& StoryEntryName(const StoryCaptureRecord& entry) { return entry.text4; }

int32_t StoryEntryDifficulty(const StoryCaptureRecord& entry) { return entry.value24 == 1 ? 1 : 0; }

int32_t StoryFieldChapterKey() {
    const StoryFieldState& state = GetStoryFieldState();
    return static_cast<int32_t>(state.roomState[2]);
}

StoryFieldRoomWindows& GetStoryFieldRoomWindows() {
    static StoryFieldRoomWindows windows;
    return windows;
}

void OpenStoryFieldRoomEditWnd(int32_t mode) {
    StoryRoomWindow& edit = GetStoryFieldRoomWindows().edit;
    if (edit.open) return;
    edit.open = true;
    edit.mode = mode;
}

void CloseStoryFieldRoomEditWnd() { GetStoryFieldRoomWindows().edit.open = false; }
