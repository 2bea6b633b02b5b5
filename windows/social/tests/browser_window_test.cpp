// The web-page window on a desktop with the headless page view: where it
// opens, which browser object it holds, what the view loads and where the
// view stands after the window moved.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "game/player_actions.h"
#include "media/browser.h"
#include "platform/web/browser_view.h"
#include "platform/window/window_system.h"
#include "services/window_registry.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ui_state.h"
#include "windows/social/browser_window.h"
#include "windows/social/social_window_util.h"
#include "windows/social/tests/social_desktop.h"

namespace {

// Runs the window against a view that records its navigations instead of showing a page. The
// backend, the main window id and the default address are process-wide, so SetUp sets all three
// before a test opens a page.
class BrowserWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.SetUp();
        platform::web::SelectBrowserBackend(platform::web::BrowserBackend::Headless);
        vanta::SetMainWindow(7);  // the views need a parent window
        // Cleared for every test, as one of them sets a default address that would otherwise carry
        // over to the next.
        SetDefaultBrowserUrl(u"");
    }
    void TearDown() override {
        CloseBrowserWindow();
        vanta::SetMainWindow(0);
        desktop_.TearDown();
    }
    // Finds the view afresh on each call, because opening a page of another kind replaces the
    // browser object and a kept pointer would go stale. It gives null without a window, without a
    // browser object or when the view is not the headless one, so the tests assert it before use.
    static platform::web::HeadlessBrowserView* View() {
        CBrowserWnd* window = GetBrowserWnd();
        if (!window || !window->GetBrowser()) return nullptr;
        return dynamic_cast<platform::web::HeadlessBrowserView*>(window->GetBrowser()->GetView());
    }
    SocialDesktop desktop_;
};

TEST_F(BrowserWindowTest, APageOpensCentredOrInPlaceAndTheViewLoadsIt) {
    // The position -1, -1 asks for centring: a width of 400 on 1024 gives left 312 and right 712,
    // whose middle is 512.
    OpenBrowserWindow(u"Help", u"https://help.example/guide", 400, 300, -1, -1, 0);
    CBrowserWnd* window = GetBrowserWnd();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::u16string(window->GetText()), u"Help");
    EXPECT_EQ((window->rect.left + window->rect.right) / 2, 512) << "centred on the 1024-wide desktop";
    EXPECT_EQ(window->Width(), 400);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->CurrentUrl(), "https://help.example/guide");
    EXPECT_TRUE(View()->IsVisible());
    EXPECT_EQ(GetBrowserWindowUrl(), u"https://help.example/guide");

    OpenBrowserWindow(u"News", u"https://news.example/", 300, 200, 40, 50, 0);
    // The second page reuses the window and takes over its new place and size, so the pointer from
    // the first opening stays valid.
    EXPECT_EQ(GetBrowserWnd(), window) << "one web-page window";
    EXPECT_EQ(window->rect.left, 40);
    EXPECT_EQ(window->rect.top, 50);
    EXPECT_EQ(window->Height(), 200);
    EXPECT_EQ(View()->CurrentUrl(), "https://news.example/");

    CloseBrowserWindow();
    EXPECT_FALSE(IsBrowserWindowOpen());
    EXPECT_EQ(GetBrowserWindowUrl(), u"");
}

TEST_F(BrowserWindowTest, AnotherKindReplacesTheBrowserObjectAndTheNewPageOpensInIt) {
    OpenBrowserWindow(u"", u"https://one.example/", 300, 200, 10, 10, 0);
    ASSERT_NE(GetBrowserWnd(), nullptr);
    // Kind 0 holds a plain browser and kind 1 a shop browser. This pointer is only good until the
    // next opening, which replaces the object, so it is examined before that.
    const CCustomBrowser* first = GetBrowserWnd()->GetBrowser();
    EXPECT_EQ(dynamic_cast<const CShopBrowser*>(first), nullptr);
    OpenBrowserWindow(u"", u"https://shop.example/", 300, 200, 10, 10, 1);
    const CCustomBrowser* second = GetBrowserWnd()->GetBrowser();
    EXPECT_NE(dynamic_cast<const CShopBrowser*>(second), nullptr);
    EXPECT_EQ(GetBrowserWnd()->Kind(), 1);
    ASSERT_NE(View(), nullptr);
    // Had the first view been kept, its list would hold two addresses, one.example and
    // shop.example.
    ASSERT_EQ(View()->Navigations().size(), 1u) << "the new object loaded only the new page";
    EXPECT_EQ(View()->Navigations()[0].url, "https://shop.example/");
}

