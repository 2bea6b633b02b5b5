#pragma once
// The own player's point, rank and dual-job values as the field state
// messages keep them, with the notices they raise and the monster guide
// bitmap of the character manager. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct OwnPlayerValues {
    std::array<uint32_t, 4> points{};   // 560: A, B, C, D
    std::array<uint8_t, 6> baseBytes{};  // 570
    std::array<uint16_t, 5> baseWords{};
    int32_t dualJobValue = 0;           // value G of 570
    std::array<int32_t, 16> dualJobValues{};  // by dual-job index
    uint16_t dualJobIndex = 0;
    std::array<uint32_t, 2> dualJobPair{};  // 580: A, B
    uint32_t value617 = 0;
    bool dailyDungeonFlag = false;
    std::vector<int32_t> notices;  // the kinds of the notices raised, in order

    // Records the current dual-job value for an index above 0 (indexes past
    // the table are not recorded).
    void RecordDualJobValue(uint16_t index);
};

OwnPlayerValues& GetOwnPlayerValues();
void ResetOwnPlayerValues();

// The monster guide bitmap: one bit per guide entry (entry n is bit n - 1).
struct MonsterGuideBits {
    static constexpr size_t kWords = 130;
    std::array<uint32_t, kWords> words{};
    uint8_t searchValue1 = 0;
    uint32_t searchValue2 = 0;
};
MonsterGuideBits& GetMonsterGuideBits();
