/*
 * Checks the page list and the picture table as plain data, then loading, skin fallback, reloading
 * and lookup with real files. Page paths are relative, so the fixture makes a fresh temporary
 * folder the current one; a test writes the page files it wants there, picks a skin, loads, and
 * compares texture pointers and paths. Pages and skin name are global state, which is why TearDown
 * frees the pages and clears the name after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/ui/ui_sprite.h"
#include "core/ui/ui_sprite_table.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/texture_file.h"
#include "platform/gfx/headless_direct3d.h"
#include "platform/os/file_system.h"
#include "tools/texture_samples.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh folder holding the page files it asks for, with
// a headless device for the page textures.
class UiSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gfx::PresentParameters p;
        p.windowed = true;
        p.backBufferWidth = 64;
        p.backBufferHeight = 64;
        std::shared_ptr<platform::gfx::Device> device;
        ASSERT_EQ(d3d_.CreateDevice(0, platform::gfx::D3DDEVTYPE_HAL, {},
                                    platform::gfx::D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
                  platform::gfx::D3D_OK);
        ASSERT_TRUE(dxCreateDeviceWrapper(device));
        old_ = fs::current_path();
        // The test name in the folder name keeps two tests of one run apart.
        root_ = fs::temp_directory_path() /
                ("ui_sprite_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that stopped before TearDown may have left behind.
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
        SetUiSkinName(nullptr);
    }
    void TearDown() override {
        // The pages go first, while the device that their textures were made on still exists.
        FreeUiSprites();
        dxDestroyDeviceWrapper();
        SetUiSkinName(nullptr);
        // The folder is left before it is deleted, because some systems refuse to remove the
        // current directory.
        fs::current_path(old_);
        fs::remove_all(root_);
    }

    // Writes every page file into folder except the pages listed.
    void WritePages(const std::string& folder, std::set<int> except = {}, int from = 0,
                    int to = kUiSpritePageCount) {
        fs::create_directories(folder);
        // The upper bound is exclusive: from 0 to 64 writes pages 0 to 63.
        for (int i = from; i < to; ++i) {
            if (except.count(i) != 0) continue;
            const std::string name = GetUiSpritePage(i)->fileName;
            const auto picture = tools::SamplePicture(4, 4);
            // The bytes match the extension, so talkframe.bmp gets real BMP data and the other
            // pages get PNG.
            const auto bytes = name.ends_with(".bmp") ? tools::EncodeBmp24(4, 4, picture)
                                                      : tools::EncodePng(4, 4, picture);
            // A failed write ends only this helper; the calling test is marked as failed but runs
            // on.
            ASSERT_TRUE(platform::WriteFileAtomically(folder + "/" + name, std::string(bytes.begin(), bytes.end())));
        }
    }
    void RemovePage(const std::string& folder, int i) {
        fs::remove(folder + "/" + GetUiSpritePage(i)->fileName);
    }
    static std::string PathOf(int i) {
        CTextureFile* page = GetUiSpritePageTexture(i);
        // A missing page yields a text, so a comparison fails with a readable message instead of a
        // null pointer being followed.
        return page != nullptr ? page->Path() : "(null)";
    }

    platform::gfx::HeadlessDirect3D d3d_;
    const std::string ui_ = "data/sprite/interface/UI";
    const std::string interface_ = "data/sprite/interface";
    fs::path old_;
    fs::path root_;
};

// The rows sit mostly at the edges of the name groups, where numbering jumps, such as winparts_06
// at index 6 and winparts_10 at index 7. A row inserted or dropped in the list would shift the
// names behind it and show up here.
TEST(UiSpritePages, PageList) {
    const struct {
        int index;
        const char* name;
        int format;
    } rows[] = {
        {0, "winparts_00.png", 2}, {6, "winparts_06.png", 2},  {7, "winparts_10.png", 0},
        {8, "winparts_11.png", 2}, {14, "winparts_17.png", 2}, {15, "winparts_20.png", 2},
        {50, "winparts_55.png", 2}, {51, "world01.png", 2},    {54, "world04.png", 2},
        {55, "tutorial_01.png", 2}, {59, "tutorial_05.png", 2}, {60, "talkframe.bmp", 2},
        {61, "uitype_00.png", 2},  {64, "uitype_03.png", 2},  {65, "fxparts_01.png", 2},
    };
    for (const auto& row : rows) {
        const UiSpritePage* page = GetUiSpritePage(row.index);
        ASSERT_NE(page, nullptr);
        EXPECT_STREQ(page->fileName, row.name) << row.index;
        EXPECT_EQ(page->formatChoice, row.format) << row.index;
    }
    EXPECT_EQ(GetUiSpritePage(-1), nullptr);
    // The last page is 65, so 66 is the first index past the end.
    EXPECT_EQ(GetUiSpritePage(66), nullptr);
}

TEST(UiSpriteTable, RowsAreWellFormed) {
    std::set<int32_t> ids;
    for (const UiSpriteEntry& row : UiSpriteTableRows()) {
        // The second member is false when the id was already in the set. Ids must be unique
        // because a lookup returns a single row for an id.
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate id " << row.id;
        EXPECT_TRUE(row.id >= 0 && row.id <= 4034) << row.id;
        EXPECT_TRUE(row.page >= 0 && row.page < kUiSpritePageCount) << row.id;
        EXPECT_TRUE(row.x >= 0 && row.y >= 0 && row.width > 0 && row.height > 0) << row.id;
    }
}

// Two pictures of one page never share pixels (one drawn with a strip of the
// other: the creation page's third sample button once showed part of the
// page button's label). Rows naming the very same rectangle share it whole.
TEST(UiSpriteTable, PicturesOfAPageDoNotOverlap) {
    const std::span<UiSpriteEntry> rows = UiSpriteTableRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Starting at i + 1 compares each pair once and no row with itself.
        for (size_t j = i + 1; j < rows.size(); ++j) {
            const UiSpriteEntry& a = rows[i];
            const UiSpriteEntry& b = rows[j];
            if (a.page != b.page) continue;
            if (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height) continue;
            // The comparisons are strict, so pictures that only touch do not overlap: picture 0
            // ends at x 12, where picture 1 begins.
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                 b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << "page " << a.page << ": pictures " << a.id << " and " << b.id;
        }
    }
}

TEST_F(UiSpriteTest, LookupAfterLoad) {
    WritePages(ui_);
    LoadUiSprites(true);
    ASSERT_TRUE(HasUiSpritePages());

    struct Case {
        int32_t id, page;
        UiRect rect;
    };
    // Rectangles are left, top, right and bottom, with right and bottom exclusive: picture 4033 is
    // 234 - 156 = 78 wide and 170 - 153 = 17 high.
    const Case cases[] = {
        {0, 7, {0, 36, 12, 48}},
        {1, 7, {12, 36, 36, 48}},
        {3, 7, {0, 48, 12, 72}},
        {4033, 2, {156, 153, 234, 170}},
        {4034, 31, {0, 0, 23, 23}},
    };
    for (const Case& c : cases) {
        UiSprite sprite{};
        ASSERT_EQ(LookupUiSprite(c.id, sprite), 1) << c.id;
        EXPECT_EQ(sprite.texture, GetUiSpritePageTexture(c.page)) << c.id;
        EXPECT_NE(sprite.texture, nullptr);
        EXPECT_EQ(sprite.source.left, c.rect.left) << c.id;
        EXPECT_EQ(sprite.source.top, c.rect.top) << c.id;
        EXPECT_EQ(sprite.source.right, c.rect.right) << c.id;
        EXPECT_EQ(sprite.source.bottom, c.rect.bottom) << c.id;
        EXPECT_EQ(sprite.width, c.rect.right - c.rect.left);
        EXPECT_EQ(sprite.height, c.rect.bottom - c.rect.top);
    }
    // One id just past the highest, one below the lowest, one in a gap of the table and one far
    // outside.
    for (int32_t id : {4035, -1, 3009, 100000}) {
        // Filled with non-zero values, so that the null texture afterwards proves a miss
        // overwrites the output. The fake pointer is never followed.
        UiSprite sprite{reinterpret_cast<CTextureFile*>(1), {1, 1, 1, 1}, 1, 1};
        EXPECT_EQ(LookupUiSprite(id, sprite), 0) << id;
        EXPECT_EQ(sprite.texture, nullptr) << id;
    }

    CTextureFile* page7 = GetUiSpritePageTexture(7);
    // The path keeps the backslashes the loader joined it with, although the test wrote the file
    // with forward slashes.
    EXPECT_EQ(page7->Path(), "data\\sprite\\interface\\UI\\winparts_10.png");
    // Page 7 has format choice 0 in the page list; page 0, checked below, has choice 2.
    EXPECT_EQ(page7->formatChoice, CTextureFile::kFormatA8R8G8B8);
    EXPECT_TRUE(page7->HasColorKey());
    EXPECT_EQ(page7->ColorKey(), 0xFFFF00FFu);
    EXPECT_EQ(GetUiSpritePageTexture(0)->formatChoice, CTextureFile::kFormatA1R5G5B5);
}

TEST_F(UiSpriteTest, MissingPageGivesNullTextureButLookupSucceeds) {
    // Page 7 is one that a skin must have, but no skin is set, so its absence causes no fallback
    // and the other pages still load.
    WritePages(ui_, {7});
    LoadUiSprites(true);
    EXPECT_EQ(GetUiSpritePageTexture(7), nullptr);
    UiSprite sprite{};
    // Success depends on the table row alone; the size comes from there too, and only the texture
    // is null.
    EXPECT_EQ(LookupUiSprite(0, sprite), 1);
    EXPECT_EQ(sprite.texture, nullptr);
    EXPECT_EQ(sprite.width, 12);
    EXPECT_NE(GetUiSpritePageTexture(6), nullptr);

    FreeUiSprites();
    EXPECT_FALSE(HasUiSpritePages());
    // The table outlives the pages, so ids are still found after freeing.
    EXPECT_EQ(LookupUiSprite(0, sprite), 1);
    EXPECT_EQ(sprite.texture, nullptr);
}

TEST_F(UiSpriteTest, InterfaceFolderForTheFirst64Pages) {
    // Each file exists in one folder only, so a page looked for in the wrong one would come out
    // null.
    WritePages(interface_, {}, 0, 64);
    WritePages(ui_, {}, 64, 66);
    LoadUiSprites(false);
    EXPECT_EQ(PathOf(0), "data\\sprite\\interface\\winparts_00.png");
    EXPECT_EQ(PathOf(63), "data\\sprite\\interface\\uitype_02.png");
    EXPECT_EQ(PathOf(64), "data\\sprite\\interface\\UI\\uitype_03.png");
    EXPECT_EQ(PathOf(65), "data\\sprite\\interface\\UI\\fxparts_01.png");
}

TEST_F(UiSpriteTest, SkinLackingARequiredPageFallsBackToPlain) {
    WritePages(ui_);
    // Page 20 is among the first 51, which a skin must have.
    WritePages(ui_ + "/dusk", {20});
    ASSERT_TRUE(SetUiSkinName("dusk"));
    LoadUiSprites(true);
    EXPECT_STREQ(GetUiSkinName(), "");
    // Page 0 was present in the skin and still comes from the plain folder: the fallback loads
    // everything again and does not mix the two.
    for (int i : {0, 20, 50, 60, 64, 65}) {
        ASSERT_NE(GetUiSpritePageTexture(i), nullptr) << i;
        EXPECT_EQ(PathOf(i), std::string("data\\sprite\\interface\\UI\\") + GetUiSpritePage(i)->fileName);
    }
}

TEST_F(UiSpriteTest, SkinMayLackLaterPages) {
    WritePages(ui_);
    // Both missing pages lie at or above index 51, so the skin is kept.
    WritePages(ui_ + "/dusk", {60, 65});
    ASSERT_TRUE(SetUiSkinName("dusk"));
    LoadUiSprites(true);
    EXPECT_STREQ(GetUiSkinName(), "dusk");
    EXPECT_EQ(GetUiSpritePageTexture(60), nullptr);
    EXPECT_EQ(GetUiSpritePageTexture(65), nullptr);  // not retried from the plain folder
    EXPECT_EQ(PathOf(0), "data\\sprite\\interface\\UI\\dusk\\winparts_00.png");
    EXPECT_EQ(PathOf(64), "data\\sprite\\interface\\UI\\dusk\\uitype_03.png");
}

TEST_F(UiSpriteTest, ReloadReopensExistingPages) {
    ReloadUiSprites(true);  // nothing loaded yet: nothing happens
    EXPECT_FALSE(HasUiSpritePages());

    // Page 60 exists only in the skin. It loads at first, but cannot be reopened once the skin is
    // dropped.
    WritePages(ui_, {60});
    WritePages(ui_ + "/dusk");
    ASSERT_TRUE(SetUiSkinName("dusk"));
    LoadUiSprites(true);
    CTextureFile* page3 = GetUiSpritePageTexture(3);
    ASSERT_NE(page3, nullptr);

    ReloadUiSprites(true);
    EXPECT_STREQ(GetUiSkinName(), "dusk");
    // A reload keeps the same texture object, so pointers held elsewhere stay valid.
    EXPECT_EQ(GetUiSpritePageTexture(3), page3);
    EXPECT_TRUE(page3->IsLoaded());
    // The colour key is set again after each successful reopen.
    EXPECT_TRUE(page3->HasColorKey());

    // The skin loses a required page: every page is reopened from the plain
    // folder and the skin is dropped; page 60, missing there, fails to reopen.
    RemovePage(ui_ + "/dusk", 3);
    ReloadUiSprites(true);
    EXPECT_STREQ(GetUiSkinName(), "");
    EXPECT_EQ(PathOf(3), "data\\sprite\\interface\\UI\\winparts_03.png");
    EXPECT_TRUE(page3->IsLoaded());
    EXPECT_EQ(PathOf(65), "data\\sprite\\interface\\UI\\fxparts_01.png");
    // The page object remains, without a loaded picture; it does not become null.
    EXPECT_FALSE(GetUiSpritePageTexture(60)->IsLoaded());
}

TEST_F(UiSpriteTest, ReloadKeepsNullPagesNull) {
    WritePages(ui_, {10});
    LoadUiSprites(true);
    // The file of page 10 exists from here on, but a reload only reopens pages that were created
    // by the load.
    WritePages(ui_);
    ReloadUiSprites(true);
    EXPECT_EQ(GetUiSpritePageTexture(10), nullptr);
    EXPECT_NE(GetUiSpritePageTexture(11), nullptr);
}

TEST_F(UiSpriteTest, SkinNamesThatAreNotOneFolderAreRefused) {
    WritePages(ui_);
    // One character more than the 255 accepted below.
    const std::string tooLong(256, 'a');
    for (const char* bad : {"..", ".", "../../etc", "a\\b", "a/b", "C:x", "a\tb", tooLong.c_str()}) {
        // A good name is set first, so the empty name afterwards shows that a refusal also drops
        // the previous skin.
        ASSERT_TRUE(SetUiSkinName("ok"));
        EXPECT_FALSE(SetUiSkinName(bad)) << bad;
        EXPECT_STREQ(GetUiSkinName(), "") << bad;
    }
    EXPECT_TRUE(SetUiSkinName(std::string(255, 'a').c_str()));
    // A dot inside a name is allowed; only the names "." and ".." are refused.
    EXPECT_TRUE(SetUiSkinName("dusk.v2"));
    EXPECT_STREQ(GetUiSkinName(), "dusk.v2");
}

}  // namespace