TEST_F(BrowserWindowTest, RequestsWithoutSizeAreIgnoredAndOnlyWebAddressesLoad) {
    // One zero width and one negative height: either is enough to refuse the request, and no
    // window appears.
    OpenBrowserWindow(u"", u"https://a.example/", 0, 200, 10, 10, 0);
    OpenBrowserWindow(u"", u"https://a.example/", 200, -1, 10, 10, 0);
    EXPECT_FALSE(IsBrowserWindowOpen());

    for (const char16_t* bad : {u"file:///etc/passwd", u"javascript:alert(1)", u"/usr/bin/xterm"}) {
        OpenBrowserWindow(u"", bad, 300, 200, 10, 10, 0);
        // Unlike a request without a size, a refused address still opens the window. Asserting the
        // view first keeps the empty navigation list from passing merely because nothing was
        // opened.
        ASSERT_NE(View(), nullptr);
        EXPECT_TRUE(View()->Navigations().empty());
    }

    // No address: the default one the game server set.
    SetDefaultBrowserUrl(u"https://event.example/today");
    OpenBrowserWindow(u"", u"", 300, 200, 10, 10, 0);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(View()->CurrentUrl(), "https://event.example/today");
}

TEST_F(BrowserWindowTest, TheViewFollowsTheWindowWithinOneFrame) {
    OpenBrowserWindow(u"", u"https://a.example/", 300, 200, 100, 120, 0);
    CBrowserWnd* window = GetBrowserWnd();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(View(), nullptr);
    const platform::Rect before = View()->GetRect();
    // The view is 184 high in a window of 200 and starts under the caption, while its width is the
    // full 300.
    EXPECT_EQ(before.bottom - before.top, 200 - 16) << "below the caption strip";
    EXPECT_EQ(before.right - before.left, 300);
    // The window goes from 100, 120 to 150, 160. The checks compare the two view positions, 50
    // across and 40 down, so they hold whatever origin the view's rectangle is measured from.
    social::MoveWindowTo(*window, 150, 160);
    // Moving the window alone is not what is checked; the single update is the one frame in which
    // the view must catch up.
    window->Update();
    const platform::Rect after = View()->GetRect();
    EXPECT_EQ(after.left - before.left, 50);
    EXPECT_EQ(after.top - before.top, 40);
}

// The player minimises the game while typing into the page: the page hands
// the focus back to the main window, which stays minimised.
TEST_F(BrowserWindowTest, AMinimisedMainWindowTakesTheFocusBackFromThePage) {
    platform::WindowSystem& windows = platform::GetWindowSystem();
    platform::WindowClass mainClass;
    mainClass.name = u"VYRPAGEMAIN";
    ASSERT_TRUE(windows.RegisterClass(mainClass));
    const platform::WindowHandle main = windows.CreateWindowEx(0, mainClass.name, u"vyr", 0x00CA0000, platform::Rect{0, 0, 800, 600});
    ASSERT_TRUE(main);
    // The fixture's id 7 names no window made here. This test needs a real one that can be
    // minimised and activated, and it is set before the page opens because the view takes the main
    // window as its parent.
    vanta::SetMainWindow(main.id);
    windows.ShowWindow(main, platform::SW_SHOW);
    OpenBrowserWindow(u"", u"https://a.example/", 300, 200, 100, 120, 0);
    CBrowserWnd* window = GetBrowserWnd();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(View(), nullptr);
    windows.ShowWindow(main, platform::SW_MINIMIZE);
    // Makes sure minimising took the foreground away, so that finding the main window there later
    // can only come from the page handing it back.
    ASSERT_NE(windows.GetForegroundWindow(), main);

    window->Update();
    EXPECT_NE(windows.GetForegroundWindow(), main) << "the page has not the focus: nothing to hand back";
    // Stands for the player having clicked into the page. The update before it had no such focus
    // and had to leave the foreground alone.
    View()->InjectActivation(true);
    window->Update();
    EXPECT_EQ(windows.GetForegroundWindow(), main);
    EXPECT_TRUE(windows.IsIconic(main)) << "activated where it is, not restored";

    // The page goes first and the main window id is cleared before the window is destroyed, so
    // nothing is left that refers to a destroyed parent.
    CloseBrowserWindow();
    vanta::SetMainWindow(0);
    windows.DestroyWindow(main);
}

