#pragma once
// The emblem files a ring member may upload: PNG files of exactly 24 x 24
// pixels in "data/sprite/emblem/" under the base directory. The header check
// reads only the signature and the IHDR chunk, within the bytes given.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

constexpr int32_t kEmblemSide = 24;

struct EmblemHeader {
    uint32_t width = 0;
    uint32_t height = 0;
};
// The picture size of a PNG file's header (signature, then an IHDR chunk of
// 13 bytes); false for anything else.
bool ParseEmblemHeader(std::span<const uint8_t> bytes, EmblemHeader* out);
// A PNG of 24 x 24 pixels.
bool IsEmblemFile(std::span<const uint8_t> bytes);

// "<base>/data/sprite/emblem/"; empty without a base directory.
std::string EmblemChoiceFolder();
// The path a texture opens an emblem file of the folder by (the texture
// files take their paths below the base directory).
std::string EmblemChoiceTexturePath(const std::string& name);
// The path a texture opens a ring's saved emblem file of a version by.
std::string RingEmblemTexturePath(int32_t ringId, int32_t version);
// The accepted emblem files of the folder in its listing order (the folder
// is created when missing); files larger than the upload limit are kept out
// only by the upload itself.
std::vector<std::u16string> ListEmblemFiles();
