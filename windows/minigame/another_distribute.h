#pragma once
// The experience distribution of one another-world entry: the amounts the
// player gives each of its six skills out of the experience pool, and the
// levels and progress each skill reaches with them. Plain data: the
// distribution window (another_distribute_wnd.h) draws it and tests drive it
// without a device. Every amount stays at 0 or above and their sum within
// the pool.
#include <array>
#include <cstdint>

#include "windows/minigame/another_book.h"

struct AnotherDistribution {
    static constexpr int32_t kRows = AnotherEntryRecord::kSkills;

    int32_t entryId = -1;
    std::array<int32_t, kRows> skillIds{};
    std::array<int32_t, kRows> maxLevels{};
    std::array<int32_t, kRows> recordLevels{};  // the entry's levels before
    std::array<int64_t, kRows> baseExp{};
    std::array<int64_t, kRows> amounts{};
    std::array<float, kRows> progressBefore{};
    std::array<float, kRows> progressAfter{};
    std::array<int32_t, kRows> levels{};  // reached with base + amount
    int64_t total = 0;

    // Takes the entry's skills with no amounts.
    void Load(const AnotherEntryRecord& entry);
    bool HasSkill(int32_t row) const { return skillIds[static_cast<size_t>(row)] > 0; }
    // A row whose skill is at its max level takes no amount.
    bool AtMax(int32_t row) const {
        return recordLevels[static_cast<size_t>(row)] >= maxLevels[static_cast<size_t>(row)];
    }
    // Sets a row's amount, cut to what the other rows leave of the pool; a
    // negative value counts as 0.
    void SetAmount(int32_t row, int64_t value, int64_t pool);
    // Levels and progress before and after; an amount past the max level is
    // cut to reach it exactly. True when any amount is above 0.
    bool UpdateGauges(int64_t pool);
    // Fills a row up to its next level as far as the pool allows; returns
    // how much the pool lacks for it (0 when it sufficed, -1 when there is
    // no next level and nothing changed).
    int64_t NextLevel(int32_t row, int64_t pool);
    void ClearAmounts();
    int64_t Rest(int64_t pool) const { return pool - total; }
    // The total experience of a row's level (0 without a table row).
    int64_t LevelTotal(int32_t row, int32_t level) const;
};
