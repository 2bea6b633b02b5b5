// Icon pictures: file-name rules per kind, the placeholder, drawing, the
// shared texture cache and device loss and restore.
#include "ui/framework/icon_image.h"

#include <functional>

#include "ui/framework/tests/icon_fixture.h"

namespace {

// Checks how icon pictures turn ids into file names, load them into layers, draw them and come
// back after a lost device. A setter picks a layer, an archive and a name; the texture is shared
// between icons showing the same file, and the icon registers with CIconManager. That registration
// decides which icons a restore reloads, so the tests follow it through Clear, copying and the
// drag picture. The archives hold just the files named in SetUp, so a name built differently fails
// to load.
class IconImageTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        WriteIcons(kIconItemArchive,
                   {"7p.TGA", "potion.TGA", "10000000p.tga", "10000005p.TGA", "10000006p.TGA", "marker.png"});
        WriteIcons(kIconSkillArchive, {"SI_4464.TGA", "SI_0005.TGA", "EM_12.TGA"});
        WriteIcons(kIconStampArchive, {"3stamp.tga"});
        WriteIcons(kIconChipArchive, {"21_icon.png"});
        WriteIcons(kIconNaviArchive, {"4.png"});
    }
};

TEST_F(IconImageTest, EachKindFormatsItsNameIntoItsLayerAndArchive) {
    struct Case {
        const char* what;
        std::function<bool(CIconImage&)> set;
        int32_t layer;
        const char* name;
        ArchiveId archive;
    };
    // 70000 keeps its low 16 bits, 70000 - 65536 = 4464, and 5 is padded to four digits, 0005. The
    // chip and navi pictures are PNG files and go to layer 4; the other kinds go to layer 0.
    const Case cases[] = {
        {"item", [](CIconImage& i) { return i.SetItemPicture(7); }, 0, "7p.TGA", kIconItemArchive},
        {"named", [](CIconImage& i) { return i.SetNamedPicture("potion"); }, 0, "potion.TGA", kIconItemArchive},
        {"skill low 16 bits", [](CIconImage& i) { return i.SetSkillIcon(70000); }, 0, "SI_4464.TGA",
         kIconSkillArchive},
        {"skill", [](CIconImage& i) { return i.SetSkillIcon(5); }, 0, "SI_0005.TGA", kIconSkillArchive},
        {"emotion", [](CIconImage& i) { return i.SetEmotionIcon(12); }, 0, "EM_12.TGA", kIconSkillArchive},
        {"stamp", [](CIconImage& i) { return i.SetStampPicture(3); }, 0, "3stamp.tga", kIconStampArchive},
        {"chip", [](CIconImage& i) { return i.SetChipIconPicture(21); }, 4, "21_icon.png", kIconChipArchive},
        {"navi", [](CIconImage& i) { return i.SetNaviIconPicture(4); }, 4, "4.png", kIconNaviArchive},
        {"default", [](CIconImage& i) { return i.SetDefaultPicture(); }, 0, "10000000p.tga", kIconItemArchive},
    };
    for (const Case& c : cases) {
        // A fresh icon per case, so the layer and the registration checked below come from this
        // one setter.
        CIconImage icon;
        EXPECT_TRUE(c.set(icon)) << c.what;
        EXPECT_EQ(icon.Layer(c.layer).fileName, c.name) << c.what;
        EXPECT_EQ(icon.Layer(c.layer).archive, c.archive) << c.what;
        EXPECT_TRUE(icon.Layer(c.layer).HasTexture()) << c.what;
        EXPECT_TRUE(CIconManager::Instance().IsRegistered(&icon)) << c.what;
    }
}

TEST_F(IconImageTest, AMissingFileFailsAndThePlaceholderStandsIn) {
    CIconImage icon;
    // Item 8 has no file in the archive. The failed call does not bring in the placeholder by
    // itself; the caller has to ask for it with SetDefaultPicture.
    EXPECT_FALSE(icon.SetItemPicture(8));
    EXPECT_FALSE(icon.HasPicture());
    ASSERT_TRUE(icon.SetDefaultPicture());
    EXPECT_EQ(icon.Layer(0).fileName, "10000000p.tga");
    // An empty name empties the layer and succeeds; the picture stays registered.
    EXPECT_TRUE(icon.SetFile("", kIconItemArchive));
    EXPECT_FALSE(icon.HasPicture());
    EXPECT_EQ(icon.Layer(0).archive, kIconNoArchive);
    EXPECT_TRUE(CIconManager::Instance().IsRegistered(&icon));
    // Archive 123 or above is refused without touching the texture.
    ASSERT_TRUE(icon.SetItemPicture(7));
    EXPECT_FALSE(icon.SetFile("7p.TGA", kIconNoArchive));
    EXPECT_TRUE(icon.HasPicture());
    // A name longer than 31 bytes is cut to fit its buffer.
    EXPECT_FALSE(icon.SetNamedPicture("a_very_long_picture_name_that_goes_on"));
    // The cut leaves "a_very_long_picture_name_that_g", without an extension; the load fails, yet
    // the layer keeps that name.
    EXPECT_EQ(icon.Layer(0).fileName.size(), 31u);
}

