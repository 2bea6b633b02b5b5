// The key exchange over arbitrary peer bytes: the first byte picks the
// client side (the bytes are a server's offer) or the server side (a hello
// and an answer), the second the size of the pieces they arrive in. A step
// either waits, finishes with a key or refuses; it never reads past the
// queue, and a finished client has queued exactly one answer.
// fuzz-deps: nmw
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "nmw/conn.h"
#include "nmw/keyex.h"

namespace {

constexpr int kQueue = 8192;

class Conn {
public:
    Conn() : c_(std::make_unique<conn_t>()), secrets_(std::make_unique<NmwConnSecrets>()) {
        c_->secrets = secrets_.get();
        NmwSbuf* queues[] = {&c_->raw_recv, &c_->plain_recv, &c_->plain_send, &c_->raw_send};
        for (int i = 0; i < 4; ++i) {
            store_[i].assign(kQueue, 0);
            *queues[i] = NmwSbuf{store_[i].data(), 0, 0, kQueue, -1};
        }
        c_->socket = -1;
        c_->key_length = 16;
        c_->options = 2;
    }
    conn_t* get() { return c_.get(); }

private:
    std::unique_ptr<conn_t> c_;
    std::unique_ptr<NmwConnSecrets> secrets_;
    std::vector<uint8_t> store_[4];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 4096) return 0;
    const bool server = (data[0] & 1) != 0;
    const size_t chunk = 1 + data[1];
    Conn conn;
    conn_t* c = conn.get();
    c->server_side = server ? 1 : 0;
    c->keyex_state = server ? 0 : 1;
    size_t at = 2;
    while (at < size && c->keyex_state != kKeyexDone) {
        const size_t n = std::min(chunk, size - at);
        if (nmw_sbuf_append(&c->raw_recv, data + at, static_cast<int>(n)) < 0) break;
        at += n;
        // A piece may finish one step and start the next.
        for (int step = 0; step < 2 && c->keyex_state != kKeyexDone; ++step) {
            const int state = c->keyex_state;
            const int before = nmw_sbuf_used(&c->raw_send);
            const int r = server ? keyex_server_receive(c) : keyex_client_receive(c);
            if (r < 0) return 0;
            if (c->keyex_state != state && nmw_sbuf_used(&c->raw_send) <= before && state == 0) std::abort();
            if (!server && c->keyex_state == kKeyexDone && nmw_sbuf_used(&c->raw_send) <= before) std::abort();
            // The peer reads what was queued for it.
            nmw_sbuf_consume(&c->raw_send, nullptr, nmw_sbuf_used(&c->raw_send));
            if (c->keyex_state == state) break;
        }
    }
    return 0;
}
