/*
 * Picks a page view for the selected backend and holds the gate a navigation passes: the view must
 * be created, the address must be a web address, and the sink may still cancel. The headless and
 * system views differ in what follows the gate, a record with an immediate completion event or a
 * hand-over to the user's browser. The backend is read when a view is made, so views that already
 * exist keep their kind.
 */
#include "platform/web/browser_view.h"

#include <atomic>

#include "platform/os/url_opener.h"
#include "platform/web/webkit_view.h"

namespace platform::web {

namespace {

std::atomic<BrowserBackend> g_backend{BrowserBackend::Headless};

}  // namespace

bool PageViewBase::Create(WindowHandle parent) {
    created_ = static_cast<bool>(parent);
    return created_;
}

void PageViewBase::Close() {
    if (!created_) return;
    // Cleared before the event goes out, so a second Close, even one made from inside OnDestroy,
    // returns early and reports nothing.
    created_ = false;
    if (sink_) sink_->OnDestroy();
}

bool PageViewBase::MayNavigate(const std::string& url, const std::string& postData, const std::string& headers) {
    if (!created_ || !platform::IsWebAddress(url)) return false;
    bool cancel = false;
    if (sink_) sink_->OnBeforeNavigate2(url, postData, headers, &cancel);
    return !cancel;
}

bool HeadlessBrowserView::Navigate(const std::string& url, const std::string& postData, const std::string& headers) {
    if (!MayNavigate(url, postData, headers)) return false;
    // Runs only after the gate, so refused or cancelled addresses do not appear in Navigations.
    navigations_.push_back({url, postData, headers});
    current_ = url;
    if (sink_) sink_->OnDocumentComplete(url);
    return true;
}

void HeadlessBrowserView::InjectWindowClosing() {
    if (created_ && sink_) sink_->OnWindowClosing();  // the view stays open
}

void HeadlessBrowserView::InjectNavigateError(int32_t status) {
    if (created_ && sink_) sink_->OnNavigateError(status);
}

bool SystemBrowserView::Navigate(const std::string& url, const std::string& postData, const std::string& headers) {
    if (!MayNavigate(url, postData, headers)) return false;
    // The user's browser gets the address only: form data cannot travel with it.
    return platform::OpenWebPage(url);
}

void SelectBrowserBackend(BrowserBackend backend) { g_backend = backend; }

std::unique_ptr<BrowserView> CreateBrowserView(BrowserEvents* sink) {
    switch (g_backend.load()) {
        case BrowserBackend::Embedded:
            // A null view means GTK could not open the display; the user's browser stands in.
            if (std::unique_ptr<BrowserView> view = CreateWebKitBrowserView(sink)) return view;
            return std::make_unique<SystemBrowserView>(sink);
        case BrowserBackend::System:
            return std::make_unique<SystemBrowserView>(sink);
        case BrowserBackend::Headless:
            break;
    }
    return std::make_unique<HeadlessBrowserView>(sink);
}

void PumpBrowserViews() {
    if (g_backend == BrowserBackend::Embedded) PumpWebKitViews();
}

}  // namespace platform::web
