// The client's part image ids: numbering from 4035 with nine slices for a
// bordered part, the slices' rectangles, textures from the two art folders,
// the image provider's split at 4035 and the reload after a skin change.
#include "ui/framework/ui_resource.h"

#include <filesystem>
#include <string>

#include "core/ui/ui_sprite.h"
#include "engine3d/texture_file.h"
#include "tools/texture_samples.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/ui_managers.h"

namespace {

using PartsData = vanta::vntUIPartsManager::PartsData;

class UiResourceTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UIPartsManagerForCli::Create();
        parts = UIPartsManagerForCli::GetInstance();
    }
    void TearDown() override {
        UIPartsManagerForCli::Destroy();
        IconTest::TearDown();
    }
    // A 64 x 64 PNG in the interface folder ("data/sprite/interface") or its UI folder.
    void WriteImage(const std::string& name, bool uiFolder, uint32_t size = 64) {
        const auto folder = root_ / "data" / "sprite" / "interface" / (uiFolder ? "UI" : "");
        WriteBytes(folder / name, tools::EncodePng(size, size, std::vector<uint32_t>(size * size, 0xFF336699)));
    }
    static PartsData Part(int32_t image, float x, float y, float w, float h, bool border = false) {
        PartsData p;
        p.image = image;
        p.rect[0] = x;
        p.rect[1] = y;
        p.rect[2] = w;
        p.rect[3] = h;
        if (border) {
            p.border[0] = 8;
            p.border[1] = 4;
            p.border[2] = 8;
            p.border[3] = 4;
            p.tiling[0] = 1;
            p.hasBorder = 1;
        }
        return p;
    }
    // Stores a part without registering it with the global factory (the test's own answers).
    bool Store(const char* name, const PartsData& data) { return parts->vntUIPartsManager::SetParts(name, data); }
    UIPartsManagerForCli* parts = nullptr;
    UIFactoryForCli factory;
};

TEST_F(UiResourceTest, PartsAreNumberedFrom4035WithNineSlicesForABorder) {
    WriteImage("frames.png", true);
    const int32_t image = parts->AddImage("frames.png");
    ASSERT_TRUE(Store("panel", Part(image, 10, 20, 64, 32, true)));
    ASSERT_TRUE(Store("plain", Part(image, 0, 0, 16, 16)));
    ASSERT_TRUE(Store("nothing", Part(image, 0, 0, 0, 0)));
    ASSERT_TRUE(Store("thin", Part(image, 2.9f, 0, 0, 0)));
    EXPECT_EQ(factory.GetImageId("panel"), 4035);
    EXPECT_EQ(factory.GetImageId("plain"), 4045);
    EXPECT_EQ(factory.GetImageId("panel"), 4035);  // kept
    EXPECT_EQ(factory.GetImageId("nothing"), -1);
    EXPECT_EQ(factory.GetImageId("unknown"), -1);
    EXPECT_EQ(factory.GetImageId("thin"), 4046);
    EXPECT_EQ(factory.FindImage(4046)->x, 2);

    const ImageList9& list = factory.GetImageList9("panel");
    EXPECT_EQ(list.imageIds[0], 4036);
    EXPECT_EQ(list.imageIds[8], 4044);
    EXPECT_EQ(list.border, (std::array<uint16_t, 4>{8, 4, 8, 4}));
    const auto* topLeft = factory.FindImage(4036);
    const auto* centre = factory.FindImage(4040);
    const auto* bottomRight = factory.FindImage(4044);
    EXPECT_EQ(std::tie(topLeft->x, topLeft->y, topLeft->width, topLeft->height), std::make_tuple(10, 20, 8, 4));
    EXPECT_EQ(std::tie(centre->x, centre->y, centre->width, centre->height), std::make_tuple(18, 24, 48, 24));
    EXPECT_EQ(std::tie(bottomRight->x, bottomRight->y, bottomRight->width, bottomRight->height),
              std::make_tuple(66, 48, 8, 4));
    EXPECT_EQ(factory.GetImageList9("plain").imageIds[4], 0);  // the shared empty list

    // The image exists only in the UI folder: both textures load from there.
    vanta::ImageRecord record;
    ASSERT_TRUE(factory.LookupImage(4040, &record));
    ASSERT_NE(record.texture, nullptr);
    EXPECT_EQ(record.source, (platform::Rect{18, 24, 66, 48}));
}

TEST_F(UiResourceTest, AMissingImageFileLeavesIdsWithoutTextureUntilItLoads) {
    const int32_t image = parts->AddImage("later.png");
    ASSERT_TRUE(Store("icon", Part(image, 0, 0, 16, 16)));
    EXPECT_EQ(factory.GetImageId("icon"), 4035);
    vanta::ImageRecord record;
    EXPECT_FALSE(factory.LookupImage(4035, &record));
    EXPECT_FALSE(factory.EnsureTexture(image));
    EXPECT_FALSE(factory.EnsureTexture(99));  // an index the parts manager lacks
    WriteImage("later.png", false);
    EXPECT_TRUE(factory.EnsureTexture(image));
    EXPECT_TRUE(factory.LookupImage(4035, &record));
}

TEST_F(UiResourceTest, ReloadStopsAtTheFirstImageThatOpensFromNeitherFolder) {
    const char* const names[] = {"a.png", "b.png", "c.png", "d.png"};
    for (const char* name : names) {
        WriteImage(name, true);
        ASSERT_TRUE(Store(name, Part(parts->AddImage(name), 0, 0, 8, 8)));
        ASSERT_GE(factory.GetImageId(name), kFirstPartImageId);
    }
    auto widthOf = [this](const char* name) {
        vanta::ImageRecord record;
        return factory.LookupImage(factory.GetImageId(name), &record) ? record.texture->Width() : -1;
    };
    WriteImage("b.png", true, 32);
    WriteImage("d.png", true, 32);
    factory.ReloadTextures();
    EXPECT_EQ(widthOf("b.png"), 32);
    EXPECT_EQ(widthOf("d.png"), 32);
    // The third image is gone: the reload ends there, the fourth keeps its image.
    std::filesystem::remove(root_ / "data" / "sprite" / "interface" / "UI" / "c.png");
    WriteImage("d.png", true, 16);
    factory.ReloadTextures();
    EXPECT_EQ(widthOf("d.png"), 32);
}

TEST_F(UiResourceTest, TheProviderSplitsIdsAt4035) {
    WriteImage("frames.png", true);
    // The client manager registers a part as it stores it.
    ASSERT_TRUE(parts->SetParts("provided", Part(parts->AddImage("frames.png"), 0, 0, 16, 16)));
    const int32_t id = UIFactoryForCli::Instance().GetImageId("provided");
    ASSERT_GE(id, kFirstPartImageId);
    vanta::ImageRecord record;
    EXPECT_EQ(ProvideUiImage(id, &record), 1);
    EXPECT_EQ(record.width, 16);
    // Below 4035 the sprite table answers; without loaded pages nothing is found.
    UiSprite sprite{};
    EXPECT_EQ(ProvideUiImage(kFirstPartImageId - 1, &record), 0);
    EXPECT_EQ(LookupUiSprite(kFirstPartImageId - 1, sprite) != 0 && sprite.texture, false);
}

}  // namespace
