/*
 * Keeps the party, block, ring, abyss team and partner-protect lists as entries of one shared
 * shape, and tells the windows about changes through installed hooks. Most setters look an entry
 * up by character id, change it, and then call the refresh, relayout or info window hook that
 * suits the change. Refresh turns the sort mode into a test and hands it to SortBy, which reorders
 * the stored entries before the window is redrawn. Overrides of Clear reset their own fields and
 * leave the entries to the base. Requests to the player or server do not change a list themselves.
 */
#include "game/member_manager.h"

#include <algorithm>
#include <string_view>

#include "chara/my_player_entry.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "game/friend_list.h"
#include "game/partner_protect_rooms.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/request_boxes.h"

namespace {

using Entry = MemberEntry;
using Test = std::function<bool(const Entry&, const Entry&)>;

// The test is strict, so entries with equal keys keep their present order.
template <class Key>
Test Ascending(Key key) {
    return [key](const Entry& a, const Entry& b) { return key(a) < key(b); };
}
// Holds for equal keys too, so ties come out in reverse order: two members of level 5 swap places
// at each sort. std::sort requires a strict order and could not take this test, while SortBy can.
template <class Key>
Test Descending(Key key) {
    return [key](const Entry& a, const Entry& b) { return !(key(a) < key(b)); };
}

const auto kHead = [](const Entry& e) { return e.head; };
const auto kLevel = [](const Entry& e) { return e.level; };
const auto kName = [](const Entry& e) { return e.name; };
const auto kJob = [](const Entry& e) { return e.jobId; };
const auto kOnline = [](const Entry& e) { return e.online; };
const auto kMap = [](const Entry& e) { return e.mapId; };
// The byte is compared as signed, so a stored 255 counts as -1 and sorts below 0.
const auto kRace = [](const Entry& e) { return static_cast<int32_t>(static_cast<int8_t>(e.race)); };

// The ring's rank order: whether a candidate rank a goes ahead of rank b.
bool RankGoesAhead(int32_t a, int32_t b) {
    // With a 0 on either side only b decides: 0 goes ahead of 8, 8 does not go ahead of 0, and two
    // zeros give false.
    if (a == 0 || b == 0) return b > 0;
    // Once b has bit 0 or 1, a goes ahead unless it has bit 0 itself: 2 goes ahead of 1, but 1
    // does not go ahead of 2.
    if (b & 0x3) return (a & 0x1) == 0;
    if (a == 8) return true;
    if (b == 8) return false;
    return a < b;
}

constexpr uint32_t kQuestionBoxMs = 30000;
// The value 1 can serve twice because the removal question goes through ShowFriendMsgBox and the
// kick question through ShowRingMsgBox. The two ring boxes share one function and need different
// numbers.
constexpr int32_t kRemovalBox = 1;
constexpr int32_t kRingKickBox = 1;
constexpr int32_t kRingLeaveBox = 2;

const MemberWindowHooks& InstalledMemberWindowHooks() { return GetMemberWindowHooks(); }

// The text of a key with one name in place of its "%s".
std::u16string WithName(const char* key, const std::u16string& name) {
    return FillTextArguments(LookupTextF("%s", key), {TextArgument::Text(name.c_str())});
}

// Calling an empty std::function throws, so the hook is tested first. The lists can thus change
// before any window hook is installed.
void Relayout(int32_t tab, int32_t id) {
    if (InstalledMemberWindowHooks().relayoutTab) InstalledMemberWindowHooks().relayoutTab(tab, id);
}
void InfoWindows(const Entry& e) {
    if (InstalledMemberWindowHooks().updateInfoWindows) InstalledMemberWindowHooks().updateInfoWindows(e);
}
void MemberWindows() {
    // An unset option hook counts as windows on; only a hook that is set and returns true stops
    // the rebuild.
    if (InstalledMemberWindowHooks().rebuildPartyMemberWindows && !(InstalledMemberWindowHooks().partyMemberWindowsOff && InstalledMemberWindowHooks().partyMemberWindowsOff())) {
        InstalledMemberWindowHooks().rebuildPartyMemberWindows();
    }
}

Entry ResetPartyEntry() {
    Entry e;
    e.head = -1;
    e.jobId = -1;
    return e;
}

// Leaves the id, head and name alone, so the member stays listed and can still be found. The
// values cleared here stay empty until the setters bring them again.
void PartyOfflineReset(Entry& e) {
    e.statusWords = {};
    e.cellX = e.cellY = 0;
    e.mapId = 0;
    e.hp = e.hpMax = e.gauge1 = e.gauge1Max = e.gauge2 = e.gauge2Max = 0;
    e.tierLevels = {};
    e.level = 0;
    e.jobId = -1;
    e.race = 0;
}

// Removes the first entry whose head equals the head of the member's entry.
bool RemoveMatchingHead(std::list<Entry>& entries, int32_t id) {
    auto member = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.charaId == id; });
    if (member == entries.end()) return false;
    const int32_t head = member->head;
    // This search cannot fail, since the member found above has this head itself, so erase gets a
    // valid iterator.
    entries.erase(std::find_if(entries.begin(), entries.end(), [head](const Entry& e) { return e.head == head; }));
    return true;
}

}  // namespace

