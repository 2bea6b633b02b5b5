// Screenshots: names and their collisions, pixel formats, the JPEG file and
// the arm-then-take command.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <set>

#include "core/fs/base_directory.h"
#include "game/screenshot.h"
#include "game/tests/game_fixture.h"
#include "platform/os/file_system.h"

namespace {

// Checks screenshots from the file name to the saved JPEG. The first tests call the name search
// and the pixel conversion directly with made-up input; the command tests replace the capture and
// clock hooks and run the whole path, then read the file back. This fixed local time makes the
// names predictable and makes two shots in a row collide on purpose.
std::tm Noon() {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026 and the name
    // begins with ss202612.
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 14;
    t.tm_hour = 12;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

TEST(ScreenshotNames, CollisionsTakeTheNextFreeSuffix) {
    std::set<std::string> taken;
    // Looks into the set at call time, so each name inserted below counts as taken in the next
    // search.
    auto exists = [&](const std::string& p) { return taken.count(p) != 0; };
    EXPECT_EQ(FreeScreenshotName("d/", Noon(), exists), std::optional<std::string>("d/ss20261214_120509.jpg"));
    taken.insert("d/ss20261214_120509.jpg");
    EXPECT_EQ(FreeScreenshotName("d/", Noon(), exists), std::optional<std::string>("d/ss20261214_120509_00.jpg"));
    taken.insert("d/ss20261214_120509_00.jpg");
    EXPECT_EQ(FreeScreenshotName("d/", Noon(), exists), std::optional<std::string>("d/ss20261214_120509_01.jpg"));
    // Fills the suffixes 00 to 98, where 00 is already in the set and is simply ignored. That
    // leaves 99 as the last free name; once it is taken too, the search gives up with nullopt.
    for (int i = 0; i <= 98; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "d/ss20261214_120509_%02d.jpg", i);
        taken.insert(name);
    }
    EXPECT_EQ(FreeScreenshotName("d/", Noon(), exists), std::optional<std::string>("d/ss20261214_120509_99.jpg"));
    taken.insert("d/ss20261214_120509_99.jpg");
    EXPECT_EQ(FreeScreenshotName("d/", Noon(), exists), std::nullopt);
}

// Builds a surface of one row whose pitch is its byte count, so a case can make the data too short
// simply by listing fewer bytes.
CapturedSurface Surface(uint32_t format, std::vector<uint8_t> bytes, uint32_t width = 1) {
    CapturedSurface s;
    s.width = width;
    s.height = 1;
    s.pitch = static_cast<uint32_t>(bytes.size());
    s.format = format;
    s.bytes = std::move(bytes);
    return s;
}

TEST(ScreenshotPixels, FormatsScaleToEightBitChannels) {
    struct Case {
        uint32_t format;
        std::vector<uint8_t> in;
        std::array<uint8_t, 4> bgra;
    };
    // Input words are little endian and the output order is blue, green, red, alpha. The bytes
    // 0x21, 0x43 form 0x4321; each four-bit part is multiplied by 17, which gives 17, 34, 51 and
    // 68. R8G8B8 and X1R5G5B5 come out with alpha 255, but R5G6B5 with alpha 0.
    const Case cases[] = {
        {kShotA8R8G8B8, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {kShotR8G8B8, {1, 2, 3}, {1, 2, 3, 255}},
        {kShotR5G6B5, {0x1F, 0xF8}, {255, 0, 255, 0}},      // red 31, blue 31
        {kShotR5G6B5, {0xE0, 0x07}, {0, 255, 0, 0}},        // green 63
        {kShotX1R5G5B5, {0x01, 0x00}, {8, 0, 0, 255}},      // blue 1 -> 255/31 = 8
        {kShotA1R5G5B5, {0x00, 0x80}, {0, 0, 0, 255}},
        {kShotA1R5G5B5, {0x00, 0x00}, {0, 0, 0, 0}},
        {kShotA4R4G4B4, {0x21, 0x43}, {17, 34, 51, 68}},
        {kShotA8R3G3B2, {0xFF, 0x80}, {255, 255, 255, 128}},
    };
    for (const Case& c : cases) {
        const auto out = ConvertShotToBgra(Surface(c.format, c.in));
        ASSERT_TRUE(out) << c.format;
        EXPECT_EQ((std::array<uint8_t, 4>{(*out)[0], (*out)[1], (*out)[2], (*out)[3]}), c.bgra) << c.format;
    }
    EXPECT_FALSE(ConvertShotToBgra(Surface(50, {1, 2})));                   // a format shots never come in
    EXPECT_FALSE(ConvertShotToBgra(Surface(kShotA8R8G8B8, {1, 2, 3}, 1)));  // short bytes
    CapturedSurface wide = Surface(kShotA8R8G8B8, {1, 2, 3, 4});
    // Two pixels of four bytes need eight, while the row and its pitch hold four.
    wide.width = 2;
    EXPECT_FALSE(ConvertShotToBgra(wide));
}

// Reads only the header, which is enough for the size. The memory source does not copy the data,
// so the string must outlive the call. With the standard error manager, a broken file ends the
// process and does not return an error.
std::pair<uint32_t, uint32_t> JpegSize(const std::string& bytes) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    const std::pair<uint32_t, uint32_t> size{info.image_width, info.image_height};
    jpeg_destroy_decompress(&info);
    return size;
}

class ScreenshotCommandTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        GetScreenshotHooks() = ScreenshotHooks{};
        GetScreenshotHooks().capture = [] {
            CapturedSurface s;
            s.width = 4;
            s.height = 3;
            // Four pixels of four bytes make a pitch of 16, and three rows make the 48 bytes
            // below.
            s.pitch = 16;
            s.format = kShotX8R8G8B8;
            s.bytes.assign(48, 0x80);
            return std::optional<CapturedSurface>(s);
        };
        GetScreenshotHooks().localTime = [] { return Noon(); };
    }
    void TearDown() override { GetScreenshotHooks() = ScreenshotHooks{}; }
};