TEST_F(IconImageTest, DrawCentresOrStretchesAndDrawsTheFlaggedOverlays) {
    CIconImage icon;
    ASSERT_TRUE(icon.SetItemPicture(7));
    ASSERT_TRUE(icon.SetLayer3File("10000005p.TGA", kIconItemArchive));
    // Layer 4 is loaded so that its absence from the quads below shows it is skipped, not that it
    // was empty.
    ASSERT_TRUE(icon.SetLayer4File("marker.png", kIconItemArchive));
    ASSERT_TRUE(icon.SetLayer5File("10000006p.TGA", kIconItemArchive));
    const platform::Rect rect{100, 100, 140, 140};

    icon.drawFlags = 0;
    auto quads = Recorded([&] { icon.DrawPicture(rect); });
    ASSERT_EQ(quads.size(), 1u);
    // The 32-pixel picture is centred in the 40-pixel rectangle: 100 + (40 - 32) / 2 = 104.
    EXPECT_EQ(quads[0].quad.x, 104);
    EXPECT_EQ(quads[0].quad.y, 104);
    EXPECT_EQ(quads[0].quad.width, 32);
    EXPECT_EQ(quads[0].quad.colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(quads[0].quad.factor, 0.9f);
    EXPECT_EQ(quads[0].record, icon.Layer(0).Record());

    // Stretched, with overlay bits 4 (layer 3) and 5 (layer 5): layer 4 is never drawn.
    icon.drawFlags = kIconStretch | kIconOverlay3 | kIconOverlay5;
    icon.dimmed = 1;
    quads = Recorded([&] { icon.DrawPicture(rect); });
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].quad.width, 40);
    EXPECT_EQ(quads[1].record, icon.Layer(3).Record());
    EXPECT_EQ(quads[2].record, icon.Layer(5).Record());
    // The dark tint applies to the overlays as well as to the base picture.
    for (const Quad& q : quads) EXPECT_EQ(q.quad.colour, kIconDarkTint);

    // Alpha mode takes the picture's alpha.
    icon.drawFlags = kIconAlphaMode;
    quads = Recorded([&] { icon.DrawPicture(rect); });
    // dimmed is still 1 here, so white with alpha 0x80 is what alpha mode gives a dimmed picture
    // too.
    EXPECT_EQ(quads[0].quad.colour, 0x80FFFFFFu);
}

TEST_F(IconImageTest, PicturesOfOneFileShareOneEntryThatOutlivesAClear) {
    CIconImage a, b;
    ASSERT_TRUE(a.SetItemPicture(7));
    ASSERT_TRUE(b.SetItemPicture(7));
    EXPECT_EQ(a.Layer(0).texture.Get(), b.Layer(0).texture.Get());
    a.Clear();
    EXPECT_FALSE(CIconManager::Instance().IsRegistered(&a));
    // b holds its own reference to the shared texture, so clearing a leaves b's picture in place.
    EXPECT_TRUE(b.HasPicture());
    // A copy shares the texture but is not registered.
    CIconImage c(b);
    EXPECT_EQ(c.Layer(0).texture.Get(), b.Layer(0).texture.Get());
    EXPECT_FALSE(CIconManager::Instance().IsRegistered(&c));
}

TEST_F(IconImageTest, DeviceLossDropsTexturesAndRestoreReloadsRegisteredPictures) {
    CIconImage kept, cleared;
    ASSERT_TRUE(kept.SetSkillIcon(5));
    ASSERT_TRUE(kept.SetLayer4File("21_icon.png", kIconChipArchive));
    ASSERT_TRUE(cleared.SetItemPicture(7));
    // Has to come before the Clear below: the drag picture takes its own hold on the texture while
    // the icon still has one.
    CIconManager::Instance().KeepDragPicture(cleared);
    cleared.Clear();
    EXPECT_TRUE(CIconManager::Instance().DragPicture().HasTexture());  // the drag keeps it alive

    CIconManager& manager = CIconManager::Instance();
    ASSERT_TRUE(manager.InvalidateDeviceObjects());
    EXPECT_FALSE(kept.HasPicture());
    EXPECT_FALSE(kept.Layer(4).HasTexture());
    // The file name stays when the texture goes, as the reload needs it.
    EXPECT_EQ(kept.Layer(0).fileName, "SI_0005.TGA");
    EXPECT_FALSE(manager.DragPicture().HasTexture());

    ASSERT_TRUE(manager.RestoreDeviceObjects());
    EXPECT_TRUE(kept.HasPicture());
    EXPECT_TRUE(kept.Layer(4).HasTexture());
    // Clear unregistered this icon, so the restore passes it by, while the drag picture taken from
    // it is reloaded by the manager itself.
    EXPECT_FALSE(cleared.HasPicture());
    EXPECT_TRUE(manager.DragPicture().HasTexture());
    EXPECT_TRUE(manager.WorldIcons().IsCreated());
    // Releases what the restore loaded while the device wrapper still exists; the fixture's
    // TearDown does not reset the manager.
    manager.InvalidateDeviceObjects();
}

}  // namespace
