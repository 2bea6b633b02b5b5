#pragma once
// Story-field rooms: the room manager (`CStoryFieldRoomMng`) with one page of
// the room list, the room the player is about to create or join (pending),
// the room the player is in with its eight member slots, the story the room
// plays and the nine unit-setting slots; and the room and edit windows'
// open and refresh state (least versions). The room list and password
// windows are in story_field_room_list_wnd.h. Main thread only.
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
    uint8_t byte = 0;    // the member mark
    std::array<std::pair<uint32_t, uint32_t>, 3> pairs{};
};

// One of the nine unit-setting slots (three rows of three) the room's
// members fill; a set slot is cleared on the server when the story changes.
struct StoryUnitSettingSlot {
    bool selected = false;
    int32_t row = 0;
    int32_t column = 0;
};

// A room as the list shows it and as the manager keeps the pending and the
// current room.
struct StoryFieldRoomListEntry {
    std::u16string title;
    uint32_t roomId = 0;
    std::u16string leader;
    uint8_t memberCount = 0;
    uint8_t memberLimit = 0;
    uint8_t passwordFlag = 0;
    uint32_t storyId = 0;  // the capture id of the story the room plays
    std::u16string comment;
    uint8_t playing = 0;  // the members are in the story field
};

class CStoryFieldRoomMng {
public:
    static constexpr int32_t kSlots = 8;
    static constexpr size_t kListRows = 15;
    static CStoryFieldRoomMng& Instance();
    void Clear() { *this = CStoryFieldRoomMng{}; }
    // Member k leaves: the members behind it move up, slot 7 empties.
    void RemoveMember(int32_t k);
    // The room is left: its id and story forgotten, every member slot
    // emptied and the unit settings cleared on the server (the list stays).
    void Reset();
    // Sends 9150 (row, column, 0) for each set unit-setting slot and clears
    // them all.
    void ResetUnitSettings();

    // The room list (one page, at most 15 rooms).
    void ClearList() { list.clear(); }
    void AddListEntry(const StoryFieldRoomListEntry& entry);
    // The server accepted the pending room: it becomes the current room.
    void AcceptPendingRoom();

    uint32_t roomId = 0;
    uint32_t roomValue = 0;        // the member limit
    uint32_t secondRoomValue = 0;  // the story id the room plays
    uint8_t finished = 0;          // the playing flag
    bool started = false;          // the leader's start was accepted
    std::u16string title;
    std::u16string comment;
    std::array<StoryUnitSettingSlot, 9> selection{};
    std::array<StoryFieldRoomMember, kSlots> members{};
    int32_t currentStoryId = -1;  // the story the room windows show
    int16_t totalPages = 0;
    int16_t currentPage = 0;
    std::vector<StoryFieldRoomListEntry> list;
    StoryFieldRoomListEntry pending;
};

// What the room windows read of a story's capture entry
// ("storyfield_capture.csv"): its name (column 4) and its difficulty
// (column 24: 0 normal, 1 hard).
struct StoryCaptureRecord;
const std::u16string& StoryEntryName(const StoryCaptureRecord& entry);
int32_t StoryEntryDifficulty(const StoryCaptureRecord& entry);

// The chapter key the story field window chose (the room list asks for its
// rooms); -1 none.
int32_t StoryFieldChapterKey();

// A window of the family without its own class yet: open, refreshed, title.
struct StoryRoomWindow {
    bool open = false;
    int32_t refreshes = 0;
    int32_t mode = 0;  // the edit window: 0 create, 1 edit
    std::u16string title;
    void Refresh() {
        if (open) ++refreshes;
    }
};

struct StoryFieldRoomWindows {
    StoryRoomWindow edit;
    StoryRoomWindow room;
    bool roomSubWindowOpen = false;
};
StoryFieldRoomWindows& GetStoryFieldRoomWindows();
// The edit window (mode 0 create, 1 edit of the current room).
void OpenStoryFieldRoomEditWnd(int32_t mode);
void CloseStoryFieldRoomEditWnd();
