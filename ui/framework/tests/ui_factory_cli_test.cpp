/*
 * Checks the registry that turns named interface parts into image ids, source rectangles and
 * textures. A part gets its id when first asked for, or while the client's parts manager parses a
 * document; a border adds nine ids for the slices. An image has a base and a drawn texture, which
 * look in two folders in opposite order. Most tests use a registry of their own with a plain parts
 * manager; the client tests at the end use the shared registry behind ProvideUiImage.
 */
#include "ui/framework/ui_factory_cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/vra/vra.h"
#include "engine3d/tests/engine_fixture.h"
#include "engine3d/texture_file.h"
#include "platform/os/file_system.h"
#include "tools/texture_samples.h"
#include "ui/framework/ui_managers.h"
#include "ui/toolkit/ctrl_base.h"

namespace fs = std::filesystem;

namespace {

using PartsData = vanta::vntUIPartsManager::PartsData;

// The rectangle is a corner and a size, not two corners; image is an index in the order of the
// AddImage calls.
PartsData Part(int32_t image, float x, float y, float w, float h) {
    PartsData p;
    p.image = image;
    p.rect[0] = x;
    p.rect[1] = y;
    p.rect[2] = w;
    p.rect[3] = h;
    return p;
}

// A part made here is cut into nine slices; the border is left, top, right, bottom in pixels.
PartsData Framed(int32_t image, float x, float y, float w, float h, int16_t l, int16_t t, int16_t r, int16_t b,
                 uint8_t tileEdges = 0, uint8_t tileSides = 0) {
    PartsData p = Part(image, x, y, w, h);
    p.hasBorder = 1;
    p.border[0] = l;
    p.border[1] = t;
    p.border[2] = r;
    p.border[3] = b;
    p.tiling[0] = tileEdges;
    p.tiling[1] = tileSides;
    return p;
}

// Each test runs in a fresh folder with a headless device, a plain parts
// manager as the program's parts manager, and a registry of its own.
class UiFactoryTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        // Texture paths are relative, so the test runs inside root_. The process id and the test
        // name keep runs from sharing a folder, and leftovers are removed first because a stale
        // picture would change which folder a texture is found in.
        old_ = fs::current_path();
        root_ = fs::temp_directory_path() /
                ("ui_factory_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::current_path(root_);
        vanta::CreateInSlot<vanta::vntUIPartsManager>(vanta::UIPartsManagerSlot());
        ASSERT_NE(Parts(), nullptr);
    }
    void TearDown() override {
        vanta::DestroyUIPartsManager();
        factory_.reset();
        // root_ is still the current folder here, so the old one is restored before root_ is
        // removed.
        fs::current_path(old_);
        fs::remove_all(root_);
    }

    static vanta::vntUIPartsManager* Parts() { return vanta::GetUIPartsManager(); }
    UIFactoryForCli& Factory() { return *factory_; }

    // A 16 x 16 picture (magenta in a few texels) under folder.
    static void WritePicture(const std::string& folder, const std::string& name) {
        fs::create_directories(folder);
        const auto bytes = tools::EncodePng(16, 16, tools::SamplePicture(16, 16));
        ASSERT_TRUE(platform::WriteFileAtomically(folder + "/" + name, std::string(bytes.begin(), bytes.end())));
    }
    static std::string PathOf(CTextureFile* texture) { return texture != nullptr ? texture->Path() : "(none)"; }

    // A fresh registry for each test, so the first id handed out is 4035 whatever ran before.
    std::unique_ptr<UIFactoryForCli> factory_ = std::make_unique<UIFactoryForCli>();
    const std::string ui_ = "data/sprite/interface/UI";
    const std::string interface_ = "data/sprite/interface";
    // Files are written through the names with forward slashes; these forms with backslashes are
    // what Path() reports.
    const std::string uiPath_ = "data\\sprite\\interface\\UI\\";
    const std::string interfacePath_ = "data\\sprite\\interface\\";
    fs::path old_;
    fs::path root_;
};

