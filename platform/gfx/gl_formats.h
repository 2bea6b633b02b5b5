#pragma once
// How each surface format is held in an OpenGL texture: the internal format,
// the pixel format and type that upload the locked bytes unchanged, and the
// swizzle that gives missing channels the values Direct3D reads (alpha 1 for
// X formats, black for A8, grey for luminance). Block-compressed levels are
// decoded on upload into 32-bit ARGB.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gfx/d3d_constants.h"

namespace platform::gfx {

struct GlFormat {
    uint32_t internalFormat = 0;
    uint32_t format = 0;
    uint32_t type = 0;
    int32_t swizzle[4] = {};  // GL_RED..GL_ALPHA, GL_ZERO or GL_ONE per channel
    bool decodeBlocks = false;
    bool valid = false;
};

GlFormat GlFormatOf(Format format);
// Decodes a level of DXT1-5 blocks into 32-bit ARGB pixels (B, G, R, A bytes).
std::vector<uint8_t> DecodeBlocks(Format format, std::span<const uint8_t> blocks, uint32_t width, uint32_t height);

}  // namespace platform::gfx
