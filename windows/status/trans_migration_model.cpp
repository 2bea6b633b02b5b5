/*
 * Turns a race's reward sections into choice lists and judges, names and sends what is picked from
 * them. One static table per race ties sections, heading texts and text keys together, and nearly
 * every function starts from it. A caller builds the lists first, then passes them back with a set
 * of indexes; ids, permissions and part texts are all read through those indexes, so lists and
 * choice must belong to the same race. No state is kept between calls.
 */
#include "windows/status/trans_migration_model.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/talewind_tables.h"

namespace {

// Longest part text in chars, with no room counted for a terminator.
constexpr size_t kTransMigrationPartChars = 31;

// The arrays run in parallel: slot k describes one section and feeds list k + 1. A slot with
// section -1 has null texts and keys, so check the section before using them.
struct RaceRewards {
    std::array<int32_t, 3> sections;  // -1 none
    std::array<const char*, 3> heads;  // the "nothing chosen" texts
    std::array<const char*, 3> valueKeys;
    std::array<const char*, 3> labelKeys;
};

// Null for a race outside 0..2, which callers turn into empty results or a refusal. The table is
// static, so the pointer stays valid.
const RaceRewards* RewardsOf(int32_t race) {
    static const RaceRewards kRaces[3] = {
        {{0, 1, -1},
         {"00", "00", nullptr},
         {"GAME_HUM_PRIVILEGE_%d", "GAME_HUM_ITEM_%d", nullptr},
         {"GAME_TRANSMIGWND_PRIVILEGE", "GAME_TRANSMIGWND_ITEM", nullptr}},
        {{2, 3, 4},
         {"05_16_00", "18_03", "00"},
         {"GAME_ANG_PRIVILEGE_HEAD_%d", "GAME_ANG_PRIVILEGE_FEATHER_%d", "GAME_ANG_PRIVILEGE_FEATHERCOLOR_%d"},
         {"GAME_TRANSMIGWND_HEAD", "GAME_TRANSMIGWND_FEATHER", "GAME_TRANSMIGWND_FEATHERCOLOR"}},
        {{5, 6, 7},
         {"21_00_00", "18_04", "00"},
         {"GAME_DVL_PRIVILEGE_TAIL_%d", "GAME_DVL_PRIVILEGE_FEATHER_%d", "GAME_DVL_PRIVILEGE_FEATHERCOLOR_%d"},
         {"GAME_TRANSMIGWND_TAIL", "GAME_TRANSMIGWND_FEATHER", "GAME_TRANSMIGWND_FEATHERCOLOR"}},
    };
    return race >= 0 && race < 3 ? &kRaces[race] : nullptr;
}

// Null when the index is outside the list, which covers empty lists and negative indexes. The
// pointer goes into the list and lasts only while the list is unchanged.
const PrivilegeOption* OptionAt(const std::vector<PrivilegeOption>& list, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

// 0 means nothing chosen, both for the heading entry and for an index outside the list.
int32_t ChosenId(const std::vector<PrivilegeOption>& list, int32_t index) {
    const PrivilegeOption* o = OptionAt(list, index);
    return o != nullptr ? o->id : 0;
}

std::string CutPart(std::string text) {
    if (text.size() > kTransMigrationPartChars) text.resize(kTransMigrationPartChars);
    return text;
}

// A chosen reward is allowed when its section does not know it or the level reaches it.
bool RewardUnlocked(const TalewindRewardTable& table, int32_t section, int32_t id, int32_t level) {
    const TalewindRewardEntry* e = FindTalewindReward(table, section, id);
    return e == nullptr || level >= e->value1;
}

}  // namespace

TransMigrationLists BuildTransMigrationLists(const TalewindRewardTable& table, int32_t race, int32_t mode,
                                             int32_t level) {
    TransMigrationLists lists;
    // Mode 0 offers rewards up to level 110 whatever the level is. In another mode a level of 103
    // leaves out an entry that needs 104.
    const int32_t limit = mode == 0 ? kTransMigrationLastLevel : level;
    if (const RaceRewards* r = RewardsOf(race)) {
        std::vector<PrivilegeOption>* targets[3] = {&lists.list1, &lists.list2, &lists.list3};
        for (size_t k = 0; k < 3; ++k) {
            if (r->sections[k] < 0) continue;
            // The heading goes in first with id 0, so index 0 means nothing chosen and rewards
            // start at index 1. It is added even if no reward passes the limit.
            targets[k]->push_back(PrivilegeOption{r->heads[k], 0});
            for (const auto& [id, entry] : table.sections[r->sections[k]]) {
                if (entry.value1 <= limit) targets[k]->push_back(PrivilegeOption{entry.label, id});
            }
        }
    }
    // Filled for an unknown race too. The level is kept as the id, so index 3 stands for level
    // 103.
    if (mode == 1) {
        for (int32_t l = kTransMigrationFirstLevel; l <= kTransMigrationLastLevel; ++l)
            lists.list4.push_back(PrivilegeOption{"00", l});
    }
    return lists;
}

int32_t WrapTransMigrationIndex(int32_t index, int32_t delta, int32_t size) {
    if (size <= 0) return 0;
    // The remainder of a negative number is negative in C++, hence the added size and second
    // remainder: index 0 with delta -1 and size 4 gives -1, then 3. Index 3 with delta 1 gives 0.
    return ((index + delta) % size + size) % size;
}

std::array<int32_t, 3> TransMigrationSentIds(const TransMigrationLists& lists, int32_t race,
                                             const TransMigrationChoice& choice) {
    // A human's item choice is not sent here, even when index2 points at one.
    if (race == 0) return {ChosenId(lists.list1, choice.index1), 0, 0};
    return {ChosenId(lists.list1, choice.index1), ChosenId(lists.list2, choice.index2),
            ChosenId(lists.list3, choice.index3)};
}

bool TransMigrationChoiceAllowed(const TalewindRewardTable& table, const TransMigrationLists& lists, int32_t race,
                                 int32_t level, const TransMigrationChoice& choice) {
    const RaceRewards* r = RewardsOf(race);
    if (r == nullptr) return false;
    // Only the privilege counts for a human; the item has its own check in
    // TransMigrationItemAllowed.
    if (race == 0) return choice.index1 == 0 || RewardUnlocked(table, 0, ChosenId(lists.list1, choice.index1), level);
    const int32_t ids[3] = {ChosenId(lists.list1, choice.index1), ChosenId(lists.list2, choice.index2),
                            ChosenId(lists.list3, choice.index3)};
    for (size_t k = 0; k < 3; ++k) {
        // Safe to index without a -1 test, since both races that get here have three sections.
        if (!RewardUnlocked(table, r->sections[k], ids[k], level)) return false;
    }
    return true;
}

bool TransMigrationItemAllowed(const TalewindRewardTable& table, const TransMigrationLists& lists, int32_t level,
                               const TransMigrationChoice& choice, const std::vector<int32_t>& owned) {
    // Index 0 is the heading, not an item.
    if (choice.index2 < 1) return false;
    const int32_t id = ChosenId(lists.list2, choice.index2);
    if (std::find(owned.begin(), owned.end(), id) != owned.end()) return false;
    const TalewindRewardEntry* e = FindTalewindReward(table, 1, id);
    // Stricter than RewardUnlocked: an id that section 1 does not know is refused here, where the
    // OK check lets it pass.
    return e != nullptr && level >= e->value1;
}

std::array<const char*, 3> TransMigrationValueKeys(int32_t race) {
    const RaceRewards* r = RewardsOf(race);
    // Entries can be null: all three for an unknown race, the third for a human.
    return r != nullptr ? r->valueKeys : std::array<const char*, 3>{};
}

std::array<const char*, 3> TransMigrationLabelKeys(int32_t race) {
    const RaceRewards* r = RewardsOf(race);
    return r != nullptr ? r->labelKeys : std::array<const char*, 3>{};
}

std::vector<int32_t> TransMigrationSections(int32_t race) {
    std::vector<int32_t> sections;
    if (const RaceRewards* r = RewardsOf(race)) {
        for (int32_t s : r->sections)
            if (s >= 0) sections.push_back(s);
    }
    return sections;
}

std::string TransMigrationHeadPart(const TransMigrationLists& lists, const TransMigrationChoice& choice) {
    const PrivilegeOption* head = OptionAt(lists.list1, choice.index1);
    return CutPart(head != nullptr ? head->text : std::string());
}

std::string TransMigrationFeatherPart(const TransMigrationLists& lists, const TransMigrationChoice& choice) {
    const PrivilegeOption* feather = OptionAt(lists.list2, choice.index2);
    const PrivilegeOption* colour = OptionAt(lists.list3, choice.index3);
    // The underscore is always written. An angel with nothing chosen gives "18_03_00"; without a
    // colour entry it would be "18_03_". The cut applies to the joined text.
    return CutPart((feather != nullptr ? feather->text : std::string()) + "_" +
                   (colour != nullptr ? colour->text : std::string()));
}

std::vector<std::u16string> TransMigrationNextLines(const TalewindRewardTable& table, int32_t race,
                                                    int32_t transLevel) {
    std::vector<std::u16string> lines;
    const RaceRewards* r = RewardsOf(race);
    if (r == nullptr) return lines;
    for (size_t k = 0; k < 3; ++k) {
        if (r->sections[k] < 0) continue;
        int32_t position = 0;
        for (const auto& [id, entry] : table.sections[r->sections[k]]) {
            // Counted before the level test, so the number is the place in the whole section. With
            // required levels 100, 105, 105 and transLevel 104, the lines carry 2 and 3.
            ++position;
            if (entry.value1 == transLevel + 1) lines.push_back(LookupTextF(r->valueKeys[k], position));
        }
    }
    return lines;
}

int64_t TransMigrationNextExp(int32_t transLevel) {
    return GetTalewindNextExp(GetTalewindRewardExpTable(), transLevel);
}

std::vector<int32_t> TransMigrationOwnedRewards(const uint8_t* bytes, int32_t count) {
    std::vector<int32_t> owned;
    for (int32_t i = 0; i < count; ++i) {
        // Bytes are read as signed, so ids run from 1 to 127 and values from 128 up are skipped
        // like 0: {0, 5, 200} gives {5}. The caller must supply at least count bytes; a count of 0
        // or less reads none.
        if (static_cast<int8_t>(bytes[i]) > 0) owned.push_back(static_cast<int8_t>(bytes[i]));
    }
    return owned;
}
