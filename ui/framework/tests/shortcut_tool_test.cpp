// The shortcut tool bar: functions from the settings (restricted mode),
// folding and sides, the popup's answer, the functions' routines and the
// notices with their glows.
#include "ui/framework/shortcut_tool.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>
#include <vector>

#include "services/settings/client_settings.h"
#include "core/text/text_table.h"
#include "effect/effect_manager.h"
#include "platform/os/url_opener.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/tests/icon_fixture.h"
#include "ui/framework/help_page.h"
#include "ui/framework/window_actions.h"
#include "platform/web/browser_view.h"
#include "windows/social/browser_window.h"

namespace {

class ShortcutToolTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        UseSampleLayoutAndSettings();
        SetText("0");
        int32_t* o = GetClientSettings().block.OptionValues;
        std::copy(o, o + savedOptions_.size(), savedOptions_.begin());
        o[16] = 0;
        o[17] = 0;
        o[30] = 0;
        const int32_t defaults[12] = {0, 2, 3, 1, 4, 5, 8, 6, 11, 9, 12, 7};
        for (int32_t i = 0; i < 12; ++i) o[18 + i] = defaults[i];
        for (int32_t code = 0; code < ShortcutToolNotice::kCount; ++code) ShortcutToolNotice::Set(code, 0);
    }
    void TearDown() override {
        CloseShortcutToolWnd();
        // The bar's side, folding and functions stay in the settings: a bar
        // left on the left side would lie over the next test's windows.
        std::copy(savedOptions_.begin(), savedOptions_.end(), GetClientSettings().block.OptionValues);
        GetTextTable().Clear();
        IconTest::TearDown();
    }
    static void SetText(const char* restricted) {
        const std::string csv = std::string("GAME_SHORTCUTTOOL_RESTRICT,\"") + restricted +
                                "\"\r\nGAME_SHORTCUTTOOL_BALLOON_6,\"Mail\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
    }
    CShortcutToolWnd& bar = CShortcutToolWnd::Instance();
    int32_t* options = GetClientSettings().block.OptionValues;
    std::array<int32_t, std::extent_v<decltype(SettingsBlock::OptionValues)>> savedOptions_{};
};

TEST_F(ShortcutToolTest, ButtonsTakeTheirFunctionsAndTheBarSitsAtTheLowerRightCorner) {
    OpenShortcutToolWnd();
    ASSERT_TRUE(IsShortcutToolWndOpen());
    EXPECT_EQ(bar.buttons[9].functionCode, 9);
    EXPECT_EQ(bar.buttons[1].normalImage, 2704);
    EXPECT_EQ(bar.buttons[1].pressedImage, 2705);
    EXPECT_EQ(bar.rect.left, 800 - 60);
    EXPECT_EQ(bar.rect.top, 600 - 610);
    // Folding hides the buttons and anchors the small bar; unfolding on the
    // opposite side puts the bar at x = 2.
    bar.OnCommand(kShortcutToolSide);
    EXPECT_EQ(options[30], 1);
    EXPECT_EQ(bar.sideButton.normalImage, 2652);
    EXPECT_EQ(bar.buttons[0].rect.left, 56 - 50);  // mirrored: width - right
    bar.OnCommand(kShortcutToolFold);
    EXPECT_EQ(options[17], 1);
    EXPECT_FALSE(bar.buttons[0].IsVisible());
    bar.Update();
    EXPECT_EQ(bar.rect.left, 800 - 30);
    bar.OnCommand(kShortcutToolFold);
    bar.Update();
    EXPECT_EQ(bar.rect.left, 2);
    EXPECT_TRUE(bar.buttons[0].IsVisible());
}

TEST_F(ShortcutToolTest, RestrictedModeOffersNeitherTheCashShopNorTheAiSettings) {
    SetText("1");
    OpenShortcutToolWnd();
    EXPECT_EQ(bar.buttons[9].functionCode, 12);
    EXPECT_EQ(options[18 + 9], 12);  // written back to the settings
    bar.RequestFunctionPopup(3);
    ASSERT_EQ(bar.popupEntries.size(), 13u);
    for (int32_t value : bar.popupEntries) EXPECT_TRUE(value != 10 && value != 14);
    bar.TakePopupAnswer(14);  // a stored 13 becomes 12 as well
    EXPECT_EQ(bar.buttons[3].functionCode, 12);
}

