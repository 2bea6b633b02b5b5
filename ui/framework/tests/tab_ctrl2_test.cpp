/*
 * Drives the small tab, page-counter and text-button controls directly, as children of a window
 * that logs what reaches it. The fixture creates that window at (50, 50) on the desktop. A test
 * creates a control in it, calls the handlers that input would reach, and checks the control's
 * state, rectangles and the messages logged. Controls are destroyed inside the test, while their
 * parent still exists.
 */
#include "ui/framework/tab_ctrl2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/tests/framework_fixture.h"

namespace {

// A window that records the mouse presses its children pass on.
class MouseWindow : public vanta::CCtrlWindow {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) override {
        presses.push_back({static_cast<int32_t>(message), x, y});
        return 1;
    }
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t*) override {
        if (message == vanta::kTabSelectionMessage) selections.push_back(static_cast<int32_t>(lParam));
        (void)wParam;
        return 1;
    }
    std::vector<std::vector<int32_t>> presses;
    std::vector<int32_t> selections;
};

class SmallCtrlTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        ASSERT_EQ(window_.Create(0, vanta::kKindWindow, u"w", vanta::kStyleVisible | vanta::kStyleWindow,
                                 vanta::Rect{50, 50, 400, 300}, &desktop, 7),
                  1);
    }
    void TearDown() override {
        window_.Destroy();
        FrameworkTest::TearDown();
    }
    MouseWindow window_;
};

TEST_F(SmallCtrlTest, SizedTabsPlaceTheirNeighbours) {
    CTabCtrl2 tabs;
    ASSERT_EQ(tabs.Create(vanta::kStyleVisible, vanta::Rect{20, 30, 300, 80}, &window_, 60), 1);
    tabs.tabWidth = 40;
    tabs.gap = 3;
    tabs.leftOffset = 10;
    tabs.SetTabCount(3);
    ASSERT_EQ(tabs.sizes.size(), 3u);
    tabs.SetTabSize(0, {60, 20});
    tabs.SetTabSize(5, {1, 1});  // ignored
    vanta::Rect r;
    // Tab 0 was resized to 60, so it spans 10 to 70; the gap of 3 puts tab 1 at 73, and its
    // default width of 40 ends it at 113. Only tab 0 has a height of its own, 20.
    ASSERT_TRUE(tabs.GetTabRect(1, &r));
    EXPECT_EQ(r, (vanta::Rect{73, 0, 113, tabs.tabHeight}));
    ASSERT_TRUE(tabs.GetTabRect(0, &r));
    EXPECT_EQ(r, (vanta::Rect{10, 0, 70, 20}));
    EXPECT_FALSE(tabs.GetTabRect(3, &r));

    tabs.OnMouse(platform::WM_LBUTTONDOWN, 80, 5, 0, 0);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_EQ(window_.selections, (std::vector<int32_t>{1}));
    tabs.OnMouse(platform::WM_LBUTTONDOWN, 250, 5, 0, 0);  // beside every tab: to the window, moved
    tabs.OnMouse(platform::WM_RBUTTONDOWN, 250, 5, 0, 0);  // a right press: unchanged
    // The control sits at (20, 30), so the left press at (250, 5) reaches the window as (270, 35),
    // while the right press keeps the control's own coordinates.
    EXPECT_EQ(window_.presses, (std::vector<std::vector<int32_t>>{{0x201, 270, 35}, {0x204, 250, 5}}));
    tabs.Destroy();
}

TEST_F(SmallCtrlTest, TabImagesMoveTheTabsToolTipRegion) {
    CTabCtrl2 tabs;
    ASSERT_EQ(tabs.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 300, 40}, &window_, 60), 1);
    tabs.SetTabCount(2);
    tabs.SetTabSize(0, {90, 25});
    tabs.SetTabImages(1, vanta::CTabCtrl::Tab{});
    // Tab 1's region must start after tab 0's new width of 90, not after the default width.
    const vanta::CToolTip::Region* region = desktop.ToolTip()->FindTool(&tabs, 1);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->rect.left, tabs.leftOffset + 90 + tabs.gap);
    tabs.Destroy();
}