// An open page keeps the player from acting (busy code 37); the map change
// closes it with the windows after the field.
TEST_F(BrowserWindowTest, AnOpenPageKeepsThePlayerBusyUntilTheMapChangeClosesIt) {
    RegisterBrowserWindow();  // the shell's start-up
    EXPECT_EQ(GetBusyWindowState(), 0);
    OpenBrowserWindow(u"Help", u"https://help.example/guide", 400, 300, -1, -1, 0);
    ASSERT_TRUE(IsBrowserWindowOpen());
    EXPECT_EQ(GetBusyWindowState(), 37);
    RunWindowCloses(WindowCloseSet::MapChangeLate);
    EXPECT_FALSE(IsBrowserWindowOpen());
    EXPECT_EQ(GetBusyWindowState(), 0);
    // The registration is process-wide and TearDown does not remove it, so each test that
    // registers the window takes it off again by this name.
    UnregisterGameWindow("BrowserWnd");
}

// The page stands over every window: a modal dialog closes it as it opens, a
// window that is not modal leaves it open.
TEST_F(BrowserWindowTest, AModalDialogClosesThePageAsItOpens) {
    RegisterBrowserWindow();  // the shell's start-up
    OpenBrowserWindow(u"Help", u"https://help.example/guide", 400, 300, -1, -1, 0);
    ASSERT_TRUE(IsBrowserWindowOpen());
    CCtrlDialog plain;
    // Created without parameters, hence not modal: the page has to survive this one, which shows
    // that opening a dialog is not by itself the reason for closing.
    ASSERT_TRUE(plain.Create(u"", vanta::kStyleVisible, vanta::Rect{0, 0, 100, 60}, vanta::CCtrlBase::GetDesktop(), 901));
    EXPECT_TRUE(IsBrowserWindowOpen());
    vanta::WindowCreateParams params;
    params.modal = 1;
    CCtrlDialog modal;
    ASSERT_TRUE(modal.Create(u"", vanta::kStyleVisible, vanta::Rect{0, 0, 100, 60}, vanta::CCtrlBase::GetDesktop(), 902,
                             &params));
    // No frame runs between the creation and this check, so the page must be closed by the
    // creation itself.
    EXPECT_FALSE(IsBrowserWindowOpen());
    modal.Destroy();
    plain.Destroy();
    // The hook outlives the test just as the registration does, so both are cleared here.
    SetModalDialogOpeningHook(nullptr);
    UnregisterGameWindow("BrowserWnd");
}

}  // namespace

TEST(ShopPreviewAddressTest, TheNumberAfterTheLastHashNamesTheItem) {
    // Only the text after the last hash counts, so a#b#12 gives 12. A hash makes the address a
    // preview even when no number follows: page# and page#x5 both give item 0. A number too large
    // for 32 bits stops at the maximum, as 99999999999 does.
    const std::tuple<std::string, bool, int32_t> cases[] = {
        {"shop/page.html#5001", true, 5001}, {"shop/page.html", false, 0},     {"a#b#12", true, 12},
        {"page#99999999999", true, INT32_MAX}, {"page#", true, 0},              {"page#x5", true, 0},
    };
    for (const auto& [url, preview, item] : cases) {
        // Set to 0 for each case, so no item number from the case before can pass for a result.
        int32_t id = 0;
        EXPECT_EQ(ShopPreviewItemId(url, &id), preview) << url;
        EXPECT_EQ(id, item) << url;
    }
}
