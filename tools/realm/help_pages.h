#pragma once
// The help pages the client's help button (?) opens: the realm serves them
// over HTTP on the loopback address, at the port the sample data's help
// address names, or on a free port when that one is taken (another realm
// runs; its pages are the same).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/web/page_server.h"

namespace realm {

// The first page's heading, for the realm's tests.
inline constexpr const char* kHelpHeadline = "Playing in Tarrowmere";

class HelpPages {
public:
    explicit HelpPages(uint16_t port);
    bool IsServing() const { return server_->Port() != 0; }
    uint16_t Port() const { return server_->Port(); }
    std::string Url() const;
    // Answers the requests that have arrived; returns at once.
    void Serve() { server_->Serve(); }
    const platform::web::LoopbackPageServer& Server() const { return *server_; }

private:
    std::unique_ptr<platform::web::LoopbackPageServer> server_;
};

}  // namespace realm
