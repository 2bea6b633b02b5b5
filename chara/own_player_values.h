#pragma once
// The own player's single values that the status, skill and look messages
// store beside its base information and holdings, and the god-soul state the
// character manager keeps. Main thread only; cleared when the own player
// leaves.
#include <array>
#include <cstdint>
#include <map>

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
    // Look values: three 16-bit and two 8-bit values, in wire order.
    uint16_t look1 = 0;
    uint8_t look2 = 0;
    uint16_t look3 = 0;
    uint8_t look4 = 0;
    uint16_t look5 = 0;
    std::array<uint32_t, 2> handValues{};
    uint32_t itemActionValue = 0;  // value A of the last item use started
    // The god soul (kept by the character manager): its state and the
    // millisecond tick it ends at.
    uint32_t godSoulState = 0;
    uint32_t godSoulEndMs = 0;
};

OwnPlayerValues& GetOwnPlayerValues();
void ResetOwnPlayerValues();
