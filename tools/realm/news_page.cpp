/*
 * Serves a fixed news page and asks the client once to open it. The constructor sets the page, and
 * the owner must call Tick regularly, since it both answers the page's requests and times the
 * window request.
 */
#include "tools/realm/news_page.h"

#include <array>

#include "tools/realm/event_script_records.h"

namespace realm {

namespace {

constexpr uint32_t kShowDelayMs = 4000;
constexpr uint32_t kCentred = 0xFFFFFFFFu;  // -1: the window is centred
constexpr uint32_t kPageWidth = 560, kPageHeight = 420;

std::string NewsHtml() {
    return std::string(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>News</title><style>"
               "body{margin:0;font-family:sans-serif;background:#1e2a3a;color:#f4ecd8}"
               "h1{margin:0;padding:14px 18px;background:#b8862b;color:#1b1208;font-size:22px}"
               "li{margin:10px 0}ul{padding:8px 34px}p{padding:0 18px;color:#c9d6e8}"
               "</style></head><body><h1>") +
           kNewsHeadline +
           "</h1><ul>"
           "<li>The harbour road is open again; mind the wolves past the second bridge.</li>"
           "<li>Keeper Aldis seeks hands for the meadow errands.</li>"
           "<li>Marla's stall opens at every change of the tide.</li>"
           "<li>The notice board by the well lists this week's chat rooms.</li>"
           "</ul><p>Posted by the square's keepers.</p></body></html>";
}

}  // namespace

NewsPage::NewsPage() { server_.SetPage("/news", 200, NewsHtml()); }

void NewsPage::Tick(uint32_t nowMs, bool mapChanged, const Send& send) {
    server_.Serve();
    if (sent_ || !mapChanged || !IsServing()) return;
    // Zero means no wait has begun. If the first tick after the map change comes at 10000, the
    // request is due at 14000.
    if (dueMs_ == 0) dueMs_ = nowMs + kShowDelayMs;
    if (nowMs < dueMs_) return;
    // Keeps what send returns, so a failed send is tried again on the next tick.
    sent_ = send(EventWebPageRecord(0, std::array<uint32_t, 4>{kCentred, kCentred, kPageWidth, kPageHeight}, Url()));
}

}  // namespace realm
