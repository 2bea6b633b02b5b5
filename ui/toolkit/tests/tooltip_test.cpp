/*
 * Drives the desktop's tooltip by hand: the cursor is placed through the window system, a manual
 * clock is advanced, and Update then decides whether the box shows. An Update first has to find
 * the cursor over a region, which starts a 300 ms wait; the box then stays for five seconds and
 * does not return until the cursor has left. The tests vary who supplies the text, whether tips
 * are enabled and where the box has room.
 */
#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace vanta {
namespace {

class ToolTipTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        CreateHeadlessFontSlots();
        CCtrlWindow& w = AddWindow(1, Rect{100, 100, 300, 300});
        // The rectangle is relative to the window, so the control covers 110 to 160 on both axes
        // and the hover at (120, 120) falls inside.
        ASSERT_EQ(ctrl.Create(0, kKindButton, u"", kStyleVisible, Rect{10, 10, 60, 60}, &w, 7), 1);
        tip().SetEnabled(1);
        tip().AddTool(&ctrl, u"hello", nullptr, 0);
        clock.SetSeconds(100);
        Hover(120, 120);
    }
    void TearDown() override {
        // Goes before the base destroys the window that is its parent.
        ctrl.Destroy();
        DesktopTest::TearDown();
    }
    CToolTip& tip() { return *desktop.ToolTip(); }
    void Hover(int32_t x, int32_t y) { platform::GetWindowSystem().SetCursorPos(platform::Point{x, y}); }
    // Time counts from the Update that notices the hover, so a test calls ShownAfter(0) first to
    // start the wait.
    bool ShownAfter(uint32_t ms) {
        clock.AdvanceMilliseconds(ms);
        tip().Update();
        return tip().IsShown();
    }

    platform::ManualClock clock;
    platform::ScopedClock scopedClock{clock};
    CCtrl ctrl;
};

TEST_F(ToolTipTest, AppearsAfter300MsForFiveSecondsThenWaitsForALeave) {
    EXPECT_FALSE(ShownAfter(0));
    EXPECT_FALSE(ShownAfter(299));
    EXPECT_TRUE(ShownAfter(1));
    EXPECT_EQ(tip().ShownText(), u"hello");
    // "hello" in slot 1 (12 pixels): 30 x 12, grown by 16, its origin 40 pixels below the cursor.
    EXPECT_EQ(tip().rect, (Rect{104, 144, 166, 188}));
    EXPECT_TRUE(ShownAfter(4999));
    EXPECT_FALSE(ShownAfter(1));
    EXPECT_FALSE(ShownAfter(10000));
    Hover(5, 5);  // leaves the region, then comes back
    EXPECT_FALSE(ShownAfter(0));
    Hover(121, 121);
    EXPECT_FALSE(ShownAfter(0));
    EXPECT_TRUE(ShownAfter(300));
}

TEST_F(ToolTipTest, ButtonPressHidesUntilTheCursorLeaves) {
    ShownAfter(0);
    ASSERT_TRUE(ShownAfter(300));
    tip().OnMouseButton(platform::WM_RBUTTONDOWN, 120, 120);
    EXPECT_FALSE(tip().IsShown());
    // Far longer than the 300 ms wait, but the cursor has not left the region since the press.
    EXPECT_FALSE(ShownAfter(1000));
}

TEST_F(ToolTipTest, DisabledTipsStillAskTheOwner) {
    struct Asking : CCtrl {
        int asked = 0;
        int32_t GetToolTip(int32_t, void* request, int32_t) override {
            ++asked;
            static_cast<ToolTipRequest*>(request)->text = u"asked";
            return 1;
        }
    } asking;
    ASSERT_EQ(asking.Create(0, kKindButton, u"", kStyleVisible, Rect{100, 0, 150, 50}, windows[0].get(), 8), 1);
    // A region added without text asks its owner through GetToolTip.
    tip().AddTool(&asking, nullptr, nullptr, 0);
    tip().SetEnabled(0);
    Hover(220, 120);
    EXPECT_FALSE(ShownAfter(0));
    EXPECT_FALSE(ShownAfter(1000));
    EXPECT_EQ(asking.asked, 2);
    tip().SetEnabled(1);
    // The second spent disabled counts towards the wait, so the tip shows at once.
    EXPECT_TRUE(ShownAfter(0));
    EXPECT_EQ(tip().ShownText(), u"asked");
    asking.Destroy();  // its regions go with it, and the tip it showed
    EXPECT_EQ(tip().FindTool(&asking, 0), nullptr);
    EXPECT_FALSE(tip().IsShown());
}

// A region with nothing to say, given empty or answered empty by its owner,
// shows no box.
TEST_F(ToolTipTest, AnEmptyTextShowsNoBox) {
    struct EmptyAnswer : CCtrl {
        int32_t GetToolTip(int32_t, void* request, int32_t) override {
            static_cast<ToolTipRequest*>(request)->text = u"";
            return 1;
        }
    } empty;
    ASSERT_EQ(empty.Create(0, kKindButton, u"", kStyleVisible, Rect{100, 0, 150, 50}, windows[0].get(), 8), 1);
    tip().AddTool(&empty, nullptr, nullptr, 0);
    // Replaces the "hello" region that SetUp gave this control.
    tip().AddTool(&ctrl, u"", nullptr, 0);
    for (const platform::Point at : {platform::Point{120, 120}, platform::Point{220, 120}}) {
        Hover(at.x, at.y);
        EXPECT_FALSE(ShownAfter(0));
        EXPECT_FALSE(ShownAfter(1000)) << at.x;
    }
    empty.Destroy();
}

TEST_F(ToolTipTest, ControlsRegisterByTextIdOnlyWhenTheTextExists) {
    // The control was created with id 7, so its first registration finds a text.
    SetToolTipTextCallback([](int32_t id) -> const char16_t* { return id == 7 ? u"seven" : nullptr; });
    ctrl.AddToolTip();
    EXPECT_EQ(tip().FindTool(&ctrl, 0)->text, u"seven");
    ctrl.id = 8;
    ctrl.AddToolTip();  // no text for id 8: the old region goes and nothing is added
    EXPECT_EQ(tip().FindTool(&ctrl, 0), nullptr);
    // Neither the control nor the desktop is handed the callback, so the test takes it back
    // itself.
    SetToolTipTextCallback(nullptr);
}

TEST_F(ToolTipTest, BoxStaysOnTheDesktopAndRegistrationsReplace) {
    tip().AddTool(&ctrl, u"second", nullptr, 0);
    EXPECT_EQ(tip().FindTool(&ctrl, 0)->text, u"second");
    windows[0]->rect = Rect{700, 540, 800, 600};
    Hover(750, 590);
    ShownAfter(0);
    ASSERT_TRUE(ShownAfter(300));
    // Without the limit, "second" (36 x 12) would reach 750 + 36 + 16 = 802 to the right and 590 +
    // 40 + 12 + 16 = 658 downwards.
    EXPECT_EQ(tip().rect.right, 800);
    EXPECT_EQ(tip().rect.bottom, 600);
}

}  // namespace
}  // namespace vanta
