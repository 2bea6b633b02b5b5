/*
 * Applies the lobby's friend messages to the member entries and sends the player's own state,
 * comment and request answers back. The setters share one path: find the entry by character id,
 * change it, then refresh the window. An id that is not listed is passed over, except in
 * SetFriend, which appends an entry for it. New entries take their slot from LowestFreeSlot, and
 * the own state and comment are stored here before they are sent.
 */
#include "game/friend_list.h"

#include <algorithm>
#include <array>

#include "session/lobby_social_send.h"

namespace {

void ClearPlayingValues(MemberEntry& e) {
    e.level = 0;
    e.tierLevels = {};
    e.jobId = -1;
}

}  // namespace

// Job 120 is tested first because its last digit, 0, would give tier 0. A negative id leaves a
// remainder of zero or less and ends in the default, so the result stays within 0..3 and can index
// the tier levels.
int32_t GetJobTier(int32_t job) {
    if (job == 120) return 3;
    switch (job % 10) {
        case 3: return 1;
        case 5: return 2;
        case 7: return 3;
        default: return 0;
    }
}

CFriendlistMng& CFriendlistMng::GetInstance() {
    static CFriendlistMng list;
    return list;
}

void CFriendlistMng::Clear() {
    CMemberMng::Clear();
    ownState = 0;
    ownComment.clear();
    pendingRegisterKind = -1;
    RefreshWindow();
}

bool CFriendlistMng::Refresh() {
    if (sortMode_ != 5 && sortMode_ != 6) return CMemberMng::Refresh();
    const auto map = [](const MemberEntry& e) { return e.mapId; };
    if (sortMode_ == 5) {
        SortBy([map](const MemberEntry& a, const MemberEntry& b) { return map(a) < map(b); });
    } else {
        SortBy([map](const MemberEntry& a, const MemberEntry& b) { return !(map(a) < map(b)); });
    }
    RefreshWindow();
    return true;
}

int32_t CFriendlistMng::LowestFreeSlot() const {
    // With slots 0, 1 and 3 in use the answer is 2. Head values outside 0..99 are passed over,
    // which keeps the index inside the array.
    std::array<bool, kSlots> used{};
    for (const MemberEntry& e : entries_) {
        if (e.head >= 0 && e.head < kSlots) used[static_cast<size_t>(e.head)] = true;
    }
    const auto free = std::find(used.begin(), used.end(), false);
    return free == used.end() ? 0 : static_cast<int32_t>(free - used.begin());
}

bool CFriendlistMng::AddFriend(uint32_t characterId, const std::u16string& name) {
    const auto id = static_cast<int32_t>(characterId);
    if (FindMember(id)) return false;
    MemberEntry e;
    e.head = LowestFreeSlot();
    e.charaId = id;
    e.name = name;
    e.gridX = e.gridY = 255;
    Append(std::move(e));
    RefreshWindow();
    return true;
}

std::optional<std::u16string> CFriendlistMng::RemoveFriend(uint32_t characterId) {
    const MemberEntry* e = FindMember(static_cast<int32_t>(characterId));
    if (!e) return std::nullopt;
    // Copied first, since RemoveById ends the entry that e points to.
    std::u16string name = e->name;
    RemoveById(static_cast<int32_t>(characterId));
    RefreshWindow();
    return name;
}

void CFriendlistMng::SetFriend(uint32_t characterId, const FriendInfo& info) {
    const auto id = static_cast<int32_t>(characterId);
    // Built from a default entry, so what the message does not carry, such as the other tiers'
    // levels, is not kept from the old entry.
    MemberEntry fresh;
    MemberEntry* e = FindMember(id);
    // An entry already listed keeps its slot, so that no two entries share one.
    fresh.head = e ? e->head : LowestFreeSlot();
    // Narrowed to 16 signed bits, so 65535 becomes -1. The tier is taken from this job even when
    // the race hides it: job 15 puts the job level into tierLevels[2] while jobId may read
    // kHiddenJob.
    const auto job = static_cast<int16_t>(info.jobId);
    fresh.race = info.race;
    fresh.jobId = info.race == kRaceHidingJob ? kHiddenJob : job;
    fresh.level = info.level;
    fresh.tierLevels[static_cast<size_t>(GetJobTier(job))] = info.jobLevel;
    fresh.mapId = static_cast<int32_t>(info.mapId);
    fresh.online = static_cast<int8_t>(info.state);
    fresh.name = info.name;
    fresh.charaId = id;
    fresh.comment = info.comment.substr(0, kCommentChars);
    if (e) {
        *e = std::move(fresh);
    } else {
        Append(std::move(fresh));
    }
    RefreshWindow();
}

void CFriendlistMng::SetFriendLevels(uint32_t characterId, int32_t level, const std::array<int32_t, 4>& tierLevels,
                                     int16_t jobId) {
    MemberEntry* e = FindMember(static_cast<int32_t>(characterId));
    if (!e) return;
    e->level = level;
    for (size_t t = 0; t < tierLevels.size(); ++t) {
        if (tierLevels[t] != -1) e->tierLevels[t] = tierLevels[t];
    }
    // Keeps kHiddenJob in place for a friend whose race hides the job; a negative job id is still
    // taken over.
    if (e->race != kRaceHidingJob || jobId < 0) e->jobId = jobId;
    RefreshWindow();
}

void CFriendlistMng::SetFriendMap(uint32_t characterId, uint32_t mapId) {
    MemberEntry* e = FindMember(static_cast<int32_t>(characterId));
    if (!e) return;
    e->mapId = static_cast<int32_t>(mapId);
    RefreshWindow();
}

void CFriendlistMng::SetFriendComment(uint32_t characterId, const std::u16string& comment) {
    MemberEntry* e = FindMember(static_cast<int32_t>(characterId));
    if (!e) return;
    e->comment = comment.substr(0, kCommentChars);
    RefreshWindow();
}

void CFriendlistMng::SetFriendState(uint32_t characterId, uint8_t state) {
    MemberEntry* e = FindMember(static_cast<int32_t>(characterId));
    if (!e) return;
    e->online = static_cast<int8_t>(state);
    // The levels and job are cleared directly, the map and comment through their setters, which
    // find the entry by id again and refresh the window themselves.
    if (e->online == 0) {
        ClearPlayingValues(*e);
        RefreshWindow();
        SetFriendMap(characterId, 0);
        SetFriendComment(characterId, {});
    }
    RefreshWindow();
}

int32_t CFriendlistMng::AnswerFriendRequest(uint32_t characterId, uint32_t answer) {
    return SendFriendAnswer(answer, characterId);
}

int32_t CFriendlistMng::SetMyComment(const std::u16string& text) {
    // Cut before the comparison, so a text that differs only after its 127th character counts as
    // unchanged.
    const std::u16string comment = text.substr(0, kOwnCommentChars);
    if (comment == ownComment) return 0;
    ownComment = comment;
    return SendFriendComment(comment.c_str());
}

int32_t CFriendlistMng::SetMyState(uint8_t state) {
    ownState = state;
    return SendFriendStatus(state);
}

std::vector<uint32_t> CFriendlistMng::CharacterIds() const {
    std::vector<uint32_t> ids;
    ids.reserve(entries_.size());
    // Ids are stored signed; the cast back restores those above 2147483647.
    for (const MemberEntry& e : entries_) ids.push_back(static_cast<uint32_t>(e.charaId));
    return ids;
}

void RefreshFriendlistOwnEntry() { CFriendlistMng::GetInstance().RequestOwnEntryRefresh(); }