TEST_F(ScreenshotCommandTest, TheSecondCallTakesTheShotAndNeverReplacesAFile) {
    // The first call only arms the command and returns nothing; the second one captures and saves.
    EXPECT_EQ(RunScreenshotCommand(), std::nullopt);
    EXPECT_TRUE(IsScreenshotPending());
    const auto first = RunScreenshotCommand();
    EXPECT_FALSE(IsScreenshotPending());
    ASSERT_TRUE(first);
    // Only the end of the path is compared, since the base directory in front of it depends on the
    // run.
    EXPECT_NE(first->find("/data/scrshot/ss20261214_120509.jpg"), std::string::npos);
    std::string bytes;
    ASSERT_EQ(platform::ReadWholeFile(*first, bytes), platform::ReadStatus::Ok);
    EXPECT_EQ(JpegSize(bytes), (std::pair<uint32_t, uint32_t>{4, 3}));

    RunScreenshotCommand();
    const auto second = RunScreenshotCommand();
    ASSERT_TRUE(second);
    EXPECT_NE(second->find("ss20261214_120509_00.jpg"), std::string::npos);
    std::string again;
    ASSERT_EQ(platform::ReadWholeFile(*first, again), platform::ReadStatus::Ok);
    // The second shot had the same time and took suffix 00; the first file must still hold its old
    // bytes. WriteNewFile refuses an existing path as well.
    EXPECT_EQ(again, bytes);
    EXPECT_FALSE(platform::WriteNewFile(*first, "x"));
}

TEST_F(ScreenshotCommandTest, NoCaptureSavesNothing) {
    GetScreenshotHooks().capture = [] { return std::optional<CapturedSurface>(); };
    RunScreenshotCommand();
    EXPECT_EQ(RunScreenshotCommand(), std::nullopt);
    // A failed capture also disarms the command, so the next call would arm it again.
    EXPECT_FALSE(IsScreenshotPending());
}

}  // namespace
