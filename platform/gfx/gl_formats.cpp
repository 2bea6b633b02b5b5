/*
 * Maps Direct3D surface formats to OpenGL storage and upload settings, and unpacks
 * block-compressed images into 32-bit pixels on the processor. A caller asks GlFormatOf first;
 * when the answer has decodeBlocks set, the level goes through DecodeBlocks, whose output has the
 * byte order of the BGRA upload format named in that same answer. DecodeBlocks builds a four-entry
 * palette per 4 x 4 block, picks one entry for each pixel and then replaces the alpha unless the
 * format is DXT1. No state is kept between calls.
 */
#include "platform/gfx/gl_formats.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>

#include "platform/gfx/surface_format.h"

namespace platform::gfx {
namespace {

GlFormat Make(GLenum internal, GLenum format, GLenum type, GLint r = GL_RED, GLint g = GL_GREEN, GLint b = GL_BLUE,
              GLint a = GL_ALPHA) {
    GlFormat f;
    f.internalFormat = internal;
    f.format = format;
    f.type = type;
    f.swizzle[0] = r;
    f.swizzle[1] = g;
    f.swizzle[2] = b;
    f.swizzle[3] = a;
    f.valid = true;
    return f;
}

// Expands a 5:6:5 colour into B, G, R bytes.
void Expand565(uint16_t c, uint8_t out[3]) {
    // The top bits of each channel are repeated in the freed low bits so that the full range is
    // reached: red 31 gives 248 | 7 = 255 and red 16 gives 128 | 4 = 132, where a plain shift
    // would stop at 248.
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    out[0] = static_cast<uint8_t>(b << 3 | b >> 2);
    out[1] = static_cast<uint8_t>(g << 2 | g >> 4);
    out[2] = static_cast<uint8_t>(r << 3 | r >> 2);
}

uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The four colours of a colour block (B, G, R, A each); opaque blocks always
// use four colours, DXT1 blocks with c0 <= c1 three and transparent black.
void Palette(const uint8_t* block, bool dxt1, uint8_t palette[4][4]) {
    const uint16_t c0 = Read16(block), c1 = Read16(block + 2);
    Expand565(c0, palette[0]);
    Expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    // For DXT1 the order of the two stored colours is the mode switch, so equal colours select the
    // three-colour mode. Between 255 and 0 the four-colour mode yields 170 and 85, the
    // three-colour mode 127.
    const bool four = !dxt1 || c0 > c1;
    for (int i = 0; i < 3; ++i) {
        if (four) {
            palette[2][i] = static_cast<uint8_t>((2 * palette[0][i] + palette[1][i] + 1) / 3);
            palette[3][i] = static_cast<uint8_t>((palette[0][i] + 2 * palette[1][i] + 1) / 3);
        } else {
            palette[2][i] = static_cast<uint8_t>((palette[0][i] + palette[1][i]) / 2);
            palette[3][i] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = four ? 255 : 0;
}

// Alpha of pixel i of an interpolated (DXT4/5) alpha block.
uint8_t InterpolatedAlpha(const uint8_t* block, int i) {
    const uint32_t a0 = block[0], a1 = block[1];
    // Two end values fill the first 16 bits; sixteen 3-bit codes follow, lowest bits first, so
    // pixel 15 occupies bits 61 to 63.
    const int bit = 16 + 3 * i;
    uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits |= uint64_t{block[k]} << (8 * k);
    const uint32_t code = static_cast<uint32_t>(bits >> bit) & 7;
    if (code == 0) return static_cast<uint8_t>(a0);
    if (code == 1) return static_cast<uint8_t>(a1);
    // With ends 200 and 60, code 2 gives (6 * 200 + 1 * 60) / 7 = 180.
    if (a0 > a1) return static_cast<uint8_t>(((8 - code) * a0 + (code - 1) * a1) / 7);
    if (code == 6) return 0;
    if (code == 7) return 255;
    // Codes 2 to 5 remain here: with ends 60 and 200, code 2 gives (4 * 60 + 1 * 200) / 5 = 88.
    return static_cast<uint8_t>(((6 - code) * a0 + (code - 1) * a1) / 5);
}

}  // namespace

// A format not listed comes back with valid false and zeroed fields, so callers must test valid
// before using the rest.
GlFormat GlFormatOf(Format format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: return Make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
        case D3DFMT_X8R8G8B8: return Make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        case D3DFMT_R8G8B8: return Make(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        case D3DFMT_R5G6B5: return Make(GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        case D3DFMT_A1R5G5B5: return Make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
        case D3DFMT_X1R5G5B5:
            return Make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
        case D3DFMT_A4R4G4B4: return Make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
        case D3DFMT_A8: return Make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
        case D3DFMT_L8: return Make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE);
        case D3DFMT_A8L8: return Make(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN);
        case D3DFMT_V8U8: return Make(GL_RG8_SNORM, GL_RG, GL_BYTE, GL_RED, GL_GREEN, GL_ONE, GL_ONE);
        case D3DFMT_DXT1:
        case D3DFMT_DXT2:
        case D3DFMT_DXT3:
        case D3DFMT_DXT4:
        case D3DFMT_DXT5: {
            GlFormat f = Make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
            f.decodeBlocks = true;
            return f;
        }
        default: return {};
    }
}

std::vector<uint8_t> DecodeBlocks(Format format, std::span<const uint8_t> blocks, uint32_t width, uint32_t height) {
    std::vector<uint8_t> out(size_t{width} * height * 4);
    const uint32_t unit = FormatUnitBytes(format);
    const uint32_t columns = (width + 3) / 4, rows = (height + 3) / 4;
    // Input too short for the level yields an image of zero bytes, transparent black, rather than
    // a read past the span.
    if (blocks.size() < size_t{columns} * rows * unit) return out;
    const bool dxt1 = format == D3DFMT_DXT1;
    const bool explicitAlpha = format == D3DFMT_DXT2 || format == D3DFMT_DXT3;
    for (uint32_t by = 0; by < rows; ++by) {
        for (uint32_t bx = 0; bx < columns; ++bx) {
            const uint8_t* block = blocks.data() + (size_t{by} * columns + bx) * unit;
            const uint8_t* color = dxt1 ? block : block + 8;
            uint8_t palette[4][4];
            Palette(color, dxt1, palette);
            const uint32_t indices = uint32_t{color[4]} | uint32_t{color[5]} << 8 | uint32_t{color[6]} << 16 |
                                     uint32_t{color[7]} << 24;
            for (int i = 0; i < 16; ++i) {
                const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                // Blocks always cover 4 x 4 pixels: a level 5 pixels wide has two block columns,
                // and three of the four pixel columns in the second are dropped here.
                if (x >= width || y >= height) continue;
                uint8_t* pixel = out.data() + (size_t{y} * width + x) * 4;
                std::copy_n(palette[(indices >> (2 * i)) & 3], 4, pixel);
                if (explicitAlpha) {
                    // Two pixels share a byte, the even one in the low nibble: pixel 5 takes the
                    // high nibble of byte 2. Multiplying by 17 spreads 0-15 evenly over 0-255, so
                    // 8 becomes 136 and 15 becomes 255.
                    const uint8_t nibble = static_cast<uint8_t>((block[i / 2] >> (4 * (i % 2))) & 15);
                    pixel[3] = static_cast<uint8_t>(nibble * 17);
                } else if (!dxt1) {
                    pixel[3] = InterpolatedAlpha(block, i);
                }
            }
        }
    }
    return out;
}

}  // namespace platform::gfx
