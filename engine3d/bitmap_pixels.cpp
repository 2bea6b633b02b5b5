/*
 * Turns the bytes of a Windows bitmap into opaque ARGB texels, top row first. DecodeBitmapPixels
 * has ReadBitmapSize vet the dimensions and ReadLayout gather depth and offsets, then checks the
 * pixel rows and the palette against the buffer before TexelAt reads any texel. TexelAt does no
 * buffer checks of its own, so those tests must stay ahead of the loop.
 */
#include "engine3d/bitmap_pixels.h"

#include <utility>

#include "engine3d/bitmap_header.h"

namespace {

using bitmap_bytes::kCoreHeader;
using bitmap_bytes::kFileHeader;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;


struct Layout {
    uint32_t bits = 0;
    bool topDown = false;
    uint64_t paletteOffset = 0;
    uint32_t paletteEntrySize = 4;
    uint32_t paletteCount = 0;
    uint64_t pixelOffset = 0;
};

bool ReadLayout(const uint8_t* bytes, uint32_t size, Layout* layout) {
    const uint8_t* info = bytes + kFileHeader;
    const uint32_t infoSize = bitmap_bytes::U32(info);
    layout->pixelOffset = bitmap_bytes::U32(bytes + 10);
    layout->paletteOffset = uint64_t{kFileHeader} + infoSize;
    if (infoSize == kCoreHeader) {
        layout->bits = bitmap_bytes::U16(info + 10);
        // Core palettes store three bytes an entry, without the fourth byte of the longer form.
        layout->paletteEntrySize = 3;
    } else {
        if (size < kFileHeader + 40) return false;
        layout->bits = bitmap_bytes::U16(info + 14);
        const uint32_t compression = bitmap_bytes::U32(info + 16);
        layout->topDown = static_cast<int32_t>(bitmap_bytes::U32(info + 8)) < 0;
        layout->paletteCount = bitmap_bytes::U32(info + 32);
        if (compression != kCompressionNone && !(compression == kCompressionBitFields && layout->bits == 32)) {
            return false;
        }
    }
    // A count of zero stands for the full table. Core headers have no count field, so they arrive
    // here with zero as well.
    if (layout->bits == 8 && layout->paletteCount == 0) layout->paletteCount = 256;
    return layout->bits == 8 || layout->bits == 24 || layout->bits == 32;
}

uint32_t TexelAt(const uint8_t* row, uint32_t x, const Layout& layout, const uint8_t* palette) {
    if (layout.bits == 8) {
        const uint32_t index = row[x];
        if (index >= layout.paletteCount) return 0xff000000u;
        const uint8_t* entry = palette + index * layout.paletteEntrySize;
        return 0xff000000u | uint32_t{entry[2]} << 16 | uint32_t{entry[1]} << 8 | entry[0];
    }
    const uint32_t step = layout.bits / 8;
    const uint8_t* p = row + x * step;
    return 0xff000000u | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

}  // namespace

bool DecodeBitmapPixels(const uint8_t* bytes, uint32_t size, BitmapPixels* out) {
    uint32_t width = 0;
    uint32_t height = 0;
    if (!out || !ReadBitmapSize(bytes, size, &width, &height)) return false;
    Layout layout;
    if (!ReadLayout(bytes, size, &layout)) return false;
    // Rows are padded to whole 32-bit words: 5 texels at 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 words, so 16 bytes.
    const uint64_t stride = (uint64_t{width} * layout.bits + 31) / 32 * 4;
    if (layout.pixelOffset + stride * height > size) return false;
    if (layout.bits == 8) {
        const uint64_t paletteEnd = layout.paletteOffset + uint64_t{layout.paletteCount} * layout.paletteEntrySize;
        if (layout.paletteCount > 256 || paletteEnd > size) return false;
    }
    // Filled apart from out, which changes only once the whole image is decoded.
    BitmapPixels decoded;
    decoded.width = width;
    decoded.height = height;
    decoded.argb.resize(uint64_t{width} * height);
    const uint8_t* palette = bytes + layout.paletteOffset;
    for (uint32_t y = 0; y < height; ++y) {
        // Bottom-up files keep the last row first: with a height of 4, output row 0 comes from
        // stored row 3.
        const uint32_t stored = layout.topDown ? y : height - 1 - y;
        const uint8_t* row = bytes + layout.pixelOffset + stride * stored;
        uint32_t* texel = &decoded.argb[uint64_t{y} * width];
        for (uint32_t x = 0; x < width; ++x) texel[x] = TexelAt(row, x, layout, palette);
    }
    *out = std::move(decoded);
    return true;
}
