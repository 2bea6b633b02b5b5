#pragma once
// Effect definition data: a 4-byte header (blend mode, image count), one
// 28-byte record per image, then the pixels; the ".spr" source form that
// names TGA images and is compiled into that layout; and the TGA reader.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Blend modes of a definition.
enum EfiBlendMode : int32_t { EFI_BLEND_NORMAL = 0, EFI_BLEND_ADD = 1, EFI_BLEND_SUB = 2, EFI_BLEND_MUL = 3 };

inline constexpr size_t kEfiHeaderBytes = 4;
inline constexpr size_t kEfiImageBytes = 28;

// Pixel formats: 1 A1R5G5B5, 2 A4R4G4B4, 3 A8R8G8B8.
int32_t EfiBytesPerPixel(int32_t format);

struct EfiImage {
    int32_t ticks = 0;
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t pixelOffset = 0;  // from the start of the data
};

// A checked view of definition data: every image's pixels lie inside it.
struct EfiDefinitionData {
    int32_t blendMode = 0;
    std::vector<EfiImage> images;
};

// Reads and checks definition data; false with a reason for a negative
// count, a record or pixel block past the end, a size below 1 or a format
// without a pixel size.
bool ParseEfiData(std::span<const uint8_t> data, EfiDefinitionData* out, std::string* error);

// A decoded TGA image: top-down rows of width x bytes-per-pixel bytes.
struct TgaImage {
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};
// Refuses run-length coded images, depths other than 16 and 32, images
// without alpha bits and pixels past the end.
bool LoadTgaImage(std::span<const uint8_t> file, TgaImage* out, std::string* error);

// The tokens of ".spr" text: image names with their display ticks and the
// blend mode.
struct SprSource {
    std::vector<std::pair<std::string, int32_t>> images;
    int32_t blendMode = 0;
};
SprSource ParseSprText(std::span<const uint8_t> text);

// Compiles ".spr" text into definition data; reads each TGA through
// readImage (name -> file bytes, false when missing). False on no image, a
// missing or refused image.
using SprImageReader = std::function<bool(const std::string& name, std::vector<uint8_t>* bytes)>;
bool CompileSpr(std::span<const uint8_t> text, const SprImageReader& readImage, std::vector<uint8_t>* out,
                std::string* error);

// Writes definition data from images (the compile's last step, also used by
// the sample generator).
std::vector<uint8_t> BuildEfiData(int32_t blendMode, const std::vector<TgaImage>& images,
                                  const std::vector<int32_t>& ticks);
