#include "media/browser.h"

#include <gtest/gtest.h>

#include "platform/window/headless_window_backend.h"
#include "platform/window/window_system.h"
#include "windows/shop/try_on_window.h"

namespace {

namespace web = platform::web;

class BrowserTest : public ::testing::Test {
protected:
    BrowserTest() : windows_(std::make_unique<platform::HeadlessWindowBackend>()), installed_(windows_) {
        windows_.RegisterClass({u"VYR", 0, nullptr});
        main_ = windows_.CreateWindowEx(0, u"VYR", u"vyr", 0, {100, 50, 900, 650});
    }
    web::HeadlessBrowserView& View(CBrowser& browser) {
        return dynamic_cast<web::HeadlessBrowserView&>(*browser.GetView());
    }

    platform::WindowSystem windows_;
    platform::ScopedWindowSystem installed_;
    platform::WindowHandle main_;
};

TEST_F(BrowserTest, ShopLinksToAnItemOpenThePreviewInstead) {
    std::unique_ptr<CCustomBrowser> shop = CreateBrowser(1);
    ASSERT_EQ(shop->Init(0), 0);
    ASSERT_EQ(shop->Navigate(main_, "https://shop.example.com/top"), 0);
    web::HeadlessBrowserView& view = View(*shop);
    const int32_t before = GetTryOnRequest().count;
    EXPECT_FALSE(view.ClickLink("https://shop.example.com/top#1234"));
    EXPECT_EQ(GetTryOnRequest().count, before + 1);
    EXPECT_EQ(GetTryOnRequest().mode, 4);
    EXPECT_EQ(GetTryOnRequest().itemId, 1234);
    EXPECT_EQ(view.CurrentUrl(), "https://shop.example.com/top");
    EXPECT_TRUE(view.ClickLink("https://shop.example.com/hats"));
    EXPECT_EQ(view.CurrentUrl(), "https://shop.example.com/hats");
    // An ordinary page browser follows "#" links.
    std::unique_ptr<CCustomBrowser> page = CreateBrowser(0);
    page->Init(0);
    page->Navigate(main_, "https://news.example.com/a");
    EXPECT_TRUE(View(*page).ClickLink("https://news.example.com/a#2"));
    EXPECT_EQ(GetTryOnRequest().count, before + 1);
}

TEST_F(BrowserTest, OneWindowPlacedOverTheParentAndKeptOpen) {
    CCustomBrowser browser;
    ASSERT_EQ(browser.Init(0), 0);
    browser.SetRect(10, 16, 300, 200);  // stored only: no native view yet
    EXPECT_FALSE(browser.IsOpen());
    ASSERT_EQ(browser.Navigate(main_, "https://example.com/help"), 0);
    ASSERT_TRUE(browser.IsOpen());
    web::HeadlessBrowserView& view = View(browser);
    platform::Point origin{10, 16};
    windows_.ClientToScreen(main_, origin);
    EXPECT_EQ(view.GetRect(), (platform::Rect{origin.x, origin.y, origin.x + 300, origin.y + 200}));

    ASSERT_EQ(browser.Navigate(main_, "https://example.com/news"), 0);  // the same view again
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
    EXPECT_EQ(browser.GetLastStatus(), 200);

    // Only web addresses load.
    EXPECT_EQ(browser.NavigateTo("file:///etc/passwd"), 0);
    EXPECT_EQ(view.CurrentUrl(), "https://example.com/again");
    browser.Close();
    EXPECT_FALSE(browser.IsOpen());
    EXPECT_EQ(browser.NavigateTo("https://example.com/"), CBrowser::kNoWindow);
}

}  // namespace
