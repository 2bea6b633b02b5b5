// Icon controls: drawing with the cover colour, dragging onto another control
// with the drop message, double clicks, and drags ended by closing.
#include "ui/framework/icon_ctrl.h"

#include <memory>
#include <vector>

#include "platform/window/messages.h"
#include "ui/framework/tests/icon_fixture.h"

namespace {

// An icon whose drop sends payload 77 and which counts its uses.
class TestIcon : public CIconCtrl {
public:
    // SendDrop passes this control's id along with the payload, so the source created with id 44
    // reaches the target as (44, 77).
    void OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) override {
        ++drops;
        SendDrop(target, 77);
    }
    void Use() override { ++uses; }
    int32_t drops = 0;
    int32_t uses = 0;
};

// An icon that records the drop messages it receives.
class TargetIcon : public CIconCtrl {
public:
    // Keeps the sender's id (wParam) and the payload (lParam) of drop messages; other messages are
    // ignored, and the base class handler is not called.
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t*) override {
        if (message == kIconDropMessage) received.emplace_back(static_cast<int32_t>(wParam), lParam);
        return 0;
    }
    std::vector<std::pair<int32_t, int64_t>> received;
};

// On the desktop the source covers 110 to 146 both ways and the target 200 to 236 across and 110
// to 146 down, as the window starts at (100, 100). So (120, 120) and (125, 125) hit the source and
// (215, 125) the target.
class IconCtrlTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        WriteIcons(kIconItemArchive, {"7p.TGA"});
        ASSERT_EQ(window.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible | vanta::kStyleWindow,
                                vanta::Rect{100, 100, 400, 300}, &desktop, 5),
                  1);
        ASSERT_EQ(source.Create(vanta::kStyleVisible, vanta::Rect{10, 10, 46, 46}, &window, 44), 1);
        ASSERT_EQ(target.Create(vanta::kStyleVisible, vanta::Rect{100, 10, 136, 46}, &window, 451), 1);
        ASSERT_TRUE(source.SetItemPicture(7));
        source.hasContent = 1;
    }
    void TearDown() override {
        // The window goes first, while the hand and the device wrapper that IconTest::TearDown
        // releases still exist.
        window.Destroy();
        IconTest::TearDown();
    }
    int32_t Mouse(uint32_t message, int32_t x, int32_t y) {
        // Packs y into the high and x into the low 16 bits, so (215, 125) becomes 0x007D00D7. x is
        // not masked: a negative one would overwrite y's half.
        const auto param = static_cast<int64_t>((static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x));
        return desktop.OnMessage(message, 0, param, nullptr);
    }

    vanta::CCtrlWindow window;
    TestIcon source;
    TargetIcon target;
};

TEST_F(IconCtrlTest, ADragReleasedOverAnotherControlSendsItTheDropMessage) {
    Mouse(platform::WM_LBUTTONDOWN, 120, 120);
    ASSERT_EQ(vanta::GetUIState().captureMode, vanta::kCaptureIcon);
    EXPECT_EQ(vanta::GetUIState().drag.picture, source.Layer(0).Record());
    // Minus half the 32-pixel picture width, not the press point's distance of 120 - 110 = 10 from
    // the icon's left edge.
    EXPECT_EQ(vanta::GetUIState().drag.offsetX, -16);
    EXPECT_EQ(CIconManager::Instance().DragPicture().fileName, "7p.TGA");
    Mouse(platform::WM_LBUTTONUP, 215, 125);
    EXPECT_EQ(vanta::GetUIState().captureMode, vanta::kCaptureNone);
    ASSERT_EQ(target.received.size(), 1u);
    EXPECT_EQ(target.received[0], std::make_pair(44, int64_t{77}));
}

TEST_F(IconCtrlTest, DroppingOnItselfOrWithoutContentDropsNothing) {
    Mouse(platform::WM_LBUTTONDOWN, 120, 120);
    Mouse(platform::WM_LBUTTONUP, 125, 125);
    EXPECT_EQ(source.drops, 0);
    // Lost content during the drag: no drop.
    Mouse(platform::WM_LBUTTONDOWN, 120, 120);
    // Cleared between press and release, so content has to be checked again when the button comes
    // up.
    source.hasContent = 0;
    Mouse(platform::WM_LBUTTONUP, 215, 125);
    EXPECT_EQ(source.drops, 0);
    // Without content a press starts nothing; dragging disabled neither.
    Mouse(platform::WM_LBUTTONDOWN, 120, 120);
    EXPECT_EQ(vanta::GetUIState().captureMode, vanta::kCaptureNone);
    source.hasContent = 1;
    source.SetDragEnabled(0);
    Mouse(platform::WM_LBUTTONDOWN, 120, 120);
    EXPECT_EQ(vanta::GetUIState().captureMode, vanta::kCaptureNone);
}

TEST_F(IconCtrlTest, ADoubleClickUsesOnlyAnIconWithContent) {
    target.hasContent = 0;
    Mouse(platform::WM_LBUTTONDBLCLK, 215, 125);
    Mouse(platform::WM_LBUTTONDBLCLK, 120, 120);
    EXPECT_EQ(source.uses, 1);
}

TEST_F(IconCtrlTest, ClosingTheIconEndsItsDragAndEmptiesIt) {
    source.dimmed = 1;
    Mouse(platform::WM_LBUTTONDOWN, 120, 120);
    // Destroys the parent, not the icon itself, with the capture still held; TearDown then calls
    // Destroy on the window a second time.
    window.Destroy();
    EXPECT_EQ(vanta::GetUIState().captureMode, vanta::kCaptureNone);
    EXPECT_EQ(source.hasContent, 0);
    EXPECT_EQ(source.dimmed, 0);
    EXPECT_FALSE(source.HasPicture());
    EXPECT_FALSE(CIconManager::Instance().IsRegistered(&source));
    // The dragged picture lives on in the manager.
    EXPECT_TRUE(CIconManager::Instance().DragPicture().HasTexture());
}

TEST_F(IconCtrlTest, TheCoverColourIsFilledOverThePicture) {
    source.drawBackground = 0;
    auto quads = Recorded([&] { source.Draw(); });
    ASSERT_EQ(quads.size(), 1u);
    source.coverColor = 0x80FF0000;
    quads = Recorded([&] { source.Draw(); });
    ASSERT_EQ(quads.size(), 2u);
    // Recorded() carries the last texture record forward, so null means the texture was unset
    // before the fill, not left as the picture's.
    EXPECT_EQ(quads[1].record, nullptr);
    EXPECT_EQ(quads[1].quad.colour, 0x80FF0000u);
    // The fill covers the whole control, x = 100 + 10 and width 46 - 10 = 36, not just the
    // 32-pixel picture.
    EXPECT_EQ(quads[1].quad.x, 110);
    EXPECT_EQ(quads[1].quad.width, 36);
}

}  // namespace
