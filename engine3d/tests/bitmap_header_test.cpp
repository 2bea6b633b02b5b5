/*
 * Feeds small hand-built headers to ReadBitmapSize and checks the size it reports or its refusal.
 * The buffers hold no pixels, since the size comes from the header alone.
 */
#include "engine3d/bitmap_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>
#include "engine3d/tests/bitmap_bytes.h"

namespace {

using engine_test::Put32;

// A file header and a 40-byte info header of the given size.
std::vector<uint8_t> InfoBitmap(int32_t width, int32_t height) {
    // 14 bytes of file header plus 40 of info header; the size field at 14 tells the reader which
    // header follows.
    std::vector<uint8_t> b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    // A height of -4 is stored as 0xFFFFFFFC and must be read back as signed.
    Put32(b, 22, static_cast<uint32_t>(height));
    return b;
}

TEST(BitmapHeader, SizesWithinBoundsAreReadAndEverythingElseRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        uint32_t width, height;
    };
    // 14 + 12 bytes: the core header has 16-bit sides at 18 and 20, not 32-bit ones at 18 and 22.
    std::vector<uint8_t> core(26, 0);
    core[0] = 'B';
    core[1] = 'M';
    core[14] = 12;
    core[18] = 7;  // 7 x 3
    core[20] = 3;
    std::vector<uint8_t> truncated = InfoBitmap(2, 2);
    // The sides at 18 to 25 are still present, so the refusal must come from the incomplete
    // header.
    truncated.resize(40);
    std::vector<uint8_t> notBitmap = InfoBitmap(2, 2);
    notBitmap[1] = 'X';
    const Case cases[] = {
        {"info header", InfoBitmap(16, 8), true, 16, 8},
        {"top-down rows", InfoBitmap(4, -4), true, 4, 4},
        {"core header", core, true, 7, 3},
        {"largest side", InfoBitmap(4096, 1), true, 4096, 1},
        {"too wide", InfoBitmap(4097, 1), false, 0, 0},
        {"no width", InfoBitmap(0, 4), false, 0, 0},
        {"negative width", InfoBitmap(-4, 4), false, 0, 0},
        {"info header cut short", truncated, false, 0, 0},
        {"other magic", notBitmap, false, 0, 0},
    };
    for (const Case& c : cases) {
        uint32_t w = 0;
        uint32_t h = 0;
        EXPECT_EQ(ReadBitmapSize(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), &w, &h), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(w, c.width) << c.name;
            EXPECT_EQ(h, c.height) << c.name;
        }
    }
    EXPECT_FALSE(ReadBitmapSize(nullptr, 100, nullptr, nullptr));
}

}  // namespace
