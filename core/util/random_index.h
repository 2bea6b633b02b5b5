#pragma once
// A random index below count, in ten-thousandths of the C runtime's rand.
#include <cstdint>

int32_t PickRandomIndex(int32_t count);
// The index for a given roll (rand() mod 10000): count is taken mod 10000,
// the roll divided into count equal steps; a roll past the last whole step,
// and any count of 0 or less, gives 0.
int32_t RandomIndexForRoll(int32_t count, int32_t roll);
