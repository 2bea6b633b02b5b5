#include "platform/web/page_server.h"

#include <cstdlib>
#include <string_view>

namespace platform::web {

namespace {

// A request's head and body together may not exceed this; a longer one is
// dropped without an answer.
constexpr size_t kMaxRequestBytes = 64 * 1024;

// The Content-Length header's value (any case), 0 without one; false when
// the value is not a number within the request limit.
bool ReadContentLength(std::string_view head, size_t* length) {
    *length = 0;
    // The search goes from one CR LF to the next, so the request line, which has none before it,
    // is never taken for a header.
    size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string_view::npos) {
        at += 2;
        constexpr std::string_view kName = "content-length:";
        // What is left is shorter than the name, so no later line can match either.
        if (head.size() - at < kName.size()) break;
        bool same = true;
        for (size_t i = 0; i < kName.size() && same; ++i) {
            char c = head[at + i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            same = c == kName[i];
        }
        if (!same) continue;
        size_t value = 0;
        size_t i = at + kName.size();
        while (i < head.size() && head[i] == ' ') ++i;
        if (i >= head.size() || head[i] < '0' || head[i] > '9') return false;
        for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
            value = value * 10 + static_cast<size_t>(head[i] - '0');
            // Checked after every digit, so the value cannot overflow however long the number is:
            // "99999999999999999999" is refused at its fifth digit, when 99999 exceeds 65536.
            if (value > kMaxRequestBytes) return false;
        }
        *length = value;
        // The first matching header decides; later ones are not read.
        return true;
    }
    return true;
}

const char* ReasonOf(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        default: return "Status";
    }
}

}  // namespace

LoopbackPageServer::LoopbackPageServer(uint16_t wanted) {
    listener_ = net::CreateTcpSocket();
    if (listener_ == net::kInvalidSocket) return;
    const uint8_t loopback[4] = {127, 0, 0, 1};
    uint8_t addr[4];
    uint16_t port = 0;
    // The address option must be set before Bind to have an effect. The port is read back at the
    // end because a wanted port of 0 lets the system choose one.
    if (net::SetOption(listener_, net::SocketOption::ReuseAddress, 1) != 0 || net::Bind(listener_, loopback, wanted) != 0 ||
        net::Listen(listener_, 16) != 0 || net::SetNonBlocking(listener_) != 0 ||
        net::LocalAddress(listener_, addr, &port) != 0) {
        return;
    }
    // Set only when every step has succeeded, so 0 marks a server that does not listen. A listener
    // left by a failed step is closed in the destructor.
    port_ = port;
}

LoopbackPageServer::~LoopbackPageServer() {
    for (auto& [s, connection] : connections_) net::CloseSocket(s);
    if (listener_ != net::kInvalidSocket) net::CloseSocket(listener_);
}

std::string LoopbackPageServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackPageServer::SetPage(const std::string& path, int status, const std::string& html) {
    pages_[path] = {status, html};
}

bool LoopbackPageServer::Saw(const std::string& path) const {
    for (const PageRequest& r : requests_) {
        if (r.path == path) return true;
    }
    return false;
}

void LoopbackPageServer::Serve() {
    if (port_ == 0) return;
    // The listener does not block, so Accept returns an invalid socket once no connection is
    // waiting, and that ends the loop.
    while (true) {
        const net::SocketHandle s = net::Accept(listener_, nullptr, nullptr);
        if (s == net::kInvalidSocket) break;
        if (net::SetNonBlocking(s) != 0) {
            net::CloseSocket(s);
            continue;
        }
        // The lookup itself creates the empty entry for the new connection.
        connections_[s];
    }
    for (auto it = connections_.begin(); it != connections_.end();) {
        char chunk[4096];
        // One read per connection and call: a request of 10000 bytes needs at least three calls of
        // Serve.
        const long n = net::Receive(it->first, chunk, sizeof chunk);
        if (n > 0) it->second.data.append(chunk, static_cast<size_t>(n));
        // Zero means the peer has closed. A negative result ends the connection only for a real
        // error; "would block" just means nothing has arrived yet.
        const bool closed = n == 0 || (n < 0 && !net::IsWouldBlock(net::LastError()));
        if (closed || AnswerWhenComplete(it->first, it->second.data)) {
            net::CloseSocket(it->first);
            // The erased iterator is no longer valid, so the loop goes on with the one erase
            // returns.
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

// Works on all bytes received so far and starts afresh on each call. The request may be partly
// filled for the other states, so it is to be used only on kComplete.
PageRequestState ParsePageRequest(const std::string& data, PageRequest* request) {
    const size_t end = data.find("\r\n\r\n");
    if (end == std::string::npos) return data.size() > kMaxRequestBytes ? PageRequestState::kBad : PageRequestState::kIncomplete;
    request->head = data.substr(0, end);
    size_t length = 0;
    if (!ReadContentLength(request->head, &length)) return PageRequestState::kBad;
    // With "POST /login HTTP/1.1" and "Content-Length: 6" the head ends at 39, so 39 + 4 + 6 = 49
    // bytes are needed; with "id=vy" only 48 are there. Bytes beyond the length are left out of
    // the body.
    if (data.size() < end + 4 + length) return PageRequestState::kIncomplete;
    request->body = data.substr(end + 4, length);
    const size_t space = request->head.find(' ');
    const size_t second = space == std::string::npos ? std::string::npos : request->head.find(' ', space + 1);
    const size_t lineEnd = request->head.find("\r\n");
    // Both spaces must lie in the request line. In "GET", CR LF, "X /y z" the second space is at
    // 9, past the line end at 3, so the request is bad.
    if (second == std::string::npos || (lineEnd != std::string::npos && second > lineEnd)) return PageRequestState::kBad;
    request->method = request->head.substr(0, space);
    request->path = request->head.substr(space + 1, second - space - 1);
    return PageRequestState::kComplete;
}

bool LoopbackPageServer::AnswerWhenComplete(net::SocketHandle s, const std::string& data) {
    PageRequest request;
    const PageRequestState state = ParsePageRequest(data, &request);
    if (state != PageRequestState::kComplete) return state == PageRequestState::kBad;
    // The path is compared as sent, so a query string is part of it: "/page?a=1" does not find
    // "/page".
    const auto page = pages_.find(request.path);
    const Page answer = page != pages_.end() ? page->second : Page{404, "<html><body>Not here.</body></html>"};
    requests_.push_back(std::move(request));
    const std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonOf(answer.status) +
                              "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                              std::to_string(answer.html.size()) + "\r\nConnection: close\r\n\r\n" + answer.html;
    // A small answer on a fresh connection fits the socket's buffer.
    net::Send(s, reply.data(), reply.size());
    return true;
}

}  // namespace platform::web
