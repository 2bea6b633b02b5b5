#pragma once
// The texels of a Windows bitmap file (the toon ramp and other small
// textures read from the archives): uncompressed 8-bit palette, 24-bit and
// 32-bit images in the core or info header forms, rows bottom-up or
// top-down. Every offset and length is checked against the buffer.
#include <cstdint>
#include <vector>

struct BitmapPixels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;  // rows top to bottom, alpha 0xff
};

// False (out unchanged) for bytes that are not such a bitmap, or whose
// pixel rows or palette lie outside the buffer.
bool DecodeBitmapPixels(const uint8_t* bytes, uint32_t size, BitmapPixels* out);
