/*
 * Works out how surface formats lie in memory and packs a colour into one pixel. The pitch and row
 * functions count pixels for plain formats and 4 x 4 blocks for compressed ones, with
 * FormatUnitBytes giving the size of either unit. EncodeColor takes its byte count from the same
 * function, so a format added to its switch needs a size there too.
 */
#include "platform/gfx/surface_format.h"

namespace platform::gfx {

// The range test relies on the DXT codes rising from DXT1 to DXT5.
bool IsCompressedFormat(Format format) { return format >= D3DFMT_DXT1 && format <= D3DFMT_DXT5; }

bool IsDepthFormat(Format format) { return format >= D3DFMT_D16_LOCKABLE && format <= D3DFMT_D16; }

bool HasStencil(Format format) {
    return format == D3DFMT_D24S8 || format == D3DFMT_D15S1 || format == D3DFMT_D24X4S4;
}

uint32_t FormatUnitBytes(Format format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_X8L8V8U8:
        case D3DFMT_D32:
        case D3DFMT_D24S8:
        case D3DFMT_D24X8:
        case D3DFMT_D24X4S4: return 4;
        case D3DFMT_R8G8B8: return 3;
        case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_A8L8:
        case D3DFMT_V8U8:
        case D3DFMT_L6V5U5:
        case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D15S1:
        case D3DFMT_D16: return 2;
        case D3DFMT_A8:
        case D3DFMT_L8: return 1;
        case D3DFMT_DXT1: return 8;
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5: return 16;
        default: return 0;
    }
}

uint32_t SurfacePitch(Format format, uint32_t width) {
    // Rounds up to whole blocks: a DXT1 row 5 pixels wide takes 2 blocks, 16 bytes. Plain rows get
    // no padding.
    const uint32_t units = IsCompressedFormat(format) ? (width + 3) / 4 : width;
    return units * FormatUnitBytes(format);
}

uint32_t SurfaceRows(Format format, uint32_t height) {
    return IsCompressedFormat(format) ? (height + 3) / 4 : height;
}

}  // namespace platform::gfx

namespace platform::gfx {

bool EncodeColor(Format format, uint32_t argb, uint8_t* pixel) {
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    uint32_t value = 0;
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: value = argb; break;
        case D3DFMT_R8G8B8: value = argb & 0xFFFFFF; break;
        case D3DFMT_R5G6B5: value = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3; break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: value = (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3; break;
        case D3DFMT_A4R4G4B4: value = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4; break;
        case D3DFMT_A8: value = a; break;
        // The weights add up to 256, so white stays 255 after the shift.
        case D3DFMT_L8: value = (r * 77 + g * 150 + b * 29) >> 8; break;
        default: return false;
    }
    // Writes the lowest byte first: 0xFF102030 in R5G6B5 packs to 0x1106 and is stored as 06 11.
    for (uint32_t i = 0; i < FormatUnitBytes(format); ++i) pixel[i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
}

}  // namespace platform::gfx
