#include "engine3d/picture_codecs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine3d/image_decode.h"
#include "tools/texture_samples.h"

namespace {

std::vector<uint32_t> Gradient(uint32_t width, uint32_t height) {
    std::vector<uint32_t> argb;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) argb.push_back(0x80000000u | (x * 16) << 16 | (y * 16) << 8 | 0x40);
    }
    return argb;
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutBig32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The signature and a header chunk of the given size (8-bit RGBA), with its CRC.
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    b.resize(b.size() + 13 + 4, 0);
    PutBig32(b, 16, width);
    PutBig32(b, 20, height);
    b[24] = 8;
    b[25] = 6;
    PutBig32(b, 29, Crc32(b.data() + 12, 17));
    return b;
}

TEST(PictureCodecsTest, PngAndJpegDecodeToArgbRows) {
    const std::vector<uint32_t> argb = Gradient(5, 3);
    DecodedImage png;
    ASSERT_TRUE(DecodeImage(tools::EncodePng(5, 3, argb), &png));
    EXPECT_EQ(png.width, 5u);
    EXPECT_EQ(png.height, 3u);
    EXPECT_EQ(png.argb, argb);

    const std::vector<uint32_t> flat(16 * 8, 0xFF3080C0u);
    DecodedImage jpeg;
    ASSERT_TRUE(DecodeImage(tools::EncodeJpeg(16, 8, flat), &jpeg));
    ASSERT_EQ(jpeg.width, 16u);
    ASSERT_EQ(jpeg.height, 8u);
    for (uint32_t c : jpeg.argb) {
        EXPECT_EQ(c >> 24, 0xFFu);
        EXPECT_NEAR(static_cast<int>(c >> 16 & 0xFF), 0x30, 3);
        EXPECT_NEAR(static_cast<int>(c >> 8 & 0xFF), 0x80, 3);
        EXPECT_NEAR(static_cast<int>(c & 0xFF), 0xC0, 3);
    }
    // BMP and TGA still decode.
    DecodedImage other;
    ASSERT_TRUE(DecodeImage(tools::EncodeTga(5, 3, argb), &other));
    EXPECT_EQ(other.argb, argb);
}

TEST(PictureCodecsTest, DamagedAndOversizedPicturesAreRefused) {
    const std::vector<uint8_t> png = tools::EncodePng(5, 3, Gradient(5, 3));
    const std::vector<uint8_t> jpeg = tools::EncodeJpeg(16, 8, std::vector<uint32_t>(16 * 8, 0xFF808080u));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // A chunk claiming almost 2 GiB right after the header.
    std::vector<uint8_t> hugeChunk = PngHeader(4, 4);
    hugeChunk.insert(hugeChunk.end(), {0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0, 0});
    cases.push_back({"png chunk longer than the file", hugeChunk});
    cases.push_back({"png wider than a texture", PngHeader(kMaxImageSide + 1, 1)});
    cases.push_back({"png taller than a texture", PngHeader(1, 60000)});
    std::vector<uint8_t> badCrc = png;
    badCrc[20] ^= 1;
    cases.push_back({"png header crc", badCrc});
    // A Huffman table whose sixteen counts add up to far more than 256 codes.
    std::vector<uint8_t> dht = {0xFF, 0xD8, 0xFF, 0xC4, 0x10, 0x03, 0x00};
    dht.insert(dht.end(), 16, 0xFF);
    dht.insert(dht.end(), 16 * 255, 0x00);
    dht.insert(dht.end(), {0xFF, 0xD9});
    cases.push_back({"jpeg huffman counts past 256", dht});
    // The frame header's width (bytes 7-8 after its marker) beyond a texture.
    std::vector<uint8_t> wide = jpeg;
    for (size_t i = 2; i + 9 < wide.size(); ++i) {
        if (wide[i] == 0xFF && wide[i + 1] == 0xC0) {
            wide[i + 7] = 0x20;  // 8192
            wide[i + 8] = 0x00;
            break;
        }
    }
    cases.push_back({"jpeg wider than a texture", wide});
    // A run-length TGA header claiming 4096 x 4096 pixels with a few bytes after it.
    std::vector<uint8_t> tga = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10, 0x00, 0x10, 24, 0x20};
    tga.insert(tga.end(), {0xFF, 1, 2, 3, 0xFF, 4, 5, 6});
    cases.push_back({"tga claiming more pixels than its bytes hold", tga});
    for (const Case& c : cases) {
        DecodedImage image;
        image.width = 77;
        EXPECT_FALSE(DecodeImage(c.bytes, &image)) << c.what;
        EXPECT_EQ(image.width, 77u) << c.what;
    }
    // A file cut before its last pixel is refused (a PNG may lose its end chunk and still decode).
    for (size_t cut = 0; cut + 2 < jpeg.size(); cut += 5) {
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(std::span(jpeg).first(cut), &image)) << cut;
    }
    for (size_t cut = 0; cut + 12 < png.size(); cut += 5) {
        DecodedImage image;
        EXPECT_FALSE(DecodeImage(std::span(png).first(cut), &image)) << cut;
    }
}

}  // namespace