// Returns the one shared set by reference, so installing a hook means assigning to its field, and
// the lists here use it from the next call on.
MemberWindowHooks& GetMemberWindowHooks() {
    static MemberWindowHooks hooks;
    return hooks;
}

// ---- the common list ----

bool CMemberMng::IsMemberActive(int32_t id) const {
    const Entry* e = FindMember(id);
    return e && e->head == 0;
}

bool CMemberMng::Contains(int32_t id) const { return FindMember(id) != nullptr; }

// Looks in the ring's list whichever list it is called on. The mask 0x5 tests bits 0 and 2, so
// ranks 1 and 4 count while 2 and 8 do not.
bool CMemberMng::IsFlaggedMember(int32_t id) const {
    const Entry* e = CRingMng::GetInstance().FindMember(id);
    return e && (e->rank & 0x5) != 0;
}

void CMemberMng::Clear() {
    // The info windows are told while the entries still exist, because they get references into
    // the list. A hook must not add or remove entries during this loop.
    for (const Entry& e : entries_) InfoWindows(e);
    entries_.clear();
}

// True means only that the question was shown. The member stays listed, and the id goes along with
// the box.
bool CMemberMng::AskRemoval(int32_t id) const {
    const Entry* e = FindMember(id);
    if (!e) return false;
    const std::u16string text = WithName("GAME_FRIEND_DEL", e->name);
    ShowFriendMsgBox(kRemovalBox, static_cast<uint32_t>(id), u"", text.c_str(), false, kMsgBoxOkCancel,
                     kQuestionBoxMs);
    return true;
}

void CMemberMng::RefreshWindow() const {
    if (InstalledMemberWindowHooks().refreshTab) InstalledMemberWindowHooks().refreshTab(tab_);
}

bool CMemberMng::Refresh() {
    // The sort comes first so the window shows the new order; an unhandled mode returns before
    // either the order or the window is touched.
    if (!SortBase(sortMode_)) return false;
    RefreshWindow();
    return true;
}

bool CMemberMng::SortBase(int32_t mode) {
    switch (mode) {
        case 0: SortBy(Ascending(kHead)); return true;
        case 1: SortBy(Ascending(kLevel)); return true;
        case 2: SortBy(Descending(kLevel)); return true;
        case 3: SortBy(Ascending(kName)); return true;
        case 4: SortBy(Descending(kName)); return true;
        case 7: SortBy(Ascending(kJob)); return true;
        case 8: SortBy(Descending(kJob)); return true;
        case 9: SortBy(Ascending(kOnline)); return true;
        case 10: SortBy(Descending(kOnline)); return true;
        // Modes 5 and 6 end here because they are not common to the lists; the party and the abyss
        // team sort by map for them in their own Refresh.
        default: return false;
    }
}