TEST_F(UiFactoryTest, IdsCountFromTheFirstPartImageIdAndBordersTakeNineMore) {
    Parts()->AddImage("art.png");
    Parts()->SetParts("framed", Framed(0, 0, 0, 32, 32, 4, 4, 4, 4));
    Parts()->SetParts("logo", Part(0, 32, 0, 16, 16));
    Parts()->SetParts("corner", Part(0, 48, 0, 8, 8));
    // framed takes 4035 and its slices 4036 to 4044, so logo gets 4045 and corner 4046: 10 + 1 + 1
    // = 12 entries. No art.png exists here; ids do not depend on the file.
    EXPECT_EQ(Factory().GetImageId("framed"), 4035);
    EXPECT_EQ(Factory().GetImageId("logo"), 4045);
    EXPECT_EQ(Factory().GetImageId("framed"), 4035);  // asked again: the same id
    EXPECT_EQ(Factory().GetImageId("corner"), 4046);
    const ImageList9& list = Factory().GetImageList9("framed");
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(list.imageIds[static_cast<size_t>(i)], 4036 + i);
    EXPECT_EQ(Factory().ImageCount(), 12u);
}

TEST_F(UiFactoryTest, SlicesCutTheRectangleByTheBorder) {
    Parts()->AddImage("art.png");
    Parts()->SetParts("panel", Framed(0, 10, 20, 64, 32, 8, 4, 8, 4, 1, 0));
    const int32_t id = Factory().GetImageId("panel");
    ASSERT_EQ(id, 4035);
    // Expected cuts of the 64 by 32 part at (10, 20): the middle column is 64 - 8 - 8 = 48 wide
    // and the middle row 32 - 4 - 4 = 24 high, the right column starts at 10 + 64 - 8 = 66 and the
    // bottom row at 20 + 32 - 4 = 48.
    const struct {
        int32_t x, y, w, h;
    } slices[9] = {
        {10, 20, 8, 4},  {18, 20, 48, 4},  {66, 20, 8, 4},   // top row
        {10, 24, 8, 24}, {18, 24, 48, 24}, {66, 24, 8, 24},  // middle row
        {10, 48, 8, 4},  {18, 48, 48, 4},  {66, 48, 8, 4},   // bottom row
    };
    for (int32_t i = 0; i < 9; ++i) {
        // Slices follow the whole part's id row by row: id + 1 is the top left corner, id + 5 the
        // centre, id + 9 the bottom right corner.
        const UIFactoryForCli::ImageEntry* entry = Factory().FindEntry(id + 1 + i);
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->name, "panel");
        EXPECT_EQ(entry->x, slices[i].x) << i;
        EXPECT_EQ(entry->y, slices[i].y) << i;
        EXPECT_EQ(entry->width, slices[i].w) << i;
        EXPECT_EQ(entry->height, slices[i].h) << i;
    }
    const UIFactoryForCli::ImageEntry* whole = Factory().FindEntry(id);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->width, 64);
    const ImageList9& list = Factory().GetImageList9("panel");
    EXPECT_EQ(list.border, (std::array<uint16_t, 4>{8, 4, 8, 4}));
    EXPECT_EQ(list.tiling, (std::array<uint8_t, 2>{1, 0}));
}

TEST_F(UiFactoryTest, UnknownEmptyAndTruncatedParts) {
    Parts()->AddImage("art.png");
    EXPECT_EQ(Factory().GetImageId(nullptr), -1);
    EXPECT_EQ(Factory().GetImageId("missing"), -1);
    // An unknown name still yields a list to read, with -1 in place of an id and a zero border.
    const ImageList9& none = Factory().GetImageList9("missing");
    EXPECT_EQ(none.imageIds[4], -1);  // no image rather than sprite 0
    EXPECT_EQ(none.border, (std::array<uint16_t, 4>{}));

    // An all-zero rectangle records nothing, so the part is tried again later.
    Parts()->SetParts("late", Part(0, 0, 0, 0, 0));
    EXPECT_EQ(Factory().GetImageId("late"), -1);
    // No id was used up either, which is why the same name gets 4035 once its rectangle is set.
    EXPECT_EQ(Factory().ImageCount(), 0u);
    Parts()->SetParts("late", Part(0, 1, 1, 4, 4));
    EXPECT_EQ(Factory().GetImageId("late"), 4035);

    // The all-zero test is made on the floats; the stored values are truncated.
    Parts()->SetParts("sliver", Part(0, 2.9f, 0, 0, 0));
    // x is 2.9, so the rectangle is not all zero and gets an id, although it is stored as x 2 with
    // width 0.
    const int32_t sliver = Factory().GetImageId("sliver");
    ASSERT_EQ(sliver, 4036);
    EXPECT_EQ(Factory().FindEntry(sliver)->x, 2);
    EXPECT_EQ(Factory().FindEntry(sliver)->width, 0);

    // A border part with an all-zero rectangle has no slices either.
    Parts()->SetParts("hollow", Framed(0, 0, 0, 0, 0, 2, 2, 2, 2));
    EXPECT_EQ(Factory().GetImageList9("hollow").imageIds[0], -1);
}

