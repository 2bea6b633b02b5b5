#pragma once
// The town crier's news page: the realm serves it over HTTP on the loopback
// address and, a few seconds after the scripted map change, asks the client
// to show it in the in-game web-page window (game record 1543).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/web/page_server.h"

namespace realm {

// The page's text, for the realm's tests and the gallery.
inline constexpr const char* kNewsHeadline = "Tarrowmere Town Crier";

class NewsPage {
public:
    using Send = std::function<bool(const std::vector<uint8_t>&)>;

    NewsPage();
    bool IsServing() const { return server_.Port() != 0; }
    std::string Url() const { return server_.Url("/news"); }
    // Answers the page's requests; once the character has changed maps,
    // sends the window request after a short wait (once).
    void Tick(uint32_t nowMs, bool mapChanged, const Send& send);
    bool Sent() const { return sent_; }
    const platform::web::LoopbackPageServer& Server() const { return server_; }

private:
    platform::web::LoopbackPageServer server_;
    uint32_t dueMs_ = 0;
    bool sent_ = false;
};

}  // namespace realm
