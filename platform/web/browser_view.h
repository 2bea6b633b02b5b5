#pragma once
// A web page view shown over the game window, shaped after the embedded
// browser control the client was written for: it navigates (with optional
// form data and headers), reports its events to a sink, can be moved and
// shown, and is closed. The headless view records navigations and lets tests
// inject the page's events; the embedded view (webkit_view.h) shows the page
// in a window over the game's; the system view opens each page in the user's
// own browser, which has no window inside the game.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/geometry.h"
#include "platform/window/messages.h"

namespace platform::web {

// Events of the page, in the control's terms.
class BrowserEvents {
public:
    virtual ~BrowserEvents() = default;
    // Before every navigation (also one a page link starts); setting cancel stops it.
    virtual void OnBeforeNavigate2(const std::string& url, const std::string& postData, const std::string& headers,
                                   bool* cancel) = 0;
    // The top-level document finished loading.
    virtual void OnDocumentComplete(const std::string& url) = 0;
    // The page asks to close its window; the view refuses.
    virtual void OnWindowClosing() = 0;
    // A navigation failed with an HTTP-like status; no error page is shown.
    virtual void OnNavigateError(int32_t status) = 0;
    virtual void OnDestroy() = 0;
};

class BrowserView {
public:
    virtual ~BrowserView() = default;
    // Makes the native view owned by the parent window; false when it cannot.
    virtual bool Create(WindowHandle parent) = 0;
    virtual bool IsCreated() const = 0;
    // Navigates; only http and https addresses are loaded.
    virtual bool Navigate(const std::string& url, const std::string& postData, const std::string& headers) = 0;
    // Screen rectangle of the view.
    virtual void SetRect(const Rect& screen) = 0;
    virtual void Show(bool visible) = 0;
    // Whether the view's own window is the active window (it holds the
    // keyboard focus).
    virtual bool IsActive() const = 0;
    // Destroys the native view (OnDestroy follows).
    virtual void Close() = 0;
};

// What both views share: the sink, creation for a parent, and closing.
class PageViewBase : public BrowserView {
public:
    explicit PageViewBase(BrowserEvents* sink) : sink_(sink) {}
    bool Create(WindowHandle parent) override;
    bool IsCreated() const override { return created_; }
    void Close() override;

protected:
    // Checks the address and runs the before-navigation event; false when
    // the view is closed, the address is refused or the sink cancelled.
    bool MayNavigate(const std::string& url, const std::string& postData, const std::string& headers);

    BrowserEvents* sink_;
    bool created_ = false;
};

struct RecordedNavigation {
    std::string url;
    std::string postData;
    std::string headers;
};

class HeadlessBrowserView final : public PageViewBase {
public:
    explicit HeadlessBrowserView(BrowserEvents* sink) : PageViewBase(sink) {}

    bool Navigate(const std::string& url, const std::string& postData, const std::string& headers) override;
    void SetRect(const Rect& screen) override { rect_ = screen; }
    void Show(bool visible) override { visible_ = visible; }
    bool IsActive() const override { return active_; }
    void Close() override {
        visible_ = false;
        active_ = false;
        PageViewBase::Close();
    }

    // A link followed inside the page: the same checks and events as Navigate.
    bool ClickLink(const std::string& url) { return Navigate(url, {}, {}); }
    void InjectWindowClosing();
    void InjectNavigateError(int32_t status);
    // The user clicked into the page (it takes the focus) or elsewhere.
    void InjectActivation(bool active) { active_ = active; }

    const std::vector<RecordedNavigation>& Navigations() const { return navigations_; }
    const std::string& CurrentUrl() const { return current_; }
    Rect GetRect() const { return rect_; }
    bool IsVisible() const { return visible_; }

private:
    bool visible_ = false;
    bool active_ = false;
    Rect rect_{};
    std::string current_;
    std::vector<RecordedNavigation> navigations_;
};

class SystemBrowserView final : public PageViewBase {
public:
    explicit SystemBrowserView(BrowserEvents* sink) : PageViewBase(sink) {}

    bool Navigate(const std::string& url, const std::string& postData, const std::string& headers) override;
    void SetRect(const Rect&) override {}
    void Show(bool) override {}
    // The user's browser has no window inside the game.
    bool IsActive() const override { return false; }
};

// Embedded: the view inside the game when the display allows it, else the
// user's browser.
enum class BrowserBackend { Headless, System, Embedded };
void SelectBrowserBackend(BrowserBackend backend);
std::unique_ptr<BrowserView> CreateBrowserView(BrowserEvents* sink);

// Lets the embedded views run; called once per frame from the main thread.
void PumpBrowserViews();

}  // namespace platform::web
