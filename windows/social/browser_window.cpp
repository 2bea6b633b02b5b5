#include "windows/social/browser_window.h"

#include "services/web_links.h"

namespace {

BrowserWindowRequest& LastRequest() {
    static BrowserWindowRequest request;
    return request;
}

}  // namespace

void OpenBrowserWindow(const std::u16string& title, const std::u16string& url, int32_t width, int32_t height,
                       int32_t x, int32_t y, int32_t) {
    BrowserWindowRequest& r = LastRequest();
    const uint32_t opened = r.opened + 1;
    r = BrowserWindowRequest{title, url, width, height, x, y, opened};
    OpenWebAddress(url);
}

void CloseBrowserWindow() {}

bool IsBrowserWindowOpen() { return false; }

std::u16string GetBrowserWindowUrl() { return {}; }

const BrowserWindowRequest& GetBrowserWindowRequest() { return LastRequest(); }
