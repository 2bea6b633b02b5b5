#pragma once
// Story-field rooms: the room manager (`CStoryFieldRoomMng`) with one page of
// the room list, the room the player is about to create or join (pending),
// the room the player is in with its eight member slots and the own slot, the
// story the room plays and the nine unit-setting slots; the story selection
// the server chose (7352) and the stories it lists (7351); what the room
// windows read of a story's capture entry and of its chapter. The room list
// and password windows are in story_field_room_list_wnd.h, the room window in
// story_field_room_wnd.h and the edit window in story_field_room_edit_wnd.h.
// Main thread only.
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
    int32_t difficulty = 0;  // only in rooms this client builds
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
    // Sets or clears the bit in the flags of the members from slot 0 on,
    // stopping at the first empty slot.
    void SetAllMembersFlag(int32_t bit, bool on);
    bool IsLeader() const { return mySlot == 0; }
    // The own member of the room, or null.
    const StoryFieldRoomMember* OwnMember() const;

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
    int8_t mySlot = -1;           // the own member's slot; 0: the own player leads
    int32_t currentStoryId = -1;  // the story the room windows show
    int16_t totalPages = 0;
    int16_t currentPage = 0;
    std::vector<StoryFieldRoomListEntry> list;
    StoryFieldRoomListEntry pending;
};

// The story selection of the last room state (7352): the story group (kind),
// the chapter (-1 none) and the one story offered (a capture id; below 1:
// none).
int32_t StoryFieldGroupId();
int32_t StoryFieldChapterKey();
int32_t StoryFieldFixedCaptureId();
// Whether the server lists the capture id among the stories open now (7351).
bool IsStoryListed(int32_t captureId);

// What the room windows read of a story's capture entry
// ("storyfield_capture.csv").
struct StoryCaptureRecord;
inline constexpr int32_t kStoryCastFaces = 8;
inline constexpr int32_t kStoryRewards = 7;
const std::u16string& StoryEntryName(const StoryCaptureRecord& entry);
const std::u16string& StoryEntryPlace(const StoryCaptureRecord& entry);
int32_t StoryEntryTime(const StoryCaptureRecord& entry);
// The description with its "$R" marks turned into line feeds.
std::u16string StoryEntryDescription(const StoryCaptureRecord& entry);
int32_t StoryEntryMapPicture(const StoryCaptureRecord& entry);
int32_t StoryEntryFace(const StoryCaptureRecord& entry, int32_t index);
const std::u16string& StoryEntryCastName(const StoryCaptureRecord& entry, int32_t index);
int32_t StoryEntryReward(const StoryCaptureRecord& entry, int32_t index);
// 0 normal, 1 hard: the side of its story the entry is.
int32_t StoryEntryDifficulty(const StoryCaptureRecord& entry);
int32_t StoryEntryChapter(const StoryCaptureRecord& entry);
int32_t StoryEntryStoryGroup(const StoryCaptureRecord& entry);
const StoryCaptureRecord* FindStoryEntry(int32_t captureId);

// A story of a chapter with the capture ids of its two difficulties (0: none).
struct StoryChapterStory {
    int32_t storyKey = 0;
    int32_t normalId = 0;
    int32_t hardId = 0;
};
// Whether the story group has the chapter.
bool StoryChapterExists(int32_t storyGroup, int32_t chapter);
// The group's first chapter, or -1.
int32_t FirstStoryChapter(int32_t storyGroup);
// The chapter's stories in table order.
std::vector<StoryChapterStory> StoryChapterStories(int32_t chapter);
// The capture entry of the story for the difficulty (0 or 1), or null.
const StoryCaptureRecord* StoryOfDifficulty(int32_t storyKey, int32_t difficulty);

// Whether the room window is open and the own member is ready: the player's
// other actions wait (busy code 40).
bool IsStoryFieldRoomReady();
