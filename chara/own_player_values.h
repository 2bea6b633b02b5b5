#pragma once
// The own player's single values that the status, skill, look and field
// state messages store beside its base information and holdings, the notices
// they raise, the god-soul state the character manager keeps and its monster
// guide bitmap. Main thread only; cleared when the own player leaves.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

struct OwnPlayerValues {
    uint32_t experienceValue = 0;  // value d of the experience values
    uint64_t talewindPoints = 0;
    uint8_t statusFlags = 0;
    uint16_t jobValue = 0;
    uint32_t value2541 = 0;
    std::array<uint8_t, 2> values529{};
    // Skills.
    std::array<uint16_t, 4> skillPoints{};
    bool skill4901 = false;                   // skill 4901 at level 1 in list 0
    std::map<uint16_t, uint8_t> skillLevels;  // the dual-job skill-level map
    uint16_t skillExtraPoints = 0;            // the skill book's extra points
    // Look values: three 16-bit and two 8-bit values, in wire order.
    uint16_t look1 = 0;
    uint8_t look2 = 0;
    uint16_t look3 = 0;
    uint8_t look4 = 0;
    uint16_t look5 = 0;
    std::array<uint32_t, 2> handValues{};
    uint32_t pendingItemValue = 0;  // the character manager's pending item value; item results clear it
    // The god soul (kept by the character manager): its state and the
    // millisecond tick it ends at.
    uint32_t godSoulState = 0;
    uint32_t godSoulEndMs = 0;
    // Ranks and dual-job values of the field state messages.
    std::array<uint8_t, 6> baseBytes{};  // 570
    std::array<uint16_t, 5> baseWords{};
    int32_t dualJobValue = 0;                 // value G of 570
    std::array<int32_t, 16> dualJobValues{};  // by dual-job index
    uint16_t dualJobIndex = 0;
    std::array<uint32_t, 2> dualJobPair{};  // 580: A, B
    uint32_t noticeBits = 0;  // 617: the notices seen, a bit each; bit 0 the price warning is due, bit 1 the bingo notice seen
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
