/*
 * Holds the state of the room the player is in, and answers what the room windows ask about a
 * story. A room starts as pending, becomes the current one when the server accepts it, and is
 * wiped on leaving, when the unit settings are also cleared on the server. Members lie without
 * gaps from slot 0, and both the member removal and the flag loop rely on that. The free functions
 * below the manager keep no state of their own: they read the entry state or the story container,
 * so that the windows need not know the record's field names.
 */
#include "windows/war/story_field_rooms.h"

#include <algorithm>

#include "data/story_tables.h"
#include "session/game_send.h"
#include "windows/war/story_field.h"
#include "windows/war/story_field_entry.h"
#include "windows/war/story_field_room_wnd.h"

CStoryFieldRoomMng& CStoryFieldRoomMng::Instance() {
    static CStoryFieldRoomMng manager;
    return manager;
}

// Closes the gap by copying each later member one slot down, in ascending order so that a slot is
// read before it is overwritten. With members in slots 0 to 4 and k = 2, slot 3 goes to 2, slot 4
// to 3, and slot 4 becomes empty. mySlot is not adjusted here.
void CStoryFieldRoomMng::RemoveMember(int32_t k) {
    if (k < 0 || k >= kSlots) return;
    for (int32_t i = k; i + 1 < kSlots; ++i) {
        const StoryFieldRoomMember& next = members[static_cast<size_t>(i + 1)];
        members[static_cast<size_t>(i)] = next.charaId > 0 ? next : StoryFieldRoomMember{};
    }
    // The last slot has no follower to copy from, so the loop cannot empty it.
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
    mySlot = -1;
    // The unit settings are sent and cleared here; the pending room, the room list and its page
    // numbers stay as they are.
    ResetUnitSettings();
}

void CStoryFieldRoomMng::ResetUnitSettings() {
    for (StoryUnitSettingSlot& s : selection) {
        // The message needs the slot's row and column, so it goes out before the slot is
        // overwritten with defaults.
        if (s.selected) SendStoryUnitSetting(s.row, s.column, 0);
        s = StoryUnitSettingSlot{};
    }
}

void CStoryFieldRoomMng::SetAllMembersFlag(int32_t bit, bool on) {
    // Shifting a 32-bit value by 32 or more, or by a negative count, is undefined, so such bits
    // are refused.
    if (bit < 0 || bit >= 32) return;
    for (StoryFieldRoomMember& m : members) {
        if (m.charaId < 1) break;
        if (on) {
            m.flags |= 1u << bit;
        } else {
            m.flags &= ~(1u << bit);
        }
    }
}

// The pointer leads into the members array, so it must not be kept across a removal or a reset,
// after which the slot may hold somebody else or nobody.
const StoryFieldRoomMember* CStoryFieldRoomMng::OwnMember() const {
    if (mySlot < 0 || mySlot >= kSlots) return nullptr;
    const StoryFieldRoomMember& m = members[static_cast<size_t>(mySlot)];
    return m.charaId > 0 ? &m : nullptr;
}

void CStoryFieldRoomMng::AddListEntry(const StoryFieldRoomListEntry& entry) {
    // Rows beyond the fifteenth are dropped without notice.
    if (list.size() < kListRows) list.push_back(entry);
}

// Copies what pending knows of the room; members, mySlot and currentStoryId are left alone and
// have to be filled separately.
void CStoryFieldRoomMng::AcceptPendingRoom() {
    roomId = pending.roomId;
    title = pending.title;
    comment = pending.comment;
    roomValue = pending.memberLimit;
    secondRoomValue = pending.storyId;
    finished = pending.playing;
}

// The room state record's kind, chapter (negative: none) and fixed story.
int32_t StoryFieldGroupId() { return StoryFieldEntryState::Get().kind; }

int32_t StoryFieldChapterKey() { return StoryFieldEntryState::Get().category; }

int32_t StoryFieldFixedCaptureId() { return StoryFieldEntryState::Get().pendingFieldId; }

bool IsStoryListed(int32_t captureId) { return captureId >= 0 && StoryFieldEntryState::Get().IsFieldOpen(captureId); }

const std::u16string& StoryEntryName(const StoryCaptureRecord& entry) { return entry.text4; }

const std::u16string& StoryEntryPlace(const StoryCaptureRecord& entry) { return entry.text5; }

int32_t StoryEntryTime(const StoryCaptureRecord& entry) { return entry.value6; }

std::u16string StoryEntryDescription(const StoryCaptureRecord& entry) {
    std::u16string text = entry.text75;
    // Two characters become one, so the search resumes right behind the new line feed: "a$Rb" has
    // its mark at 1, becomes three characters long, and the scan goes on at 2.
    for (size_t at = text.find(u"$R"); at != std::u16string::npos; at = text.find(u"$R", at + 1)) {
        text.replace(at, 2, u"\n");
    }
    return text;
}

int32_t StoryEntryMapPicture(const StoryCaptureRecord& entry) { return entry.value74; }

int32_t StoryEntryFace(const StoryCaptureRecord& entry, int32_t index) {
    return index >= 0 && index < kStoryCastFaces ? entry.slotValues[index] : 0;
}

const std::u16string& StoryEntryCastName(const StoryCaptureRecord& entry, int32_t index) {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::u16string kNone;
    return index >= 0 && index < kStoryCastFaces ? entry.slotTexts[index] : kNone;
}

int32_t StoryEntryReward(const StoryCaptureRecord& entry, int32_t index) {
    return index >= 0 && index < kStoryRewards ? entry.listF[index] : 0;
}

int32_t StoryEntryDifficulty(const StoryCaptureRecord& entry) { return entry.pairSide; }

int32_t StoryEntryChapter(const StoryCaptureRecord& entry) { return entry.group; }

int32_t StoryEntryStoryGroup(const StoryCaptureRecord& entry) { return entry.kind; }

const StoryCaptureRecord* FindStoryEntry(int32_t captureId) { return CStoryFieldContainer::Instance().Find(captureId); }

bool StoryChapterExists(int32_t storyGroup, int32_t chapter) {
    return CStoryFieldContainer::Instance().FindGroupName(storyGroup, chapter) != nullptr;
}

int32_t FirstStoryChapter(int32_t storyGroup) { return CStoryFieldContainer::Instance().FirstGroupOfKind(storyGroup); }

std::vector<StoryChapterStory> StoryChapterStories(int32_t chapter) {
    std::vector<StoryChapterStory> stories;
    // ids[0] is the normal capture id and ids[1] the hard one, the same 0 and 1 that
    // StoryOfDifficulty accepts.
    for (const auto& [index, pair] : CStoryFieldContainer::Instance().CollectPairsOfGroup(chapter)) {
        stories.push_back(StoryChapterStory{pair.pairKey, pair.ids[0], pair.ids[1]});
    }
    return stories;
}

const StoryCaptureRecord* StoryOfDifficulty(int32_t storyKey, int32_t difficulty) {
    if (difficulty != 0 && difficulty != 1) return nullptr;
    return CStoryFieldContainer::Instance().GetPairRecord(storyKey, difficulty);
}

bool IsStoryFieldRoomReady() {
    if (!IsStoryFieldRoomWndOpen()) return false;
    // The ready mark is bit 0 of the own member's flags; without a valid own slot the answer is
    // false.
    const StoryFieldRoomMember* own = CStoryFieldRoomMng::Instance().OwnMember();
    return own != nullptr && (own->flags & 1u) != 0;
}
