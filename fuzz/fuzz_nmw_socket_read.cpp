// The receive path of an accepted connection from its socket: arbitrary peer
// bytes are written by a connected middleware peer into a real loopback
// socket and taken by the poll's read step, then through a decoder stage
// (plain, Blowfish or Rijndael) and a record parser (2-byte, 4-byte, text,
// raw) to the owner's record callback. The first byte picks the stage and
// the parser, the second the size of the pieces the peer writes; each input
// runs on a fresh pair of connections over one listening context made once.
// fuzz-deps: nmw
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "nmw/conn.h"
#include "nmw/core.h"
#include "nmw/proto.h"
#include "nmw/tcp.h"

namespace {

constexpr int kPolls = 100000;

const NmwStageFunc kDecoders[] = {nmw_plain_decoder, nmw_blowfish_decoder, nmw_rijndael_decoder};
const NmwStageFunc kParsers[] = {nmw_protocol_parser_len16, nmw_protocol_parser_len32, nmw_protocol_parser_text,
                                 nmw_protocol_parser_raw};

struct Contexts {
    tcpctx* server = nullptr;
    tcpctx* peers = nullptr;
};

uint32_t g_sum = 0;

int Touch(conn_t*, uint32_t, const unsigned char* record, int length) {
    for (int i = 0; i < length; ++i) g_sum += record[i];
    return length % 97 == 96 ? -1 : 0;  // now and then the owner refuses a record
}

Contexts Make() {
    Contexts s;
    nmw_set_verbose_mode(-1);
    if (nmw_initialize() != 0) return s;
    s.server = nmw_tcpcontext_create(1, "127.0.0.1", 0, 4, 70000, 70000, 100000, 0, 0, 0, 1, 0);
    s.peers = nmw_tcpcontext_create(0, nullptr, 0, 4, 70000, 70000, 100000, 0, 0, 0, 1, 0);
    if (s.server == nullptr || s.peers == nullptr) s.server = nullptr;
    return s;
}

template <typename Done>
bool PollUntil(Done done) {
    for (int i = 0; i < kPolls; ++i) {
        if (done()) return true;
        nmw_poll();
    }
    return done();
}

int ConnCount(const tcpctx* ctx) {
    int count = 0;
    int circuits = 0;
    nmw_tcpcontext_count_conns(ctx, &count, &circuits);
    return count;
}

// Connects a peer and hands back the accepted side, set up with the stage
// and parser under test (no key exchange: the key is installed directly).
bool Connect(const Contexts& s, int decoder, int parser, NmwConnHandle* peer, NmwConnHandle* accepted) {
    *peer = tcpcontext_connect(s.peers, "127.0.0.1", nmw_tcpcontext_local_port(s.server));
    if (!nmw_conn_is_valid(*peer) || !PollUntil([&] { return ConnCount(s.server) == 1; })) return false;
    if (nmw_tcpcontext_get_conns(s.server, accepted, 1) != 1) return false;
    conn_t* c = accepted->conn;
    c->key_length = 16;
    nmw_conn_set_key(c, "0123456789abcdef0f1e2d3c4b5a6978");
    c->decoder = kDecoders[decoder];
    nmw_conn_set_parser(c, kParsers[parser], Touch);
    return true;
}

void Drain(NmwConnHandle h) {
    if (!nmw_conn_is_valid(h)) return;
    NmwSbuf* queues[] = {&h.conn->raw_recv, &h.conn->plain_recv, &h.conn->plain_send, &h.conn->raw_send};
    for (NmwSbuf* q : queues) nmw_sbuf_consume(q, nullptr, nmw_sbuf_used(q));
    nmw_conn_close(h);
}

// Closes what is left of both sides, with nothing left to flush, and waits
// until both are gone.
void Disconnect(const Contexts& s, NmwConnHandle peer, NmwConnHandle accepted) {
    Drain(accepted);
    Drain(peer);
    if (!PollUntil([&] { return ConnCount(s.server) == 0 && ConnCount(s.peers) == 0; })) __builtin_trap();
}

// Writes the bytes piece by piece through the peer's socket and polls until
// the accepted side has taken all of them, or dropped the connection.
void Feed(NmwConnHandle peer, NmwConnHandle accepted, size_t chunk, const uint8_t* data, size_t size) {
    size_t at = 0;
    uint64_t quiet = 0;
    for (int i = 0; i < kPolls && nmw_conn_is_valid(accepted) && nmw_conn_is_valid(peer); ++i) {
        conn_t* p = peer.conn;
        const size_t n = std::min({chunk, size - at, static_cast<size_t>(nmw_sbuf_space(&p->raw_send))});
        if (n > 0) nmw_sbuf_append(&p->raw_send, data + at, static_cast<int>(n));
        at += n;
        const uint64_t before = accepted.conn->stat.read_bytes;
        nmw_poll();
        if (!nmw_conn_is_valid(accepted)) return;
        // The peer reads and drops what was answered.
        nmw_sbuf_consume(&p->plain_recv, nullptr, nmw_sbuf_used(&p->plain_recv));
        if (at == size && accepted.conn->stat.read_bytes == size) return;  // everything arrived
        // The receiver stopped taking bytes (its queue is full and the parser waits).
        quiet = accepted.conn->stat.read_bytes == before ? quiet + 1 : 0;
        if (quiet > 64) return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Contexts s = Make();
    if (s.server == nullptr || size < 2) return 0;
    const int decoder = data[0] % 3;
    const int parser = data[0] / 3 % 4;
    // The pieces grow with the input, so that no input takes more than a few
    // hundred writes.
    const size_t chunk = std::max<size_t>(1 + data[1] % 64 * 256 + data[1] / 64, (size - 2) / 256);
    NmwConnHandle peer{};
    NmwConnHandle accepted{};
    if (Connect(s, decoder, parser, &peer, &accepted)) {
        // One more poll takes an answer, or the peer's own close, after the last bytes.
        Feed(peer, accepted, chunk, data + 2, size - 2);
        if (nmw_conn_is_valid(accepted)) nmw_poll();
    }
    Disconnect(s, peer, accepted);
    return static_cast<int>(g_sum & 0);
}
