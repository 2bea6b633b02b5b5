#pragma once
// The web-page window as the help buttons use it. There is no browser inside
// the game window here: a page opens in the user's own browser (http and
// https addresses only), so no page window stays open in the game and every
// request opens its page again. Main thread only.
#include <cstdint>
#include <string>

struct BrowserWindowRequest {
    std::u16string title;
    std::u16string url;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = -1;  // -1: centred
    int32_t y = -1;
    uint32_t opened = 0;  // requests so far
};

// Opens the page (title, address, size, place; -1 centres) in the user's browser.
void OpenBrowserWindow(const std::u16string& title, const std::u16string& url, int32_t width, int32_t height,
                       int32_t x, int32_t y, int32_t flags);
// Nothing stays open in the game, so there is nothing to close.
void CloseBrowserWindow();
bool IsBrowserWindowOpen();
// The address the open page window shows; empty while none is open.
std::u16string GetBrowserWindowUrl();
const BrowserWindowRequest& GetBrowserWindowRequest();
