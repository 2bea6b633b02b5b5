/*
 * Builds complete bitmap files in memory and decodes them with DecodeBitmapPixels. The good files
 * fix the output layout, top row first as opaque ARGB, for 24-bit and palette images. The broken
 * ones are copies of a good file with one thing changed, so each refusal has a single cause, and
 * they share one output object that must stay empty throughout.
 */
#include "engine3d/bitmap_pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "engine3d/tests/bitmap_bytes.h"

namespace {

using engine_test::Put32;

// A bitmap with the info header: rows as stored (bottom-up unless height < 0).
std::vector<uint8_t> Bitmap(int32_t width, int32_t height, uint16_t bits, const std::vector<uint8_t>& palette,
                            const std::vector<uint8_t>& rows) {
    // Pixels follow the file header, the info header and the palette directly; the same offset is
    // written into the file at 10.
    const size_t offset = 14 + 40 + palette.size();
    std::vector<uint8_t> b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(offset + rows.size()));
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<uint32_t>(width));
    Put32(b, 22, static_cast<uint32_t>(height));
    b[26] = 1;
    // Only the low byte of the bit count is stored, which is enough for the 8 and 24 used here.
    b[28] = static_cast<uint8_t>(bits);
    // A palette entry takes 4 bytes, so 8 bytes of palette mean 2 entries.
    Put32(b, 46, static_cast<uint32_t>(palette.size() / 4));
    if (!palette.empty()) std::memcpy(b.data() + 54, palette.data(), palette.size());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

TEST(BitmapPixels, TwentyFourBitRowsArePaddedAndStoredBottomUp) {
    // 2 x 2: bottom row blue, green; top row red, white; each row padded to 8 bytes.
    const std::vector<uint8_t> rows = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
    const std::vector<uint8_t> file = Bitmap(2, 2, 24, {}, rows);
    BitmapPixels pixels;
    ASSERT_TRUE(DecodeBitmapPixels(file.data(), static_cast<uint32_t>(file.size()), &pixels));
    // The second stored row comes out first: its bytes 0, 0, 255 are blue, green, red and become
    // 0xffff0000.
    EXPECT_EQ(pixels.argb, (std::vector<uint32_t>{0xffff0000, 0xffffffff, 0xff0000ff, 0xff00ff00}));

    const std::vector<uint8_t> topDown = Bitmap(2, -2, 24, {}, rows);
    ASSERT_TRUE(DecodeBitmapPixels(topDown.data(), static_cast<uint32_t>(topDown.size()), &pixels));
    // With a negative height the first stored row is the top one, so the blue pixel leads.
    EXPECT_EQ(pixels.argb[0], 0xff0000ffu);
}

TEST(BitmapPixels, PaletteIndexesAndBrokenFiles) {
    // Two palette entries (BGRA): red, grey; index 7 lies outside the palette.
    const std::vector<uint8_t> palette = {0, 0, 255, 0, 128, 128, 128, 0};
    // Three index bytes and one of padding, as rows are padded to a multiple of 4.
    const std::vector<uint8_t> file = Bitmap(3, 1, 8, palette, {1, 0, 7, 0});
    BitmapPixels pixels;
    ASSERT_TRUE(DecodeBitmapPixels(file.data(), static_cast<uint32_t>(file.size()), &pixels));
    // An index outside the palette gives opaque black and doesn't make the decoding fail.
    EXPECT_EQ(pixels.argb, (std::vector<uint32_t>{0xff808080, 0xffff0000, 0xff000000}));

    BitmapPixels untouched;
    std::vector<uint8_t> cut = file;
    cut.pop_back();  // the last row ends outside the buffer
    EXPECT_FALSE(DecodeBitmapPixels(cut.data(), static_cast<uint32_t>(cut.size()), &untouched));
    std::vector<uint8_t> compressed = file;
    compressed[30] = 1;  // run-length compressed: not read
    EXPECT_FALSE(DecodeBitmapPixels(compressed.data(), static_cast<uint32_t>(compressed.size()), &untouched));
    std::vector<uint8_t> farPixels = file;
    Put32(farPixels, 10, 0xfffffff0u);  // pixel offset past the end
    EXPECT_FALSE(DecodeBitmapPixels(farPixels.data(), static_cast<uint32_t>(farPixels.size()), &untouched));
    std::vector<uint8_t> bigPalette = file;
    // 100000 entries would need 400000 bytes, while the whole file has 54 + 8 + 4 = 66.
    Put32(bigPalette, 46, 100000);
    EXPECT_FALSE(DecodeBitmapPixels(bigPalette.data(), static_cast<uint32_t>(bigPalette.size()), &untouched));
    EXPECT_TRUE(untouched.argb.empty());
}

}  // namespace
