#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "core/ui/ui_sprite.h"
#include "core/ui/ui_sprite_table.h"
#include "platform/os/file_system.h"
#include "tools/ui_sprite_pages.h"
#include "platform/os/process.h"

namespace {

// Every row of the sprite table is painted on its page: inside the image and
// not the transparent colour key.
TEST(UiSpritePagesTest, EveryRowIsPaintedOnItsPage) {
    const std::string root = ::testing::TempDir() + "vyr_ui_pages_test_" + std::to_string(::getpid());
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root, &error)) << error;
    // Each page is decoded once; its rows are checked against that picture.
    struct DecodedPage {
        std::vector<stbi_uc> pixels;
        int w = 0, h = 0;
    };
    std::map<int32_t, DecodedPage> pages;
    for (const UiSpriteEntry& row : UiSpriteTableRows()) {
        auto found = pages.find(row.page);
        if (found == pages.end()) {
            std::string bytes;
            const std::string path = root + "/data/sprite/interface/UI/" + GetUiSpritePage(row.page)->fileName;
            ASSERT_EQ(platform::ReadWholeFile(path, bytes), platform::ReadStatus::Ok) << path;
            DecodedPage page;
            int channels = 0;
            stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                    static_cast<int>(bytes.size()), &page.w, &page.h, &channels, 4);
            ASSERT_NE(pixels, nullptr) << path;
            page.pixels.assign(pixels, pixels + static_cast<size_t>(page.w) * page.h * 4);
            stbi_image_free(pixels);
            found = pages.emplace(row.page, std::move(page)).first;
        }
        const DecodedPage& page = found->second;
        EXPECT_LE(row.x + row.width, page.w) << row.id;
        EXPECT_LE(row.y + row.height, page.h) << row.id;
        if (row.x + row.width > page.w || row.y + row.height > page.h) continue;
        const stbi_uc* centre = page.pixels.data() + ((row.y + row.height / 2) * page.w + row.x + row.width / 2) * 4;
        EXPECT_FALSE(centre[0] == 0xFF && centre[1] == 0 && centre[2] == 0xFF) << row.id;
    }
    std::string ornament;
    EXPECT_EQ(platform::ReadWholeFile(root + "/data/sprite/interface/UI/tiny.png", ornament), platform::ReadStatus::Ok);
    std::filesystem::remove_all(root);
}

// The login dialog's buttons show their label in every state (light text on
// the button body), and the focused state is told apart from the normal one.
TEST(UiSpritePagesTest, LoginButtonsCarryTheirLabelInEveryState) {
    const std::string root =
        (std::filesystem::temp_directory_path() / ("vyr_ui_pages_login_test_" + std::to_string(platform::GetProcessId())))
            .string();
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root, &error)) << error;
    std::string bytes;
    int32_t page = -1;
    for (const UiSpriteEntry& row : UiSpriteTableRows()) page = row.id == 235 ? row.page : page;
    const std::string path = root + "/data/sprite/interface/UI/" + GetUiSpritePage(page)->fileName;
    ASSERT_EQ(platform::ReadWholeFile(path, bytes), platform::ReadStatus::Ok) << path;
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    auto lightPixels = [&](const UiSpriteEntry& row) {
        int32_t count = 0;
        for (int32_t y = row.y + 2; y < row.y + row.height - 2; ++y) {
            for (int32_t x = row.x + 2; x < row.x + row.width - 2; ++x) {
                const stbi_uc* p = pixels + (y * w + x) * 4;
                count += p[0] > 0xC0 && p[1] > 0xC0 && p[2] > 0xC0 ? 1 : 0;
            }
        }
        return count;
    };
    std::map<int32_t, UiSpriteEntry> rows;
    for (const UiSpriteEntry& row : UiSpriteTableRows()) rows[row.id] = row;
    for (int32_t first : {235, 240, 249, 254, 2193}) {
        for (int32_t id = first; id < first + 5; ++id) {
            ASSERT_TRUE(rows.count(id)) << id;
            ASSERT_EQ(rows[id].page, page) << id;
            if (id - first != 3) {  // 3: disabled, greyed text
                EXPECT_GT(lightPixels(rows[id]), 10) << id;
            }
        }
        const UiSpriteEntry& normal = rows[first];
        const UiSpriteEntry& focus = rows[first + 4];
        EXPECT_NE(std::memcmp(pixels + (normal.y * w + normal.x) * 4, pixels + (focus.y * w + focus.x) * 4, 4), 0)
            << first;
    }
    stbi_image_free(pixels);
    std::filesystem::remove_all(root);
}

