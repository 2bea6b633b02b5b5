#pragma once
// The transmigration privileges' rules, without controls: the choice lists
// a race's rewards give up to a level, the step through a list, what OK and
// the item button allow, the preview's part texts and the add window's
// lines of what the next level unlocks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TalewindRewardTable;

inline constexpr int32_t kTransMigrationFirstLevel = 100;
inline constexpr int32_t kTransMigrationLastLevel = 110;

struct PrivilegeOption {
    std::string text;
    int32_t id = 0;
    friend bool operator==(const PrivilegeOption&, const PrivilegeOption&) = default;
};

// Race 0 human, 1 angel, 2 devil; others have no lists.
struct TransMigrationLists {
    std::vector<PrivilegeOption> list1;  // privilege / head / tail
    std::vector<PrivilegeOption> list2;  // item / feather
    std::vector<PrivilegeOption> list3;  // feather colour (angel, devil)
    std::vector<PrivilegeOption> list4;  // levels 100..110 (browse mode)
};

// The lists of a race's reward sections up to the limit (110 in mode 0, the
// level in any other), each headed by its "nothing chosen" entry.
TransMigrationLists BuildTransMigrationLists(const TalewindRewardTable& table, int32_t race, int32_t mode,
                                             int32_t level);

// An index moved by +1 or -1, wrapping within size (0 for an empty list).
int32_t WrapTransMigrationIndex(int32_t index, int32_t delta, int32_t size);

// The chosen entries (indexes into the lists; missing ones read as none).
struct TransMigrationChoice {
    int32_t index1 = 0, index2 = 0, index3 = 0;
};
// The ids sent with OK (7902): the chosen list1, list2, list3 ids (0, 0 for
// humans after the first).
std::array<int32_t, 3> TransMigrationSentIds(const TransMigrationLists& lists, int32_t race,
                                             const TransMigrationChoice& choice);
// OK is allowed when every chosen reward is unlocked at the level.
bool TransMigrationChoiceAllowed(const TalewindRewardTable& table, const TransMigrationLists& lists, int32_t race,
                                 int32_t level, const TransMigrationChoice& choice);
// A human's item button: a chosen item not yet claimed and unlocked.
bool TransMigrationItemAllowed(const TalewindRewardTable& table, const TransMigrationLists& lists, int32_t level,
                               const TransMigrationChoice& choice, const std::vector<int32_t>& owned);

// The text keys of a race's three value rows ("GAME_HUM_PRIVILEGE_%d" ...).
std::array<const char*, 3> TransMigrationValueKeys(int32_t race);
std::array<const char*, 3> TransMigrationLabelKeys(int32_t race);
// The reward sections of a race (human 0, 1; angel 2, 3, 4; devil 5, 6, 7).
std::vector<int32_t> TransMigrationSections(int32_t race);

// The head and feather part texts of an angel or a devil (at most 31
// characters each): the head text, and the feather's "<feather>_<colour>".
std::string TransMigrationHeadPart(const TransMigrationLists& lists, const TransMigrationChoice& choice);
std::string TransMigrationFeatherPart(const TransMigrationLists& lists, const TransMigrationChoice& choice);

// The add window's list: for each of the race's sections, each entry that
// the next level (transmigration level + 1) unlocks, as the section's key
// with the entry's 1-based position in its section.
std::vector<std::u16string> TransMigrationNextLines(const TalewindRewardTable& table, int32_t race,
                                                    int32_t transLevel);
// The experience the level after this one needs ("talewind_reward_exp.csv").
int64_t TransMigrationNextExp(int32_t transLevel);
// The owned reward ids of message 7901: the bytes above 0.
std::vector<int32_t> TransMigrationOwnedRewards(const uint8_t* bytes, int32_t count);
