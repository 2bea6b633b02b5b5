#pragma once
// The web-page window (CBrowserWnd): a game window with a caption whose
// rectangle a page view of the browser object (media/browser.h) covers, kept
// over it every frame below the window's top 16 pixels. The help buttons,
// the menus and the game server's web-page event open it; the object is of
// the kind asked for (1 the item shop's, else the plain one). Only http and
// https addresses are loaded. Without a desktop (no game window) the page
// opens in the user's own browser instead. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "media/browser.h"
#include "ui/toolkit/ctrl_dialog.h"

struct BrowserWindowRequest {
    std::u16string title;
    std::u16string url;
    int32_t width = 0;
    int32_t height = 0;
    int32_t x = -1;  // -1: centred
    int32_t y = -1;
    uint32_t opened = 0;  // requests so far
};

class CBrowserBaseWnd : public CCtrlDialog {
public:
    ~CBrowserBaseWnd() override;
    int32_t Update() override;
    void OnClose() override;

    // Opens the address in the browser object; false without one.
    virtual bool Navigate(const std::u16string& url);
    virtual CCustomBrowser* GetBrowser() const { return browser_.get(); }
    virtual const std::u16string& GetUrl() const { return url_; }
    virtual void DestroyBrowser();
    virtual void InitBrowser();
    // Moves the page view over the window when the window or the main window moved.
    virtual void UpdateBrowserPos();
    // The page view's screen rectangle at the last placement.
    const platform::Rect& LastViewRect() const { return lastViewRect_; }

protected:
    std::unique_ptr<CCustomBrowser> browser_;
    std::u16string url_;
    platform::Rect lastRect_{};
    platform::Rect lastMainRect_{};
    platform::Rect lastViewRect_{};
};

class CBrowserWnd : public CBrowserBaseWnd {
public:
    static constexpr int32_t kWindowId = 12200;
    int32_t OnCreate() override;
    // Replaces the browser object by one of the kind (1 shop, else plain).
    virtual void SetBrowserKind(int32_t kind);
    int32_t Kind() const { return kind_; }

private:
    int32_t kind_ = 0;
};

// Opens the page (title, address, size, place; -1, -1 centres) in the
// web-page window, with a browser object of the kind; a size of 0 or less is
// ignored; an empty address opens the default one.
void OpenBrowserWindow(const std::u16string& title, const std::u16string& url, int32_t width, int32_t height,
                       int32_t x, int32_t y, int32_t kind);
void CloseBrowserWindow();
bool IsBrowserWindowOpen();
CBrowserWnd* GetBrowserWnd();
// The address the open page window shows; empty while none is open.
std::u16string GetBrowserWindowUrl();
const BrowserWindowRequest& GetBrowserWindowRequest();
// The address opened when a request names none (the game server's web-page event).
void SetDefaultBrowserUrl(const std::u16string& url);
const std::u16string& GetDefaultBrowserUrl();
// After the main window changed: the page view is placed over it again.
void ReattachBrowserWnd();
// Gives the help entries this window to show their pages in.
void InstallHelpPageBrowser();
// The window's entry in the window registry: an open page keeps the player
// from acting; the close-all and the map change close it.
void RegisterBrowserWindow();
