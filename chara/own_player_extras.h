#pragma once
// What the own player keeps beside its status for the shops and bonus
// windows: the bonus list (message 1630), the two shop-state values and the
// flag (1685), and the character manager's flag (6705). Least version of
// the own player's fields; main thread only.
#include <cstdint>
#include <vector>

struct OwnBonus {
    uint32_t id = 0;
    uint32_t itemId = 0;
    uint32_t valueC = 0;
    uint32_t valueD = 0;
};

struct OwnPlayerExtras {
    std::vector<OwnBonus> bonuses;
    uint16_t shopStateA = 0;
    uint16_t shopStateB = 0;
    uint8_t shopStateFlag = 0;
};
OwnPlayerExtras& GetOwnPlayerExtras();
// Adds the bonus, or updates the one of its id.
void SetOwnBonus(const OwnBonus& bonus);
void RemoveOwnBonus(uint32_t id);

// The character manager's flag (message 6705).
void SetCharaManagerFlag(uint8_t flag);
uint8_t GetCharaManagerFlag();