// Bottom-up merge sort on a copy: runs of 1, 2, 4 and so on are merged in pairs. Levels 3, 1, 2
// ascending become 1, 3, 2 after width 1 and 1, 2, 3 after width 2. Each comparison only picks
// which run gives the next entry, so a test that holds for equal keys still ends properly.
void CMemberMng::SortBy(const Test& goesAhead) {
    std::vector<Entry> items(entries_.begin(), entries_.end());
    std::vector<Entry> merged;
    for (size_t width = 1; width < items.size(); width *= 2) {
        merged.clear();
        for (size_t start = 0; start < items.size(); start += 2 * width) {
            size_t a = start;
            // Both ends are cut to the size: with 3 items and width 1, the pass at start 2 gets an
            // empty second run and copies the last item as it is.
            const size_t aEnd = std::min(start + width, items.size());
            size_t b = aEnd;
            const size_t bEnd = std::min(start + 2 * width, items.size());
            while (a < aEnd && b < bEnd) merged.push_back(goesAhead(items[b], items[a]) ? items[b++] : items[a++]);
            while (a < aEnd) merged.push_back(items[a++]);
            while (b < bEnd) merged.push_back(items[b++]);
        }
        items.swap(merged);
    }
    // Entries are written back by value, so a pointer taken from FindMember before a sort may
    // afterwards be invalid or show another member.
    entries_.assign(items.begin(), items.end());
}

// The pointer leads into the list itself, so writes through it change the stored entry. Adding or
// removing other entries leaves it valid; removing this one does not.
MemberEntry* CMemberMng::FindMember(int32_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.charaId == id; });
    return it == entries_.end() ? nullptr : &*it;
}

// The cast is sound because the search changes nothing, and the result becomes const again.
const MemberEntry* CMemberMng::FindMember(int32_t id) const { return const_cast<CMemberMng*>(this)->FindMember(id); }

// Returns null for an id already listed and leaves that entry unchanged. No window is told, so the
// caller has to do that.
MemberEntry* CMemberMng::Append(MemberEntry entry) {
    if (FindMember(entry.charaId)) return nullptr;
    entries_.push_back(std::move(entry));
    return &entries_.back();
}

// Removes only the first entry with this head and does not refresh the window.
void CMemberMng::RemoveByHead(int32_t head) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [head](const Entry& e) { return e.head == head; });
    if (it != entries_.end()) entries_.erase(it);
}

void CMemberMng::RemoveById(int32_t id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.charaId == id; });
    if (it != entries_.end()) entries_.erase(it);
}

// ---- party ----

CPartyMng& CPartyMng::GetInstance() {
    static CPartyMng instance;
    return instance;
}

void CPartyMng::Clear() {
    partyId = 0;
    dropRule = 0;
    CMemberMng::Clear();
}

bool CPartyMng::Refresh() {
    // Taken before the base Refresh, which rejects both modes.
    if (sortMode_ == 5 || sortMode_ == 6) {
        SortBy(sortMode_ == 5 ? Ascending(kMap) : Descending(kMap));
        RefreshWindow();
        return true;
    }
    return CMemberMng::Refresh();
}

void CPartyMng::SetMember(int32_t head, int32_t id, const std::u16string& name) {
    if (head >= 0) {
        if (Entry* e = FindMember(id)) {
            e->name = name;
            e->head = head;
            RefreshWindow();
            return;
        }
        // Only a new member gets here; a listed one was renamed in place above, which keeps its
        // gauges, job and location.
        Entry e = ResetPartyEntry();
        e.charaId = id;
        e.head = head;
        e.name = name;
        // Runs after id, head and name are set and before the entry is stored, so the info windows
        // see the own values at once. Both callbacks must be installed for it to run.
        if (ownCharaId && ownCharaId() == id && fillOwnEntry) fillOwnEntry(e);
        Entry* added = Append(std::move(e));
        MemberWindows();
        if (added) InfoWindows(*added);
    } else if (const Entry* e = FindMember(id)) {
        // Must come before the removal, because the hook receives a reference to the entry that is
        // about to be erased.
        if (InstalledMemberWindowHooks().closeInfoWindows) InstalledMemberWindowHooks().closeInfoWindows(*e);
        RemoveMatchingHead(entries_, id);
        MemberWindows();
    }
    RefreshWindow();
}