TEST_F(ShortcutToolTest, ThePopupAnswerSetsTheMarkedButtonsFunction) {
    OpenShortcutToolWnd();
    bar.RequestFunctionPopup(2);
    EXPECT_TRUE(IsPopupMenuOpen());
    int64_t result = 0;
    bar.OnMessage(kDialogResultMessage, 7, kShortcutToolPopupTag, &result);  // function 6, the mail window
    EXPECT_EQ(bar.buttons[2].functionCode, 6);
    EXPECT_EQ(options[20], 6);
    EXPECT_EQ(bar.buttons[2].normalImage, 2712);
    EXPECT_EQ(bar.popupButton, -1);
    EXPECT_FALSE(IsPopupMenuOpen());
    // Answers outside 1..15 change nothing.
    bar.RequestFunctionPopup(2);
    bar.TakePopupAnswer(16);
    EXPECT_EQ(bar.buttons[2].functionCode, 6);
}

TEST_F(ShortcutToolTest, ButtonsRunTheirFunctionsRoutines) {
    OpenShortcutToolWnd();
    std::vector<std::string> ran;
    for (const char* name : {"ToggleStatusUpWin", "ToggleItemWindow", "ToggleSystemWnd"}) {
        RegisterWindowAction(name, [&ran, name] { ran.push_back(name); });
    }
    bar.OnCommand(kShortcutToolFirstButton + 0);  // 0 status
    bar.OnCommand(kShortcutToolFirstButton + 1);  // 2 inventory
    bar.OnCommand(kShortcutToolFirstButton + 8);  // 11 system
    EXPECT_EQ(ran, (std::vector<std::string>{"ToggleStatusUpWin", "ToggleItemWindow", "ToggleSystemWnd"}));
    for (const char* name : {"ToggleStatusUpWin", "ToggleItemWindow", "ToggleSystemWnd"}) {
        RegisterWindowAction(name, nullptr);
    }
}

TEST_F(ShortcutToolTest, NoticesGlowOnlyOnAHoldingButtonAndStayOverAClose) {
    for (int32_t i = 0; i < 12; ++i) options[18 + i] = 0;  // no button carries the mail (6)
    OpenShortcutToolWnd();
    ShortcutToolNotice::Set(6, 1);
    EXPECT_EQ(ShortcutToolNotice::Get(6), 1);
    EXPECT_LT(bar.highlights[6], 0);
    ShortcutToolNotice::Set(0, 1);
    ASSERT_GE(bar.highlights[0], 0);
    EXPECT_EQ(GetRunningEffectNumber(bar.highlights[0]), 1806);
    // Clearing the status notice leaves the mail notice set.
    ShortcutToolNotice::Set(0, 0);
    EXPECT_LT(bar.highlights[0], 0);
    EXPECT_EQ(ShortcutToolNotice::Mask(), 1u << 6);
    // The mail function given to a button glows from the next opening on.
    bar.RequestFunctionPopup(0);
    bar.TakePopupAnswer(7);
    EXPECT_LT(bar.highlights[6], 0);
    CloseShortcutToolWnd();
    OpenShortcutToolWnd();
    ASSERT_GE(bar.highlights[6], 0);
    EXPECT_EQ(GetRunningEffectNumber(bar.highlights[6]), 1807);
}

