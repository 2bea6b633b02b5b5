#pragma once
// The own player's shop value: a 64-bit value the NPC shop lists set (kept
// as two 32-bit halves). Least version of the own player's field; main
// thread only.
#include <cstdint>

void SetMyPlayerShopValue(uint64_t value);
uint64_t GetMyPlayerShopValue();
