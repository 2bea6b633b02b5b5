#pragma once
// The start of an item use as the server reports it: items of kinds 14 and
// 21 act as skills (their skill and key come in values E and F); every
// other item puts its user into its item action (4 for kind 13, else 3),
// and the own player's action gauge fills over value A.
#include <cstdint>

struct ItemUseStart {
    uint32_t itemId = 0;
    int16_t result = 0;
    uint32_t userId = 0;
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    uint8_t byteC = 0;
    uint8_t byteD = 0;
    uint16_t valueE = 0;
    uint8_t byteF = 0;
};

// 0 when shown; 1 when the item has no master record.
int32_t PresentItemUseStart(const ItemUseStart& start);
