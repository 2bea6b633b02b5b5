/*
 * Shows web pages in a single reusable game window that owns a separate browser object laid over
 * it. OpenBrowserWindow records the request, makes a browser of the wanted kind, creates or
 * resizes the window, and only then navigates. From there Update keeps the page aligned with the
 * window and the main window, and OnClose releases the browser. Because a new browser starts
 * without a page, SetBrowserKind has to be followed by Navigate.
 */
#include "windows/social/browser_window.h"

#include <utility>

#include "platform/text/code_page.h"
#include "platform/window/window_system.h"
#include "services/web_links.h"
#include "services/window_registry.h"
#include "ui/framework/help_page.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ui_state.h"
#include "windows/social/social_window_util.h"

namespace {

constexpr uint32_t kBrowserStyle = 0x12C00000;
constexpr uint32_t kBrowserTopmost = 8;
constexpr int32_t kBrowserCaptionHeight = 16;

// Holds the latest request even when it opened no window, together with the running count of
// requests.
BrowserWindowRequest& LastRequest() {
    static BrowserWindowRequest request;
    return request;
}

std::u16string& DefaultUrl() {
    static std::u16string url;
    return url;
}

CBrowserWnd& PageWindow() {
    static CBrowserWnd window;
    return window;
}

platform::WindowHandle BrowserMainWindow() { return platform::WindowHandle{vanta::GetUIState().mainWindow}; }

// The main window's client area on the screen (empty without one).
platform::Rect BrowserMainRect() {
    const platform::WindowHandle main = BrowserMainWindow();
    if (!main) return {};
    platform::Point origin{0, 0};
    platform::GetWindowSystem().ClientToScreen(main, origin);
    platform::Rect client{};
    platform::GetWindowSystem().GetClientRect(main, client);
    return platform::Rect{origin.x, origin.y, origin.x + client.right - client.left,
                          origin.y + client.bottom - client.top};
}

}  // namespace

// ---- the window ----

CBrowserBaseWnd::~CBrowserBaseWnd() = default;

// Returns false without a browser, leaving the stored address as it was. The address is handed
// over as UTF-8.
bool CBrowserBaseWnd::Navigate(const std::u16string& url) {
    if (!browser_) return false;
    url_ = url;
    browser_->Navigate(BrowserMainWindow(), platform::WideToMultiByte(platform::kCodePageUtf8, url).text);
    browser_->ShowWindow(true);
    // Forgetting the last rectangles makes UpdateBrowserPos place the page even if nothing has
    // moved since.
    lastRect_ = {};
    lastMainRect_ = {};
    UpdateBrowserPos();
    return true;
}

void CBrowserBaseWnd::DestroyBrowser() {
    if (!browser_) return;
    browser_->Close();
    browser_.reset();
}

// A non-zero result means failure; the browser is dropped, and the window then stays without a
// page because Navigate refuses.
void CBrowserBaseWnd::InitBrowser() {
    if (browser_ && browser_->Init(0) != 0) browser_.reset();
}

void CBrowserBaseWnd::UpdateBrowserPos() {
    if (!browser_) return;
    const platform::Rect window = GetAbsRect();
    const platform::Rect main = BrowserMainRect();
    // Runs on each update, so it stops here unless the window or the main window has moved or
    // changed size.
    if (window == lastRect_ && main == lastMainRect_) return;
    const platform::WindowHandle mainWindow = BrowserMainWindow();
    if (mainWindow && platform::GetWindowSystem().IsIconic(mainWindow)) {
        // Placed again once restored; a page holding the focus hands it back
        // to the main window.
        if (browser_->IsViewActive()) platform::GetWindowSystem().SetForegroundWindow(mainWindow);
        // Returns before the rectangles are stored, so the change is still noticed on the first
        // update after restoring.
        return;
    }
    // The page covers the window below its caption strip; the browser object
    // takes the place relative to the main window's client area.
    browser_->SetRect(window.left, window.top + kBrowserCaptionHeight, window.right - window.left,
                      window.bottom - window.top - kBrowserCaptionHeight);
    // The same area in screen coordinates. With the main area at (100, 50) and the window at 10,
    // 20, 410, 320, SetRect gets 10, 36 with size 400 x 284, and this becomes 110, 86, 510, 370.
    lastViewRect_ = platform::Rect{main.left + window.left, main.top + window.top + kBrowserCaptionHeight,
                                   main.left + window.right, main.top + window.bottom};
    lastRect_ = window;
    lastMainRect_ = main;
}

// Follows the base class's update so that a move made there reaches the page in the same pass.
int32_t CBrowserBaseWnd::Update() {
    const int32_t handled = CCtrlDialog::Update();
    UpdateBrowserPos();
    return handled;
}

// Hides the page before closing it and clears the address, so a later opening starts with neither.
void CBrowserBaseWnd::OnClose() {
    if (browser_) {
        browser_->ShowWindow(false);
        browser_->Close();
        browser_.reset();
    }
    url_.clear();
    CCtrlDialog::OnClose();
}

