#pragma once
// The own player's load state as the item counts give it: bit 1 over the
// capacity, bit 2 over the payload (0 fine). The item manager writes it;
// the action rules read it.
#include <cstdint>

constexpr int32_t kLoadCapacityOver = 1;
constexpr int32_t kLoadPayloadOver = 2;

void SetMyPlayerLoadOver(int32_t bits);
int32_t GetMyPlayerLoadOver();