void CPartyMng::SetMemberOnline(int32_t id, int32_t flag) {
    Entry* e = FindMember(id);
    if (!e) return;
    // The party stores only 0 or 1, so a flag of 2 becomes 1; the ring keeps the raw value.
    e->online = flag != 0 ? 1 : 0;
    if (flag == 0) PartyOfflineReset(*e);
    Relayout(2, id);
    MemberWindows();
    InfoWindows(*e);
}

void CPartyMng::SetMemberGauges(int32_t id, int32_t hp, int32_t hpMax, int32_t g1, int32_t g1Max, int32_t g2,
                                int32_t g2Max) {
    Entry* e = FindMember(id);
    if (!e) return;
    e->hp = hp;
    e->hpMax = hpMax;
    e->gauge1 = g1;
    e->gauge1Max = g1Max;
    e->gauge2 = g2;
    e->gauge2Max = g2Max;
    InfoWindows(*e);
}

void CPartyMng::SetMemberLocation(int32_t id, int32_t mapId, int32_t cellX, int32_t cellY) {
    Entry* e = FindMember(id);
    if (!e) return;
    e->mapId = mapId;
    e->cellX = cellX;
    e->cellY = cellY;
    Relayout(2, id);
    MemberWindows();
    InfoWindows(*e);
}

void CPartyMng::SetMemberJob(int32_t id, int32_t race, int32_t jobId, int32_t level, int32_t jobLevel) {
    Entry* e = FindMember(id);
    // Job news for an offline member is dropped, as it would refill the values the offline reset
    // cleared. The online flag therefore has to arrive first.
    if (!e || e->online == 0) return;
    e->level = level;
    e->race = static_cast<uint8_t>(race);
    // Race 3 is stored with job -100 whatever job was sent, while the tier below is still worked
    // out from the job sent.
    e->jobId = race == 3 ? -100 : jobId;
    // The tier indexes four slots without a check, so GetJobTier must return 0 to 3 here.
    e->tierLevels[static_cast<size_t>(GetJobTier(jobId))] = jobLevel;
    Relayout(2, id);
}

void CPartyMng::SetMemberStatusWords(int32_t id, const std::array<uint32_t, 11>& words) {
    Entry* e = FindMember(id);
    if (!e) return;
    e->statusWords = words;
    InfoWindows(*e);
}

void CPartyMng::SetMemberGridCell(int32_t id, uint8_t x, uint8_t y) {
    Entry* e = FindMember(id);
    if (!e) return;
    e->gridX = x;
    e->gridY = y;
    MemberWindows();
}

void CPartyMng::SetMemberArchValue(int32_t id, int32_t value) {
    if (Entry* e = FindMember(id)) e->archValue = value;
}

// A send result of 0 counts as success. The member stays listed until SetMember is called with a
// negative head.
bool CPartyMng::Request(int32_t id) { return SendPartyKick(id) == 0; }

void CPartyMng::ConfirmLeave() { SendPartyLeave(); }

void CPartyMng::SetDropRule(int32_t rule) {
    dropRule = rule;
    RefreshWindow();
}

// ---- block list ----

namespace {
std::u16string& PendingBlockName() {
    static std::u16string name;
    return name;
}
constexpr size_t kPendingNameChars = 31;
}  // namespace

CBlockListMng& CBlockListMng::GetInstance() {
    static CBlockListMng instance;
    return instance;
}