TEST_F(UiFactoryTest, OutlandishRectanglesAreBounded) {
    Parts()->AddImage("art.png");
    Parts()->SetParts("huge", Framed(0, 3e30f, -3e30f, std::numeric_limits<float>::infinity(), std::nanf(""), -1, -1,
                                     -1, -1));
    const int32_t id = Factory().GetImageId("huge");
    ASSERT_EQ(id, 4035);
    const UIFactoryForCli::ImageEntry* whole = Factory().FindEntry(id);
    // Values beyond the int32_t range are held at 2^28 either way and a NaN reads as 0; converting
    // such floats directly is undefined in C++.
    EXPECT_EQ(whole->x, 1 << 28);
    EXPECT_EQ(whole->y, -(1 << 28));
    EXPECT_EQ(whole->height, 0);
    // A border of -1 reads as 65535 pixels.
    EXPECT_EQ(Factory().FindEntry(id + 1)->width, 65535);
}

TEST_F(UiFactoryTest, FirstRegistrationIsKeptThroughLaterChangesAndClear) {
    Parts()->AddImage("art.png");
    Parts()->SetParts("p", Part(0, 1, 2, 3, 4));
    ASSERT_EQ(Factory().GetImageId("p"), 4035);
    Parts()->SetParts("p", Part(0, 9, 9, 9, 9));
    Parts()->Clear();
    // The registry keeps its own copy of the rectangle from the first request, so neither a new
    // definition nor an emptied parts manager changes an id already in use.
    EXPECT_EQ(Factory().GetImageId("p"), 4035);
    EXPECT_EQ(Factory().FindEntry(4035)->x, 1);
    EXPECT_EQ(Factory().FindEntry(4035)->height, 4);
}

TEST_F(UiFactoryTest, TexturesPreferTheirOwnFolderAndFallBackToTheOther) {
    WritePicture(ui_, "only_ui.png");
    WritePicture(ui_, "both.png");
    WritePicture(interface_, "both.png");
    Parts()->AddImage("only_ui.png");
    Parts()->AddImage("both.png");
    Parts()->SetParts("a", Part(0, 0, 0, 8, 8));
    Parts()->SetParts("b", Part(1, 4, 2, 8, 6));
    ASSERT_EQ(Factory().GetImageId("a"), 4035);
    ASSERT_EQ(Factory().GetImageId("b"), 4036);

    // only_ui.png exists in the UI folder alone, so both textures come from there. both.png shows
    // the preferences: the base texture takes the interface folder first, the drawn texture the UI
    // folder.
    EXPECT_EQ(PathOf(Factory().BaseTexture(0)), uiPath_ + "only_ui.png");
    EXPECT_EQ(PathOf(Factory().DrawnTexture(0)), uiPath_ + "only_ui.png");
    EXPECT_EQ(PathOf(Factory().BaseTexture(1)), interfacePath_ + "both.png");
    EXPECT_EQ(PathOf(Factory().DrawnTexture(1)), uiPath_ + "both.png");
    EXPECT_EQ(Factory().DrawnTexture(1)->ColorKey(), kPartColorKey);
    EXPECT_EQ(Factory().BaseTexture(1)->ColorKey(), kPartColorKey);

    vanta::ImageRecord record;
    ASSERT_TRUE(Factory().LookupImage(4036, &record));
    EXPECT_EQ(record.texture, Factory().DrawnTexture(1));
    // The part's x, y, width and height of 4, 2, 8, 6 become edges: 4 + 8 = 12 and 2 + 6 = 8.
    EXPECT_EQ(record.source, (vanta::Rect{4, 2, 12, 8}));
    EXPECT_EQ(record.width, 8);
    EXPECT_EQ(record.height, 6);
    // record still holds the previous result, so the null texture shows that a failed lookup
    // clears it.
    EXPECT_FALSE(Factory().LookupImage(4037, &record));
    EXPECT_EQ(record.texture, nullptr);
}

