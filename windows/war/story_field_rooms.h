#pragma once
// Story-field rooms (least versions of the room manager and its windows):
// the room the player is in with its eight member slots, the room list, and
// the list, edit, password and room windows' open and refresh state.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct StoryFieldRoomMember {
    uint32_t charaId = 0;  // below 1: an empty slot
    int16_t jobId = -100;
    uint8_t level = 0;
    uint8_t jobLevel = 0;
    std::u16string name;
    uint32_t flags = 0;  // bit 0: ready
    uint8_t byte = 0;
    std::array<std::pair<uint32_t, uint32_t>, 3> pairs{};
};

struct StoryFieldSelection {
    bool selected = false;
    int32_t row = 0;
    int32_t column = 0;
};

class CStoryFieldRoomMng {
public:
    static constexpr int32_t kSlots = 8;
    static CStoryFieldRoomMng& Instance();
    void Clear() { *this = CStoryFieldRoomMng{}; }
    // Member k leaves: the members behind it move up, slot 7 empties.
    void RemoveMember(int32_t k);

    uint32_t roomId = 0;
    uint32_t roomValue = 0;
    uint32_t secondRoomValue = 0;
    uint8_t finished = 0;
    bool started = false;  // the leader's start was accepted
    std::u16string title;
    std::u16string comment;
    std::array<StoryFieldSelection, 9> selection{};
    std::array<StoryFieldRoomMember, kSlots> members{};
};

struct StoryFieldRoomListEntry {
    std::u16string title;
    uint32_t roomId = 0;
    std::u16string leader;
    std::array<uint8_t, 3> bytes{};
    uint32_t value = 0;
    std::u16string comment;
    uint8_t byte4 = 0;
};

// A window of the room family: open, refreshed, and its title.
struct StoryRoomWindow {
    bool open = false;
    int32_t refreshes = 0;
    std::u16string title;
    void Refresh() {
        if (open) ++refreshes;
    }
};

struct StoryFieldRoomWindows {
    StoryRoomWindow list;
    uint16_t page = 0;
    uint16_t pageCount = 0;
    std::vector<StoryFieldRoomListEntry> entries;
    StoryRoomWindow edit;
    StoryRoomWindow password;
    StoryRoomWindow room;
    bool roomSubWindowOpen = false;
};
StoryFieldRoomWindows& GetStoryFieldRoomWindows();
