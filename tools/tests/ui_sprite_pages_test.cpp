#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "core/ui/ui_sprite.h"
#include "core/ui/ui_sprite_table.h"
#include "platform/os/file_system.h"
#include "tools/ui_sprite_pages.h"

namespace {

// Every row of the sprite table is painted on its page: inside the image and
// not the transparent colour key.
TEST(UiSpritePagesTest, EveryRowIsPaintedOnItsPage) {
    const std::string root = (std::filesystem::temp_directory_path() / "vyr_ui_pages_test").string();
    std::filesystem::remove_all(root);
    std::string error;
    ASSERT_TRUE(tools::WriteUiSpritePages(root, &error)) << error;
    for (const UiSpriteEntry& row : UiSpriteTableRows()) {
        std::string bytes;
        const std::string path = root + "/data/sprite/interface/UI/" + GetUiSpritePage(row.page)->fileName;
        ASSERT_EQ(platform::ReadWholeFile(path, bytes), platform::ReadStatus::Ok) << path;
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << path;
        EXPECT_LE(row.x + row.width, w) << row.id;
        EXPECT_LE(row.y + row.height, h) << row.id;
        const stbi_uc* centre = pixels + ((row.y + row.height / 2) * w + row.x + row.width / 2) * 4;
        EXPECT_FALSE(centre[0] == 0xFF && centre[1] == 0 && centre[2] == 0xFF) << row.id;
        stbi_image_free(pixels);
    }
    std::string ornament;
    EXPECT_EQ(platform::ReadWholeFile(root + "/data/sprite/interface/UI/tiny.png", ornament), platform::ReadStatus::Ok);
    std::filesystem::remove_all(root);
}

}  // namespace
