/*
 * Checks the nine-part picture box and the mask by laying them out under a parent window and
 * reading back rectangles, flags and recorded quads. The box draws nothing itself: it places nine
 * sibling controls around its border widths, and each part draws its own image, stretched or
 * tiled. A fake image provider gives all images the same 8 x 8 size, so tile counts follow from a
 * part's size.
 */
#include "ui/framework/pic_box9.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine3d/texture_file.h"
#include "ui/toolkit/tests/toolkit_fixture.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

CTextureFile g_page;

// Every image is an 8 x 8 picture whose source column is its id.
int32_t EightByEight(int32_t imageId, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{&g_page, vanta::Rect{imageId, 0, imageId + 8, 8}, 8, 8};
    return 1;
}

// The two controls are fixture members placed under windows of the desktop, so they are destroyed
// before the base class takes the desktop down. Each test creates just one of them, so Destroy
// also runs on a control that was never created.
class PicBox9Test : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        vanta::SetImageProvider(EightByEight);
    }
    void TearDown() override {
        box_.Destroy();
        mask_.Destroy();
        DesktopTest::TearDown();
    }
    std::vector<vanta::DrawQuad2D> Drawn(vanta::CCtrlBase& ctrl) {
        vanta::GetUiCommandList().Begin();
        // Draw is called on one control directly, so the result holds that control's quads and not
        // those of its siblings.
        ctrl.Draw();
        vanta::GetUiCommandList().End();
        std::vector<vanta::DrawQuad2D> quads;
        for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
            quads.insert(quads.end(), c.quads.begin(), c.quads.end());
        }
        return quads;
    }
    CPicBox9 box_;
    CMask mask_;
};

ImageList9 List(uint8_t tileEdges, uint8_t tileSides) {
    ImageList9 list;
    for (int32_t i = 0; i < 9; ++i) list.imageIds[static_cast<size_t>(i)] = 100 + i;
    list.border = {8, 6, 8, 6};
    list.tiling = {tileEdges, tileSides};
    return list;
}

TEST_F(PicBox9Test, NineSlicesCoverTheBoxAndEdgesTileByTheirFlag) {
    vanta::CCtrlWindow& w = AddWindow(1, vanta::Rect{0, 0, 300, 200});
    ASSERT_EQ(box_.Create(vanta::kStyleVisible, vanta::Rect{20, 30, 120, 70}, &w, 7), 1);
    // The border widths arrive with the list, after Create. The 100 x 40 box then splits into
    // columns of 8, 84 and 8 and rows of 6, 28 and 6.
    box_.SetImageList(List(1, 0));
    const vanta::Rect expected[9] = {
        {20, 30, 28, 36},  {28, 30, 112, 36},  {112, 30, 120, 36},
        {20, 36, 28, 64},  {28, 36, 112, 64},  {112, 36, 120, 64},
        {20, 64, 28, 70},  {28, 64, 112, 70},  {112, 64, 120, 70},
    };
    // The first flag tiles the middle column, parts 1, 4 and 7; the second tiles the sides. Either
    // one is enough to tile the centre.
    const int32_t tiled[9] = {0, 1, 0, 0, 1, 0, 0, 1, 0};
    for (int32_t i = 0; i < 9; ++i) {
        CPicBox9::CPicBox9Parts& part = box_.Part(i);
        EXPECT_EQ(part.GetAlignedRect(), expected[i]) << i;
        EXPECT_EQ(part.Tiled(), tiled[i]) << i;
        EXPECT_EQ(part.imageId, 100 + i);
        EXPECT_FALSE(part.IsEnabled());
        EXPECT_EQ(part.parent, box_.parent);  // siblings of the box
    }
    // The centre is 84 x 28 at (8, 6) from the box's own corner.
    EXPECT_EQ(box_.Part(4).Width(), 84);
    EXPECT_EQ(box_.Part(4).Height(), 28);

    // Resizing lays the parts out again; the second flag tiles the sides.
    box_.SetImageList(List(0, 1));
    // The box is now 60 wide, so its right edge is 80 and the last corner starts at 80 - 8 = 72.
    box_.SetWindowPos(0, 20, 30, 60, 40, 0x4 | 0x10);
    EXPECT_EQ(box_.Part(8).GetAlignedRect(), (vanta::Rect{72, 64, 80, 70}));
    EXPECT_EQ(box_.Part(1).Tiled(), 0);
    EXPECT_EQ(box_.Part(3).Tiled(), 1);
    EXPECT_EQ(box_.Part(4).Tiled(), 1);

    // A tiled 44 x 28 centre of 8 x 8 images takes 6 x 4 tiles; a corner one stretched quad.
    EXPECT_EQ(Drawn(box_.Part(4)).size(), 24u);
    EXPECT_EQ(Drawn(box_.Part(0)).size(), 1u);
    EXPECT_TRUE(Drawn(box_).empty());

    // As siblings, the parts would not disappear with a hidden parent, so the box has to pass its
    // own visibility on to them.
    box_.ShowWindow(0);
    for (int32_t i = 0; i < 9; ++i) EXPECT_FALSE(box_.Part(i).IsVisible()) << i;
    box_.ShowWindow(1);
    for (int32_t i = 0; i < 9; ++i) EXPECT_TRUE(box_.Part(i).IsVisible()) << i;
}

TEST_F(PicBox9Test, MaskFillsItsRectangleAndTakesNoInput) {
    vanta::CCtrlWindow& w = AddWindow(1, vanta::Rect{10, 20, 300, 200});
    ASSERT_EQ(mask_.Create(&w, vanta::Rect{5, 5, 45, 25}), 1);
    EXPECT_FALSE(mask_.IsEnabled());
    std::vector<vanta::DrawQuad2D> quads = Drawn(mask_);
    ASSERT_EQ(quads.size(), 1u);
    // Until SetColor is called the fill is 0x80000000. The quad's size is that of the rectangle
    // given to Create, 45 - 5 by 25 - 5.
    EXPECT_EQ(quads[0].colour, 0x80000000u);
    EXPECT_EQ(quads[0].width, 40.0f);
    EXPECT_EQ(quads[0].height, 20.0f);
    mask_.SetColor(0x40FF0000);
    quads = Drawn(mask_);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].colour, 0x40FF0000u);
}

}  // namespace