// The pending name and pending delete id live outside the instance and survive this.
void CBlockListMng::Clear() {
    value = 0;
    bytes.fill(0);
    CMemberMng::Clear();
}

void CBlockListMng::SetEntry(int32_t id, const std::u16string& name) {
    // A nonzero id is matched by id alone. With id 0 the name decides, so adding the same name
    // twice leaves one entry.
    Entry* existing = id != 0 ? FindMember(id) : nullptr;
    if (!existing && id == 0) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
        if (it != entries_.end()) existing = &*it;
    }
    if (existing) {
        existing->name = name;
    } else {
        Entry e;
        e.head = 0;
        e.charaId = id;
        e.name = name;
        // Append would not do here: entries added by name all carry id 0, and it would refuse the
        // second one. The capacity is not checked either; callers ask HasRoom.
        entries_.push_back(std::move(e));
    }
    RefreshWindow();
}

// Compares the whole name exactly, including case. An empty name never matches, even if an entry
// has one.
bool CBlockListMng::Contains(const std::u16string& name) const {
    return !name.empty() &&
           std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

void CBlockListMng::SetPendingName(const char16_t* name) {
    // A null name empties the pending name, since building a string from null is undefined. Longer
    // names are cut, so 40 units keep the first 31.
    const std::u16string text = name ? name : u"";
    PendingBlockName() = text.substr(0, kPendingNameChars);
}

const std::u16string& CBlockListMng::GetPendingName() { return PendingBlockName(); }

namespace {
int32_t& PendingDeleteId() {
    static int32_t id = 0;
    return id;
}
}  // namespace

void CBlockListMng::SetPendingDeleteId(int32_t id) { PendingDeleteId() = id; }
int32_t CBlockListMng::GetPendingDeleteId() { return PendingDeleteId(); }

// ---- ring ----

CRingMng& CRingMng::GetInstance() {
    static CRingMng instance;
    return instance;
}

void CRingMng::Clear() {
    // Emblem requests already queued are left alone; ClearEmblemRequests drops those.
    ringId = valueA = valueB = capacity = 0;
    castleState = 0;
    CMemberMng::Clear();
}

// The ring numbers its modes its own way: mode 1 is level descending here but ascending in
// SortBase. Only mode 0 may be passed to the base.
bool CRingMng::Refresh() {
    switch (sortMode_) {
        case 0: return CMemberMng::Refresh();
        case 1: SortBy(Descending(kLevel)); break;
        case 2: SortBy(Ascending(kLevel)); break;
        case 3: SortBy(Descending(kName)); break;
        case 4: SortBy(Ascending(kName)); break;
        case 5: SortBy(Descending(kJob)); break;
        case 6: SortBy(Ascending(kJob)); break;
        case 7: SortBy(Descending(kRace)); break;
        case 8: SortBy(Ascending(kRace)); break;
        // The negated test gives the opposite direction to mode 10, in the same way as Descending
        // reverses ties.
        case 9: SortBy([](const Entry& a, const Entry& b) { return !RankGoesAhead(a.rank, b.rank); }); break;
        case 10: SortBy([](const Entry& a, const Entry& b) { return RankGoesAhead(a.rank, b.rank); }); break;
        case 11: SortBy(Descending(kOnline)); break;
        case 12: SortBy(Ascending(kOnline)); break;
        default: return false;
    }
    RefreshWindow();
    return true;
}

void CRingMng::SetMember(int32_t head, int32_t id, const std::u16string& name, uint8_t race, uint8_t sex,
                         int32_t rank) {
    if (head >= 0) {
        Entry* e = FindMember(id);
        if (!e) {
            Entry fresh;
            fresh.charaId = id;
            // Cannot return null, because the lookup just above found no entry with this id.
            e = Append(std::move(fresh));
        }
        e->name = name;
        e->head = head;
        e->race = race;
        e->sex = sex;
        e->rank = rank;
    } else {
        RemoveMatchingHead(entries_, id);
    }
    RefreshWindow();
}

void CRingMng::SetMemberJob(int32_t id, int32_t jobId, int32_t level, int32_t jobLevel) {
    Entry* e = FindMember(id);
    if (!e) return;
    // The race comes from the stored entry, so SetMember has to deliver it before the job arrives.
    e->jobId = e->race == 3 ? -100 : jobId;
    e->level = level;
    e->tierLevels[static_cast<size_t>(GetJobTier(jobId))] = jobLevel;
    Relayout(1, id);
}

void CRingMng::SetMemberOnline(int32_t id, int32_t flag) {
    Entry* e = FindMember(id);
    if (!e) return;
    e->online = flag;
    Relayout(1, id);
}

void CRingMng::SetMemberRank(int32_t id, int32_t rank) {
    Entry* e = FindMember(id);
    if (!e) return;
    e->rank = rank;
    Relayout(1, id);
    InfoWindows(*e);
}

void CRingMng::SetRingValues(int32_t id, int32_t a, int32_t b, int32_t cap) {
    // Values for another ring are ignored, so ringId must be set before this is called.
    if (id != ringId) return;
    valueA = a;
    valueB = static_cast<int8_t>(b);
    // Only the low byte is kept, read as signed: 255 becomes -1, which IsFull treats as having no
    // limit.
    capacity = static_cast<int8_t>(cap);
    // The id -1 is passed because the change belongs to no single member.
    Relayout(1, -1);
}

void CRingMng::UpdateMyEntry(int32_t ownId, int32_t jobId, int32_t level, const std::array<int32_t, 4>& tiers) {
    Entry* e = FindMember(ownId);
    if (!e) return;
    e->jobId = jobId;
    e->level = level;
    e->tierLevels = tiers;
    Relayout(1, ownId);
}

bool CRingMng::Request(int32_t id) {
    const Entry* own = FindMember(static_cast<int32_t>(GetMyPlayerEntryValues().characterId));
    // An own player missing from the list asks with rank 0.
    const char* key = Request(id, own ? own->rank : 0);
    // Compares the text, not the pointer. Any other key means the kick was not offered, so no box
    // opens and the result is false.
    if (key == nullptr || std::string_view(key) != "GAME_RING_KICK_Q") return false;
    // The lookup is used unchecked, which relies on the two-argument Request giving the question
    // key only for a listed id.
    const std::u16string text = WithName(key, FindMember(id)->name);
    ShowRingMsgBox(kRingKickBox, static_cast<uint32_t>(id), u"", text.c_str(), false, kMsgBoxOkCancel, kQuestionBoxMs);
    return true;
}

// Only asks, unlike the party's version, which sends the leave at once.
void CRingMng::ConfirmLeave() {
    const std::u16string text = LookupTextF("%s", "GAME_RING_LEAVE_Q");
    ShowRingMsgBox(kRingLeaveBox, 0, u"", text.c_str(), false, kMsgBoxOkCancel, kQuestionBoxMs);
}

bool CRingMng::IsMyPlayerLeader(int32_t ownId) const {
    // Unset slots of leaderIds hold 0, so an own id of 0 must be turned away first or it would
    // match one of them.
    return ownId != 0 && std::find(leaderIds.begin(), leaderIds.end(), ownId) != leaderIds.end();
}

void CRingMng::QueueEmblemRequest(uint32_t ring, uint32_t version) { emblemRequests_.emplace_back(ring, version); }

int32_t CRingMng::PumpRequests(int32_t frameMs, EmblemRequestSender send) {
    // The countdown stands still while the queue is empty, so a pair queued later first waits out
    // whatever remains of it.
    if (emblemRequests_.empty()) return 0;
    if (emblemCountdownMs_ > 0) {
        // A negative frame time counts as 0 and cannot lengthen the wait. From 3000 at 16 ms a
        // frame, 188 calls bring it to 0 or below, and the call after that sends.
        emblemCountdownMs_ -= std::max(frameMs, 0);
        return 0;
    }
    // Copies the pair, since pop_front destroys the original. It has left the queue before the
    // sender runs, so a failed send is not repeated here.
    const auto [ring, version] = emblemRequests_.front();
    emblemRequests_.pop_front();
    emblemCountdownMs_ = kEmblemRequestSpacingMs;
    return send != nullptr ? send(ring, version) : 0;
}

void CRingMng::ClearEmblemRequests() {
    emblemRequests_.clear();
    // Without this the first request queued afterwards would wait out the old countdown.
    emblemCountdownMs_ = 0;
}

const char* CRingMng::ErrorKey(int32_t set, int32_t code) {
    static constexpr const char* kFirst[] = {"GAME_RING_ERR_1", "GAME_RING_ERR_2", "GAME_RING_ERR_3",
                                             "GAME_RING_ERR_4", "GAME_RING_ERR_5", "GAME_RING_ERR_6"};
    // Codes -1 to -6 map to slots 0 to 5: code -3 gives 3 - 1 = 2, the third key. The range test
    // keeps the index inside the table. Any other set uses the switch below.
    if (set == 0) return code <= -1 && code >= -6 ? kFirst[-code - 1] : nullptr;
    switch (code) {
        case -1: return "GAME_RING_ERR_11";
        case -2: return "GAME_RING_ERR_7";
        case -3: return "GAME_RING_ERR_8";
        case -11: return "GAME_RING_ERR_9";
        case -12: return "GAME_RING_ERR_10";
        default: return nullptr;
    }
}

// ---- abyss team and partner-protect room ----

CAbyssTeamMng& CAbyssTeamMng::GetInstance() {
    static CAbyssTeamMng instance;
    return instance;
}

void CAbyssTeamMng::Clear() {
    team = MemberEntry{};
    teamValues = {};
    CMemberMng::Clear();
    // The base Clear does not refresh the tab, so it is done here once the entries are gone.
    RefreshWindow();
}

bool CAbyssTeamMng::Refresh() {
    // Splits only head 0 from the rest. Mode 10 puts it first and keeps the order within both
    // groups; mode 9 puts it last and reverses each group. Both replace the online sort that the
    // base has under these numbers.
    const auto headZeroFirst = [](const Entry& a, const Entry& b) { return a.head == 0 && b.head != 0; };
    switch (sortMode_) {
        case 5: SortBy(Ascending(kMap)); break;
        case 6: SortBy(Descending(kMap)); break;
        case 9: SortBy([&](const Entry& a, const Entry& b) { return !headZeroFirst(a, b); }); break;
        case 10: SortBy(headZeroFirst); break;
        default: return CMemberMng::Refresh();
    }
    RefreshWindow();
    return true;
}

void CAbyssTeamMng::UpdateMember(int32_t slot, int32_t jobId, int32_t level, int32_t jobLevel, int32_t mapId,
                                 int32_t further) {
    Entry* e = &team;
    if (slot != 0) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [slot](const Entry& x) { return x.head == slot; });
        if (it == entries_.end()) return;
        e = &*it;
    }
    // A negative stored job, such as the -1 of a fresh entry, is kept; the other values are
    // written in any case.
    if (e->jobId >= 0) e->jobId = jobId;
    e->level = level;
    e->tierLevels[0] = jobLevel;
    e->mapId = mapId;
    e->further = further;
    RefreshWindow();
}

