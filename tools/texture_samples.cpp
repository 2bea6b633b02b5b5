/*
 * Turns pictures held as ARGB words into picture file bytes in memory, then writes a tree of
 * sample files below a root directory. SamplePicture supplies most of the pixels, and the encoders
 * return a whole file as a byte vector without touching the disk. Atlas files are built in layers:
 * texel bytes go into an AtlasPart, EncodeAtlas puts the headers before them, and PackLooseFile
 * wraps the result in a packed entry. The encoders do not check that argb holds width x height
 * words, so callers must see to it.
 */
#include "tools/texture_samples.h"

#include <cstring>
#include <filesystem>

#include "core/ui/ui_sprite.h"
#include "platform/os/file_system.h"
#include "tools/lz_packer.h"
#include "tools/le_bytes.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace tools {
namespace {

// Callback for stb_image_write, which may hand over the encoded bytes in many pieces. context is
// the output vector, and each piece has to be appended in the order it comes.
void AppendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// The words as red, green, blue (and alpha) bytes.
std::vector<uint8_t> ColourBytes(const std::vector<uint32_t>& argb, bool alpha) {
    std::vector<uint8_t> bytes;
    bytes.reserve(argb.size() * 4);
    for (uint32_t c : argb) {
        bytes.push_back(static_cast<uint8_t>(c >> 16));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
        bytes.push_back(static_cast<uint8_t>(c));
        // A word gives four bytes or three, and the channel count passed to stb must match:
        // 0x80102030 becomes 10 20 30 80 with alpha and 10 20 30 without.
        if (alpha) bytes.push_back(static_cast<uint8_t>(c >> 24));
    }
    return bytes;
}

}  // namespace

// The last argument to stb is the distance between rows in bytes, width * 4, as the rows carry no
// padding. If stb refuses the picture it does not run the callback, and the result is an empty
// vector.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
    const std::vector<uint8_t> rgba = ColourBytes(argb, true);
    std::vector<uint8_t> out;
    stbi_write_png_to_func(AppendToVector, &out, static_cast<int>(width), static_cast<int>(height), 4, rgba.data(),
                           static_cast<int>(width * 4));
    return out;
}

// JPEG has no alpha channel, so alpha is dropped. The format is lossy even at quality 100, and
// decoded pixels can differ slightly from argb.
std::vector<uint8_t> EncodeJpeg(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
    const std::vector<uint8_t> rgb = ColourBytes(argb, false);
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(AppendToVector, &out, static_cast<int>(width), static_cast<int>(height), 3, rgb.data(), 100);
    return out;
}

std::vector<uint8_t> EncodeBmp24(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
    // BMP rows are padded to a multiple of 4 bytes: for width 10, (240 + 31) / 32 * 4 = 32, which
    // is 30 colour bytes and 2 of padding.
    const uint32_t rowBytes = (24 * width + 31) / 32 * 4;
    std::vector<uint8_t> out{'B', 'M'};
    Put32(out, 54 + rowBytes * height);
    Put32(out, 0);
    // Offset of the pixels: 14 bytes of file header plus the 40-byte info header that starts with
    // the next word.
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, 24);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    // The positive height in the header promises this row order. The test comes before the
    // decrement, so the unsigned y runs from height - 1 down to 0 and a height of 0 writes no
    // rows.
    for (uint32_t y = height; y-- > 0;) {  // bottom row first
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = argb[size_t{y} * width + x];
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        out.insert(out.end(), rowBytes - width * 3, 0);
    }
    return out;
}

std::vector<uint8_t> EncodeTga(uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) {
    // Type 2 is uncompressed true colour; the zeros say that there is no id field, no colour map
    // and an origin of 0, 0.
    std::vector<uint8_t> out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(out, width);
    Put16(out, height);
    out.push_back(32);
    out.push_back(0x28);  // top row first, 8 alpha bits
    for (uint32_t c : argb) Put32(out, c);  // B, G, R, A
    return out;
}

