/*
 * Each function builds or splits an integer with shifts on single bytes, so the result does not
 * depend on the machine's byte order and p needs no alignment. The 64-bit pair is made of two
 * 32-bit halves. No length is checked: p must have as many bytes as the width.
 */
#pragma once
// Big-endian loads and stores of the middleware's wire fields, and the
// little-endian words of the Blowfish record stage.
#include <cstdint>

inline uint16_t nmw_load_be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

inline uint32_t nmw_load_be32(const uint8_t* p) {
    // The casts come before the shifts because uint8_t promotes to int, which cannot hold 0x80
    // shifted by 24.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

inline uint64_t nmw_load_be64(const uint8_t* p) {
    return (static_cast<uint64_t>(nmw_load_be32(p)) << 32) | nmw_load_be32(p + 4);
}

inline void nmw_store_be16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

inline void nmw_store_be32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

inline void nmw_store_be64(uint8_t* p, uint64_t v) {
    nmw_store_be32(p, static_cast<uint32_t>(v >> 32));
    nmw_store_be32(p + 4, static_cast<uint32_t>(v));
}

inline uint32_t nmw_load_le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline void nmw_store_le32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
