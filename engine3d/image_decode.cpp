/*
 * Turns the bytes of a picture file into a device texture. CreateTextureFromFileInMemory tries DDS
 * first: ParseDds checks the header and leaves a view into the file, and CreateTextureFromDds
 * copies the stored levels without converting texels. Another picture is decoded to ARGB words by
 * DecodeImage, brought to a size the device takes, written into level 0 and filtered down level by
 * level. PackArgb and UnpackArgb translate between ARGB words and packed texels for that filter.
 * The file bytes have to outlive a DdsImage made from them.
 */
#include "engine3d/image_decode.h"

#include "engine3d/picture_codecs.h"
#include "platform/gfx/surface_format.h"

#include <algorithm>
#include <bit>
#include <cstring>


#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS 4096
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using platform::gfx::D3DFMT_A1R5G5B5;
using platform::gfx::D3DFMT_A4R4G4B4;
using platform::gfx::D3DFMT_A8R8G8B8;
using platform::gfx::D3DFMT_DXT1;
using platform::gfx::D3DFMT_DXT5;
using platform::gfx::D3DFMT_R5G6B5;
using platform::gfx::D3DFMT_R8G8B8;
using platform::gfx::D3DFMT_UNKNOWN;
using platform::gfx::D3DFMT_X8R8G8B8;
using platform::gfx::D3DPTEXTURECAPS_POW2;
using platform::gfx::D3D_OK;
using platform::gfx::Device;
using platform::gfx::DeviceCaps;
using platform::gfx::E_FAIL;
using platform::gfx::Failed;
using platform::gfx::Format;
using platform::gfx::HResult;
using platform::gfx::LockedRect;
using platform::gfx::Pool;
using platform::gfx::SurfaceDesc;
using platform::gfx::SurfacePitch;
using platform::gfx::SurfaceRows;
using platform::gfx::Texture;

namespace {

constexpr uint64_t kMostPixelsPerByte = 64;

// Reads a little-endian word at any alignment. There is no bounds check: offset + 3 must lie
// inside bytes, which ParseDds ensures by asking for the 128 header bytes before the first read.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
           uint32_t{bytes[offset + 3]} << 24;
}

constexpr uint32_t kDdsFourCcFlag = 0x4;
constexpr uint32_t kDdsDepthFlag = 0x800000;
// Bits 9 to 15 of the word at offset 112, which in a DDS header mark a cube map and its six faces;
// ParseDds turns volumes away by their depth.
constexpr uint32_t kDdsCubeOrVolume = 0xFE00;

Format DdsFormat(std::span<const uint8_t> h) {
    const uint32_t flags = ReadU32(h, 80);
    const uint32_t fourCc = ReadU32(h, 84);
    const uint32_t bits = ReadU32(h, 88);
    const uint32_t green = ReadU32(h, 96);
    const uint32_t alpha = ReadU32(h, 104);
    if (flags & kDdsFourCcFlag) {
        return fourCc >= D3DFMT_DXT1 && fourCc <= D3DFMT_DXT5 ? static_cast<Format>(fourCc) : D3DFMT_UNKNOWN;
    }
    // The flags are compared as a whole, so a plain layout with one more flag set is unknown.
    // Among the 16-bit layouts a mask decides: green 0x7E0 means six green bits and no alpha,
    // alpha 0x8000 one alpha bit, alpha 0xF000 four.
    if (flags == 0x41 && bits == 32 && alpha == 0xFF000000) return D3DFMT_A8R8G8B8;
    if (flags == 0x40 && bits == 24) return D3DFMT_R8G8B8;
    if (flags == 0x40 && bits == 16 && green == 0x7E0) return D3DFMT_R5G6B5;
    if (flags == 0x41 && bits == 16 && alpha == 0x8000) return D3DFMT_A1R5G5B5;
    if (flags == 0x41 && bits == 16 && alpha == 0xF000) return D3DFMT_A4R4G4B4;
    return D3DFMT_UNKNOWN;
}

