#pragma once
// The size of a Windows bitmap file (the toon ramp and other small textures
// read from the archives), taken from its headers with every field checked.
#include <cstdint>

// False when the bytes are not a bitmap of 1..4096 texels a side (the core
// and the longer info header forms; rows stored top-down count too).
// Little-endian fields of the headers.
namespace bitmap_bytes {
inline uint32_t U32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline uint32_t U16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
// Sizes of the file header and of the short (core) info header.
constexpr uint32_t kFileHeader = 14;
constexpr uint32_t kCoreHeader = 12;
}  // namespace bitmap_bytes

bool ReadBitmapSize(const uint8_t* bytes, uint32_t size, uint32_t* width, uint32_t* height);
