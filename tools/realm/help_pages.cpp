/*
 * Builds one fixed help page in memory and registers it with a loopback page server when HelpPages
 * is constructed. Url then gives the page's address on the server in use, and requests are
 * answered only when Serve is called.
 */
#include "tools/realm/help_pages.h"

#include "tools/sample_help.h"

namespace realm {

namespace {

std::string HelpIndexHtml() {
    // The first literal is wrapped in a std::string so that + joins text; two plain character
    // pointers cannot be added.
    return std::string(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Help</title><style>"
               "body{margin:0;font-family:sans-serif;background:#f4ecd8;color:#2b1d0e}"
               "h1{margin:0;padding:14px 18px;background:#6a4a2a;color:#f4ecd8;font-size:22px}"
               "h2{margin:18px 18px 4px;font-size:17px;color:#6a4a2a}p{margin:4px 18px 8px;line-height:1.4}"
               "</style></head><body><h1>") +
           kHelpHeadline +
           "</h1>"
           "<h2>Moving</h2><p>Click on the ground to walk there; hold the right button and drag to turn the "
           "camera, and roll the wheel to come closer.</p>"
           "<h2>Talking</h2><p>Click on a character with a name over its head to talk. A long talk turns its "
           "pages with the NEXT button.</p>"
           "<h2>Fighting</h2><p>Click on a monster to attack it. Put a skill on the shortcut bar and press its "
           "key (F1 to F12), then click on the monster to use it.</p>"
           "<h2>Items</h2><p>Open the bag from the tool bar. Double-click a potion to drink it or a sword to wear "
           "it, or put a potion on the shortcut bar.</p>"
           "<h2>Options</h2><p>The SY button of the tool bar opens the system options: the screen, the "
           "windows, the camera and the sound.</p>"
           "</body></html>";
}

}  // namespace

HelpPages::HelpPages(uint16_t port) : server_(std::make_unique<platform::web::LoopbackPageServer>(port)) {
    // A port of 0 after construction means the server did not get the wanted port, so a second one
    // is made with 0, which asks for a free port. If 0 was wanted from the start, the same try is
    // not repeated.
    if (!IsServing() && port != 0) server_ = std::make_unique<platform::web::LoopbackPageServer>(0);
    // Must follow the fallback: a page set on the first server would be lost when that server is
    // replaced.
    server_->SetPage(tools::kSampleHelpPath, 200, HelpIndexHtml());
}

std::string HelpPages::Url() const { return server_->Url(tools::kSampleHelpPath); }

}  // namespace realm