// Widens a channel of the given bit count to 0..255, rounded to nearest. With five bits, 16 gives
// (16 * 255 + 15) / 31 = 132 and 31 gives 255, so full stays full.
uint32_t Expand(uint32_t value, uint32_t bits) {
    return bits == 0 ? 0xFF : (value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

// Nearest-neighbour scaling to another size.
DecodedImage Scaled(const DecodedImage& image, uint32_t width, uint32_t height) {
    DecodedImage out;
    out.width = width;
    out.height = height;
    out.argb.resize(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y) {
        // Multiplying before dividing spreads the source rows evenly and keeps the index below
        // image.height. Columns go the same way: 3 source columns stretched to 4 are read as 0, 0,
        // 1, 2.
        const size_t sy = uint64_t{y} * image.height / height;
        for (uint32_t x = 0; x < width; ++x) {
            const size_t sx = uint64_t{x} * image.width / width;
            out.argb[size_t{y} * width + x] = image.argb[sy * image.width + sx];
        }
    }
    return out;
}

}  // namespace

size_t DdsLevelSize(Format format, uint32_t width, uint32_t height) {
    return size_t{SurfacePitch(format, width)} * SurfaceRows(format, height);
}

// Refuses at the first field that does not fit and writes *image only on success. The result's
// data points into file; no texel is copied.
bool ParseDds(std::span<const uint8_t> file, DdsImage* image) {
    if (file.size() < kDdsHeaderSize || std::memcmp(file.data(), "DDS ", 4) != 0) return false;
    if (ReadU32(file, 4) != 124) return false;
    const uint32_t height = ReadU32(file, 12);
    const uint32_t width = ReadU32(file, 16);
    const uint32_t depth = ReadU32(file, 24);
    uint32_t levels = std::max(ReadU32(file, 28), 1u);
    if ((ReadU32(file, 8) & kDdsDepthFlag) && depth != 0) return false;
    if (ReadU32(file, 112) & kDdsCubeOrVolume) return false;
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
    // A full chain halves the longer side down to 1, so 256 by 64 allows bit_width(256) = 9
    // levels. The limit also keeps the shifts below small.
    if (levels > static_cast<uint32_t>(std::bit_width(std::max(width, height)))) return false;
    const Format format = DdsFormat(file);
    if (format == D3DFMT_UNKNOWN) return false;
    size_t total = 0;
    for (uint32_t level = 0; level < levels; ++level) {
        total += DdsLevelSize(format, std::max(width >> level, 1u), std::max(height >> level, 1u));
    }
    // The subtraction cannot wrap, as the first check asked for a whole header. Bytes after the
    // last level are allowed and left out of the view.
    if (total > file.size() - kDdsHeaderSize) return false;
    *image = DdsImage{format, width, height, levels, file.subspan(kDdsHeaderSize, total)};
    return true;
}

std::shared_ptr<Texture> CreateTextureFromDds(Device& device, const DdsImage& image, uint32_t width,
                                              uint32_t height, Pool pool) {
    std::shared_ptr<Texture> texture;
    if (Failed(device.CreateTexture(width, height, image.levels, 0, image.format, pool, &texture))) return nullptr;
    size_t offset = 0;
    const uint32_t levels = std::min(texture->GetLevelCount(), image.levels);
    for (uint32_t level = 0; level < levels; ++level) {
        const uint32_t w = std::max(image.width >> level, 1u);
        const uint32_t h = std::max(image.height >> level, 1u);
        const size_t sourcePitch = SurfacePitch(image.format, w);
        const uint32_t sourceRows = SurfaceRows(image.format, h);
        SurfaceDesc desc;
        LockedRect locked;
        if (Failed(texture->GetLevelDesc(level, &desc)) || desc.format != image.format ||
            Failed(texture->LockRect(level, &locked, nullptr, 0))) {
            return nullptr;
        }
        const size_t targetPitch = SurfacePitch(desc.format, desc.width);
        const uint32_t targetRows = SurfaceRows(desc.format, desc.height);
        const size_t rowBytes = std::min(sourcePitch, targetPitch);
        const uint32_t rows = std::min(sourceRows, targetRows);
        // Runs over the texture's rows, not the image's, and clears before copying, so that rows
        // and row ends outside the image come out zero.
        for (uint32_t row = 0; row < targetRows; ++row) {
            uint8_t* target = static_cast<uint8_t*>(locked.bits) + size_t{row} * static_cast<size_t>(locked.pitch);
            std::memset(target, 0, targetPitch);
            if (row < rows) std::memcpy(target, image.data.data() + offset + row * sourcePitch, rowBytes);
        }
        texture->UnlockRect(level);
        // Steps by the full source level even when the texture took less of it; otherwise the next
        // level would start inside this one.
        offset += sourcePitch * sourceRows;
    }
    return texture;
}

bool DecodeImage(std::span<const uint8_t> file, DecodedImage* image) {
    if (IsPngFile(file)) return DecodePng(file, image);
    if (IsJpegFile(file)) return DecodeJpeg(file, image);
    // BMP and TGA, which no system library reads.
    if (file.empty() || file.size() > static_cast<size_t>(INT32_MAX)) return false;
    int width = 0, height = 0, channels = 0;
    const int length = static_cast<int>(file.size());
    // Reads the size without decoding, so that an oversized picture is refused before memory for
    // its pixels is taken.
    if (!stbi_info_from_memory(file.data(), length, &width, &height, &channels) || width <= 0 || height <= 0 ||
        static_cast<uint32_t>(width) > kMaxImageSide || static_cast<uint32_t>(height) > kMaxImageSide) {
        return false;
    }
    // The densest of these files (1-bit rows, or run-length packets of 128
    // pixels of one byte) holds 64 pixels a byte; a file that claims more is
    // cut short, and stb_image would fill the rest with zeros.
    if (uint64_t(width) * uint64_t(height) > uint64_t{file.size()} * kMostPixelsPerByte) return false;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    // The load writes the size again, so it is checked again before it sizes the buffer. An
    // unusable size skips the copy instead of returning at once, so that the pixels are still
    // freed.
    const bool usable = width > 0 && height > 0 && static_cast<uint32_t>(width) <= kMaxImageSide &&
                        static_cast<uint32_t>(height) <= kMaxImageSide;
    if (usable) {
        image->width = static_cast<uint32_t>(width);
        image->height = static_cast<uint32_t>(height);
        image->argb.resize(size_t{image->width} * image->height);
        for (size_t i = 0; i < image->argb.size(); ++i) {
            const stbi_uc* p = pixels + i * 4;
            image->argb[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        }
    }
    stbi_image_free(pixels);
    return usable;
}

// Narrows by dropping low bits; the one-bit alpha is set from 0x80 up. 0xFFFF8040 in R5G6B5 gives
// 31, 32 and 8, packed as 0xFC08. Another format gives 0, which is also a real texel, so
// WriteArgbRows asks PackedFormat first.
uint32_t PackArgb(Format format, uint32_t argb) {
    const uint32_t a = argb >> 24, r = argb >> 16 & 0xFF, g = argb >> 8 & 0xFF, b = argb & 0xFF;
    switch (format) {
        case D3DFMT_A8R8G8B8: return argb;
        case D3DFMT_X8R8G8B8: return argb | 0xFF000000;
        case D3DFMT_A1R5G5B5: return (a >= 0x80 ? 0x8000 : 0) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        case D3DFMT_A4R4G4B4: return (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4;
        case D3DFMT_R5G6B5: return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        default: return 0;
    }
}

// R5G6B5 and X8R8G8B8 read as opaque. Packing the result again gives back the same colour bits,
// because widening keeps the top bits: five-bit 16 becomes 132, and 132 >> 3 is 16.
uint32_t UnpackArgb(Format format, uint32_t t) {
    switch (format) {
        case D3DFMT_A8R8G8B8: return t;
        case D3DFMT_X8R8G8B8: return t | 0xFF000000;
        case D3DFMT_A1R5G5B5:
            return ((t & 0x8000) ? 0xFF000000 : 0) | Expand(t >> 10 & 31, 5) << 16 | Expand(t >> 5 & 31, 5) << 8 |
                   Expand(t & 31, 5);
        case D3DFMT_A4R4G4B4:
            return Expand(t >> 12 & 15, 4) << 24 | Expand(t >> 8 & 15, 4) << 16 | Expand(t >> 4 & 15, 4) << 8 |
                   Expand(t & 15, 4);
        case D3DFMT_R5G6B5:
            return 0xFF000000 | Expand(t >> 11 & 31, 5) << 16 | Expand(t >> 5 & 63, 6) << 8 | Expand(t & 31, 5);
        default: return 0;
    }
}

namespace {
bool PackedFormat(Format format) {
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4:
        case D3DFMT_R5G6B5: return true;
        default: return false;
    }
}

uint32_t ReadTexel(const uint8_t* p, uint32_t bytes) {
    uint32_t t = 0;
    std::memcpy(&t, p, bytes);
    return t;
}

void WriteTexel(uint8_t* p, uint32_t bytes, uint32_t t) { std::memcpy(p, &t, bytes); }
}  // namespace

bool WriteArgbRows(Format format, const uint32_t* argb, uint32_t width, uint32_t height, uint32_t sourceStride,
                   uint8_t* bits, int32_t pitch) {
    if (!PackedFormat(format)) return false;
    const uint32_t bytes = SurfacePitch(format, 1);
    for (uint32_t y = 0; y < height; ++y) {
        // pitch is in bytes and signed, sourceStride in texels. Widening y first lets a negative
        // pitch step back through memory.
        uint8_t* row = bits + static_cast<ptrdiff_t>(y) * pitch;
        for (uint32_t x = 0; x < width; ++x) {
            WriteTexel(row + size_t{x} * bytes, bytes, PackArgb(format, argb[size_t{y} * sourceStride + x]));
        }
    }
    return true;
}

// Builds level n from level n - 1, so level 0 must be filled before the call and the levels go in
// order. A texture with one level passes with any format, and a failure leaves the levels done so
// far.
HResult FilterTextureLevels(Texture& texture) {
    for (uint32_t level = 1; level < texture.GetLevelCount(); ++level) {
        SurfaceDesc upper, lower;
        if (Failed(texture.GetLevelDesc(level - 1, &upper)) || Failed(texture.GetLevelDesc(level, &lower)) ||
            !PackedFormat(upper.format)) {
            return E_FAIL;
        }
        LockedRect src, dst;
        if (Failed(texture.LockRect(level - 1, &src, nullptr, 0))) return E_FAIL;
        if (Failed(texture.LockRect(level, &dst, nullptr, 0))) {
            texture.UnlockRect(level - 1);
            return E_FAIL;
        }
        const uint32_t bytes = SurfacePitch(upper.format, 1);
        for (uint32_t y = 0; y < lower.height; ++y) {
            for (uint32_t x = 0; x < lower.width; ++x) {
                uint32_t sum[4] = {};
                for (uint32_t dy = 0; dy < 2; ++dy) {
                    for (uint32_t dx = 0; dx < 2; ++dx) {
                        // Holds the 2x2 block inside the upper level: once a side is down to 1, x
                        // * 2 + 1 would read past it, so the same texel counts twice instead.
                        const uint32_t sx = std::min(x * 2 + dx, upper.width - 1);
                        const uint32_t sy = std::min(y * 2 + dy, upper.height - 1);
                        const uint8_t* p = static_cast<uint8_t*>(src.bits) + static_cast<ptrdiff_t>(sy) * src.pitch + size_t{sx} * bytes;
                        const uint32_t c = UnpackArgb(upper.format, ReadTexel(p, bytes));
                        for (int k = 0; k < 4; ++k) sum[k] += c >> (8 * k) & 0xFF;
                    }
                }
                uint32_t c = 0;
                // Adding 2 rounds to nearest: 255, 255, 0, 0 sum to 510 and give 128. Four times
                // 255 gives 255, so no channel spills into the next.
                for (int k = 0; k < 4; ++k) c |= (sum[k] + 2) / 4 << (8 * k);
                uint8_t* q = static_cast<uint8_t*>(dst.bits) + static_cast<ptrdiff_t>(y) * dst.pitch + size_t{x} * bytes;
                WriteTexel(q, bytes, PackArgb(lower.format, c));
            }
        }
        texture.UnlockRect(level);
        texture.UnlockRect(level - 1);
    }
    return D3D_OK;
}

// The size is rounded up to powers of two where needed, then held to the device's limits, a limit
// of 0 meaning none: 300 by 200 becomes 512 by 256.
std::shared_ptr<Texture> CreateTextureFromImage(Device& device, const DecodedImage& image, uint32_t levels,
                                                Pool pool, uint32_t colorKey) {
    DeviceCaps caps;
    device.GetDeviceCaps(&caps);
    uint32_t width = image.width, height = image.height;
    if (caps.textureCaps & D3DPTEXTURECAPS_POW2) {
        width = std::bit_ceil(width);
        height = std::bit_ceil(height);
    }
    if (caps.maxTextureWidth) width = std::min(width, caps.maxTextureWidth);
    if (caps.maxTextureHeight) height = std::min(height, caps.maxTextureHeight);
    // Nearest-neighbour scaling makes no new colours, so texels of the key colour still match it
    // exactly below.
    const DecodedImage sized = width == image.width && height == image.height ? image : Scaled(image, width, height);
    std::shared_ptr<Texture> texture;
    if (Failed(device.CreateTexture(width, height, levels, 0, D3DFMT_A8R8G8B8, pool, &texture))) return nullptr;
    LockedRect locked;
    if (Failed(texture->LockRect(0, &locked, nullptr, 0))) return nullptr;
    for (uint32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + static_cast<ptrdiff_t>(y) * locked.pitch);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = sized.argb[size_t{y} * width + x];
            // All 32 bits must match, alpha included: key 0xFFFF00FF clears opaque magenta and
            // leaves a half-transparent one.
            row[x] = colorKey != 0 && c == colorKey ? 0 : c;
        }
    }
    texture->UnlockRect(0);
    // Comes after keying, so that the lower levels average the cleared texels, and after the
    // unlock, as the filter locks level 0 itself.
    FilterTextureLevels(*texture);
    return texture;
}

std::shared_ptr<Texture> CreateTextureFromFileInMemory(Device& device, std::span<const uint8_t> file,
                                                       uint32_t levels, Pool pool, uint32_t colorKey) {
    DdsImage dds;
    // For a DDS file levels and colorKey are not used; its own levels and texels stand. A file
    // ParseDds refuses goes on to DecodeImage.
    if (ParseDds(file, &dds)) return CreateTextureFromDds(device, dds, dds.width, dds.height, pool);
    DecodedImage image;
    if (!DecodeImage(file, &image)) return nullptr;
    return CreateTextureFromImage(device, image, levels, pool, colorKey);
}