TEST_F(UiFactoryTest, AMissingFileIsTriedAgainByTheNextPartOnItsImage) {
    Parts()->AddImage("late.png");
    Parts()->SetParts("first", Part(0, 0, 0, 4, 4));
    Parts()->SetParts("second", Part(0, 4, 0, 4, 4));
    ASSERT_EQ(Factory().GetImageId("first"), 4035);  // the id exists without a texture
    vanta::ImageRecord record;
    EXPECT_FALSE(Factory().LookupImage(4035, &record));
    EXPECT_FALSE(Factory().EnsureTexture(0));
    EXPECT_FALSE(Factory().EnsureTexture(7));   // an image the parts manager does not know
    EXPECT_FALSE(Factory().EnsureTexture(-1));

    WritePicture(interface_, "late.png");
    // Both parts lie on image 0. Registering the second tries the file again, and the first part's
    // id then resolves as well.
    ASSERT_EQ(Factory().GetImageId("second"), 4036);
    EXPECT_TRUE(Factory().LookupImage(4035, &record));
    EXPECT_NE(record.texture, nullptr);
    EXPECT_TRUE(Factory().EnsureTexture(0));
}

TEST_F(UiFactoryTest, ReloadStopsAtTheFirstImageThatOpensFromNeitherFolder) {
    const char* names[4] = {"p0.png", "p1.png", "p2.png", "p3.png"};
    for (int32_t i = 0; i < 4; ++i) {
        WritePicture(interface_, names[i]);
        Parts()->AddImage(names[i]);
        const std::string part = "part" + std::to_string(i);
        Parts()->SetParts(part.c_str(), Part(i, 0, 0, 4, 4));
        ASSERT_GE(Factory().GetImageId(part.c_str()), 0);
    }
    // The new skin brings the UI folder's files, but the third image is gone.
    WritePicture(ui_, "p0.png");
    WritePicture(ui_, "p1.png");
    // p3.png can be opened, so base texture 3 keeping its old path shows that the reload stopped
    // at image 2 and did not just skip it.
    WritePicture(ui_, "p3.png");
    fs::remove(interface_ + "/p2.png");
    // The reload goes through the base textures in order, taking the UI folder first, and reaches
    // the drawn ones only when every base texture has opened.
    Factory().ReloadTextures();

    EXPECT_EQ(PathOf(Factory().BaseTexture(0)), uiPath_ + "p0.png");
    EXPECT_EQ(PathOf(Factory().BaseTexture(1)), uiPath_ + "p1.png");
    EXPECT_EQ(PathOf(Factory().BaseTexture(2)), interfacePath_ + "p2.png");
    EXPECT_TRUE(Factory().BaseTexture(2)->IsLoaded());  // its old image is kept
    EXPECT_EQ(PathOf(Factory().BaseTexture(3)), interfacePath_ + "p3.png");
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(PathOf(Factory().DrawnTexture(i)), interfacePath_ + names[i]) << i;

    // With every file back the whole reload goes through, drawn textures too.
    WritePicture(ui_, "p2.png");
    Factory().ReloadTextures();
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(PathOf(Factory().BaseTexture(i)), uiPath_ + names[i]) << i;
        EXPECT_EQ(PathOf(Factory().DrawnTexture(i)), uiPath_ + names[i]) << i;
        EXPECT_EQ(Factory().DrawnTexture(i)->ColorKey(), kPartColorKey);
    }
}

