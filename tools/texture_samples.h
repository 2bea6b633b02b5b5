#pragma once
// Writers of small picture files in the formats the engine reads: PNG, 24-bit
// BMP, TGA, DDS, texture atlases and LZ-packed loose files. Tests build their
// fixtures with them; the sample data tree gets a few of each.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// argb holds width x height ARGB words, top row first.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);
std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);  // quality 100
std::vector<uint8_t> EncodeBmp24(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);
std::vector<uint8_t> EncodeTga(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb);

// A DDS file of the format (a four-character code "DXT1".."DXT5", or 21
// A8R8G8B8, 20 R8G8B8, 23 R5G6B5, 25 A1R5G5B5, 26 A4R4G4B4) with levels mip
// levels whose bytes follow the header as given.
std::vector<uint8_t> EncodeDds(uint32_t format, uint32_t width, uint32_t height, uint32_t levels,
                               const std::vector<uint8_t>& data);

struct AtlasPart {
    uint16_t x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> data;  // rows of the part's texels in the atlas format
};
// A texture atlas of format index 0-2 with its parts, or of index 3 with one
// part entry and an embedded DDS file (dds).
std::vector<uint8_t> EncodeAtlas(uint16_t formatIndex, uint16_t width, uint16_t height,
                                 const std::vector<AtlasPart>& parts, const std::vector<uint8_t>& dds = {});

// A picture for an archive (the client reads archive pictures as texture
// atlases whatever their names say): one A8R8G8B8 part of the whole picture.
std::vector<uint8_t> EncodeArgbAtlas(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb);

// A loose file as the engine's packed-file reader expects it: one 12-byte
// entry, then the LZ-packed bytes.
std::vector<uint8_t> PackLooseFile(const std::vector<uint8_t>& bytes);

// A gradient picture of ARGB words (opaque), with magenta texels where
// (x + y) % 7 == 0 so that colour keys have something to clear.
std::vector<uint32_t> SamplePicture(uint32_t width, uint32_t height);

// Writes the sample pictures below root: the interface pages the client
// opens at start-up and one file of each loose texture format.
bool WriteTextureSamples(const std::string& root, std::string* error);

}  // namespace tools