void CAbyssTeamMng::SetMemberValues(int8_t slot, uint8_t a, uint8_t b, uint8_t v1, uint8_t v2) {
    // Does not stop at the first match, so entries sharing the head all get the values. No window
    // is refreshed.
    for (Entry& e : entries_) {
        if (e.head != slot) continue;
        e.abyssBytes = {a, b};
        e.abyssValues = {v1, v2};
    }
}

void CAbyssTeamMng::SetTeamValues(int8_t a, uint8_t b, uint8_t c) { teamValues = {a, b, c}; }

CPPMemberMng& CPPMemberMng::GetInstance() {
    static CPPMemberMng instance;
    return instance;
}

// Searches by head; FindMember is the search by character id.
MemberEntry* CPPMemberMng::FindByKey(int32_t key) {
    for (Entry& e : entries_) {
        if (e.head == key) return &e;
    }
    return nullptr;
}

void CPPMemberMng::SetAllReady(int32_t state) {
    for (Entry& e : entries_) e.ready = state;
}

void CPPMemberMng::Clear() {
    value = 0;
    masterId = 0;
    CMemberMng::Clear();
    RefreshWindow();
}

void CPPMemberMng::UpdateMyPartner(int32_t ownId, int32_t itemId, int32_t kind, const PartnerValues& v) {
    Entry* e = FindMember(ownId);
    if (!e) return;
    // Both conditions are needed, and when one fails every partner field is written as 0, so
    // nothing of an earlier partner remains in the row.
    const bool partner = kind == 85 && itemId > 0;
    e->partnerItemId = partner ? itemId : 0;
    e->partnerLevel = partner ? v.level : 0;
    e->partnerTransformed = partner ? v.transformed : 0;
    e->partnerByte = partner ? v.partnerByte : 0;
    e->partnerEquipLevel = partner ? v.equipLevel : 0;
    RefreshWindow();
    // The partner-protect menu's member rows show the own partner too.
    if (const PartnerProtectWindowHooks& hooks = GetPartnerProtectWindowHooks(); hooks.updateMenuLayout) {
        hooks.updateMenuLayout();
    }
}

