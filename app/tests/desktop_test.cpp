#include "app/desktop/desktop.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/guest_limit.h"
#include "services/settings/client_settings.h"
#include "services/shell_state.h"
#include "session/sessions.h"
#include "ui/framework/quit_window.h"
#include "app/tests/desktop_test_support.h"
#include "core/text/text_table.h"
#include "platform/os/clock.h"
#include "platform/os/url_opener.h"
#include "platform/web/browser_view.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/social/browser_window.h"
#include "platform/window/headless_window_backend.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"

namespace desktop_tests {

class DesktopFadeTest : public ::testing::Test {
protected:
    ~DesktopFadeTest() override {
        desktop_test::EndDesktopFade();
        desktop_.SetWhiteFade(false);
        GameStateFlags = 0;
    }
    CDesktop& desktop_ = GetDesktop();
};

TEST_F(DesktopFadeTest, FadeRunsItsTimeAndEndsOneFrameLater) {
    desktop_.StartFade(2, 1.0f, 0, 0);
    EXPECT_EQ(desktop_.GetFadeMode(), 2);
    desktop_.AdvanceFade(0.5f);
    EXPECT_EQ(desktop_.GetFadeAlpha(), 0.0f);  // alpha first, then the time grows
    desktop_.AdvanceFade(0.5f);
    EXPECT_NEAR(desktop_.GetFadeAlpha(), 0.5f, 1e-6f);
    desktop_.AdvanceFade(0.25f);  // its time ran out: the end alpha one frame later
    EXPECT_EQ(desktop_.GetFadeMode(), 2);
    EXPECT_EQ(desktop_.GetFadeAlpha(), 1.0f);
    desktop_.AdvanceFade(0.25f);
    EXPECT_EQ(desktop_.GetFadeMode(), 0);
    EXPECT_EQ(desktop_.GetFadeAlpha(), 1.0f);
    EXPECT_EQ(desktop_.GetFadeColour(), 0xff000000u);
}

TEST_F(DesktopFadeTest, FadeInFromAFadeOutStartsAtTheShownAlphaAndSetsTheStartFlag) {
    desktop_.StartFade(2, 1.0f, 0, 0);
    desktop_.AdvanceFade(0.4f);
    desktop_.AdvanceFade(0.2f);  // alpha 0.4
    desktop_.SetWhiteFade(true);
    desktop_.StartFade(1, 1.0f, 0, 0);
    desktop_.AdvanceFade(0.0f);
    EXPECT_NEAR(desktop_.GetFadeAlpha(), 0.4f, 1e-6f);  // no flash to black
    EXPECT_EQ(desktop_.GetFadeColour(), 0x66ffffffu);
    desktop_.AdvanceFade(2.0f);
    desktop_.AdvanceFade(0.0f);
    EXPECT_EQ(desktop_.GetFadeMode(), 0);
    EXPECT_EQ(GameStateFlags & 0x1, 0x1u);
    EXPECT_FALSE(desktop_.IsWhiteFade());  // a finished fade-in clears white
}

TEST_F(DesktopFadeTest, ZeroLengthFadeReachesItsTargetOnTheFirstAdvance) {
    desktop_.StartFade(1, 0.0f, 0, 0);
    desktop_.AdvanceFade(0.016f);
    EXPECT_EQ(desktop_.GetFadeAlpha(), 0.0f);
    EXPECT_EQ(desktop_.GetFadeMode(), 0);
}

TEST_F(DesktopFadeTest, PatternedFadesFillTheirTextureAndOthersArePlain) {
    std::vector<uint32_t> texels(256 * 256);
    for (int32_t pattern : {0, 11}) {
        desktop_.StartFade(2, 1.0f, 0, pattern);
        EXPECT_FALSE(desktop_.FillFadePattern(texels.data(), 256)) << pattern;
    }
    desktop_.StartFade(1, 0.0f, 0, 0);  // clear screen, no fade running
    desktop_.AdvanceFade(0.0f);
    desktop_.StartFade(2, 1.0f, 0, 1);  // fade-out pattern 1: alpha grows to the right
    desktop_.AdvanceFade(0.5f);
    desktop_.AdvanceFade(0.0f);  // alpha 0.5: base 0
    ASSERT_TRUE(desktop_.FillFadePattern(texels.data(), 256));
    EXPECT_EQ(texels[0] >> 24, 0u);
    EXPECT_EQ(texels[128] >> 24, 127u);
    EXPECT_EQ(texels[255] >> 24, 254u);
    EXPECT_EQ(texels[255 * 256] >> 24, 0u);  // rows do not matter for this pattern
}

TEST(FadePattern, GeneratorsOfBothDirections) {
    struct Case {
        int32_t pattern, mode, x, y;
        float offset;
    };
    const Case cases[] = {
        {1, 2, 256, 0, 255.0f},  {1, 1, 0, 0, 255.0f},    // A out, B in
        {3, 2, 0, 128, 127.0f},  {4, 1, 0, 128, 127.0f},  // C out, C in
        {5, 2, 0, 0, 127.0f},    {8, 1, 256, 0, 255.0f},  // E out, E in
        {6, 2, 0, 0, 255.0f},    {7, 1, 0, 0, 255.0f},    // F out, F in
        {9, 1, 128, 128, 0.0f},  {10, 2, 128, 128, 0.0f}, // R at the centre
        {9, 2, 128, 128, 255.0f},                         // S at the centre
        {12, 2, 5, 5, 0.0f},                              // no such pattern
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(FadePatternOffset(c.pattern, c.mode, c.x, c.y), c.offset, 1e-3f)
            << c.pattern << " mode " << c.mode;
    }
}

TEST(OverlayColour, TransitionsAndInstantChanges) {
    CDesktop& desktop = GetDesktop();
    desktop.SetOverlayColour(0x80ff0000, 0.0f);
    EXPECT_EQ(desktop.GetOverlayColour(), 0x80ff0000u);  // at once
    desktop.SetOverlayColour(0, 0.0f);
    EXPECT_EQ(desktop.AdvanceOverlayColour(0.1f), 0u);  // removed at once

    desktop.SetOverlayColour(0x80204060, 1.0f);  // from none: only the alpha grows
    EXPECT_EQ(desktop.AdvanceOverlayColour(0.5f), 0x40204060u);
    EXPECT_EQ(desktop.AdvanceOverlayColour(0.5f), 0x80204060u);
    desktop.SetOverlayColour(0, 1.0f);  // to none: only the alpha shrinks
    EXPECT_EQ(desktop.AdvanceOverlayColour(0.25f), 0x60204060u);
    desktop.SetOverlayColour(0x80a04060, 1.0f);  // colour to colour: every channel
    EXPECT_EQ(desktop.AdvanceOverlayColour(0.5f), 0x70604060u);
    desktop.SetOverlayColour(0, 0.0f);
}

}  // namespace desktop_tests

