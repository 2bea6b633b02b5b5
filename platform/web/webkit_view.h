#pragma once
// The page view inside the game on a desktop: a WebKitGTK view in a
// borderless window of its own, which the caller keeps over the game
// window's area. GTK runs on the main thread; its events are pumped from the
// client's frame loop (PumpWebKitViews). Without a display GTK can open, no
// view is made and the caller falls back to the user's browser.
#include <memory>
#include <string>

#include "platform/web/browser_view.h"

namespace platform::web {

// True once GTK has opened the display (tried once per process).
bool WebKitViewsAvailable();

// A new view, or null when GTK cannot open the display.
std::unique_ptr<BrowserView> CreateWebKitBrowserView(BrowserEvents* sink);

// Runs the GTK events that are waiting (a bounded number per call); does
// nothing before the first view was made.
void PumpWebKitViews();

// Builds the page that posts url-encoded form data to an address: one hidden
// field per "name=value" pair (decoded, then escaped for the page), submitted
// as the page loads. The view cannot post a body of its own.
std::string FormPostPage(const std::string& url, const std::string& postData);

}  // namespace platform::web
