/*
 * Checks the browser classes against a headless window system, with no real browser or screen. The
 * tests drive a browser through its public calls, then reach its headless view to click links,
 * inject page events and read back the address and the recorded navigations. One test covers how a
 * shop browser turns item links into the try-on window, and the other follows a single browser
 * from Init to Close. The window system and its parent window are rebuilt for each test, while the
 * try-on window and its hooks are global and are reset by hand.
 */
#include "media/browser.h"

#include <gtest/gtest.h>

#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "game/tests/game_fixture.h"
#include "game/try_on.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"

namespace {

namespace web = platform::web;

// The members are built in declaration order: the window system must exist before installed_ makes
// it current, and it is destroyed after installed_ has gone.
class BrowserTest : public ::testing::Test {
protected:
    BrowserTest() : windows_(std::make_unique<platform::HeadlessWindowBackend>()), installed_(windows_) {
        windows_.RegisterClass({u"VYR", 0, nullptr});
        main_ = windows_.CreateWindowEx(0, u"VYR", u"vyr", 0, {100, 50, 900, 650});
    }
    // The cast to a reference throws std::bad_cast if the view is of another type, so a wrong
    // backend fails the test instead of giving a null view.
    web::HeadlessBrowserView& View(CBrowser& browser) {
        return dynamic_cast<web::HeadlessBrowserView&>(*browser.GetView());
    }

    platform::WindowSystem windows_;
    platform::ScopedWindowSystem installed_;
    platform::WindowHandle main_;
};

// A shop link to a known item opens the equipment try-on window beside the
// browser with the item on its outfit; an unknown item opens nothing.
TEST_F(BrowserTest, ShopLinksToAnItemOpenThePreviewInstead) {
    game_test::LoadItems({{1234, "HELM", {}}});
    InstallTryOnWindowHooks();
    GetTryOnHooks().canWear = [](const ItemMasterRecord*) { return true; };  // no own player to ask
    // The try-on window is a real window: it opens on a desktop.
    vanta::CCtrlDesktop desktop;
    // A desktop that is already installed is used as it is; the local one is created only when
    // there is none.
    if (vanta::CCtrlBase::GetDesktop() == nullptr) {
        vanta::CCtrlDesktop::SetInstance(&desktop);
        ASSERT_EQ(desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768}, nullptr, 0),
                  1);
    }
    CTryOnWindow& tryOn = CTryOnWindow::Instance();
    tryOn.Reset();
    std::unique_ptr<CCustomBrowser> shop = CreateBrowser(1);
    ASSERT_EQ(shop->Init(0), 0);
    ASSERT_EQ(shop->Navigate(main_, "https://shop.example.com/top"), 0);
    web::HeadlessBrowserView& view = View(*shop);
    // A false answer means the view did not follow the link. Both item links give it, so the
    // try-on window's state is what tells a known item from an unknown one.
    EXPECT_FALSE(view.ClickLink("https://shop.example.com/top#999"));
    EXPECT_FALSE(tryOn.IsOpen()) << "an item the table lacks";
    EXPECT_FALSE(view.ClickLink("https://shop.example.com/top#1234"));
    ASSERT_TRUE(tryOn.IsOpen());
    EXPECT_EQ(tryOn.GetMode(), 4) << "beside the browser";
    EXPECT_EQ(tryOn.GetLookSet()[0].itemId, 1234) << "the helm on the outfit's head";
    // The shop page stays where it was after both item clicks, and the next link, without an item
    // number, loads normally.
    EXPECT_EQ(view.CurrentUrl(), "https://shop.example.com/top");
    EXPECT_TRUE(view.ClickLink("https://shop.example.com/hats"));
    EXPECT_EQ(view.CurrentUrl(), "https://shop.example.com/hats");
    // An ordinary page browser follows "#" links.
    tryOn.Close();
    std::unique_ptr<CCustomBrowser> page = CreateBrowser(0);
    page->Init(0);
    page->Navigate(main_, "https://news.example.com/a");
    EXPECT_TRUE(View(*page).ClickLink("https://news.example.com/a#2"));
    EXPECT_FALSE(tryOn.IsOpen());
    tryOn.Reset();
    // Puts default hooks back, because the canWear override is global and would otherwise reach
    // later tests.
    GetTryOnHooks() = TryOnHooks{};
    if (desktop.IsCreated()) desktop.Destroy();
    // The desktop is a local object, so the global pointer to it must be cleared before the test
    // returns.
    if (vanta::CCtrlBase::GetDesktop() == &desktop) vanta::CCtrlDesktop::SetInstance(nullptr);
}

TEST_F(BrowserTest, OneWindowPlacedOverTheParentAndKeptOpen) {
    CCustomBrowser browser;
    ASSERT_EQ(browser.Init(0), 0);
    browser.SetRect(10, 16, 300, 200);  // stored only: no native view yet
    EXPECT_FALSE(browser.IsOpen());
    ASSERT_EQ(browser.Navigate(main_, "https://example.com/help"), 0);
    ASSERT_TRUE(browser.IsOpen());
    web::HeadlessBrowserView& view = View(browser);
    // The rectangle was given relative to the parent's client area, while the view reports screen
    // coordinates, so the expected origin is converted the same way.
    platform::Point origin{10, 16};
    windows_.ClientToScreen(main_, origin);
    EXPECT_EQ(view.GetRect(), (platform::Rect{origin.x, origin.y, origin.x + 300, origin.y + 200}));

    ASSERT_EQ(browser.Navigate(main_, "https://example.com/news"), 0);  // the same view again
    // Comparing addresses proves that the second Navigate reused the view instead of making a new
    // one.
    EXPECT_EQ(&View(browser), &view);
    browser.NavigatePost(main_, "https://example.com/form", "a=1");
    ASSERT_EQ(view.Navigations().size(), 3u);
    EXPECT_EQ(view.Navigations()[2].postData, "a=1");
    EXPECT_EQ(view.Navigations()[2].headers, "Content-Type: application/x-www-form-urlencoded\r\n");

    view.InjectWindowClosing();  // a page's window.close()
    EXPECT_TRUE(browser.IsOpen());
    view.InjectNavigateError(404);
    EXPECT_EQ(browser.GetLastStatus(), 404);
    browser.NavigateTo("https://example.com/again");
    // A new navigation replaces the stored 404 with 200.
    EXPECT_EQ(browser.GetLastStatus(), 200);

    // Only web addresses load.
    EXPECT_EQ(browser.NavigateTo("file:///etc/passwd"), 0);
    // The refused address gives 0 and not kNoWindow, so the refusal is seen from the page that is
    // still loaded.
    EXPECT_EQ(view.CurrentUrl(), "https://example.com/again");
    browser.Close();
    EXPECT_FALSE(browser.IsOpen());
    EXPECT_EQ(browser.NavigateTo("https://example.com/"), CBrowser::kNoWindow);
}

}  // namespace
