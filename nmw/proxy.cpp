/*
 * Carries the clients of a listening context over one vp connection to a back. nmw_vecp_init
 * creates the client index and installs the callbacks, so it has to run before clients are
 * accepted. The accept watcher announces a client with REGISTER and enters it in the index, the
 * client parser turns received bytes into DATA frames, and the close watcher removes the entry and
 * sends CLOSE. In the other direction the vp parser hands frames to HandleProxyFrame, which finds
 * the client by address and port. Both directions share the index.
 */
#include "nmw/proxy.h"

#include <algorithm>

#include "nmw/core.h"
#include "nmw/search.h"
#include "nmw/tcp.h"
#include "nmw/vecframe.h"

namespace {

// With all 65536 entries in use, the 16384 buckets hold four entries each on average.
constexpr int kProxyClientBuckets = 16384;
constexpr int kClientEntries = 65536;

// Index 0 is a valid index, so a negative number marks a connection without one.
bool Prepared(const conn_t* c) { return c->circ_addr_index >= 0 && nmw_conn_is_valid(c->vp); }

uint32_t ProxyClientAddr(const conn_t* c) { return vec_addr_number(c->peer_addr); }

// The client connection of (addr, port) in the index, when it is still live.
conn_t* FindClient(int index, uint32_t addr, uint16_t port) {
    // The address keeps its bits but may turn negative as a key: 0xC0A80001 becomes -1062731775,
    // which the index accepts.
    auto* c = static_cast<conn_t*>(nmw_int2_search_get(index, static_cast<int32_t>(addr), port));
    if (c == nullptr || !nmw_conn_is_valid(NmwConnHandle{c, c->serial})) return nullptr;
    return c;
}

int HandleProxyFrame(conn_t* vp, const VecFrame& f) {
    const int index = vp->circ_addr_index;
    if (f.command == VEC_REGISTER) return NMW_EPROTO;
    if (f.command != VEC_DATA && f.command != VEC_CLOSE) return 0;
    conn_t* client = FindClient(index, f.addr, f.port);
    // A frame can still arrive after the client has closed and left the index; it is dropped with
    // 0, not treated as an error.
    if (client == nullptr) return 0;
    if (f.command == VEC_DATA) {
        if (f.length > 0 && conn_write(NmwConnHandle{client, client->serial}, f.content, f.length) < 0) {
            vec_release_client(client, index, f.addr, f.port);
        }
        return 0;
    }
    nmw_log_printf_verbose("Note:10302 vec CLOSE command from server\n");
    vec_release_client(client, index, f.addr, f.port, 7102);
    return 0;
}

}  // namespace

// Clearing the close watcher before the close keeps vecp_client_closewatcher from deleting the
// entry and queueing a CLOSE frame, so the delete has to be done here.
void vec_release_client(conn_t* client, int index, uint32_t addr, uint16_t port, int bug_code) {
    // The client is freed by the poll once its bytes are out; freeing it here,
    // inside another connection's parser, would break the poll's walk.
    client->close_watcher = nullptr;
    nmw_conn_close(NmwConnHandle{client, client->serial});
    if (nmw_int2_search_delete(index, static_cast<int32_t>(addr), port) < 0) {
        nmw_log_printf("Bug:%d vecp: cannot find client connection\n", bug_code);
    }
}

int nmw_vecp_init(tcpctx* client_context, NmwConnHandle vp) {
    if (client_context == nullptr || !nmw_conn_is_valid(vp)) return nmw_set_errno(NMW_EINVAL);
    const int index = nmw_int2_search_init(kProxyClientBuckets, kClientEntries, "vpaddr");
    if (index < 0) {
        nmw_log_printf("Fatal:1250 cannot init vpaddr search engine\n");
        return nmw_set_errno(index);
    }
    client_context->vp = vp;
    client_context->circ_addr_index = index;
    // The vp parser refuses to run while this index is negative, so it is set before the parser is
    // installed.
    vp.conn->circ_addr_index = index;
    nmw_conn_set_parser(vp.conn, nmw_protocol_parser_vecp, nullptr);
    nmw_tcpcontext_set_conn_acceptwatcher(client_context, vecp_client_acceptwatcher);
    nmw_tcpcontext_set_conn_parser(client_context, vecp_client_parser, nullptr);
    nmw_tcpcontext_set_conn_closewatcher(client_context, vecp_client_closewatcher);
    return nmw_set_errno(NMW_OK);
}

