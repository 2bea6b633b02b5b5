// The embedded page view on an X server, against a page server of the
// test's own on the loopback address.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/web/browser_view.h"
#include "platform/web/page_server.h"
#include "platform/web/webkit_view.h"

namespace {

using namespace platform::web;

// Keeps the addresses and statuses in order of arrival and counts the other events, so a test can
// compare exact lists and a repeated event shows up as an extra entry.
class EventLog final : public BrowserEvents {
public:
    void OnBeforeNavigate2(const std::string& url, const std::string&, const std::string&, bool* cancel) override {
        before.push_back(url);
        if (url.find('#') != std::string::npos) *cancel = true;  // the shop's preview links
    }
    void OnDocumentComplete(const std::string& url) override { complete.push_back(url); }
    void OnWindowClosing() override { ++closing; }
    void OnNavigateError(int32_t status) override { errors.push_back(status); }
    void OnDestroy() override { ++destroyed; }

    std::vector<std::string> before;
    std::vector<std::string> complete;
    std::vector<int32_t> errors;
    int closing = 0;
    int destroyed = 0;
};

// Gives each test its own server, event log and visible view. The log is declared before the view
// and so outlives it, which matters because the view keeps a plain pointer to it as its sink.
class WebKitViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body but still runs TearDown, which is why
        // TearDown checks view_ for null.
        ASSERT_TRUE(WebKitViewsAvailable()) << "GTK could not open the display";
        view_ = CreateWebKitBrowserView(&events_);
        ASSERT_NE(view_, nullptr);
        ASSERT_TRUE(view_->Create(platform::WindowHandle{1}));
        view_->SetRect(platform::Rect{40, 60, 440, 360});
        view_->Show(true);
    }
    void TearDown() override {
        if (view_) view_->Close();
        // Lets GTK work through what is left of the destroyed window before the next test opens
        // its own.
        RunFor(std::chrono::milliseconds(50));
    }

    // Pumps the view and the server until the condition holds (false after 30 s).
    bool RunUntil(const std::function<bool()>& done) {
        // The view and the server take turns on this thread: a request sent during one round is
        // answered by Serve in the same or a later one, so neither call may block. The limit uses
        // the steady clock, which changes of the system time do not move.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            PumpWebKitViews();
            server_.Serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Reuses the loop with the time as its condition and ignores the result; the 30 second limit
    // therefore also caps the span.
    void RunFor(std::chrono::milliseconds span) {
        const auto until = std::chrono::steady_clock::now() + span;
        RunUntil([&] { return std::chrono::steady_clock::now() > until; });
    }

    LoopbackPageServer server_;
    EventLog events_;
    std::unique_ptr<BrowserView> view_;
};

TEST_F(WebKitViewTest, APageLoadsWithItsHeadersAndCompletes) {
    server_.SetPage("/page", 200, "<html><body><h1>Notice board</h1></body></html>");
    const std::string url = server_.Url("/page");
    ASSERT_TRUE(view_->Navigate(url, {}, "X-Realm: north\r\n"));
    ASSERT_TRUE(RunUntil([&] { return !events_.complete.empty(); }));
    EXPECT_EQ(events_.before, std::vector<std::string>{url});
    EXPECT_EQ(events_.complete, std::vector<std::string>{url});
    ASSERT_TRUE(server_.Saw("/page"));
    // The trailing CR LF given to Navigate only ends the line; the server must see the name and
    // value in the head of its first request.
    EXPECT_NE(server_.Requests().front().head.find("X-Realm: north"), std::string::npos);
    EXPECT_TRUE(events_.errors.empty());
}

TEST_F(WebKitViewTest, AnHttpErrorIsReportedWithoutAPage) {
    // No page was set under this path, so the server answers 404 with a short body.
    ASSERT_TRUE(view_->Navigate(server_.Url("/missing"), {}, {}));
    ASSERT_TRUE(RunUntil([&] { return !events_.errors.empty(); }));
    EXPECT_EQ(events_.errors, std::vector<int32_t>{404});
    // A wrong completion event could still arrive after the error, so the test keeps pumping
    // before it checks that none did.
    RunFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(events_.complete.empty());
}

TEST_F(WebKitViewTest, FormDataIsPostedUrlEncoded) {
    server_.SetPage("/login", 200, "<html><body>welcome</body></html>");
    const std::string url = server_.Url("/login");
    ASSERT_TRUE(view_->Navigate(url, "id=vyr&code=a+b%26c", "Content-Type: application/x-www-form-urlencoded\r\n"));
    ASSERT_TRUE(RunUntil([&] { return !events_.complete.empty(); }));
    ASSERT_TRUE(server_.Saw("/login"));
    const PageRequest& posted = server_.Requests().front();
    EXPECT_EQ(posted.method, "POST");
    // The code travels as "a+b%26c", is decoded to "a b&c" for the hidden field and encoded again
    // by the browser on submit, so the body must match the input byte for byte.
    EXPECT_EQ(posted.body, "id=vyr&code=a+b%26c");
    EXPECT_EQ(events_.before, std::vector<std::string>{url});  // once, for the client's own navigation
    EXPECT_EQ(events_.complete, std::vector<std::string>{url});
}

TEST_F(WebKitViewTest, ThePageCannotLeaveTheWebOrCloseTheView) {
    // A script sends the page to a preview link (the owner cancels it), then to
    // a local file (refused before the owner hears of it), then asks to close.
    server_.SetPage("/shop", 200,
                 "<html><body><script>"
                 "location.href='/item#1234';"
                 "setTimeout(function(){location.href='file:///etc/hostname';},100);"
                 "setTimeout(function(){window.close();},200);"
                 "</script></body></html>");
    ASSERT_TRUE(view_->Navigate(server_.Url("/shop"), {}, {}));
    // The close request is the last of the three script steps, so once it is seen the two
    // navigations before it have had their turn.
    ASSERT_TRUE(RunUntil([&] { return events_.closing > 0; }));
    RunFor(std::chrono::milliseconds(200));
    // The preview link is listed because the log cancels it only after recording it. The local
    // file is missing because the address check refuses it before the event.
    EXPECT_EQ(events_.before, (std::vector<std::string>{server_.Url("/shop"), server_.Url("/item#1234")}));
    // A fragment is not sent to a server, so a request for the link would have shown up as
    // "/item".
    EXPECT_FALSE(server_.Saw("/item"));
    EXPECT_EQ(events_.closing, 1);
    EXPECT_EQ(events_.destroyed, 0);
    EXPECT_TRUE(view_->IsCreated());
    view_->Close();
    // Close reports the destruction before it returns, so no pumping is needed. TearDown closes
    // the view once more, which adds no event.
    EXPECT_EQ(events_.destroyed, 1);
    EXPECT_FALSE(view_->Navigate(server_.Url("/shop"), {}, {}));
}

TEST_F(WebKitViewTest, AddressesOtherThanWebPagesAreRefused) {
    // Navigate refuses these before it hands anything to the page, so the result and the empty log
    // can be checked without pumping.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "about:blank", ""})
        EXPECT_FALSE(view_->Navigate(url, {}, {})) << url;
    EXPECT_TRUE(events_.before.empty());
}

}  // namespace