bool CPPMemberMng::Refresh() {
    const auto pLevel = [](const Entry& e) { return e.partnerLevel; };
    const auto equip = [](const Entry& e) { return e.partnerEquipLevel; };
    const auto item = [](const Entry& e) { return e.partnerItemId; };
    const auto pByte = [](const Entry& e) { return e.partnerByte; };
    const auto further = [](const Entry& e) { return e.further; };
    // Modes 1, 2 and 5 to 12 sort by partner and room values, so an unknown mode is refused here
    // rather than passed to the base, where the numbers mean other keys.
    switch (sortMode_) {
        case 0: SortBy(Ascending(kHead)); break;
        case 1: SortBy(Ascending(pLevel)); break;
        case 2: SortBy(Descending(pLevel)); break;
        case 3: SortBy(Ascending(kName)); break;
        case 4: SortBy(Descending(kName)); break;
        case 5: SortBy(Ascending(equip)); break;
        case 6: SortBy(Descending(equip)); break;
        case 7: SortBy(Ascending(item)); break;
        case 8: SortBy(Descending(item)); break;
        case 9: SortBy(Ascending(pByte)); break;
        case 10: SortBy(Descending(pByte)); break;
        case 11: SortBy(Ascending(further)); break;
        case 12: SortBy(Descending(further)); break;
        default: return false;
    }
    RefreshWindow();
    return true;
}

std::u16string GetFriendStateText(int32_t state) {
    // Checked before the key is built, so only keys from GAME_FRIEND_STATE_0 to
    // GAME_FRIEND_STATE_12 are looked up.
    if (state < 0 || state > 12) return {};
    return LookupTextF("GAME_FRIEND_STATE_%d", state);
}

// Overwrites all five fields, so nothing of the previous room stays behind.
void ChatRoomInfo::Set(int16_t id, int16_t count, const std::u16string& t, const std::u16string& x, uint8_t owner) {
    roomId = id;
    members = count;
    title = t;
    text = x;
    ownerFlag = owner;
}

ChatRoomInfo& GetChatRoomInfo() {
    static ChatRoomInfo info;
    return info;
}

// A record of its own, so setting or clearing the minigame room leaves the chat room as it is.
ChatRoomInfo& GetMinigameRoomInfo() {
    static ChatRoomInfo info;
    return info;
}
