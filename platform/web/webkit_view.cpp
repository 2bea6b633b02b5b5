/*
 * Shows web pages in a borderless GTK window kept above the others, with WebKit drawing the page.
 * Navigate starts a load and returns; the outcome arrives through WebKit's signals, which run
 * while PumpWebKitViews handles GTK events. Static handlers pass each signal to the view, which
 * decides on navigations and responses and reports to the sink. Two flags tie these steps
 * together: one marks the navigation the owner started, the other a load that failed. GTK's rule
 * of a single thread holds for everything here.
 */
#include "platform/web/webkit_view.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/os/url_opener.h"

namespace platform::web {

namespace {

// Status reported for a page that failed without an HTTP answer (no server,
// refused connection, broken transfer).
constexpr int32_t kNoHttpStatus = 0;
// GTK events handled per pump at most, so a busy page cannot hold the frame.
constexpr int kMaxEventsPerPump = 256;

// The first attempt to open the display settles the state; a failure is remembered and not tried
// again.
enum class GtkState { kUntried, kOpen, kUnavailable };
GtkState g_gtkState = GtkState::kUntried;  // main thread only, as GTK itself

bool OpenGtk() {
    if (g_gtkState == GtkState::kUntried) {
        // The game window is an X11 window; the view must share its screen
        // coordinates.
        gdk_set_allowed_backends("x11");
        // Opens the display, so the choice of backend has to come before it.
        g_gtkState = gtk_init_check(nullptr, nullptr) ? GtkState::kOpen : GtkState::kUnavailable;
    }
    return g_gtkState == GtkState::kOpen;
}

// "Name: value" lines, separated by CR LF or LF; lines without a name are
// skipped.
void AddRequestHeaders(WebKitURIRequest* request, std::string_view headers) {
    SoupMessageHeaders* out = webkit_uri_request_get_http_headers(request);
    if (out == nullptr) return;
    while (!headers.empty()) {
        // For "X-Realm: north" with CR LF the line is cut at the LF, loses its CR and splits into
        // "X-Realm" and "north".
        const size_t end = headers.find('\n');
        std::string_view line = headers.substr(0, end);
        headers = end == std::string_view::npos ? std::string_view{} : headers.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        // A string_view has no terminating zero, so both parts are copied into strings for the C
        // call.
        soup_message_headers_append(out, std::string(line.substr(0, colon)).c_str(), std::string(value).c_str());
    }
}

// The signal handlers hold this object's address, so it cannot be copied and must disconnect them
// before it goes. The sink is a plain pointer and has to outlive the view.
class WebKitBrowserView final : public PageViewBase {
public:
    explicit WebKitBrowserView(BrowserEvents* sink) : PageViewBase(sink) {}
    // Deleting a view without Close removes the window but sends no OnDestroy.
    ~WebKitBrowserView() override { DestroyNative(); }
    WebKitBrowserView(const WebKitBrowserView&) = delete;
    WebKitBrowserView& operator=(const WebKitBrowserView&) = delete;

    bool Create(WindowHandle parent) override;
    bool Navigate(const std::string& url, const std::string& postData, const std::string& headers) override;
    void SetRect(const Rect& screen) override;
    void Show(bool visible) override;
    bool IsActive() const override { return window_ != nullptr && gtk_window_is_active(GTK_WINDOW(window_)); }
    void Close() override {
        // The window goes first, so by the time the sink hears OnDestroy no page event can follow.
        DestroyNative();
        PageViewBase::Close();
    }

private:
    // GTK calls plain functions, so the object comes back through the user data pointer. TRUE
    // tells WebKit that the decision has been made here.
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self) {
        return static_cast<WebKitBrowserView*>(self)->Decide(decision, type) ? TRUE : FALSE;
    }
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
        static_cast<WebKitBrowserView*>(self)->LoadChanged(view, event);
    }
    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self) {
        static_cast<WebKitBrowserView*>(self)->LoadFailed(error);
        return TRUE;  // no error page
    }
    static void OnPageClose(WebKitWebView*, gpointer self) { static_cast<WebKitBrowserView*>(self)->PageAsksToClose(); }
    // A close request from the window manager is treated like one from the page: the sink is told,
    // and TRUE keeps GTK from destroying the window.
    static gboolean OnWindowDelete(GtkWidget*, GdkEvent*, gpointer self) {
        static_cast<WebKitBrowserView*>(self)->PageAsksToClose();
        return TRUE;  // the window stays
    }
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
        return TRUE;  // no context menu
    }

    bool Decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    bool AllowNavigation(const std::string& url);
    void LoadChanged(WebKitWebView* view, WebKitLoadEvent event);
    void LoadFailed(const GError* error);
    void PageAsksToClose() {
        if (sink_) sink_->OnWindowClosing();
    }
    void DestroyNative();

    // Both pointers are set together in Create and cleared together in DestroyNative. The window
    // contains the view and destroys it.
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    // The next navigation decision is the one Navigate started (its
    // before-navigation event has been sent already).
    bool ownNavigationPending_ = false;
    // WebKit signals the end of a load after a failure too; this flag keeps such an end from being
    // reported as a finished document.
    bool loadFailed_ = false;
};

