#pragma once
// The own player's values that the item rules read beside its base
// information: the eight base status values in block order, value G, the
// dual-job number, the two kind-skill permissions and the four linked
// character ids. Filled by the own player's status handlers.
#include <array>
#include <cstdint>

struct OwnPlayerStats {
    std::array<int16_t, 8> stats{};  // stat1..stat8
    int32_t valueG = 0;
    int32_t dualJobNumber = 0;
    bool kindSkill990 = false;  // may wear weapon kinds 93..117
    bool kindSkill991 = false;  // may wear armour kinds 54..82
    std::array<int32_t, 4> linkedCharaIds{};
    int32_t expression = 0;
    int32_t emotionLoop = 0;  // -1 on, 0 off
};

OwnPlayerStats& GetOwnPlayerStats();
