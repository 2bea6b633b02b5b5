// The receive path of a connection over arbitrary peer bytes: a decoder
// stage (plain, Blowfish or Rijndael) and a record parser (2-byte, 4-byte,
// text, raw), fed in pieces of a chosen size as reads would. A record handed
// on is read whole, so a record past the queue would be seen. With the top
// bit of the first byte, the rest is plain bytes that go through the
// encoder of the stage and back through its decoder, and must come out equal.
// fuzz-deps: nmw
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "nmw/conn.h"
#include "nmw/proto.h"

namespace {

constexpr int kRaw = 16384;
constexpr int kPlain = 70000;

struct Stages {
    NmwStageFunc decoder;
    NmwStageFunc encoder;
};
const Stages kStages[] = {{nmw_plain_decoder, nmw_plain_encoder},
                          {nmw_blowfish_decoder, nmw_blowfish_encoder},
                          {nmw_rijndael_decoder, nmw_rijndael_encoder}};
const NmwStageFunc kParsers[] = {nmw_protocol_parser_len16, nmw_protocol_parser_len32, nmw_protocol_parser_text,
                                 nmw_protocol_parser_raw};

// A connection record outside the pool with its queues over vectors.
class Conn {
public:
    Conn() : c_(std::make_unique<conn_t>()), secrets_(std::make_unique<NmwConnSecrets>()) {
        c_->secrets = secrets_.get();
        NmwSbuf* queues[] = {&c_->raw_recv, &c_->plain_recv, &c_->plain_send, &c_->raw_send};
        const int sizes[] = {kRaw, kPlain, kPlain, kRaw};
        for (int i = 0; i < 4; ++i) {
            store_[i].assign(static_cast<size_t>(sizes[i]), 0);
            *queues[i] = NmwSbuf{store_[i].data(), 0, 0, sizes[i], -1};
        }
        c_->socket = -1;
        c_->key_length = 16;
        nmw_conn_set_key(c_.get(), "0123456789abcdef0f1e2d3c4b5a6978");
    }
    conn_t* get() { return c_.get(); }

private:
    std::unique_ptr<conn_t> c_;
    std::unique_ptr<NmwConnSecrets> secrets_;
    std::vector<uint8_t> store_[4];
};

uint32_t g_sum = 0;

int Touch(conn_t*, uint32_t, const unsigned char* record, int length) {
    for (int i = 0; i < length; ++i) g_sum += record[i];
    return length % 97 == 96 ? -1 : 0;  // now and then the owner refuses a record
}

void Receive(int stage, int parser, size_t chunk, const uint8_t* data, size_t size) {
    Conn conn;
    conn_t* c = conn.get();
    c->record_callback = Touch;
    size_t at = 0;
    for (int rounds = 0; rounds < 100000; ++rounds) {
        const int room = nmw_sbuf_space(&c->raw_recv);
        const size_t n = std::min({chunk, size - at, static_cast<size_t>(room)});
        if (n > 0) nmw_sbuf_append(&c->raw_recv, data + at, static_cast<int>(n));
        at += n;
        bool moved = n > 0;
        for (int i = 0; i < 4; ++i) {
            const int before = nmw_sbuf_used(&c->raw_recv);
            if (kStages[stage].decoder(c, 1) < 0) return;
            moved = moved || nmw_sbuf_used(&c->raw_recv) != before;
        }
        for (int i = 0; i < 8; ++i) {
            const int before = nmw_sbuf_used(&c->plain_recv);
            if (kParsers[parser](c, 1) < 0) return;
            moved = moved || nmw_sbuf_used(&c->plain_recv) != before;
        }
        if (!moved) return;
    }
}

void RoundTrip(int stage, const uint8_t* data, size_t size) {
    Conn a;
    Conn b;
    size_t at = 0;
    std::vector<uint8_t> out;
    while (out.size() < size) {
        const size_t n = std::min(size - at, static_cast<size_t>(nmw_sbuf_space(&a.get()->plain_send)));
        if (n > 0) nmw_sbuf_append(&a.get()->plain_send, data + at, static_cast<int>(n));
        at += n;
        if (kStages[stage].encoder(a.get(), 1) < 0) std::abort();
        unsigned char* wire = nullptr;
        int used = 0;
        nmw_sbuf_peek(&a.get()->raw_send, &wire, &used);
        const int take = std::min(used, nmw_sbuf_space(&b.get()->raw_recv));
        nmw_sbuf_append(&b.get()->raw_recv, wire, take);
        nmw_sbuf_consume(&a.get()->raw_send, nullptr, take);
        if (kStages[stage].decoder(b.get(), 1) < 0) std::abort();
        unsigned char* plain = nullptr;
        int got = 0;
        nmw_sbuf_peek(&b.get()->plain_recv, &plain, &got);
        if (got == 0 && take == 0 && n == 0) std::abort();  // stuck
        out.insert(out.end(), plain, plain + got);
        nmw_sbuf_consume(&b.get()->plain_recv, nullptr, got);
    }
    if (out.size() != size || (size > 0 && std::memcmp(out.data(), data, size) != 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int stage = (data[0] & 0x7F) % 3;
    const int parser = ((data[0] & 0x7F) / 3) % 4;
    const size_t chunk = 1 + data[1] % 64 * 128 + data[1] / 64;
    if ((data[0] & 0x80) != 0) {
        RoundTrip(stage, data + 2, size - 2);
    } else {
        Receive(stage, parser, chunk, data + 2, size - 2);
    }
    return 0;
}
