#pragma once
// A small web page server on the loopback address for the local test realm
// and the view's tests: pages from a table, one request per connection,
// polled (never blocks). Requests are kept for the caller to read.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/net/socket.h"

namespace platform::web {

struct PageRequest {
    std::string method;
    std::string path;
    std::string head;  // request line and headers
    std::string body;
};

// Reads one request from the bytes a connection has sent so far.
enum class PageRequestState { kIncomplete, kComplete, kBad };
PageRequestState ParsePageRequest(const std::string& data, PageRequest* request);

class LoopbackPageServer {
public:
    // Listens on 127.0.0.1 on the port given, or on a free one for 0; Port()
    // is 0 when that failed (the port is taken).
    explicit LoopbackPageServer(uint16_t port = 0);
    ~LoopbackPageServer();
    LoopbackPageServer(const LoopbackPageServer&) = delete;
    LoopbackPageServer& operator=(const LoopbackPageServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string Url(const std::string& path) const;
    // Serves html under the path with the status (other paths answer 404).
    void SetPage(const std::string& path, int status, const std::string& html);
    // Accepts, reads and answers what has arrived; returns at once.
    void Serve();

    const std::vector<PageRequest>& Requests() const { return requests_; }
    bool Saw(const std::string& path) const;

private:
    struct Page {
        int status;
        std::string html;
    };
    struct Connection {
        std::string data;
    };

    // True when the connection is done with (answered or dropped).
    bool AnswerWhenComplete(net::SocketHandle s, const std::string& data);

    net::SocketHandle listener_ = net::kInvalidSocket;
    uint16_t port_ = 0;
    std::map<std::string, Page> pages_;
    std::map<net::SocketHandle, Connection> connections_;
    std::vector<PageRequest> requests_;
};

}  // namespace platform::web
