#pragma once
// Byte layouts of the surface formats: bytes per pixel, 4 x 4 blocks of the
// compressed formats, row pitch and storage size of one surface level.
#include <cstdint>

#include "platform/gfx/d3d_constants.h"

namespace platform::gfx {

bool IsCompressedFormat(Format format);
bool IsDepthFormat(Format format);
bool HasStencil(Format format);
// Bytes of one pixel, or of one 4 x 4 block for the compressed formats; 0
// for a format a surface cannot hold.
uint32_t FormatUnitBytes(Format format);
// Bytes from one row (of blocks, when compressed) to the next.
uint32_t SurfacePitch(Format format, uint32_t width);
// Rows (of blocks, when compressed) of a surface.
uint32_t SurfaceRows(Format format, uint32_t height);
inline uint64_t SurfaceByteSize(Format format, uint32_t width, uint32_t height) {
    return uint64_t{SurfacePitch(format, width)} * SurfaceRows(format, height);
}

}  // namespace platform::gfx

namespace platform::gfx {
// Writes an ARGB colour as one pixel of an uncompressed colour format;
// false for formats it does not encode.
bool EncodeColor(Format format, uint32_t argb, uint8_t* pixel);
}  // namespace platform::gfx
