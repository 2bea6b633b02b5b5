/*
 * Scrambles a clip in place by rotating each byte left three bits and XORing a fixed mask, and
 * undoes it in the reverse order.
 */
#include "core/archive/clip_scramble.h"

namespace {

constexpr uint8_t kScrambleMask = 0xA7;

// The shift works on an int, so the cast drops the bits above eight: 0x81 gives 0x40C, kept as
// 0x0C.
uint8_t RotateLeft3(uint8_t b) { return static_cast<uint8_t>(b << 3 | b >> 5); }
uint8_t RotateRight3(uint8_t b) { return static_cast<uint8_t>(b >> 3 | b << 5); }

}  // namespace

void ScrambleClip(std::span<uint8_t> bytes) {
    for (uint8_t& b : bytes) b = RotateLeft3(b) ^ kScrambleMask;
}

void UnscrambleClip(std::span<uint8_t> bytes) {
    // The mask must come off before the rotation: 0x01 is stored as 0x08 ^ 0xA7 = 0xAF, and 0xAF ^
    // 0xA7 = 0x08 rotates back to 0x01.
    for (uint8_t& b : bytes) b = RotateRight3(b ^ kScrambleMask);
}