// The program's own managers and registry, as the client sets them up.
class ClientPartsTest : public UiFactoryTest {
protected:
    void SetUp() override {
        UiFactoryTest::SetUp();
        // The plain manager from the base class leaves the slot so that the client's own, which
        // registers parts while it parses, takes its place.
        vanta::DestroyUIPartsManager();
        CreateUIPartsManagerForCli();
        ASSERT_NE(dynamic_cast<UIPartsManagerForCli*>(Parts()), nullptr);
    }
};

TEST_F(ClientPartsTest, ParsingADocumentRegistersEveryPartInDocumentOrder) {
    const std::string text =
        "{header (version int16[2] 1 0)}"
        "{image_list {image (name string[1] \"art\")}}"
        "{parts_list {parts (name string[1] \"zeta\") (image int32[1] 0) (rect int16[4] 0 0 8 8)"
        " (border int16[4] 2 2 2 2)}"
        " {parts (name string[1] \"alpha\") (image int32[1] 0) (rect int16[4] 8 0 8 8)}}";
    vanta::vntVRA doc;
    ASSERT_TRUE(doc.ReadVraText(text.data(), static_cast<uint32_t>(text.size())));
    ASSERT_TRUE(Parts()->Parse(vanta::AsVRANode(doc.Root())));
    UIFactoryForCli& factory = GetUIFactoryForCli();
    const int32_t zeta = factory.GetImageId("zeta");
    ASSERT_GE(zeta, kFirstPartImageId);
    EXPECT_EQ(factory.GetImageId("alpha"), zeta + 10);  // registered during the parse, after zeta's slices
    EXPECT_EQ(factory.GetImageList9("zeta").imageIds[0], zeta + 1);

    // The provider resolves registered ids through the registry (no texture
    // was found for "art.", so none is drawn) and smaller ids as sprites.
    vanta::ImageRecord record;
    record.width = 99;
    EXPECT_EQ(ProvideUiImage(zeta, &record), 0);
    EXPECT_EQ(record.texture, nullptr);
    vanta::ImageRecord fromTable;
    vanta::ImageRecord fromProvider;
    // One below the first part id still belongs to the sprite table, so the provider must give the
    // same answer as the table's own lookup. A negative id belongs to neither.
    ASSERT_EQ(vanta::LookupUiSpriteImage(kFirstPartImageId - 1, &fromTable), 1);
    EXPECT_EQ(ProvideUiImage(kFirstPartImageId - 1, &fromProvider), 1);
    EXPECT_EQ(fromProvider.source, fromTable.source);
    EXPECT_EQ(fromProvider.width, fromTable.width);
    EXPECT_EQ(ProvideUiImage(-1, &fromProvider), 0);
}

TEST_F(ClientPartsTest, ThePartsDrawnThroughTheProvider) {
    WritePicture(ui_, "shared.png");
    Parts()->AddImage("shared.png");
    ASSERT_TRUE(Parts()->SetParts("drawn_logo", Part(0, 2, 3, 5, 7)));
    const int32_t id = GetUIFactoryForCli().GetImageId("drawn_logo");
    ASSERT_GE(id, kFirstPartImageId);
    vanta::ImageRecord record;
    ASSERT_EQ(ProvideUiImage(id, &record), 1);
    EXPECT_EQ(record.texture, GetUIFactoryForCli().DrawnTexture(0));
    EXPECT_EQ(record.source, (vanta::Rect{2, 3, 7, 10}));
    EXPECT_FALSE(Parts()->SetParts(nullptr, Part(0, 1, 1, 1, 1)));

    // A new parts manager (a client started again in one process) starts the
    // registry afresh: the old ids and image 0's texture are gone.
    vanta::DestroyUIPartsManager();
    CreateUIPartsManagerForCli();
    EXPECT_EQ(ProvideUiImage(id, &record), 0);
    EXPECT_EQ(GetUIFactoryForCli().DrawnTexture(0), nullptr);
    EXPECT_EQ(GetUIFactoryForCli().ImageCount(), 0u);
}

}  // namespace
