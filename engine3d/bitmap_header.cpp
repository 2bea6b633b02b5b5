/*
 * Reads a bitmap's width and height from its headers alone, without looking at the pixels. The
 * outputs are written only on success.
 */
#include "engine3d/bitmap_header.h"

namespace {
using bitmap_bytes::kCoreHeader;
using bitmap_bytes::kFileHeader;
constexpr uint32_t kInfoHeader = 40;
constexpr int64_t kMaxSide = 4096;
}  // namespace

bool ReadBitmapSize(const uint8_t* bytes, uint32_t size, uint32_t* width, uint32_t* height) {
    if (!bytes || !width || !height || size < kFileHeader + kCoreHeader) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint8_t* info = bytes + kFileHeader;
    const uint32_t infoSize = bitmap_bytes::U32(info);
    int64_t w = 0;
    int64_t h = 0;
    // The short header stores its sides as unsigned 16-bit values, the longer ones as signed
    // 32-bit values.
    if (infoSize == kCoreHeader) {
        w = bitmap_bytes::U16(info + 4);
        h = bitmap_bytes::U16(info + 6);
    } else if (infoSize >= kInfoHeader && size >= kFileHeader + kInfoHeader) {
        w = static_cast<int32_t>(bitmap_bytes::U32(info + 4));
        h = static_cast<int32_t>(bitmap_bytes::U32(info + 8));
    } else {
        return false;
    }
    // The sides are 64-bit so that negating the lowest 32-bit height cannot overflow; a negative
    // width is refused.
    if (h < 0) h = -h;  // rows stored top-down
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    *width = static_cast<uint32_t>(w);
    *height = static_cast<uint32_t>(h);
    return true;
}