int vecp_client_acceptwatcher(conn_t* conn, uint32_t serial) {
    if (conn == nullptr || conn->serial != serial || !Prepared(conn)) return nmw_set_errno(NMW_EVECTORIZER);
    const uint32_t addr = ProxyClientAddr(conn);
    // REGISTER goes first: if it cannot be queued, the index holds nothing to undo.
    if (vec_frame_queue_empty(conn->vp, addr, conn->peer_port, VEC_REGISTER) < 0) {
        nmw_log_printf_verbose("Warning:4201 vecp buffer full. closing client connection.\n");
        return nmw_set_errno(NMW_EFULL);
    }
    if (nmw_int2_search_set(conn->circ_addr_index, static_cast<int32_t>(addr), conn->peer_port, conn) < 0) {
        nmw_log_printf_verbose("Warning:4202 vecp cannot update search engine on fd:%d\n", conn->socket);
        // The back has the client registered: take it back there.
        vec_frame_queue_empty(conn->vp, addr, conn->peer_port, VEC_CLOSE);
        return nmw_set_errno(NMW_ESEARCH);
    }
    nmw_log_printf_verbose("Note:10300 vec REGISTERED remoteport:%d\n", conn->peer_port);
    return nmw_set_errno(NMW_OK);
}

int vecp_client_parser(conn_t* conn, uint32_t serial) {
    if (conn == nullptr || conn->serial != serial) return nmw_set_errno(NMW_EINVAL);
    unsigned char* bytes = nullptr;
    int used = 0;
    nmw_sbuf_peek(&conn->plain_recv, &bytes, &used);
    if (used <= 0) return 0;
    // A client that is closing sends nothing more to the back.
    if (conn->closed != 0 || !Prepared(conn)) {
        nmw_conn_consume_recv(conn, used);
        return 0;
    }
    // One call queues at most kVecContentMax bytes; anything beyond stays in plain_recv for a
    // later call.
    const int n = std::min(used, kVecContentMax);
    const VecPiece piece{bytes, n};
    if (vec_frame_queue(conn->vp, ProxyClientAddr(conn), conn->peer_port, VEC_DATA, &piece, 1) < 0) {
        nmw_log_printf_verbose("Warning:4200 vecp buffer full. closing client connection.\n");
        return nmw_set_errno(NMW_EFULL);
    }
    // Consumed after queueing, since piece points into the receive buffer and a failed queue
    // leaves the bytes in place.
    nmw_conn_consume_recv(conn, n);
    return nmw_set_errno(NMW_OK);
}

void vecp_client_closewatcher(conn_t* conn, uint32_t serial, int reason) {
    (void)reason;
    if (conn == nullptr || conn->serial != serial || !Prepared(conn)) {
        nmw_set_errno(NMW_EVECTORIZER);
        return;
    }
    const uint32_t addr = ProxyClientAddr(conn);
    // The entry goes before the CLOSE frame is queued, so later frames for this client find no
    // entry; a missing entry is logged and CLOSE is still queued.
    if (nmw_int2_search_delete(conn->circ_addr_index, static_cast<int32_t>(addr), conn->peer_port) < 0) {
        nmw_log_printf_verbose("Bug:7100 vecp: cannot delete search entry\n");
    }
    nmw_log_printf_verbose("Note:10301 vec UNREGISTERED remoteaddr:%x:%d\n", addr, conn->peer_port);
    if (vec_frame_queue_empty(conn->vp, addr, conn->peer_port, VEC_CLOSE) < 0) {
        nmw_log_printf_verbose("Warning:4203 vecp buffer full. closing client connection.\n");
        nmw_set_errno(NMW_EFULL);
        return;
    }
    nmw_set_errno(NMW_OK);
}

int nmw_protocol_parser_vecp(conn_t* conn, uint32_t serial) {
    if (conn == nullptr || conn->serial != serial) return nmw_set_errno(NMW_EINVAL);
    if (conn->circ_addr_index < 0) return nmw_set_errno(NMW_EVECTORIZER);
    return vec_conn_parse(
        conn, [conn](const VecFrame& f) { return HandleProxyFrame(conn, f); },
        [](int what, const VecFrame&, int) {
            nmw_log_printf_verbose(what == 1 ? "Warning:4204 vecp: bad protocol magic\n"
                                             : "Warning:4205 vecp: bad version number\n");
        });
}
