// The frame parsers of the vp connections over arbitrary peer bytes: the
// back's parser (circuits whose records, cut by the 2-byte, 4-byte, raw or
// text circuit parser, make their owner write back, ask for moves and
// disconnect), the proxy's parser (with one registered client) and the
// proxy's client parser (what a client sends, framed for the back). The
// first byte picks the parser (bit 7 the proxy; with it, bit 6 the proxy's
// client), the circuit parser and the read size; the rest arrives in pieces
// as reads would. One loopback pair, made once, carries
// both: its accepted side is the back's vp connection, its connecting side
// the proxy's.
// fuzz-deps: nmw
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "nmw/circuit.h"
#include "nmw/core.h"
#include "nmw/proxy.h"
#include "nmw/search.h"
#include "nmw/task.h"
#include "nmw/tcp.h"
#include "nmw/vecframe.h"

namespace {

struct Setup {
    tcpctx* back = nullptr;
    NmwConnHandle back_side{};
    NmwConnHandle proxy_side{};
    tcpctx* front = nullptr;
    NmwConnHandle client{};
    bool ok = false;
};

uint32_t g_sum = 0;

int Record(circ_t* c, uint32_t serial, const unsigned char* record, int length) {
    for (int i = 0; i < length; ++i) g_sum += record[i];
    switch (length % 5) {
        case 1:
            nmw_circ_write(c, serial, record, length);
            break;
        case 2:
            nmw_circ_switch(c, serial, 7000, record, length);
            break;
        case 3:
            nmw_circ_disconnect(c, serial);
            break;
        default:
            break;
    }
    return length % 13 == 12 ? -1 : 0;
}

int SwitchIn(circ_t*, uint32_t, int, const unsigned char* data, int length) {
    return length > 0 && data[0] == 0xEE ? -1 : 0;
}

bool Poll(const Setup& s, bool (*done)(const Setup&)) {
    for (int i = 0; i < 100000; ++i) {
        if (done(s)) return true;
        nmw_poll();
    }
    return false;
}

Setup Make() {
    Setup s;
    nmw_set_verbose_mode(-1);
    if (nmw_initialize() != 0) return s;
    s.back = nmw_tcpcontext_create(1, "127.0.0.1", 0, 4, 70000, 300000, 100000, 0, 0, 0, 1, 8);
    tcpctx* vp_ctx = nmw_tcpcontext_create(0, nullptr, 0, 2, 70000, 70000, 100000, 0, 0, 0, 1, 0);
    s.front = nmw_tcpcontext_create(1, "127.0.0.1", 0, 4, 4096, 70000, 100000, 0, 0, 0, 1, 0);
    tcpctx* clients = nmw_tcpcontext_create(0, nullptr, 0, 2, 4096, 4096, 100000, 0, 0, 0, 1, 0);
    if (s.back == nullptr || vp_ctx == nullptr || s.front == nullptr || clients == nullptr) return s;
    if (nmw_vecsv_init(s.back, 16, 512) != 0) return s;
    nmw_tcpcontext_set_circ_parser(s.back, nmw_circ_parser_len16, Record);
    nmw_tcpcontext_set_circ_switchin_watcher(s.back, SwitchIn);
    s.proxy_side = tcpcontext_connect(vp_ctx, "127.0.0.1", nmw_tcpcontext_local_port(s.back));
    if (!Poll(s, [](const Setup&) { return nmw_conn_count() >= 2; })) return s;
    nmw_tcpcontext_get_conns(s.back, &s.back_side, 1);
    if (nmw_vecp_init(s.front, s.proxy_side) != 0) return s;
    s.client = tcpcontext_connect(clients, "127.0.0.1", nmw_tcpcontext_local_port(s.front));
    if (!Poll(s, [](const Setup&) { return nmw_conn_count() >= 4; })) return s;
    // Nothing more comes from the sockets: the input is fed by hand.
    s.ok = nmw_conn_is_valid(s.back_side) && nmw_conn_is_valid(s.client);
    return s;
}

// Empties what a previous input left behind.
void Reset(Setup& s) {
    conn_t* vps[] = {s.back_side.conn, s.proxy_side.conn};
    for (conn_t* c : vps) {
        c->closed = 0;
        nmw_conn_consume_recv(c, nmw_sbuf_used(&c->plain_recv));
        nmw_sbuf_consume(&c->plain_send, nullptr, nmw_sbuf_used(&c->plain_send));
    }
    void* e = nmw_array_first(s.back->circ_array);
    while (e != nullptr) {
        void* next = nmw_array_next(s.back->circ_array, e);
        auto* circ = static_cast<circ_t*>(e);
        nmw_circ_close(circ, circ->serial);
        e = next;
    }
    // The proxy's client answers to 127.0.0.1:1 in every input.
    NmwConnHandle fronts[4];
    const int n = nmw_tcpcontext_get_conns(s.front, fronts, 4);
    for (int i = 0; i < n; ++i) {
        conn_t* c = fronts[i].conn;
        c->closed = 0;
        c->close_watcher = vecp_client_closewatcher;
        nmw_sbuf_consume(&c->plain_send, nullptr, nmw_sbuf_used(&c->plain_send));
        const unsigned char local[4] = {127, 0, 0, 1};
        nmw_int2_search_set(s.front->circ_addr_index, static_cast<int32_t>(vec_addr_number(local)), 1, c);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup s = Make();
    if (!s.ok || size < 1) return 0;
    Reset(s);
    const bool proxy = (data[0] & 0x80) != 0;
    const bool client = proxy && (data[0] & 0x40) != 0;
    NmwConnHandle fronts[1];
    if (client && nmw_tcpcontext_get_conns(s.front, fronts, 1) != 1) return 0;
    constexpr NmwCircParser kCircuitParsers[] = {nmw_circ_parser_len16, nmw_circ_parser_len32, nmw_circ_parser_raw,
                                                 nmw_circ_parser_text};
    nmw_tcpcontext_set_circ_parser(s.back, kCircuitParsers[(data[0] >> 5) & 3], Record);
    const size_t chunk = static_cast<size_t>(data[0] & 0x1F) * 389 + 1;
    conn_t* c = client ? fronts[0].conn : proxy ? s.proxy_side.conn : s.back_side.conn;
    size_t at = 1;
    for (int rounds = 0; rounds < 100000; ++rounds) {
        const size_t n = std::min({chunk, size - at, static_cast<size_t>(nmw_sbuf_space(&c->plain_recv))});
        if (n > 0) nmw_sbuf_append(&c->plain_recv, data + at, static_cast<int>(n));
        at += n;
        const int before = nmw_sbuf_used(&c->plain_recv);
        const int rc = client  ? vecp_client_parser(c, c->serial)
                       : proxy ? nmw_protocol_parser_vecp(c, c->serial)
                               : nmw_protocol_parser_vecmain_server(c, c->serial);
        if (rc < 0) break;
        // The peer reads what was answered (the back what the proxy framed).
        conn_t* answered = client ? s.proxy_side.conn : c;
        nmw_sbuf_consume(&answered->plain_send, nullptr, nmw_sbuf_used(&answered->plain_send));
        if (n == 0 && nmw_sbuf_used(&c->plain_recv) == before) break;
    }
    return static_cast<int>(g_sum & 0);
}
