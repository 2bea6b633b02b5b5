/*
 * Splits a pool of experience over the skill rows of one entry and works out the level and
 * progress each skill gets from it. Load copies the entry and starts with no amounts; SetAmount
 * cuts an amount to the pool and rebuilds total. UpdateGauges has to run after a change, since
 * levels and progressAfter keep their old values until then, and NextLevel counts from those
 * levels.
 */
#include "windows/minigame/another_distribute.h"

#include <algorithm>

#include "data/another_tables.h"

void AnotherDistribution::Load(const AnotherEntryRecord& entry) {
    *this = AnotherDistribution{};
    entryId = entry.id;
    for (int32_t i = 0; i < kRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        const AnotherSkillSlot& s = entry.skills[k];
        skillIds[k] = s.id;
        maxLevels[k] = s.maxLevel;
        recordLevels[k] = s.level;
        levels[k] = s.level;
        baseExp[k] = static_cast<int64_t>(s.experience);
    }
}

int64_t AnotherDistribution::LevelTotal(int32_t row, int32_t level) const {
    const AnotherSkillExpRecord r =
        CAnotherSkillExpContainer::Instance().GetRecord(entryId, skillIds[static_cast<size_t>(row)], level);
    return r.key0 < 1 ? 0 : r.value;
}

// The total is rebuilt from the rows on every call instead of being adjusted. With a pool of 1000
// and 700 in the other rows, a value of 500 becomes 300 and total becomes 1000.
void AnotherDistribution::SetAmount(int32_t row, int64_t value, int64_t pool) {
    if (row < 0 || row >= kRows) return;
    int64_t others = 0;
    for (int32_t i = 0; i < kRows; ++i)
        if (i != row && amounts[static_cast<size_t>(i)] > 0) others += amounts[static_cast<size_t>(i)];
    int64_t& amount = amounts[static_cast<size_t>(row)];
    value = std::max<int64_t>(value, 0);
    if (others >= pool) {
        amount = 0;
        total = others;
    } else if (value > pool - others) {
        amount = pool - others;
        total = pool;
    } else {
        amount = value;
        total = others + value;
    }
}

bool AnotherDistribution::UpdateGauges(int64_t pool) {
    bool any = false;
    for (int32_t i = 0; i < kRows; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (skillIds[k] > 0) {
            const uint64_t before = static_cast<uint64_t>(baseExp[k]);
            const int32_t levelBefore = AnotherSkillLevelFromExp(entryId, skillIds[k], before, maxLevels[k]);
            progressBefore[k] = levelBefore < maxLevels[k]
                                    ? AnotherSkillProgress(entryId, skillIds[k], before, std::max(levelBefore, 1))
                                    : 1.0f;
            const uint64_t after = static_cast<uint64_t>(baseExp[k] + amounts[k]);
            levels[k] = AnotherSkillLevelFromExp(entryId, skillIds[k], after, maxLevels[k]);
            if (levels[k] < maxLevels[k]) {
                progressAfter[k] = AnotherSkillProgress(entryId, skillIds[k], after, std::max(levels[k], 1));
            } else {
                progressAfter[k] = 1.0f;
                // An amount past the max level is cut to reach it exactly
                // (never below 0 when the base is already past it).
                SetAmount(i, std::min(amounts[k], LevelTotal(i, maxLevels[k]) - baseExp[k]), pool);
            }
        }
        // Read after the cut above, so a row whose amount was cut to 0 does not count.
        any = any || amounts[k] > 0;
    }
    return any;
}

int64_t AnotherDistribution::NextLevel(int32_t row, int64_t pool) {
    if (row < 0 || row >= kRows || !HasSkill(row)) return -1;
    const size_t k = static_cast<size_t>(row);
    const AnotherSkillExpRecord next =
        CAnotherSkillExpContainer::Instance().GetRecord(entryId, skillIds[k], levels[k] + 1);
    if (next.key0 < 1) return -1;
    const int64_t shortfall = next.value - baseExp[k];
    // Worked out before SetAmount changes total and amounts. The row's own amount is handed back
    // first, because shortfall counts from baseExp and replaces it: base 100, next level at 250,
    // pool 200 and 120 in the other rows give a shortfall of 150, 80 available and 70 missing.
    const int64_t missing = shortfall - (pool - (total - amounts[k]));
    SetAmount(row, shortfall, pool);
    UpdateGauges(pool);
    return std::max<int64_t>(missing, 0);
}

void AnotherDistribution::ClearAmounts() {
    amounts.fill(0);
    total = 0;
}
