#pragma once
// The start of an item use as the server reports it: items of kinds 14 and
// 21 have a presentation of their own; every other item puts its user into
// its item action (action state 4 for kind 13, else 3), and the own player
// keeps value A as its item action value.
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

// 0 when shown; 1 when the user is not loaded.
int32_t PresentItemUseStart(const ItemUseStart& start);
// The starts of kinds 14 and 21 so far (their presentations are not built).
int32_t GetItemPresentationStarts();
