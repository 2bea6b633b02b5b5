/*
 * Assembles little-endian values byte by byte, whatever the machine's byte order or the offset's
 * alignment; the signed and float reads reuse U32.
 */
#pragma once
// Little-endian reads from a byte view; callers check the bounds first.
#include <cstdint>
#include <cstring>
#include <span>

namespace le {

inline uint16_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
inline uint32_t U32(std::span<const uint8_t> b, size_t at) {
    // Widening before the shift keeps a top byte of 0x80 or more out of int's sign bit.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
inline int32_t I32(std::span<const uint8_t> b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
inline float F32(std::span<const uint8_t> b, size_t at) {
    const uint32_t bits = U32(b, at);
    float f = 0.0f;
    std::memcpy(&f, &bits, 4);
    return f;
}

}  // namespace le