std::vector<uint8_t> EncodeDds(uint32_t format, uint32_t width, uint32_t height, uint32_t levels,
                               const std::vector<uint8_t>& data) {
    // The magic and a 124-byte header put data at offset 128. The format fixes the order of the
    // words, so the zero words must stay to keep later fields in place.
    std::vector<uint8_t> out{'D', 'D', 'S', ' '};
    Put32(out, 124);
    Put32(out, 0x1007 | (levels > 1 ? 0x20000 : 0));
    Put32(out, height);
    Put32(out, width);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, levels);
    for (int i = 0; i < 11; ++i) Put32(out, 0);
    Put32(out, 32);
    // 0x40 means RGB masks, 0x41 RGB masks with alpha, and 0x4 a four-character code. A format
    // that matches no case is written as such a code, with bits and masks left at 0.
    uint32_t flags = 0x40, bits = 0, r = 0, g = 0, b = 0, a = 0, fourCc = 0;
    switch (format) {
        case 21: flags = 0x41, bits = 32, r = 0xFF0000, g = 0xFF00, b = 0xFF, a = 0xFF000000; break;
        case 20: bits = 24, r = 0xFF0000, g = 0xFF00, b = 0xFF; break;
        case 23: bits = 16, r = 0xF800, g = 0x7E0, b = 0x1F; break;
        case 25: flags = 0x41, bits = 16, r = 0x7C00, g = 0x3E0, b = 0x1F, a = 0x8000; break;
        case 26: flags = 0x41, bits = 16, r = 0xF00, g = 0xF0, b = 0xF, a = 0xF000; break;
        default: flags = 0x4, fourCc = format; break;
    }
    for (uint32_t v : {flags, fourCc, bits, r, g, b, a}) Put32(out, v);
    Put32(out, 0x1000);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Lays out a 12-byte header, a 12-byte entry for each part, the parts' bytes and last dds. An
// entry stores a size but no offset, so both loops must keep the same order for sizes and data to
// correspond. With a single part the data starts at byte 24.
std::vector<uint8_t> EncodeAtlas(uint16_t formatIndex, uint16_t width, uint16_t height,
                                 const std::vector<AtlasPart>& parts, const std::vector<uint8_t>& dds) {
    std::vector<uint8_t> out;
    Put16(out, formatIndex);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    Put16(out, static_cast<uint32_t>(parts.size()));
    Put16(out, 0);
    for (const AtlasPart& p : parts) {
        Put16(out, p.x);
        Put16(out, p.y);
        Put16(out, p.width);
        Put16(out, p.height);
        Put32(out, static_cast<uint32_t>(p.data.size()));
    }
    for (const AtlasPart& p : parts) out.insert(out.end(), p.data.begin(), p.data.end());
    out.insert(out.end(), dds.begin(), dds.end());
    return out;
}

std::vector<uint8_t> EncodeArgbAtlas(uint16_t width, uint16_t height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> texels;
    texels.reserve(argb.size() * 4);
    for (uint32_t c : argb) {
        for (int shift : {0, 8, 16, 24}) texels.push_back(static_cast<uint8_t>(c >> shift));
    }
    return EncodeAtlas(2, width, height, {AtlasPart{0, 0, width, height, texels}});
}

// The entry holds the offset of the packed bytes (its own length, 12), the packed size with the
// top bit set, and the unpacked size. The packed size must stay below 0x80000000 or it would
// collide with that bit.
std::vector<uint8_t> PackLooseFile(const std::vector<uint8_t>& bytes) {
    const std::vector<uint8_t> packed = PackLzRecord(bytes);
    std::vector<uint8_t> out;
    Put32(out, 12);
    Put32(out, 0x80000000u | static_cast<uint32_t>(packed.size()));
    Put32(out, static_cast<uint32_t>(bytes.size()));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

std::vector<uint32_t> SamplePicture(uint32_t width, uint32_t height) {
    std::vector<uint32_t> argb(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Scaled so that the last column reaches 255: at width 64, x = 63 gives 63 * 255 / 63.
            // A width of 1 divides by 1 instead of 0.
            const uint32_t r = x * 255 / (width > 1 ? width - 1 : 1);
            const uint32_t g = y * 255 / (height > 1 ? height - 1 : 1);
            argb[size_t{y} * width + x] = (x + y) % 7 == 0 ? 0xFFFF00FFu : 0xFF000000u | r << 16 | g << 8 | 0x40;
        }
    }
    return argb;
}

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::error_code ec;
    // Passing ec keeps this from throwing. Its value is not read; success is judged by the write
    // that follows.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!platform::WriteFileAtomically(path, std::string(bytes.begin(), bytes.end()))) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

// A4R4G4B4 rows of a picture for an atlas part.
std::vector<uint8_t> Rows4444(const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> out;
    for (uint32_t c : argb) {
        // Keeps the top four bits of each channel: 0xFF804020 becomes 0xF842.
        Put16(out, (c >> 28) << 12 | (c >> 20 & 15) << 8 | (c >> 12 & 15) << 4 | (c >> 4 & 15));
    }
    return out;
}

}  // namespace

