/*
 * Checks sliders and tab controls through the notices they give their parent window. ScrollWindow
 * keeps three records: slider positions, tab selections and mouse presses passed on to it. The
 * tests act on a control with keys, mouse events or setters, then compare both its state and those
 * records. That way a missing, extra or wrongly flagged notice shows up too.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/window/messages.h"
#include "ui/toolkit/ctrl_slider.h"
#include "ui/toolkit/tests/toolkit_fixture.h"

namespace vanta {
namespace {

// Answers 1 to a mouse event, as handled, and 0 to messages, of which it keeps tab selections
// alone.
class ScrollWindow : public CCtrlWindow {
public:
    void OnScroll(int32_t id, int32_t position, int32_t flag) override { scrolls.emplace_back(id, position, flag); }
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t*) override {
        // wParam carries the tab control's id and lParam the selected index.
        if (message == kTabSelectionMessage) selections.emplace_back(static_cast<int32_t>(wParam), lParam);
        return 0;
    }
    std::vector<std::tuple<int32_t, int32_t, int32_t>> scrolls;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) override {
        presses.emplace_back(message, x, y);
        return 1;
    }
    std::vector<std::pair<int32_t, int64_t>> selections;
    std::vector<std::tuple<uint32_t, int32_t, int32_t>> presses;
};

class SliderTabTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_EQ(window.Create(0, kKindWindow, u"w", kStyleVisible | kStyleWindow, Rect{0, 0, 400, 300}, &desktop, 1), 1);
    }
    void TearDown() override {
        window.Destroy();
        DesktopTest::TearDown();
    }
    ScrollWindow window;
};

TEST_F(SliderTabTest, SliderThumbKeysClicksAndDrag) {
    CSlider slider;
    ASSERT_EQ(slider.Create(kStyleVisible, Rect{10, 10, 130, 30}, &window, 4), 1);
    // The thumb is 20 wide, as the slider is high, so it travels 120 - 20 = 100 pixels, one for
    // each position.
    EXPECT_EQ(slider.thumbX, 50);  // 20 high, 120 wide, position 50 of 0..100
    slider.OnKeyDown(0x23, 1, 0);  // End
    slider.OnKeyDown(0x24, 1, 0);  // Home
    EXPECT_EQ(window.scrolls, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{4, 100, 1}, {4, 0, 1}}));
    window.scrolls.clear();
    slider.OnMouse(platform::WM_LBUTTONDOWN, 90, 10, 0, 0);  // right of the thumb: one step
    EXPECT_EQ(slider.position, 1);
    // The thumb now covers 1 to 21, so x 2 is on it. Dragging to 52 adds 50 to position 1, giving
    // 51.
    slider.OnMouse(platform::WM_LBUTTONDOWN, 2, 10, 0, 0);  // on the thumb: drag
    ASSERT_TRUE(slider.dragging);
    slider.OnMouseMove(0, 52, 10);  // 50 pixels right of the press
    slider.OnMouseMove(0, 52, 10);  // no change: no notice
    slider.OnMouse(platform::WM_LBUTTONUP, 52, 10, 0, 0);
    // The step, the first move and the release each give a notice; the release repeats 51.
    EXPECT_EQ(window.scrolls, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{4, 1, 1}, {4, 51, 1}, {4, 51, 1}}));
    // 51 is cut to 10. Flag 0 marks a change made by the program, where keys and mouse gave 1.
    slider.SetRange(0, 10);  // limits the position: flag 0
    EXPECT_EQ(std::get<2>(window.scrolls.back()), 0);
    EXPECT_EQ(slider.position, 10);
    // Start and end are equal, so there is no range to divide by when placing the thumb.
    slider.SetRange(5, 5);  // no extent: the thumb stays at the left
    EXPECT_EQ(slider.thumbX, 0);
    slider.Destroy();
}

TEST_F(SliderTabTest, TabCountSelectionAndDisabling) {
    CTabCtrl tabs;
    ASSERT_EQ(tabs.Create(kStyleVisible, Rect{0, 0, 300, 100}, &window, 6), 1);
    tabs.SetTabCount(32);
    tabs.SetTabCount(0);
    EXPECT_EQ(tabs.GetTabCount(), 0);
    tabs.SetTabCount(31);
    EXPECT_EQ(tabs.GetTabCount(), 31);
    tabs.SetTabCount(3);
    tabs.SetCurSel(2);
    EXPECT_EQ(window.selections, (std::vector<std::pair<int32_t, int64_t>>{{6, 2}}));
    tabs.EnableTab(1, false);
    // The selection leaves tab 2 although tab 1 was the one disabled, and this move is the second
    // notice counted below.
    EXPECT_EQ(tabs.GetCurSel(), 0);  // the first other enabled tab
    // Tabs start at x 10 and are 43 wide, so this lands 5 pixels into the second one.
    tabs.OnMouse(platform::WM_LBUTTONDOWN, 10 + 43 + 5, 5, 0, 0);  // click on the disabled tab
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_EQ(window.selections.size(), 2u);
    tabs.EnableTab(0, false);
    tabs.EnableTab(2, false);
    EXPECT_FALSE(tabs.IsEnabled());  // no enabled tab left
    tabs.EnableTab(2, true);
    EXPECT_TRUE(tabs.IsEnabled());
    // Past the last of three tabs, so nothing is selected.
    tabs.SetCurSel(9);
    EXPECT_EQ(tabs.GetCurSel(), -1);
    Rect page;
    tabs.GetPageRect(&page);
    // The row of tabs takes the top 19 pixels.
    EXPECT_EQ(page, (Rect{0, 19, 300, 100}));
    tabs.Destroy();
}

TEST_F(SliderTabTest, PressesOnThePageReachTheWindowAndDoubleClicksOnATabDoNot) {
    CTabCtrl tabs;
    ASSERT_EQ(tabs.Create(kStyleVisible, Rect{20, 30, 320, 230}, &window, 6), 1);
    tabs.SetTabCount(3);
    // A list drawn on the page: its rows take presses and double clicks, in the window's own points.
    tabs.OnMouse(platform::WM_LBUTTONDOWN, 100, 120, 0, 0);
    tabs.OnMouse(platform::WM_LBUTTONDBLCLK, 100, 120, 0, 0);
    tabs.OnMouse(platform::WM_RBUTTONDBLCLK, 100, 120, 0, 0);
    using Press = std::tuple<uint32_t, int32_t, int32_t>;
    // Points are shifted by the control's corner: 100 + 20 = 120 and 120 + 30 = 150.
    EXPECT_EQ(window.presses, (std::vector<Press>{{platform::WM_LBUTTONDOWN, 120, 150},
                                                  {platform::WM_LBUTTONDBLCLK, 120, 150},
                                                  {platform::WM_RBUTTONDBLCLK, 120, 150}}));
    tabs.OnMouse(platform::WM_LBUTTONDBLCLK, 10 + 5, 5, 0, 0);  // on the first tab
    // Still three: the tab row keeps its double click to itself.
    EXPECT_EQ(window.presses.size(), 3u);
    tabs.Destroy();
}

}  // namespace
}  // namespace vanta
