#include <gtest/gtest.h>

#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/tests/toolkit_fixture.h"
#include "ui/toolkit/ui_command_list.h"

namespace vanta {
namespace {

class ButtonTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateHeadlessFontSlots();
        ASSERT_EQ(window.Create(0, kKindWindow, u"w", kStyleVisible | kStyleWindow, Rect{0, 0, 400, 300}, &desktop, 1), 1);
    }
    void TearDown() override {
        window.Destroy();
        DesktopTest::TearDown();
    }
    void Cursor(int32_t x, int32_t y) { platform::GetWindowSystem().SetCursorPos(platform::Point{x, y}); }
    CommandWindow window;
};

TEST_F(ButtonTest, PushReleasedOutsideSendsNothingToggleAlternates) {
    CButton push, toggle;
    ASSERT_EQ(push.Create(kStyleVisible, Rect{10, 10, 60, 30}, &window, 7), 1);
    ASSERT_EQ(toggle.Create(kStyleVisible | kButtonToggle, Rect{10, 50, 60, 70}, &window, 8), 1);
    EXPECT_EQ(toggle.buttonType, kButtonToggle);
    Cursor(20, 20);
    push.OnMouse(platform::WM_LBUTTONDOWN, 10, 10, 0, 0);
    EXPECT_EQ(push.state, 1);
    EXPECT_EQ(GetCaptureCtrl(), &push);
    Cursor(200, 200);
    push.OnMouse(platform::WM_LBUTTONUP, 0, 0, 0, 0);
    EXPECT_TRUE(window.commands.empty());
    EXPECT_EQ(push.state, 0);
    EXPECT_FALSE(IsCtrlCaptureActive());
    Cursor(20, 20);
    push.OnMouse(platform::WM_LBUTTONDOWN, 10, 10, 0, 0);
    push.OnMouse(platform::WM_LBUTTONUP, 10, 10, 0, 0);
    EXPECT_EQ(window.commands, (std::vector<int32_t>{7}));
    EXPECT_EQ(push.state, 2);  // hovering after the click

    for (int32_t expected : {1, 0, 1}) {
        toggle.OnClicked();
        EXPECT_EQ(toggle.GetCheck(), expected);
    }
    EXPECT_EQ(window.commands, (std::vector<int32_t>{7, 8, 8, 8}));
    toggle.Destroy();
    push.Destroy();
}

TEST_F(ButtonTest, KeysThatClick) {
    struct Case {
        uint32_t style;
        int32_t id;
        uint32_t key;
        uint32_t flags;
        bool clicks;
    } cases[] = {
        {0, 5, platform::VK_RETURN, 0, true},
        {0, 5, 32, 0, false},                  // Space needs style bit 0x2
        {kButtonSpaceKey, 5, 32, 0, true},
        {0, 5, 27, 0, false},                  // Escape only for id 2
        {0, 2, 27, 0, true},
        {0, 5, platform::VK_RETURN, 0x4000, false},  // a repeating key does not press
    };
    for (const Case& c : cases) {
        CButton button;
        ASSERT_EQ(button.Create(kStyleVisible | c.style, Rect{10, 10, 60, 30}, &window, c.id), 1);
        window.commands.clear();
        button.OnKeyDown(c.key, 1, c.flags);
        button.OnKeyUp(c.key, 1, 0);
        EXPECT_EQ(window.commands.size(), c.clicks ? 1u : 0u) << c.key << " " << c.id;
        button.Destroy();
    }
}

