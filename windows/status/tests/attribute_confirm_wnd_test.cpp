// The element attribute summary: opened as the game is entered, it shows
// the strongest element of each of the realm's element rows, folds to its
// change button and back, and stays held to the screen's bottom-right corner.
#include <gtest/gtest.h>

#include "services/settings/client_settings.h"
#include "tools/realm/player_records.h"
#include "ui/framework/shortcut_tool.h"
#include "ui/framework/window_actions.h"
#include "windows/status/attribute_confirm_wnd.h"
#include "windows/status/element_win.h"
#include "windows/status/status_windows.h"
#include "windows/status/tests/character_windows_fixture.h"

namespace {

using status_window_test::CharacterWindowsTest;
using status_window_test::PollUntil;

class AttributeConfirmTest : public CharacterWindowsTest {
protected:
    void TearDown() override {
        CloseAttributeConfirmWnd();
        GetClientSettings().block.OptionValues[16] = 0;
        CharacterWindowsTest::TearDown();
    }
};

TEST_F(AttributeConfirmTest, TheRealmsElementsShowAsTheStrongestOfEachRow) {
    ASSERT_TRUE(RunWindowAction("OpenAttributeConfirmWnd"));  // as the map entry does
    CAttributeConfirmWnd& panel = CAttributeConfirmWnd::Instance();
    ASSERT_TRUE(panel.IsCreated());
    EXPECT_EQ(panel.GetAbsRect().left, 800 - 214) << "measured from the right edge";
    EXPECT_EQ(panel.GetAbsRect().top, 600 - 250);
    EXPECT_EQ(panel.Width(), 140);
    EXPECT_EQ(panel.Strongest(), (std::array<int32_t, 2>{0, 0})) << "all zeros: the first element";

    ASSERT_TRUE(connection_.Peer().Send(realm::ElementValuesRecord({5, 9, 9, 1, 0, 0, 0}, {4, 8, 2, 2, 15, 0, 1})));
    ASSERT_TRUE(PollUntil([&panel] { return panel.Strongest()[1] == 4; }));
    EXPECT_EQ(panel.Strongest()[0], 1) << "a tie goes to the lower element";
    EXPECT_EQ(CElementWin::Instance().Row(1)[4], 15);

    // The change button folds the panel; the next frame moves it to its own anchor.
    PressButton(panel, kAttributeChangeButtonId);
    EXPECT_EQ(GetClientSettings().block.OptionValues[16], 1);
    EXPECT_FALSE(panel.DetailButton().IsVisible());
    vanta::Rect change{};
    panel.ChangeButton().GetRect(&change);
    EXPECT_EQ(change.left, 0);
    EXPECT_EQ(change.top, 0);
    EXPECT_EQ(panel.ChangeButton().normalImage, 2658);
    panel.Update();
    EXPECT_EQ(panel.GetAbsRect().left, 800 - 98);
    EXPECT_EQ(panel.GetAbsRect().top, 600 - 174);
    EXPECT_EQ(panel.Width(), 24);
    PressButton(panel, kAttributeChangeButtonId);
    EXPECT_TRUE(panel.DetailButton().IsVisible());
    panel.Update();
    EXPECT_EQ(panel.GetAbsRect().left, 800 - 214);
    EXPECT_EQ(panel.Width(), 140);

    // A larger screen: the panel follows the corner.
    desktop.SetWindowPos(0, 0, 0, 1024, 768, 0x2 | 0x4 | 0x10);
    panel.Update();
    EXPECT_EQ(panel.GetAbsRect().left, 1024 - 214);
    EXPECT_EQ(panel.GetAbsRect().top, 768 - 250);
    EXPECT_EQ(panel.OnCommand(12345), 0) << "other commands are not the panel's";
}

// Open or folded, the summary leaves the tool bar's buttons free (it once
// covered its ML and SY buttons).
TEST_F(AttributeConfirmTest, TheSummaryLeavesTheToolBarsButtonsFree) {
    desktop.SetWindowPos(0, 0, 0, 1024, 768, 0x2 | 0x4 | 0x10);
    OpenShortcutToolWnd();
    ASSERT_TRUE(IsShortcutToolWndOpen());
    ASSERT_TRUE(RunWindowAction("OpenAttributeConfirmWnd"));
    CAttributeConfirmWnd& panel = CAttributeConfirmWnd::Instance();
    ASSERT_TRUE(panel.IsCreated());
    const auto overlaps = [](const vanta::Rect& a, const vanta::Rect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (int fold = 0; fold < 2; ++fold) {
        const vanta::Rect summary = panel.GetAbsRect();
        for (const CShortcutToolBtn& button : CShortcutToolWnd::Instance().buttons) {
            if (!button.IsVisible()) continue;
            EXPECT_FALSE(overlaps(summary, button.GetAbsRect())) << (fold ? "folded" : "open") << " summary over a button";
        }
        PressButton(panel, kAttributeChangeButtonId);
        panel.Update();
    }
    CloseShortcutToolWnd();
}

}  // namespace