// Stops at the first failed write and leaves the files written before it in place.
bool WriteTextureSamples(const std::string& root, std::string* error) {
    const std::vector<uint32_t> page = SamplePicture(64, 64);
    const std::string ui = root + "/data/sprite/interface/UI/";
    for (int32_t index = 0; index < kUiSpritePageCount; ++index) {
        const char* name = GetUiSpritePage(index)->fileName;
        const bool bmp = std::strstr(name, ".bmp") != nullptr;
        if (!WriteFile(ui + name, bmp ? EncodeBmp24(64, 64, page) : EncodePng(64, 64, page), error)) return false;
    }
    const std::string samples = root + "/data/sprite/sample/";
    const std::vector<uint32_t> picture = SamplePicture(40, 24);
    std::vector<uint8_t> dxt1;  // 10 x 6 blocks of one colour: white over black
    for (int i = 0; i < 10 * 6; ++i) dxt1.insert(dxt1.end(), {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    // The format word is the bytes D, X, T, 1, low byte first. The 60 blocks of 8 bytes cover 40 x
    // 24 at 4 x 4 texels a block.
    const std::vector<uint8_t> dds = EncodeDds(0x31545844, 40, 24, 1, dxt1);
    AtlasPart part{0, 0, 40, 24, Rows4444(picture)};
    // The leave screen: background 0 in both shapes, the decoration and the logo.
    const std::string interface = root + "/data/sprite/interface/";
    const std::vector<uint32_t> wide = SamplePicture(64, 36), square = SamplePicture(64, 48);
    const std::vector<uint32_t> corner = SamplePicture(32, 16);
    if (!WriteFile(interface + "nowload_BGBASE.bmp", EncodeBmp24(64, 36, wide), error) ||
        !WriteFile(interface + "nowload_BGBASE_1280_960.bmp", EncodeBmp24(64, 48, square), error) ||
        !WriteFile(interface + "nowload_BG1.bmp", EncodeBmp24(32, 16, corner), error) ||
        !WriteFile(interface + "nowload_logo.bmp", EncodeBmp24(32, 16, corner), error)) {
        return false;
    }
    // The event guide's category banners: a coloured band fading to the right.
    const std::string navi = interface + "navi/";
    const struct {
        const char* name;
        uint32_t colour;
    } banners[] = {{"navi_first.bmp", 0x3C7A30}, {"navi_errands.bmp", 0x7A4A20}};
    for (const auto& b : banners) {
        constexpr uint32_t kBannerW = 478, kBannerH = 44;
        std::vector<uint32_t> band(size_t{kBannerW} * kBannerH);
        for (uint32_t y = 0; y < kBannerH; ++y) {
            for (uint32_t x = 0; x < kBannerW; ++x) {
                // Falls from 255 at the left edge to 255 - 477 * 160 / 478 = 96 at the right, so a
                // red of 0x3C (60) ends at 22.
                const uint32_t fade = 255 - x * 160 / kBannerW;
                const uint32_t r = ((b.colour >> 16) & 0xFF) * fade / 255, g = ((b.colour >> 8) & 0xFF) * fade / 255,
                               bl = (b.colour & 0xFF) * fade / 255;
                const bool rim = y < 2 || y >= kBannerH - 2;
                band[size_t{y} * kBannerW + x] = rim ? 0xFFD8C890u : 0xFF000000u | r << 16 | g << 8 | bl;
            }
        }
        if (!WriteFile(navi + b.name, EncodeBmp24(kBannerW, kBannerH, band), error)) return false;
    }
    // sample.tga holds the same packed atlas as sample.pta, not the output of EncodeTga.
    // sample.dds has one empty part entry with the DDS file behind it.
    return WriteFile(samples + "sample.png", EncodePng(40, 24, picture), error) &&
           WriteFile(samples + "sample.bmp", EncodeBmp24(40, 24, picture), error) &&
           WriteFile(samples + "sample.pta", PackLooseFile(EncodeAtlas(1, 40, 24, {part})), error) &&
           WriteFile(samples + "sample.dds", PackLooseFile(EncodeAtlas(3, 40, 24, {AtlasPart{}}, dds)), error) &&
           WriteFile(samples + "sample.tga", PackLooseFile(EncodeAtlas(1, 40, 24, {part})), error);
}

}  // namespace tools