namespace parts_test {

using namespace desktop_parts;

class DesktopPartsTest : public ::testing::Test {
protected:
    DesktopPartsTest()
        : windows_(std::make_unique<platform::HeadlessWindowBackend>()), scopedWindows_(windows_),
          scopedClock_(clock_) {
        clock_.SetSeconds(10.0);
        platform::WindowClass wc;
        wc.name = u"DESKTOPTEST";
        windows_.RegisterClass(wc);
        GetShellState().mainWindow = windows_.CreateWindowEx(0, u"DESKTOPTEST", u"t", 0, {0, 0, 800, 600});
        LayoutBtnIcons(platform::Rect{0, 0, 800, 600}, 40, 20);
    }
    ~DesktopPartsTest() override {
        GetShellState().mainWindow = {};
        GetTextTable().Clear();
        for (int32_t i = 0; i < 4; ++i) GetDesktop().SetConnectionLamp(i, 0);
    }
    uint32_t NextPostedMessage(uint64_t* wParam) {
        platform::Message msg;
        if (!windows_.PeekMessage(msg, {}, 0, 0, platform::PM_REMOVE)) return 0;
        *wParam = msg.wParam;
        return msg.message;
    }

    platform::WindowSystem windows_;
    platform::ScopedWindowSystem scopedWindows_;
    platform::ManualClock clock_;
    platform::ScopedClock scopedClock_;
};

// The interface colours the desktop sets: substituted label colours, the
// colours drawn without shadow and the extra spacing of flagged line breaks.
TEST_F(DesktopPartsTest, InterfaceColoursAndTheExtraLineSpacing) {
    vanta::UIState& ui = vanta::GetUIState();
    const int32_t savedFlag = ui.colourSubstitution;
    const auto savedColours = ui.substitutionColours;
    const auto savedNoShadow = ui.noShadowColours;
    ui.extraLineSpacing = 0;
    ResetUiColours();
    EXPECT_EQ(ui.colourSubstitution, 1);
    EXPECT_EQ(ui.substitutionColours[2], 0xff5a280fu);
    EXPECT_EQ(vanta::IsShadowColor(0xff86411f), 0);
    EXPECT_EQ(vanta::IsShadowColor(0xff000000), 1);
    EXPECT_EQ(ui.extraLineSpacing, 3);
    ui.extraLineSpacing = 0;
    ui.colourSubstitution = savedFlag;
    ui.substitutionColours = savedColours;
    ui.noShadowColours = savedNoShadow;
}

TEST_F(DesktopPartsTest, ThreeCaptionIconsFromTheRightEdgeAndNoHelpIcon) {
    int32_t count = 0;
    const DesktopIcon* icons = GetIcons(&count);
    ASSERT_EQ(count, 4);
    EXPECT_EQ(icons[0].rect, (platform::Rect{782, 3, 796, 17}));
    EXPECT_EQ(icons[2].rect, (platform::Rect{750, 3, 764, 17}));
    EXPECT_EQ(icons[3].rect, platform::Rect{});  // help: never shown or clickable
    EXPECT_EQ(IconAt({785, 5})->type, kIconQuit);
    EXPECT_EQ(IconAt({768, 5})->type, kIconMinimise);
    EXPECT_EQ(IconAt({0, 0}), nullptr);
    EXPECT_TRUE(IsInLampArea({799, 19}));
    EXPECT_FALSE(IsInLampArea({759, 0}));
    EXPECT_EQ(TooltipKeyOfIcon(kIconHelp), 3);
    EXPECT_EQ(TooltipKeyOfIcon(77), 0);
}

TEST_F(DesktopPartsTest, QuitIconAsksOnlyWhenFullyInGame) {
    uint64_t wParam = 0;
    GetDesktop().SetConnectionLamp(0, 2);  // only the lobby is up
    EXPECT_EQ(OnButtonIcon(kIconQuit), 1);
    EXPECT_EQ(NextPostedMessage(&wParam), platform::WM_COMMAND);
    EXPECT_EQ(wParam, 105u);
    EXPECT_EQ(OnButtonIcon(kIconMinimise), 1);
    EXPECT_EQ(NextPostedMessage(&wParam), platform::WM_SYSCOMMAND);
    EXPECT_EQ(wParam, platform::SC_MINIMIZE);
    EXPECT_EQ(OnButtonIcon(77), 0);  // no such icon

    HelpIconCallback();  // nobody logged in: the desktop's quit command
    EXPECT_EQ(NextPostedMessage(&wParam), platform::WM_COMMAND);
    EXPECT_EQ(wParam, 1002u);
    GetSessionStateBlock().lobbyState = kSessionLoggedIn;
    HelpIconCallback();  // logged in: the quit confirmation instead
    EXPECT_EQ(NextPostedMessage(&wParam), 0u);
    EXPECT_TRUE(IsQuitWinOpen());
    CloseQuitWin();  // modal: it would hold the desktop's input for the tests after this one
    GetSessionStateBlock() = SessionStateBlock{};

    uint32_t& flags = GetClientSettings().block.SettingsFlags;
    flags |= kSettingsWinSnap;
    EXPECT_EQ(IsWindowSnapEnabled(), 1);
    flags &= ~kSettingsWinSnap;
    EXPECT_EQ(IsWindowSnapEnabled(), 0);
}

TEST_F(DesktopPartsTest, TheHiddenHelpIconOpensOnlyAWebHelpPage) {
    InstallHelpPageBrowser();  // as the game's start-up does
    platform::web::SelectBrowserBackend(platform::web::BrowserBackend::Headless);
    vanta::SetMainWindow(7);  // the page view needs a parent window
    // The page loads in the page window's view, or in the user's browser
    // when no game desktop holds the window.
    platform::RecordingUrlOpener opener;
    platform::SetUrlOpenerBackend(&opener);
    const auto loaded = [&opener] {
        CBrowserWnd* window = GetBrowserWnd();
        auto* view = window && window->GetBrowser()
                         ? dynamic_cast<platform::web::HeadlessBrowserView*>(window->GetBrowser()->GetView())
                         : nullptr;
        if (view) return view->CurrentUrl();
        return opener.opened.empty() ? std::string() : opener.opened.back();
    };
    const std::string web = "GAME_HELP_URL,\"https://help.example/\"\r\nGAME_HELP_WIDTH,\"640\"\r\n"
                            "GAME_HELP_HEIGHT,\"480\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(web.data(), web.size()));
    EXPECT_EQ(OnButtonIcon(kIconHelp), 1);
    EXPECT_EQ(loaded(), "https://help.example/");
    CloseBrowserWindow();
    opener.opened.clear();
    const std::string local = "GAME_HELP_URL,\"file:///etc/passwd\"\r\nGAME_HELP_WIDTH,\"640\"\r\n"
                              "GAME_HELP_HEIGHT,\"480\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(local.data(), local.size()));
    EXPECT_EQ(OnButtonIcon(kIconHelp), 1);  // handled, but not loaded
    EXPECT_EQ(loaded(), "");
    CloseBrowserWindow();
    vanta::SetMainWindow(0);
    platform::SetUrlOpenerBackend(nullptr);
}

TEST_F(DesktopPartsTest, TooltipsAndTheGuestTimeFromDataTextsOnlyFillNumbers) {
    const std::string csv =
        "GAME_DESKTOP_TIP_4,\"Help\"\r\nGAME_DESKTOP_TIP_1,\"Minimise\"\r\n"
        "GAME_GUESTID_REMAIN,\"%d h %02d min %s%n 100%%\"\r\nGAME_GUESTID_LIMIT,\"until %d-%02d-%02d\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(csv.data(), csv.size()));
    EXPECT_EQ(GetToolTip(3), u"Help");
    EXPECT_EQ(GetToolTip(1), u"Minimise");

    SetGuestIdLimit(2 * 3600 + 5 * 60 + 30, 0);  // time 0: a convertible date
    clock_.AdvanceSeconds(60.0);
    const std::u16string text = GetToolTip(kGuestIdTipKey);
    EXPECT_NE(text.find(u"\n2 h 04 min %s%n 100%"), std::u16string::npos);
    EXPECT_EQ(text.rfind(u"until 19", 0), 0u);

    SetGuestIdLimit(30, 0);
    clock_.AdvanceSeconds(120.0);  // past the limit: nothing negative shown
    EXPECT_NE(GetToolTip(kGuestIdTipKey).find(u"\n0 h 00 min"), std::u16string::npos);
}

}  // namespace parts_test