TEST_F(SmallCtrlTest, PageCounterKeepsItsPageInRange) {
    CNumberCtrl pages;
    ASSERT_TRUE(pages.Create(10, 10, 110, 30, &window_, 900));
    // The counter is 100 by 20; the 16-pixel buttons sit at its two ends, centred vertically: 10 +
    // (20 - 16) / 2 = 12.
    EXPECT_EQ(pages.prevButton.rect, (vanta::Rect{10, 12, 26, 28}));
    EXPECT_EQ(pages.nextButton.rect, (vanta::Rect{94, 12, 110, 28}));
    pages.SetShowTotal(1);
    pages.SetCount(5);
    pages.SetPos(7);
    // Pages count from 0 and are shown from 1: position 7 of 5 pages is held at 4 and reads 5/5.
    EXPECT_EQ(pages.page, 4);
    EXPECT_EQ(std::u16string(pages.text.GetText()), u"5/5");
    EXPECT_FALSE(pages.nextButton.IsEnabled());
    EXPECT_TRUE(pages.prevButton.IsEnabled());
    // The buttons answer to the id given to Create and the one after it: 900 steps back, 901
    // forward.
    EXPECT_TRUE(pages.OnCommand(901));  // next on the last page: stays
    EXPECT_EQ(pages.page, 4);
    EXPECT_TRUE(pages.OnCommand(900));
    EXPECT_EQ(pages.page, 3);
    EXPECT_FALSE(pages.OnCommand(16));
    pages.SetPos(4);
    pages.SetCount(3);
    // Page 4 no longer exists among 3 pages, and the counter returns to the first page, not to the
    // last.
    EXPECT_EQ(pages.page, 0);
    EXPECT_EQ(std::u16string(pages.text.GetText()), u"1/3");
    pages.SetShowTotal(0);
    EXPECT_EQ(std::u16string(pages.text.GetText()), u"1");
    EXPECT_FALSE(pages.prevButton.IsEnabled());
    EXPECT_TRUE(pages.OnCommand(900));  // previous on the first page: answered, not moved
    EXPECT_EQ(pages.page, 0);
    pages.Show(false);
    EXPECT_FALSE(pages.nextButton.IsVisible());
    pages.text.Destroy();  // before the window: it still names a control as current
    pages.prevButton.Destroy();
    pages.nextButton.Destroy();
}

TEST_F(SmallCtrlTest, TextButtonGroupsAndTextPlaces) {
    CTextButton button;
    ASSERT_EQ(button.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 100, 20}, &window_, 70), 1);
    button.SetTextColor(0xFF112233);
    button.greyWhenDisabled = 1;
    // States 0, 2 and 1 choose groups 0, 1 and 2, a disabled button group 3, and the selected mark
    // adds 4: state 1 with the mark gives 2 + 4 = 6. The rows run in order on one button, so the
    // last shows the colour coming back after the disabled rows.
    struct Case {
        int32_t state;
        uint8_t selected;
        bool enabled;
        int32_t group;
        uint32_t colour;
    };
    const Case cases[] = {
        {0, 0, true, 0, 0xFF112233}, {2, 0, true, 1, 0xFF112233}, {1, 0, true, 2, 0xFF112233},
        {0, 1, true, 4, 0xFF112233}, {1, 1, true, 6, 0xFF112233}, {0, 0, false, 3, 0xFF505050},
        {0, 1, false, 7, 0xFF505050}, {0, 0, true, 0, 0xFF112233},  // enabled again: the saved colour
    };
    for (const Case& c : cases) {
        button.state = c.state;
        button.selectedMark = c.selected;
        button.EnableWindow(c.enabled ? 1 : 0);
        EXPECT_EQ(button.ChooseGroup(), c.group) << c.state << " " << int{c.selected};
        EXPECT_EQ(button.textColour, c.colour);
    }
    const platform::Size text{40, 10};
    button.textAlign = CTextButton::kAlignCentre;
    button.state = 0;
    // Centred: 50 + (100 - 40) / 2 = 80 and 50 + (20 - 10) / 2 = 55. State 1 then shifts both by
    // one.
    EXPECT_EQ(button.TextOrigin(text), (vanta::Point{80, 55}));  // window at (50, 50)
    button.state = 1;
    EXPECT_EQ(button.TextOrigin(text), (vanta::Point{81, 56}));
    button.textAlign = 0;
    EXPECT_EQ(button.TextOrigin(text).x, 50 + 9);
    button.textAlign = CTextButton::kAlignRight;
    button.state = 0;
    EXPECT_EQ(button.TextOrigin(text).x, 150 - 40 - 2);
    button.Destroy();
}

TEST_F(SmallCtrlTest, PresetTabStripHasOneSelectedTab) {
    CPosTabCtrl tabs;
    ASSERT_EQ(tabs.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 100, 30}, &window_, 61), 1);
    // Create alone adds the tab, selects it and enables it.
    EXPECT_EQ(tabs.GetTabCount(), 1);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_TRUE(tabs.TabAt(0).enabled);
    tabs.Destroy();
}

}  // namespace
