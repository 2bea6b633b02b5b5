#pragma once
// The own player's unspent status points and the status sheet's extra value,
// kept beside its holdings; the stat block message sets them, the status
// sheet reads them. Main thread only; cleared when the own player leaves.
#include <cstdint>

struct OwnStatusPoints {
    int16_t points = 0;      // unspent status points
    int16_t extraValue = 0;  // shown against the sheet's maximum
};

OwnStatusPoints& GetOwnStatusPoints();
void ResetOwnStatusPoints();
