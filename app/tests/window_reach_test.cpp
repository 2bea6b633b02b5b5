// Windows stay in the player's reach (the test hand's presses and moves
// through the main window and the shell's desktop): however far past the
// desktop's edge a window is dragged, its caption stays where a press takes
// it back; a press on a window that lost the activation brings it back.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_window.h"

namespace {

using platform::Point;
using vanta::Rect;

// Where a press takes the caption of the window: left of the caption icons,
// on the part that lies on the desktop.
Point CaptionPoint(const vanta::CCtrlWindow& window, const Rect& desktop) {
    const Rect at = window.GetAbsRect();
    const int32_t x = at.left >= desktop.left ? at.left + 10 : at.right - 40;
    return Point{x, at.top + 6};
}

TEST(WindowReachTest, ACaptionDraggedPastTheDesktopsEdgeStaysInReach) {
    test_hand::Hand hand;
    vanta::CCtrlWindow window;
    ASSERT_EQ(window.Create(0, vanta::kKindWindow, u"w",
                            vanta::kStyleVisible | vanta::kStyleWindow | vanta::kStyleCaption | vanta::kStyleCloseIcon,
                            Rect{300, 300, 600, 500}, vanta::CCtrlBase::GetDesktop(), 3),
              1);
    const Rect desktop = vanta::CCtrlBase::GetDesktop()->GetAbsRect();
    // The strip of the caption that takes a press.
    const int32_t strip = window.captionHeight + window.captionOffset + 16;
    constexpr int32_t kGrip = 48;
    struct Case {
        Point to;
        const char* where;
    };
    const Case cases[] = {
        {{5000, 5000}, "past the bottom right"},
        {{-5000, 5000}, "past the bottom left"},
        {{-5000, -5000}, "past the top left"},
        {{500, 5000}, "past the bottom"},
        {{5000, 300}, "past the right"},
    };
    for (const Case& c : cases) {
        hand.Drag(CaptionPoint(window, desktop), c.to);
        const Rect after = window.GetAbsRect();
        EXPECT_GE(after.top, desktop.top) << c.where;
        EXPECT_LE(after.top + strip, desktop.bottom) << c.where << ": the caption went under the bottom edge";
        EXPECT_GE(after.right, desktop.left + kGrip) << c.where;
        EXPECT_LE(after.left, desktop.right - kGrip) << c.where;
        // The player takes it back by its caption.
        hand.Drag(CaptionPoint(window, desktop), Point{400, 300});
        const Rect back = window.GetAbsRect();
        EXPECT_TRUE(back.left >= desktop.left && back.right <= desktop.right && back.top >= desktop.top &&
                    back.bottom <= desktop.bottom)
            << c.where << ": not brought back, at " << back.left << "," << back.top;
    }
    // In the top-right corner the point is held below the desktop's caption
    // icons, so the caption does not go under them.
    hand.Drag(CaptionPoint(window, desktop), Point{desktop.right - 20, -5000});
    EXPECT_GE(window.GetAbsRect().top + 6, desktop.top + 24);
    window.Destroy();
}

// A window opened later may take the activation while the keyboard focus
// stays with a list of the first (as the NPC's question kept it under the
// daily stamps): a press on that list makes its window the active one again,
// drawn in the active look.
TEST(WindowReachTest, APressOnAnInactiveWindowsFocusedListActivatesIt) {
    test_hand::Hand hand;
    vanta::CCtrlWindow question;
    ASSERT_EQ(question.Create(0, vanta::kKindWindow, u"q", vanta::kStyleVisible | vanta::kStyleWindow | vanta::kStyleCaption,
                              Rect{300, 300, 600, 500}, vanta::CCtrlBase::GetDesktop(), 3),
              1);
    vanta::CListBox list;
    ASSERT_EQ(list.Create(vanta::kStyleVisible, Rect{10, 40, 290, 140}, &question, 6), 1);
    for (const char16_t* row : {u"a", u"b", u"c"}) list.AddString(row, 0xFF000000);
    list.itemHeight = 16;
    hand.Click(test_hand::ListRow(list, 0));
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &question);
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &list);

    vanta::CCtrlWindow later;
    vanta::SuspendAutoFocus();
    ASSERT_EQ(later.Create(0, vanta::kKindWindow, u"l", vanta::kStyleVisible | vanta::kStyleWindow | vanta::kStyleCaption,
                           Rect{20, 20, 220, 220}, vanta::CCtrlBase::GetDesktop(), 4),
              1);
    later.Activate();
    vanta::ResumeAutoFocus();
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &later);
    ASSERT_EQ(vanta::CCtrlBase::GetFocus(), &list) << "the focus stayed with the list";
    EXPECT_EQ(question.active, 0);

    hand.Click(test_hand::ListRow(list, 2));
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(vanta::CCtrlBase::GetActiveWindow(), &question);
    EXPECT_EQ(question.active, 1) << "drawn in the active look";
    later.Destroy();
    list.Destroy();
    question.Destroy();
}

}  // namespace