bool WebKitBrowserView::Create(WindowHandle parent) {
    if (!PageViewBase::Create(parent)) return false;
    // A second Create keeps the existing window and its handlers.
    if (window_ != nullptr) return true;
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    gtk_window_set_skip_pager_hint(window, TRUE);
    // The parent is not made known to GTK, so this hint asks the window manager to hold the view
    // over the game.
    gtk_window_set_keep_above(window, TRUE);
    gtk_window_set_default_size(window, 1, 1);
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(view_, "decide-policy", G_CALLBACK(&OnDecidePolicy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(&OnLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(&OnLoadFailed), this);
    g_signal_connect(view_, "close", G_CALLBACK(&OnPageClose), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(&OnContextMenu), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(&OnWindowDelete), this);
    // Only the page widget is shown here; the window stays hidden until Show.
    gtk_widget_show(GTK_WIDGET(view_));
    return true;
}

bool WebKitBrowserView::Navigate(const std::string& url, const std::string& postData, const std::string& headers) {
    // The null check comes first, so a view without a window sends no event.
    if (view_ == nullptr || !MayNavigate(url, postData, headers)) return false;
    // Set before the load starts, because the decision it belongs to is made later, from a signal.
    ownNavigationPending_ = true;
    // The form page loads as "about:blank", which AllowNavigation accepts without clearing the
    // flag. The flag is then used up by the form's own post to the address, so the sink hears of
    // the navigation once.
    if (!postData.empty()) {
        // The view cannot post a body itself: a page of hidden fields posts it.
        webkit_web_view_load_html(view_, FormPostPage(url, postData).c_str(), "about:blank");
        return true;
    }
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    AddRequestHeaders(request, headers);
    webkit_web_view_load_request(view_, request);
    // The view keeps its own reference for the load; this drops ours.
    g_object_unref(request);
    return true;
}

// True means the decision was used or ignored here; false leaves it to WebKit's default handling.
bool WebKitBrowserView::Decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            webkit_policy_decision_ignore(decision);  // pages open no windows of their own
            return true;
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            // A missing address becomes an empty one, which the address check refuses.
            if (AllowNavigation(uri != nullptr ? uri : "")) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
            }
            return true;
        }
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            // Images, scripts and frames may fail without ending the navigation; only the main
            // document's status counts.
            if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return false;
            const guint status = webkit_uri_response_get_status_code(webkit_response_policy_decision_get_response(response));
            // 400 and above are HTTP errors, so a 404 goes on to the sink while a 200 loads as
            // usual.
            if (status < 400) return false;
            // An HTTP error ends the navigation: the page stays as it was.
            webkit_policy_decision_ignore(decision);
            if (sink_) sink_->OnNavigateError(static_cast<int32_t>(status));
            return true;
        }
        default:
            return false;
    }
}

bool WebKitBrowserView::AllowNavigation(const std::string& url) {
    // The empty page, and the page that posts a form for Navigate.
    if (url == "about:blank") return true;
    if (ownNavigationPending_) {
        // Good for one decision only: whatever the page starts afterwards goes through the sink
        // again.
        ownNavigationPending_ = false;
        return platform::IsWebAddress(url);
    }
    // A link, a script or a redirect of the page: only web addresses, and the
    // owner may cancel.
    if (!platform::IsWebAddress(url)) return false;
    bool cancel = false;
    if (sink_) sink_->OnBeforeNavigate2(url, {}, {}, &cancel);
    return !cancel;
}

void WebKitBrowserView::LoadChanged(WebKitWebView* view, WebKitLoadEvent event) {
    // A new load starts clean, so an earlier failure does not hide its completion.
    if (event == WEBKIT_LOAD_STARTED) loadFailed_ = false;
    if (event != WEBKIT_LOAD_FINISHED || loadFailed_) return;
    const char* uri = webkit_web_view_get_uri(view);
    // The page that only posts a form ends here; the document the server answers with is the one
    // reported.
    if (uri == nullptr || std::string_view(uri) == "about:blank") return;
    if (sink_) sink_->OnDocumentComplete(uri);
}

void WebKitBrowserView::LoadFailed(const GError* error) {
    // Set before the exceptions below, so a cancelled or refused load is not reported as finished
    // either. After a 404 the ignored response ends up here as a policy error; returning keeps the
    // sink from hearing of the failure twice.
    loadFailed_ = true;
    // Loads stopped by a newer navigation or by a refusal above are not errors.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
        g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
        return;
    }
    if (sink_) sink_->OnNavigateError(kNoHttpStatus);
}

void WebKitBrowserView::SetRect(const Rect& screen) {
    if (window_ == nullptr) return;
    gtk_window_move(GTK_WINDOW(window_), screen.left, screen.top);
    // GTK accepts only positive sizes, so an empty rectangle gives a window of one pixel.
    gtk_window_resize(GTK_WINDOW(window_), std::max(1, screen.Width()), std::max(1, screen.Height()));
}

void WebKitBrowserView::Show(bool visible) {
    if (window_ == nullptr) return;
    if (visible) {
        gtk_widget_show(window_);
    } else {
        gtk_widget_hide(window_);
    }
}

void WebKitBrowserView::DestroyNative() {
    if (window_ == nullptr) return;
    // Handlers are disconnected first, so signals sent during the destruction cannot reach this
    // object.
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);  // destroys the view with it
    window_ = nullptr;
    view_ = nullptr;
}

}  // namespace

// More than a query: the first call opens the display.
bool WebKitViewsAvailable() { return OpenGtk(); }

std::unique_ptr<BrowserView> CreateWebKitBrowserView(BrowserEvents* sink) {
    // A null result lets CreateBrowserView fall back to the user's browser.
    if (!OpenGtk()) return nullptr;
    return std::make_unique<WebKitBrowserView>(sink);
}

void PumpWebKitViews() {
    // Does not open GTK itself, so a pump before the first view costs nothing.
    if (g_gtkState != GtkState::kOpen) return;
    // FALSE keeps the call from waiting for an event; what exceeds the limit stays queued for the
    // next pump.
    for (int i = 0; i < kMaxEventsPerPump && gtk_events_pending(); ++i) gtk_main_iteration_do(FALSE);
}

}  // namespace platform::web