// The buttons of the selection dialog and of the message boxes (ok, back,
// create, delete) keep their own pictures beside the heads-up windows' art:
// an opaque rim in every state and the label on the normal one.
TEST(UiSpritePagesTest, DialogButtonsArePaintedInEveryState) {
    const std::string root = ::testing::TempDir() + "vyr_ui_pages_dialog_test_" + std::to_string(::getpid());
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root, &error)) << error;
    std::map<int32_t, UiSpriteEntry> rows;
    for (const UiSpriteEntry& row : UiSpriteTableRows()) rows[row.id] = row;
    struct Page {
        stbi_uc* pixels = nullptr;
        int w = 0;
    };
    std::map<int32_t, Page> pages;
    auto pageOf = [&](const UiSpriteEntry& row) -> Page& {
        Page& page = pages[row.page];
        if (page.pixels == nullptr) {
            std::string bytes;
            const std::string path = root + "/data/sprite/interface/UI/" + GetUiSpritePage(row.page)->fileName;
            EXPECT_EQ(platform::ReadWholeFile(path, bytes), platform::ReadStatus::Ok) << path;
            int h = 0, channels = 0;
            page.pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &page.w, &h, &channels, 4);
        }
        return page;
    };
    // Then the talk pages' next and back buttons (the first page of a long
    // talk shows next), the system options' four tabs, apply button and
    // quality presets, and the trade window's trade button.
    for (const auto& [first, count] : {std::pair{857, 5}, {912, 5}, {862, 5}, {897, 5}, {902, 5}, {907, 5}, {867, 5}, {872, 4},
                                       {1278, 3}, {1281, 3}, {1284, 3}, {1287, 3}, {882, 5}, {1897, 2}, {1899, 2},
                                       {1901, 2}}) {
        for (int32_t id = first; id < first + count; ++id) {
            ASSERT_TRUE(rows.count(id)) << id;
            const UiSpriteEntry& row = rows[id];
            const Page& page = pageOf(row);
            ASSERT_NE(page.pixels, nullptr) << id;
            const stbi_uc* corner = page.pixels + (row.y * page.w + row.x) * 4;
            EXPECT_EQ(corner[3], 0xFF) << id;  // the rim, not a cleared picture
            if (id != first) continue;
            int32_t light = 0;
            for (int32_t y = row.y + 2; y < row.y + row.height - 2; ++y) {
                for (int32_t x = row.x + 2; x < row.x + row.width - 2; ++x) {
                    const stbi_uc* p = page.pixels + (y * page.w + x) * 4;
                    light += p[0] > 0xC0 && p[1] > 0xC0 && p[2] > 0xC0 ? 1 : 0;
                }
            }
            EXPECT_GT(light, 10) << id;
            // The label is two pixels a dot high (seven dots) between the rims.
            int32_t labelRows = 0;
            for (int32_t y = row.y + 1; y < row.y + row.height - 1; ++y) {
                bool lit = false;
                for (int32_t x = row.x + 2; x < row.x + row.width - 2; ++x) {
                    const stbi_uc* p = page.pixels + (y * page.w + x) * 4;
                    lit = lit || (p[0] > 0xC0 && p[1] > 0xC0 && p[2] > 0xC0);
                }
                labelRows += lit ? 1 : 0;
            }
            EXPECT_GE(labelRows, 10) << id << ": the label is too small to read";
        }
    }
    for (auto& [index, page] : pages) stbi_image_free(page.pixels);
    std::filesystem::remove_all(root);
}

// White text reads on the speech balloons and tooltips (frame set 3, centre
// piece 44) and the windows' dark brown values on the strip behind them
// (set 1, centre piece 35): the balloon centre is dark, the strip light.
TEST(UiSpritePagesTest, BalloonPanelsAreDarkAndValueStripsLight) {
    const std::string root = ::testing::TempDir() + "vyr_ui_pages_panel_test_" + std::to_string(::getpid());
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root, &error)) << error;
    const auto centreLightness = [&root](int32_t id) {
        for (const UiSpriteEntry& row : UiSpriteTableRows()) {
            if (row.id != id) continue;
            std::string bytes;
            const std::string path = root + "/data/sprite/interface/UI/" + GetUiSpritePage(row.page)->fileName;
            EXPECT_EQ(platform::ReadWholeFile(path, bytes), platform::ReadStatus::Ok) << path;
            int w = 0, h = 0, channels = 0;
            stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                    static_cast<int>(bytes.size()), &w, &h, &channels, 4);
            if (pixels == nullptr) return -1;
            const stbi_uc* p = pixels + ((row.y + row.height / 2) * w + row.x + row.width / 2) * 4;
            const int lightness = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
            stbi_image_free(pixels);
            return lightness;
        }
        return -1;
    };
    const int balloon = centreLightness(44);
    const int strip = centreLightness(35);
    EXPECT_GE(balloon, 0);
    EXPECT_LT(balloon, 0x60) << "white text on the balloon";
    EXPECT_GT(strip, 0xA0) << "dark brown values on the strip";
    std::filesystem::remove_all(root);
}

}  // namespace
