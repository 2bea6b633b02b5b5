#pragma once
// Voice clips are stored scrambled: every byte goes through one fixed
// transform, the same for each byte, without a key. These turn the bytes of
// a clip into the stored form and back.
#include <cstdint>
#include <span>

void ScrambleClip(std::span<uint8_t> bytes);
void UnscrambleClip(std::span<uint8_t> bytes);