TEST_F(ShortcutToolTest, AGlowIsDrawnOnceAtTheFirstButtonHoldingItsFunction) {
    options[18 + 5] = 0;  // buttons 0 and 5 both carry the status window (0)
    OpenShortcutToolWnd();
    ShortcutToolNotice::Set(0, 1);
    const int32_t glow = bar.highlights[0];
    ASSERT_GE(glow, 0);
    EXPECT_NE(GetEffectFlags(glow) & kEffectFlagDraw2D, 0u);
    EXPECT_EQ(bar.highlightOffsets[0], (vanta::Point{20, 20}));
    bar.buttons[5].Draw();
    EXPECT_EQ(GetEffectUiDraws(glow), 0);
    Recorded([&] { bar.buttons[0].Draw(); });
    EXPECT_EQ(GetEffectUiDraws(glow), 1);
    const vanta::Rect b = bar.buttons[0].GetAbsRect();
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(GetEffectPosition(glow, &x, &y, &z));
    EXPECT_EQ(x, static_cast<float>(b.left + 20));
    EXPECT_EQ(y, static_cast<float>(b.top + 20));
    // Point filtering is back once the glow is drawn.
    const std::vector<vanta::DrawCommand2D>& commands = vanta::GetUiCommandList().Recorded();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().kind, vanta::DrawCommand2D::Kind::TextureStageState);
    EXPECT_EQ(commands.back().value, 1u);
    // Giving button 0 another function moves the glow to button 5.
    bar.RequestFunctionPopup(0);
    bar.TakePopupAnswer(3);
    EXPECT_EQ(bar.highlights[0], glow);
    bar.buttons[5].Draw();
    EXPECT_EQ(GetEffectUiDraws(glow), 2);
    // A stopped glow forgets its offsets.
    ShortcutToolNotice::Set(0, 0);
    EXPECT_EQ(bar.highlightOffsets[0], (vanta::Point{0, 0}));
    EXPECT_EQ(GetEffectPosition(glow, &x, &y, &z), false);
}

TEST_F(ShortcutToolTest, TheHelpFunctionOpensTheTextTablesHelpPage) {
    const std::string texts = "GAME_HELP_URL,\"https://help.example/guide\"\r\nGAME_HELP_TITLE,\"Help\"\r\n"
                              "GAME_HELP_WIDTH,\"640\"\r\nGAME_HELP_HEIGHT,\"480\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    platform::RecordingUrlOpener opener;
    platform::SetUrlOpenerBackend(&opener);
    platform::web::SelectBrowserBackend(platform::web::BrowserBackend::Headless);
    InstallHelpPageBrowser();
    vanta::SetMainWindow(7);  // the page view's parent
    const uint32_t before = GetBrowserWindowRequest().opened;
    CShortcutToolWnd::RunFunction(12);
    const BrowserWindowRequest& page = GetBrowserWindowRequest();
    EXPECT_EQ(page.opened, before + 1);
    EXPECT_EQ(page.title, u"Help");
    EXPECT_EQ(page.url, u"https://help.example/guide");
    EXPECT_EQ(page.width, 640);
    EXPECT_EQ(page.height, 480);
    EXPECT_EQ(page.x, -1);  // centred
    EXPECT_TRUE(IsBrowserWindowOpen());
    EXPECT_EQ(GetBrowserWindowUrl(), u"https://help.example/guide");
    // The menu's help entry closes the web-page window that shows the help, then opens it again.
    ToggleHelpPage();
    EXPECT_FALSE(IsBrowserWindowOpen());
    EXPECT_EQ(page.opened, before + 1);
    ToggleHelpPage();
    EXPECT_TRUE(IsBrowserWindowOpen());
    EXPECT_EQ(page.opened, before + 2);
    EXPECT_TRUE(opener.opened.empty()) << "the page shows in the game, not in the user's browser";
    CloseBrowserWindow();
    // An address that is not http or https is not loaded.
    const std::string bad = "GAME_HELP_URL,\"file:///etc/passwd\"\r\nGAME_HELP_WIDTH,\"640\"\r\nGAME_HELP_HEIGHT,\"480\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(bad.data(), bad.size()));
    OpenHelpPage();
    CBrowserWnd* window = GetBrowserWnd();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetBrowser(), nullptr);
    const auto* view = dynamic_cast<const platform::web::HeadlessBrowserView*>(window->GetBrowser()->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Navigations().empty());
    EXPECT_TRUE(opener.opened.empty());
    CloseBrowserWindow();
    vanta::SetMainWindow(0);
    platform::SetUrlOpenerBackend(nullptr);
}

}  // namespace
