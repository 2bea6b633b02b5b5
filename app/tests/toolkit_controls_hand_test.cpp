// The toolkit's controls under a player's hand (the test hand's moves and
// presses through the main window and the shell's desktop): a push button's
// look follows the pointer, a centred edit marks its selection under its text.
#include <gtest/gtest.h>

#include <memory>

#include "app/test_hand/test_hand.h"
#include "platform/font/font.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_command_list.h"

namespace {

using vanta::Rect;

class ToolkitControlsHandTest : public ::testing::Test {
protected:
    ToolkitControlsHandTest() {
        vanta_test::CreateHeadlessFontSlots();
        EXPECT_EQ(window_.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible | vanta::kStyleWindow,
                                 Rect{300, 300, 600, 500}, vanta::CCtrlBase::GetDesktop(), 3),
                  1);
    }
    ~ToolkitControlsHandTest() override {
        window_.Destroy();
        vanta::DestroyFontSlots();
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    test_hand::Hand hand_;
    vanta::CCtrlWindow window_;
};

TEST_F(ToolkitControlsHandTest, ThePointerLeavingAPushButtonBringsBackItsNormalImage) {
    constexpr int32_t kNormal = 40, kPressed = 41, kHover = 42, kFocus = 50;
    vanta::CButton plain, focused;
    ASSERT_EQ(plain.Create(vanta::kStyleVisible, Rect{10, 10, 90, 30}, &window_, 7), 1);
    ASSERT_EQ(focused.Create(vanta::kStyleVisible, Rect{10, 50, 90, 70}, &window_, 8), 1);
    plain.SetImages(kNormal, kPressed, kHover);
    focused.SetImages(kNormal, kPressed, kHover);
    focused.SetFocusAndDisabledImages(kFocus, -1);

    hand_.MoveTo(plain);
    EXPECT_EQ(plain.shownImage, kHover);
    hand_.MoveTo(platform::Point{100, 100});
    EXPECT_EQ(plain.shownImage, kNormal) << "the hover look stayed after the pointer left";
    EXPECT_EQ(plain.state, 0);

    // With focus variants the button shows the look of its place in the window.
    hand_.MoveTo(focused);
    EXPECT_EQ(focused.shownImage, kHover);
    hand_.MoveTo(platform::Point{100, 100});
    EXPECT_EQ(focused.shownImage, window_.GetCurrentCtrl() == &focused ? kFocus : kNormal);

    // Clicked, then left: the normal image again.
    hand_.Click(plain);
    hand_.MoveTo(platform::Point{100, 100});
    EXPECT_EQ(plain.shownImage, kNormal);
}

// The selection box's left edge as the edit draws it now, or -1 for none.
float SelectionLeft(vanta::CEdit& edit) {
    vanta::GetUiCommandList().Begin();
    edit.Draw();
    vanta::GetUiCommandList().End();
    for (const vanta::DrawCommand2D& c : vanta::GetUiCommandList().Recorded()) {
        for (const vanta::DrawQuad2D& q : c.quads) {
            if (q.colour == 0x800000FFu) return q.x;
        }
    }
    return -1;
}

TEST_F(ToolkitControlsHandTest, ADoubleClickedCentredOrRightAlignedEditMarksItsTextWhereItStands) {
    struct Case {
        uint32_t format;
        const char* what;
    } cases[] = {{8, "left"}, {8 | vanta::kTextCentred, "centred"}, {8 | 0x80, "right"}};
    for (const Case& c : cases) {
        vanta::CEditLine edit;
        ASSERT_EQ(edit.Create(vanta::kStyleVisible, vanta::kInputAny, Rect{10, 100, 210, 120}, &window_, 9), 1);
        edit.textFormat = c.format;
        edit.SetText(u"abcd");
        hand_.DoubleClick(edit);
        ASSERT_TRUE(edit.HasSelection()) << c.what;
        const Rect text = edit.GetTextRect();
        const int32_t width = edit.font->GetTextExtent(u"abcd").cx;
        int32_t shift = 0;
        if (c.format & vanta::kTextCentred) shift = (text.Width() - width) / 2;
        if (c.format & 0x80) shift = text.Width() - width;
        SelectionLeft(edit);  // the first draw measures the text
        EXPECT_EQ(SelectionLeft(edit), static_cast<float>(text.left + shift)) << c.what;
        edit.Destroy();
    }
}

}  // namespace
