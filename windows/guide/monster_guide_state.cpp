/*
 * Searches the guide's monsters and keeps the ordered result. RunSearch reads edit_, takes
 * candidates by place, collects name and item matches, puts each candidate through Passes and
 * stores the ids in results_, which FilteredResults narrows by kind. Search wraps it: a success
 * copies edit_ to applied_, a failure shows a message and returns to applied_.
 */
#include "windows/guide/monster_guide_state.h"

#include <algorithm>
#include <array>

#include "chara/own_player_values.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "data/monster_npc_tables.h"
#include "data/world_map_tables.h"
#include "ui/framework/msg_box.h"

namespace {

constexpr int32_t kGuideEventRace = 19;
// The race each choice 1..12 asks for.
constexpr std::array<int32_t, 13> kGuideChoiceRace = {-1, 6, 2, 3, 4, 8, 5, 17, 9, 1, 16, 13, 14};

const MonsterMasterRecord* GuideMonster(int32_t id) { return CMonsterContainer::Instance().Find(id); }

bool GuideContains(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Unicode characters of a UTF-16 text (a surrogate pair is one).
size_t GuideCodePoints(const std::u16string& text) {
    size_t n = 0;
    for (char16_t c : text) n += (c >= 0xDC00 && c <= 0xDFFF) ? 0 : 1;
    return n;
}

// Adds a map's monsters in group order, leaving out ids that are not in the base list or already
// in out, so several maps can be joined without duplicates.
void GuideAppendFromMap(int32_t mapId, std::vector<int32_t>& out) {
    for (int32_t id : CMonsterGroupContainer::Instance().GetMonstersOfMap(mapId)) {
        if (GuideContains(MonsterGuideBaseList(), id) && !GuideContains(out, id)) out.push_back(id);
    }
}

}  // namespace

const std::vector<int32_t>& MonsterGuideBaseList() { return GetMonsterGuideIds(); }

// Numbers start at 1 and bits at 0: number 33 is bit 32, which is bit 0 of words[1]. Numbers out
// of range are ignored before the words are indexed.
void RegisterMonsterGuideNumber(int64_t number) {
    if (number <= 0 || number > kMonsterGuideNumbers) return;
    auto& words = GetMonsterGuideBits().words;
    const auto bit = static_cast<uint32_t>(number - 1);
    words[bit / 32] |= 1u << (bit % 32);
}

// A listing of 2 makes a monster known without its bit, even with a number above
// kMonsterGuideNumbers, so that test stands before the upper bound.
bool IsMonsterGuideKnown(const MonsterMasterRecord& m) {
    if (m.guideNumber < 1) return false;
    if (m.guideListing == 2) return true;
    if (m.guideNumber > kMonsterGuideNumbers) return false;
    const auto bit = static_cast<uint32_t>(m.guideNumber - 1);
    return (GetMonsterGuideBits().words[bit / 32] >> (bit % 32) & 1u) != 0;
}

// Choice 0 or less lets every race pass. 14 goes by the boss flags or the event race, 13 takes
// races that have no choice of their own, and above 14 nothing matches. The test choice < 13 also
// guards the table index.
bool MonsterGuideRaceMatches(const MonsterMasterRecord& m, int32_t choice) {
    if (choice <= 0) return true;
    if (choice == 14) return (m.flags & (kGuideFlagBoss | kGuideFlagSpBoss)) != 0 || m.kind == kGuideEventRace;
    if (choice == 13) return MonsterGuideRaceChoiceOf(m.kind) == 13;
    return choice < 13 && m.kind == kGuideChoiceRace[static_cast<size_t>(choice)];
}

// Reads the table from race to choice: race 17 gives 7. Slot 0 is skipped, as it is no real
// choice, and a race not found falls to 13.
int32_t MonsterGuideRaceChoiceOf(int32_t race) {
    if (race == kGuideEventRace) return 14;
    for (size_t c = 1; c < kGuideChoiceRace.size(); ++c) {
        if (kGuideChoiceRace[c] == race) return static_cast<int32_t>(c);
    }
    return 13;
}

MonsterGuideState& MonsterGuideState::Instance() {
    static MonsterGuideState state;
    return state;
}

bool MonsterGuideState::IsCriteriaChanged(bool againstEdit) const {
    return !(applied_ == (againstEdit ? edit_ : MonsterGuideCriteria{}));
}

void MonsterGuideState::ResetCriteria() {
    applied_.Reset();
    edit_.Reset();
}

void MonsterGuideState::ForgetCharacter() {
    GetMonsterGuideBits().words.fill(0);
    applied_.Reset();
    edit_.Reset();
    saved_.Reset();
}

// Without an area the whole base list is searched. Otherwise the single map is tried first; if it
// yields no guide monster, the area's maps are joined, limited to mapName when that is set.
std::vector<int32_t> MonsterGuideState::Candidates(const MonsterGuideCriteria& c) const {
    if (c.area.empty()) return MonsterGuideBaseList();
    std::vector<int32_t> out;
    GuideAppendFromMap(c.mapId, out);
    if (!out.empty()) return out;
    const std::vector<MapListGroupEntry>* entries = CMapListContainer::Instance().FindArea(c.area);
    if (entries == nullptr) return out;
    for (const MapListGroupEntry& e : *entries) {
        if (!c.mapName.empty() && e.subArea != c.mapName) continue;
        for (int32_t mapId : e.mapIds) GuideAppendFromMap(mapId, out);
    }
    return out;
}

// Reads nameMatches_ and itemMatches_, so RunSearch must fill them for the same criteria first.
// Levels entered as 50 and 40 are taken as 40 to 50.
bool MonsterGuideState::Passes(const MonsterMasterRecord& m, const MonsterGuideCriteria& c) {
    const int32_t low = std::min(c.levelLow, c.levelHigh), high = std::max(c.levelLow, c.levelHigh);
    if (m.level < low || m.level > high) return false;
    if (!c.name.empty() && !GuideContains(nameMatches_, m.id)) return false;
    if (!c.item.empty()) {
        bool drops = false;
        for (int32_t id : m.dropItems) drops = drops || (id != -1 && GuideContains(itemMatches_, id));
        for (int32_t id : m.rareDropItems) drops = drops || (id != -1 && GuideContains(itemMatches_, id));
        if (!drops) return false;
        itemStatus_ = kGuideItemStatusNone;
    }
    if (!MonsterGuideRaceMatches(m, c.race)) return false;
    // 127 has all seven bits set and skips the test, so a monster whose element lies outside 0 to
    // 6 still passes; with fewer bits it is refused. Mask 5 lets elements 0 and 2 through.
    if (c.elements != 127 && (m.mainElement < 0 || m.mainElement > 6 || (c.elements >> m.mainElement & 1) == 0)) {
        return false;
    }
    return true;
}

bool MonsterGuideState::RunSearch() {
    results_.clear();
    const MonsterGuideCriteria c = edit_;
    const std::vector<int32_t> candidates = Candidates(c);
    if (!c.name.empty() || !c.item.empty()) {
        nameMatches_.clear();
        itemMatches_.clear();
        // With status 1 only items of exactly the typed name count below; with 2 every item found
        // by the search counts. 0 is set later when no item matched.
        if (!c.item.empty()) itemStatus_ = CItemContainer::Instance().FindByName(c.item) != nullptr ? 1 : 2;
        if (!c.name.empty()) {
            const size_t n = GuideCodePoints(c.name);
            for (int32_t id : candidates) {
                const MonsterMasterRecord* m = GuideMonster(id);
                if (m != nullptr && m->name.size() >= n && m->name.compare(0, n, c.name) == 0) nameMatches_.push_back(id);
            }
            if (candidates.empty() || nameMatches_.empty()) itemStatus_ = kGuideItemStatusNone;
        }
        if (!c.item.empty()) {
            CItemContainer& items = CItemContainer::Instance();
            items.SearchByName(c.item, true);
            for (int32_t id : items.SearchResult()) {
                const ItemMasterRecord* row = items.Find(id);
                if (row != nullptr && (itemStatus_ != 1 || row->name == c.item)) itemMatches_.push_back(id);
            }
            if (itemMatches_.empty()) itemStatus_ = 0;
        }
    }
    std::vector<const MonsterMasterRecord*> passed;
    for (int32_t id : candidates) {
        const MonsterMasterRecord* m = GuideMonster(id);
        if (m != nullptr && Passes(*m, c)) passed.push_back(m);
    }
    std::stable_sort(passed.begin(), passed.end(),
                     [](const MonsterMasterRecord* a, const MonsterMasterRecord* b) { return a->level < b->level; });
    kindsPresent_ = 0;
    // Two passes put materials first, each group still by level: a material of level 10, another
    // monster of 5 and a material of 3 end as 3, 10, 5. kindsPresent_ gets 2 for materials and 1
    // for the rest.
    for (const MonsterMasterRecord* m : passed) {
        if (m->flags & kGuideFlagMaterial) results_.push_back(m->id);
    }
    if (!results_.empty()) kindsPresent_ |= 2;
    const size_t materials = results_.size();
    for (const MonsterMasterRecord* m : passed) {
        if (!(m->flags & kGuideFlagMaterial)) results_.push_back(m->id);
    }
    if (results_.size() > materials) kindsPresent_ |= 1;
    return !results_.empty();
}

void MonsterGuideState::Search() {
    if (RunSearch()) {
        applied_ = edit_;
        return;
    }
    static constexpr const char* kItemKeys[3] = {"GAME_MONSTERGUIDEWND_SEARCHITEM_ERR0",
                                                 "GAME_MONSTERGUIDEWND_SEARCHITEM_ERR1",
                                                 "GAME_MONSTERGUIDEWND_SEARCHITEM_ERR2"};
    const std::u16string text =
        itemStatus_ <= 2 ? FillTextArguments(LookupTextF("%s", kItemKeys[itemStatus_]),
                                             {TextArgument::Text(edit_.item.c_str())})
                         : LookupTextF("%s", "GAME_MONSTERGUIDEWND_SEARCH_ERR");
    ShowMsgBox(u"", text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 0);
    // Comes after the message, which needs the failed item text. RunSearch has emptied results_,
    // so the applied criteria are searched again, directly and thus without a second message.
    edit_ = applied_;
    itemStatus_ = kGuideItemStatusNone;
    if (!MonsterGuideBaseList().empty()) RunSearch();
}

// Both sets are reset first, so a request that finds nothing falls back to the defaults in Search.
// The returned tab is 1 for a monster, 2 for an item and -1 otherwise.
int32_t MonsterGuideState::ApplyOpenRequest() {
    ResetCriteria();
    currentMonster = -1;
    int32_t tab = -1;
    if (openKind == kGuideOpenMonster) {
        if (const MonsterMasterRecord* m = GuideMonster(openId)) edit_.name = m->name;
        tab = 1;
    } else if (openKind == kGuideOpenItem) {
        const ItemMasterRecord* item = CItemContainer::Instance().Find(openId);
        if (item != nullptr && item != &CItemContainer::DefaultRecord()) edit_.item = item->name;
        tab = 2;
    }
    Search();
    return tab;
}

// Filter 1 keeps the other monsters and 2 the materials, like the values in kindsPresent_. If
// nothing is left, listFilter itself goes back to 0, which later calls see too, and all results
// are returned.
std::vector<int32_t> MonsterGuideState::FilteredResults() {
    std::vector<int32_t> out;
    for (int32_t id : results_) {
        const MonsterMasterRecord* m = GuideMonster(id);
        if (m == nullptr) continue;
        const bool material = (m->flags & kGuideFlagMaterial) != 0;
        if (listFilter == 0 || (listFilter == 1 && !material) || (listFilter == 2 && material)) out.push_back(id);
    }
    if (out.empty()) {
        listFilter = 0;
        for (int32_t id : results_) {
            if (GuideMonster(id) != nullptr) out.push_back(id);
        }
    }
    return out;
}