TEST_F(ButtonTest, StaticModesAndTooSmallStatics) {
    SetStaticEllipsis(u"...");
    struct Case {
        int32_t mode;
        Rect rect;
        const char16_t* text;
        std::u16string shown;
    } cases[] = {
        {3, {0, 0, 100, 30}, u"short", u"short"},
        {3, {0, 0, 50, 30}, u"abcdefghijkl", u"abc..."},   // 42 pixels of room less the 21-pixel ellipsis
        {3, {0, 0, 20, 30}, u"abcdefghijkl", u"..."},      // only the ellipsis
        {2, {0, 0, 100, 10}, u"abc", u""},                 // less than a line high: nothing
        {1, {0, 0, 100, 10}, u"abc", u"abc"},              // mode 1 always shows the text
        {4, {0, 0, 50, 60}, u"abcdefghijklmnopqrstuvwxyz", u"abcdefghijklmnopqr"},  // three rows of six in 42 x 52
    };
    for (const Case& c : cases) {
        CStatic label;
        label.mode = c.mode;
        ASSERT_EQ(label.Create(kStyleVisible, c.text, c.rect, &window, 3), 1);
        label.mode = c.mode;
        label.SetText(c.text);
        EXPECT_EQ(label.DisplayText(), c.shown) << c.mode << " " << c.rect.right;
        label.Destroy();
    }
}

// The first glyph of a label's text as it draws now.
DrawQuad2D FirstGlyph(CStatic& label) {
    GetUiCommandList().Begin();
    label.Draw();
    GetUiCommandList().End();
    for (const DrawCommand2D& c : GetUiCommandList().Recorded()) {
        for (const DrawQuad2D& q : c.quads) {
            if (q.colour == label.textColour) return q;
        }
    }
    ADD_FAILURE() << "no text drawn";
    return {};
}

// Where a label's text starts by its format: inside the margins without an
// alignment; a centred or right-aligned label in a wrapped mode starts at the
// corner and its mode adds the margins once.
TEST_F(ButtonTest, ALabelsTextStartsInsideItsMarginsOnce) {
    struct Case {
        uint32_t format;
        int32_t mode;
        float dx, dy;  // of the first glyph from the label's corner
    } cases[] = {
        {0x00, 1, 4, 4},
        {0x20, 4, 4, 4},
        {0x80, 4, 4, 4},
        {0x00, 4, 8, 8},  // the margins, then the mode's own
    };
    for (const Case& c : cases) {
        CStatic label;
        ASSERT_EQ(label.Create(kStyleVisible, u"abcdefgh", Rect{10, 10, 210, 60}, &window, 3), 1);
        label.textFormat = c.format;
        label.mode = c.mode;
        label.SetText(u"abcdefgh");
        const DrawQuad2D first = FirstGlyph(label);
        const Rect abs = label.GetAbsRect();
        EXPECT_EQ(first.x - static_cast<float>(abs.left), c.dx) << c.format << " mode " << c.mode;
        EXPECT_EQ(first.y - static_cast<float>(abs.top), c.dy) << c.format << " mode " << c.mode;
        label.Destroy();
    }
}

TEST_F(ButtonTest, AStaticDrawsItsTextWhereItIsNow) {
    CStatic label;
    ASSERT_EQ(label.Create(kStyleVisible, u"abc", Rect{10, 10, 110, 30}, &window, 3), 1);
    const DrawQuad2D first = FirstGlyph(label);
    // Moved down a row after creation, as a window lays out a list of labels.
    label.rect = Rect{10, 50, 110, 70};
    EXPECT_EQ(FirstGlyph(label).y, first.y + 40);
    EXPECT_EQ(FirstGlyph(label).x, first.x);
    // Its window moved.
    window.SetWindowPos(0, 30, 0, 0, 0, 0x0001);
    EXPECT_EQ(FirstGlyph(label).x, first.x + 30);
    // Centred text (the default) stays centred when the rectangle widens
    // directly; right-aligned text follows the right edge.
    const float centred = FirstGlyph(label).x;
    label.rect.right += 20;
    EXPECT_EQ(FirstGlyph(label).x, centred + 10);
    label.textFormat = 0x80;
    label.UpdateTextPos();
    const float right = FirstGlyph(label).x;
    label.rect.right += 20;
    EXPECT_EQ(FirstGlyph(label).x, right + 20);
    label.Destroy();
}

}  // namespace
}  // namespace vanta
