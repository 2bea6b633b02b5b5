#pragma once
// The synthesis in progress: the recipes of the server's crafting skill that
// the player's bags allow (with at most one unmet need), the count chosen
// for each, and how many each may still ask for given the shared materials
// and the gold for the fees. Plain data the synthesis window draws; the
// server decides the outcome. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

struct ItemMasterRecord;

// The skill whose materials carry a monster id: one entry per monster.
constexpr int32_t kSyntheVariantSkill = 2024;
constexpr int32_t kSyntheMaxCount = 999;
constexpr int32_t kSyntheBagLimit = 100;

struct SyntheEntry {
    int32_t recipeId = 0;
    std::array<const ItemMasterRecord*, 4> materials{};
    std::array<int32_t, 4> needed{};
    const ItemMasterRecord* tool = nullptr;
    int32_t chosen = 0;
    int32_t maximum = 0;
    int32_t fee = 0;
    int32_t baseLevelState = 0;  // 0 within, 1 below, 2 above the recipe's range
    int32_t jobLevelState = 0;
    int32_t variant = 0;  // the monster id of the variant material, else 0
};

// What the computations read of the own player; present false without one.
struct SynthePlayer {
    bool present = false;
    int64_t gold = 0;
    int32_t baseLevel = 0;
    int32_t jobLevel = 0;
};

// The request a confirmed synthesis sends: the chosen entries in order.
struct SyntheRequest {
    std::vector<uint32_t> recipeIds;
    std::vector<uint32_t> variants;
    std::vector<uint16_t> counts;
};

class SyntheState {
public:
    std::vector<SyntheEntry> entries;
    int32_t skillId = 0;
    int32_t skillLevel = 0;
    int32_t paidMode = 0;
    int32_t experienceMode = 0;

    void Clear();
    // Builds the entries of the current skill from the recipe table (highest
    // recipe id first) and the owned items.
    void BuildEntries(const SynthePlayer& player);
    // The limits each entry's count may reach; a count that the held
    // materials no longer cover is reset to 0.
    void RecalcMaxCounts(const SynthePlayer& player);
    // +1 or -1 on an entry's count, wrapping between 0 and its maximum.
    void ChangeCount(int32_t index, int32_t delta, const SynthePlayer& player);
    void UpdateLevelStates(const SynthePlayer& player);
    int32_t ChosenTotal() const;
    int64_t TotalFee() const;
    SyntheRequest Request() const;
};

SyntheState& GetSyntheState();
// The own player's gold and levels as the synthesis reads them.
SynthePlayer CurrentSynthePlayer();
// 0 within [min, max], 1 below, 2 above.
int32_t SyntheLevelState(int32_t level, int32_t min, int32_t max);