int32_t CBrowserWnd::OnCreate() {
    // Kind 0 is only the fallback; OpenBrowserWindow picks the kind before creating the window,
    // and that browser must not be replaced here.
    if (!browser_) SetBrowserKind(0);
    return CCtrlDialog::OnCreate();
}

// The old browser is closed before the new one is made, so the two never coexist. The page shown
// is lost.
void CBrowserWnd::SetBrowserKind(int32_t kind) {
    kind_ = kind;
    DestroyBrowser();
    browser_ = CreateBrowser(kind);
    InitBrowser();
}

// ---- openers ----

void OpenBrowserWindow(const std::u16string& title, const std::u16string& url, int32_t width, int32_t height,
                       int32_t x, int32_t y, int32_t kind) {
    BrowserWindowRequest& r = LastRequest();
    // Read before the record is overwritten, so the count goes on; requests with an unusable size
    // count too.
    const uint32_t opened = r.opened + 1;
    r = BrowserWindowRequest{title, url, width, height, x, y, opened};
    if (width <= 0 || height <= 0) return;
    // The record keeps the empty address as it was asked for; only the page opened falls back to
    // the default.
    const std::u16string& address = url.empty() ? DefaultUrl() : url;
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (!desktop) {
        OpenWebAddress(address);  // no game window to hold the page
        return;
    }
    CBrowserWnd& window = PageWindow();
    // Only -1 for both means centred; a single -1 is taken as a real coordinate.
    const bool centred = x == -1 && y == -1;
    if (window.IsCreated()) {
        window.Activate();
        window.SetBrowserKind(kind);
        // A centred request keeps the current corner for the resize, and CenterWindow below then
        // moves the window using its new size.
        const int32_t left = centred ? window.rect.left : x, top = centred ? window.rect.top : y;
        social::MoveCtrl(window, vanta::Rect{left, top, left + width, top + height});
    } else {
        const vanta::Rect box = centred ? vanta::Rect{0, 0, width, height} : vanta::Rect{x, y, x + width, y + height};
        window.SetBrowserKind(kind);
        if (window.Create(title.c_str(), kBrowserStyle, box, desktop, CBrowserWnd::kWindowId) == 0) {
            // The browser was made before the window, so it has to be released here when creation
            // fails.
            window.DestroyBrowser();
            return;
        }
        window.exStyle |= kBrowserTopmost;
    }
    // Centred before navigating, so that Navigate places the page at the final position.
    if (centred) window.CenterWindow();
    window.Navigate(address);
    // Needed for a reused window, which did not go through Create with the new title.
    window.SetText(title.c_str());
}

void CloseBrowserWindow() {
    if (PageWindow().IsCreated()) PageWindow().Destroy();
}

bool IsBrowserWindowOpen() { return PageWindow().IsCreated(); }

CBrowserWnd* GetBrowserWnd() { return IsBrowserWindowOpen() ? &PageWindow() : nullptr; }

std::u16string GetBrowserWindowUrl() { return IsBrowserWindowOpen() ? PageWindow().GetUrl() : std::u16string(); }

const BrowserWindowRequest& GetBrowserWindowRequest() { return LastRequest(); }

void SetDefaultBrowserUrl(const std::u16string& url) { DefaultUrl() = url; }

const std::u16string& GetDefaultBrowserUrl() { return DefaultUrl(); }

// Navigates to the current address again, which also shows the page and forces it to be placed
// anew. Does nothing when the window is closed or has no browser.
void ReattachBrowserWnd() {
    if (!IsBrowserWindowOpen()) return;
    CBrowserWnd& window = PageWindow();
    if (window.GetBrowser()) window.Navigate(window.GetUrl());
}

// Help pages open centred, with kind 0, in the same window as other pages, so each replaces what
// was shown there.
void InstallHelpPageBrowser() {
    HelpPageBrowser browser;
    browser.open = [](const std::u16string& title, const std::u16string& url, int32_t width, int32_t height) {
        OpenBrowserWindow(title, url, width, height, -1, -1, 0);
    };
    browser.close = CloseBrowserWindow;
    browser.isOpen = IsBrowserWindowOpen;
    browser.url = GetBrowserWindowUrl;
    SetHelpPageBrowser(browser);
}

void RegisterBrowserWindow() {
    GameWindowEntry entry;
    entry.name = "BrowserWnd";
    entry.close = CloseBrowserWindow;
    entry.isOpen = IsBrowserWindowOpen;
    entry.closeOrder = social::kCloseOrderJobLog + 1;
    // After the try-on windows, before the binders.
    entry.mapChangeCloseOrder = window_order::kMapChangeAfterFieldWindows + 19;
    RegisterGameWindow(std::move(entry));
    // A modal dialog would open under the page, which stands over every window.
    SetModalDialogOpeningHook(CloseBrowserWindow);
}
