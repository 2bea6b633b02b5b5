#pragma once
// Decoding of picture files into device textures: DDS images (block
// compressed or plain, with their mip levels), PNG and JPEG pictures through
// libpng and libjpeg-turbo, and BMP and TGA pictures through stb_image. Every size and length is checked against the
// bytes at hand before anything is copied.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/gfx/direct3d.h"

// Largest picture side the decoders accept (the largest texture of the
// devices the client runs on); a larger picture is refused before it is
// decoded.
inline constexpr uint32_t kMaxImageSide = 4096;

// A checked DDS file: its format, size, levels and texel data of every level.
struct DdsImage {
    platform::gfx::Format format = platform::gfx::D3DFMT_UNKNOWN;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t levels = 0;
    std::span<const uint8_t> data;  // every level, largest first
};

inline constexpr size_t kDdsHeaderSize = 128;  // "DDS " and the 124-byte header

// False for anything but a 2D DDS of a supported format whose data hold all
// of its levels.
bool ParseDds(std::span<const uint8_t> file, DdsImage* image);
// Bytes of one level of the image.
size_t DdsLevelSize(platform::gfx::Format format, uint32_t width, uint32_t height);

// Creates a texture of the given size (levels from the image, format of the
// image) and copies each level in; the parts of a larger texture the image
// does not cover are zero. Null on failure.
std::shared_ptr<platform::gfx::Texture> CreateTextureFromDds(platform::gfx::Device& device, const DdsImage& image,
                                                             uint32_t width, uint32_t height,
                                                             platform::gfx::Pool pool);

// A picture as ARGB words, top row first.
struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;
};

// PNG, JPEG, BMP or TGA; false for anything else, for a damaged file and for
// a picture with a side above kMaxImageSide.
bool DecodeImage(std::span<const uint8_t> file, DecodedImage* image);

// Writes ARGB texels into a locked level of one of the formats A8R8G8B8,
// X8R8G8B8, A1R5G5B5, A4R4G4B4 or R5G6B5; false for another format.
bool WriteArgbRows(platform::gfx::Format format, const uint32_t* argb, uint32_t width, uint32_t height,
                   uint32_t sourceStride, uint8_t* bits, int32_t pitch);
uint32_t PackArgb(platform::gfx::Format format, uint32_t argb);
uint32_t UnpackArgb(platform::gfx::Format format, uint32_t texel);

// Fills levels 1 and up of a texture from level 0 with a 2x2 box filter
// (the formats of WriteArgbRows).
platform::gfx::HResult FilterTextureLevels(platform::gfx::Texture& texture);

// Creates an A8R8G8B8 texture of the picture (scaled to powers of two when
// the device needs them), with levels mip levels (0: the full chain), texels
// equal to colorKey (when not 0) made transparent black. Null on failure.
std::shared_ptr<platform::gfx::Texture> CreateTextureFromImage(platform::gfx::Device& device,
                                                               const DecodedImage& image, uint32_t levels,
                                                               platform::gfx::Pool pool, uint32_t colorKey);

// The default decoding of a file image: a DDS file as it stands, another
// picture as above. Null on failure.
std::shared_ptr<platform::gfx::Texture> CreateTextureFromFileInMemory(platform::gfx::Device& device,
                                                                      std::span<const uint8_t> file,
                                                                      uint32_t levels, platform::gfx::Pool pool,
                                                                      uint32_t colorKey);
