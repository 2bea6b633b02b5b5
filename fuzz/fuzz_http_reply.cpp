// Web server replies over arbitrary bytes, end to end: a peer on 127.0.0.1
// answers the client's request with the input and closes, and the client's
// socket read loop takes it in, splits it and hands a body on; the posting
// code's readers then take the body (and the raw input) apart: the token
// reply, a JSON value and JSON text with its escapes.
// fuzz-deps: -Wl,--start-group media
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>

#include "media/http_client.h"
#include "media/social_post.h"

namespace {

// A listening socket on a free local port, made once.
struct Listener {
    int fd = -1;
    uint16_t port = 0;
    Listener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
            fd = -1;
            return;
        }
        port = ntohs(a.sin_port);
    }
};

// Accepts one connection, sends the reply, shuts its side and reads until
// the client closes (so that no unread request resets the connection).
void Answer(int listener, const uint8_t* reply, size_t size) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, 2000) != 1) return;
    const int c = accept(listener, nullptr, nullptr);
    if (c < 0) return;
    for (size_t sent = 0; sent < size;) {
        const ssize_t n = send(c, reply + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    shutdown(c, SHUT_WR);
    char sink[4096];
    pollfd q{c, POLLIN, 0};
    while (poll(&q, 1, 2000) == 1 && recv(c, sink, sizeof sink, 0) > 0) {
    }
    close(c);
}

void Parse(const std::string& text, size_t limit) {
    std::string token, secret, name;
    if (ParseTokenReply(text, &token, &secret, &name) && token.size() + secret.size() + name.size() > limit) {
        std::abort();
    }
    if (FindJsonValue(text, "screen_name").size() > limit) std::abort();
    if (FindJsonValue(text, "\"id_str\"").size() > limit) std::abort();
    if (WidenJsonText(text).size() > limit) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Listener listener;
    const std::string raw(reinterpret_cast<const char*>(data), size);
    Parse(raw, size);
    if (listener.fd < 0) return 0;
    std::thread peer(Answer, listener.fd, data, size);
    HttpOptions options;
    options.connectTimeoutMs = 2000;
    options.ioTimeoutMs = 2000;
    options.maxResponseBytes = 1 << 16;
    std::string errorBody;
    const std::string body = HttpPostText("http://127.0.0.1:" + std::to_string(listener.port) + "/reply", "a=b", false,
                                          false, &errorBody, options);
    peer.join();
    if (body.size() > size || errorBody.size() > size) std::abort();
    Parse(body, size);
    return 0;
}
