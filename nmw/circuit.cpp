/*
 * Serves many client circuits over the vp connections of a front: frames carrying an address and
 * port fill per-circuit receive buffers and lead to parser and application callbacks, while output
 * is queued as frames on the parent connection. nmw_vecsv_init must create the context's arrays
 * and address index before circuits can exist, and nmw_circ_poll must be called repeatedly to end
 * idle or orphaned ones. A circuit is named by pointer plus serial, so a holder can tell that its
 * slot was closed or reused. While a circuit is being moved to another server it is marked
 * transient and cannot write.
 */
#include "nmw/circuit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "nmw/clock.h"
#include "nmw/core.h"
#include "nmw/endian.h"
#include "nmw/ipfilter.h"
#include "nmw/search.h"
#include "nmw/task.h"
#include "nmw/tcp.h"
#include "nmw/util.h"
#include "nmw/vecframe.h"

namespace {

constexpr int kAddrBuckets = 16384;
constexpr int kRecordMax16 = 0xFFFF;
// Low enough that a length plus its 4-byte head still fits an int.
constexpr int kRecordMax32 = 0x40000000;

uint32_t AddrNumber(const circ_t* c) { return vec_addr_number(c->addr); }

// nmw_circ_close zeroes the serial of a closed circuit, so a zero from the caller is refused
// before it could match such a slot. A stale non-zero serial gives NMW_ECIRCSERIAL instead.
int HandleError(const circ_t* c, uint32_t serial) {
    if (c == nullptr || serial == 0) return NMW_EINVAL;
    return c->serial == serial ? NMW_OK : NMW_ECIRCSERIAL;
}

// The circuit of (addr, port) that the vp connection carries. A circuit of
// another vp connection is not this one's to touch.
circ_t* Find(const conn_t* vp, uint32_t addr, uint16_t port) {
    // The address is cast to the same signed key wherever the index is read, set or deleted. The
    // parent's serial is compared as well as its pointer, so a circuit left over from an earlier
    // connection in the same object is not found.
    auto* c = static_cast<circ_t*>(nmw_int2_search_get(vp->circ_addr_index, static_cast<int32_t>(addr), port));
    if (c == nullptr || c->parent.conn != vp || c->parent.serial != vp->serial) return nullptr;
    return c;
}

// Needs no circuit, only an address and port, so it can also answer frames for clients unknown
// here.
void QueueClose(NmwConnHandle vp, uint32_t addr, uint16_t port) {
    vec_frame_queue_empty(vp, addr, port, VEC_CLOSE);
}

// The port in the name keeps the arrays of contexts on different ports apart; snprintf cuts a name
// longer than kArrayNameMax.
int CreateArray(const char* format, int port, uint32_t elem_size, int count) {
    char name[kArrayNameMax + 1];
    std::snprintf(name, sizeof(name), format, port);
    return init_array(elem_size, count, name);
}

// Sends the unread bytes of a transient circuit back to the front. They leave the buffer only once
// they are queued; if that fails they stay, and the next DATA frame during the move tries again.
void RejectData(circ_t* c) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->recv, &data, &used);
    if (used <= 0) return;
    const VecPiece piece{data, used};
    if (vec_frames_queue_data(c->parent, AddrNumber(c), c->port, VEC_REJECT_DATA, &piece, 1) >= 0) {
        nmw_sbuf_consume(&c->recv, nullptr, used);
    }
}

// DATA: the client's bytes for its circuit.
void RecvData(conn_t* vp, const VecFrame& f) {
    const NmwConnHandle self{vp, vp->serial};
    circ_t* c = Find(vp, f.addr, f.port);
    if (c == nullptr) {
        QueueClose(self, f.addr, f.port);
        return;
    }
    // Kept in a local because the callbacks below may close the circuit, which zeroes its own
    // copy.
    const uint32_t serial = c->serial;
    // Incoming data renews the idle stamp, but Writev does not, so a client that only listens
    // still runs into the timeout of nmw_circ_poll.
    c->last_access = nmw_clock_seconds();
    const int space = nmw_sbuf_space(&c->recv);
    // A frame is taken whole or the circuit ends: with 100 bytes free, a frame of 101 closes it,
    // since losing part of the stream would put the record parsers out of step.
    if (space < f.length) {
        nmw_log_printf("vec: buffer full! %x:%d rest:%d datalen:%d\n", f.addr, f.port, space, f.length);
        circ_close_internal(c, serial, 1, 1, NMW_CIRC_CLOSE_QUEUE_FULL);
        return;
    }
    const int put = nmw_sbuf_append(&c->recv, f.content, f.length);
    if (put != f.length) {
        nmw_log_printf_verbose(
            "Warning:4211 vecsv: cannot write to circuit buffer. ret:%d content:%d start:%d end:%d len:%d\n", put,
            f.length, c->recv.start, c->recv.end, c->recv.capacity);
        circ_close_internal(c, serial, 1, 1, NMW_CIRC_CLOSE_SHORT_WRITE);
        return;
    }
    tcpctx* ctx = c->context;
    // The bytes are already appended at this point and stay in the buffer unread.
    if (ctx->circ_parser == nullptr) {
        nmw_log_printf_verbose(
            "Warning:4301 nmw_protocol_parser_vecmain_server: circ does not have parser function. use "
            "nmw_tcpcontext_set_circ_parser\n");
        return;
    }
    // One frame may complete several records while the parsers below deliver one per call, so the
    // loop runs until a call consumes nothing. With two 5-byte records and 3 bytes of a third
    // waiting, the fill goes 13, 8, 3, and the third call leaves it at 3.
    while (nmw_circ_is_valid(c, serial) == 1) {
        // Tested on every pass because a record callback may call nmw_circ_switch; the bytes
        // behind that record are then sent back instead of being parsed here.
        if (c->transient != 0) {
            RejectData(c);
            return;
        }
        const int before = nmw_sbuf_used(&c->recv);
        if (before == 0) return;
        const int rc = ctx->circ_parser(c, serial);
        // If the callback closed the circuit, its buffer is gone and rc no longer matters.
        if (nmw_circ_is_valid(c, serial) != 1) return;
        if (rc < 0) {
            circ_close_internal(c, serial, 1, 1, NMW_CIRC_CLOSE_PARSER);
            return;
        }
        if (nmw_sbuf_used(&c->recv) == before) return;
    }
}

// REGISTER: a new client on the front.
void AcceptCirc(conn_t* vp, const VecFrame& f) {
    const NmwConnHandle self{vp, vp->serial};
    tcpctx* ctx = vp->context;
    unsigned char addr[4];
    vec_addr_bytes(f.addr, addr);
    // A non-zero filter result refuses the client before a slot or any buffer is spent on it.
    if (ipv4filter_check(ctx->circ_filter, ctx->circ_filter_count, addr, 4, "circ") != 0) {
        QueueClose(self, f.addr, f.port);
        return;
    }
    circ_t* c = nmw_circ_alloc(vp, vp->serial, addr, f.port);
    if (c == nullptr) {
        QueueClose(self, f.addr, f.port);
        return;
    }
    const uint32_t serial = c->serial;
    // The new circuit is already counted. With circ_hiwater at 100, the 99th circuit goes to
    // circ_accept and the 100th to circ_hiwater_accept. If the callback for that case is not set,
    // the client is accepted.
    const int in_use = nmw_array_usenum(ctx->circ_array);
    int rc = 0;
    if (in_use < ctx->circ_hiwater) {
        if (ctx->circ_accept != nullptr) rc = ctx->circ_accept(c, serial);
    } else if (ctx->circ_hiwater_accept != nullptr) {
        rc = ctx->circ_hiwater_accept(c, serial, in_use);
    }
    if (nmw_circ_is_valid(c, serial) != 1) return;
    if (rc < 0) {
        // The application refused the client itself, so its close watcher is skipped, but the
        // front still has to be told.
        circ_close_internal(c, serial, 0, 1, -1);
        return;
    }
    nmw_log_printf_verbose("Note:10303 vec ACCEPT OK on %x:%d\n", f.addr, f.port);
}

// CLOSE and CLOSE_ALT: the front ends the client.
void CloseCirc(conn_t* vp, const VecFrame& f, int reason) {
    circ_t* c = Find(vp, f.addr, f.port);
    if (c == nullptr) return;
    // The front already knows about the end, so the watcher runs but no CLOSE frame goes back.
    circ_close_internal(c, c->serial, 1, 0, reason);
    nmw_log_printf_verbose("Note:10304 vec CLOSE OK on %x:%d\n", f.addr, f.port);
}

// Queues a switch result body (code, server id, d, data).
void QueueResult(NmwConnHandle vp, uint32_t addr, uint16_t port, int command, int code, uint16_t server_id,
                 const unsigned char* data, uint32_t d) {
    // Code at offset 0, server id at 2, d at 4 and the data from 8, all big-endian; SwitchFinish
    // reads the same offsets.
    unsigned char head[8];
    nmw_store_be16(head, static_cast<uint16_t>(code));
    nmw_store_be16(head + 2, server_id);
    nmw_store_be32(head + 4, d);
    const VecPiece pieces[2] = {{head, 8}, {data, static_cast<int>(d)}};
    vec_frame_queue(vp, addr, port, command, pieces, 2);
}

// SWITCH_FORWARD on the target back: a client arrives with its state.
void SwitchIn(conn_t* vp, const VecFrame& f) {
    // The head matches the one nmw_circ_switch writes: server id at 0, state size s at 2, data
    // size d at 6, then the state and the data from 10.
    if (f.length < 10) return;
    const uint16_t server_id = nmw_load_be16(f.content);
    const uint32_t s = nmw_load_be32(f.content + 2);
    const uint32_t d = nmw_load_be32(f.content + 6);
    // Summed in 64 bits, so large values of s and d cannot wrap round to a small total. A frame
    // that fails the test is dropped without an answer.
    if (10 + static_cast<int64_t>(s) + d > f.length) return;
    const unsigned char* state = f.content + 10;
    const unsigned char* data = state + s;
    tcpctx* ctx = vp->context;
    unsigned char addr[4];
    vec_addr_bytes(f.addr, addr);
    int code = VEC_SWITCH_OK;
    circ_t* c = nmw_circ_alloc(vp, vp->serial, addr, f.port);
    if (c == nullptr) {
        // Any failed allocation is reported this way, a duplicate address included.
        code = VEC_SWITCH_TABLE_FULL;
    } else if (static_cast<int64_t>(s) != ctx->state_size) {
        // The state is copied as raw bytes, so both servers must agree on its exact size. The
        // result frame reports the failure, so no CLOSE frame is needed.
        nmw_circ_close(c, c->serial);
        code = VEC_SWITCH_BAD_STATE;
    } else {
        const uint32_t serial = c->serial;
        if (s > 0 && c->state_buffer != nullptr) std::memcpy(c->state_buffer, state, s);
        if (ctx->circ_switchin != nullptr &&
            ctx->circ_switchin(c, serial, server_id, data, static_cast<int>(d)) < 0) {
            // The callback may have closed the circuit itself before refusing.
            if (nmw_circ_is_valid(c, serial) == 1) nmw_circ_close(c, serial);
            code = VEC_SWITCH_REFUSED;
        }
    }
    // Success and failure are answered alike, with the data echoed but not the state.
    QueueResult(NmwConnHandle{vp, vp->serial}, f.addr, f.port, VEC_SWITCH_RESULT, code, server_id, data, d);
}

// SWITCH_RESULT_FORWARD on the origin back: the answer to nmw_circ_switch.
void SwitchFinish(conn_t* vp, const VecFrame& f) {
    if (f.length < 8) return;
    const int code = nmw_load_be16(f.content);
    const uint16_t server_id = nmw_load_be16(f.content + 2);
    const uint32_t d = nmw_load_be32(f.content + 4);
    if (8 + static_cast<int64_t>(d) > f.length) return;
    const unsigned char* data = f.content + 8;
    circ_t* c = Find(vp, f.addr, f.port);
    // An answer counts only while a move is under way; it is ignored if the circuit has been
    // closed in the meantime.
    if (c == nullptr || c->transient == 0) return;
    const uint32_t serial = c->serial;
    tcpctx* ctx = c->context;
    if (ctx->circ_switchfinish != nullptr) {
        // The transient mark is still set here, so writes made from inside this callback are
        // refused.
        ctx->circ_switchfinish(c, serial, code, server_id, data, static_cast<int>(d));
    }
    if (nmw_circ_is_valid(c, serial) == 1) {
        if (code == VEC_SWITCH_OK) {
            // The client has moved: the circuit ends here without telling the front.
            c->transient = 0;
            circ_close_internal(c, serial, 0, 0, -1);
        } else {
            // The move failed: the client stays, and its circuit may write and parse again.
            c->transient = 0;
        }
    }
    // Addressed from the frame, because the circuit may be gone by now.
    QueueResult(NmwConnHandle{vp, vp->serial}, f.addr, f.port, VEC_SWITCH_FINISH, code, server_id, data, d);
}

// Returns 0 for every command, unknown ones included: trouble with one client ends its circuit and
// is not reported to vec_conn_parse.
int HandleFrame(conn_t* vp, const VecFrame& f) {
    switch (f.command) {
        case VEC_DATA:
            RecvData(vp, f);
            break;
        case VEC_REGISTER:
            AcceptCirc(vp, f);
            break;
        case VEC_CLOSE:
            CloseCirc(vp, f, NMW_CIRC_CLOSE_BY_FRONT);
            break;
        case VEC_SWITCH_FORWARD:
            SwitchIn(vp, f);
            break;
        case VEC_SWITCH_RESULT_FORWARD:
            SwitchFinish(vp, f);
            break;
        case VEC_SWITCH_FINISH_FORWARD:
            // The move is complete; the body (server id, d, data) carries nothing more to do.
            break;
        // Handled like VEC_CLOSE; the watcher can tell the two apart by the reason.
        case VEC_CLOSE_ALT:
            CloseCirc(vp, f, NMW_CIRC_CLOSE_ALT);
            break;
        default:
            break;
    }
    return 0;
}

// Both the plain writes and the record senders end here. During a move the data is refused with
// NMW_ETRANSIENT and not kept, so the caller has to send it again later.
int Writev(circ_t* c, uint32_t serial, const VecPiece* pieces, int count) {
    const int bad = HandleError(c, serial);
    if (bad < 0) return nmw_set_errno(bad);
    if (c->transient != 0) return nmw_set_errno(NMW_ETRANSIENT);
    return vec_frames_queue_data(c->parent, AddrNumber(c), c->port, VEC_DATA, pieces, count);
}

char* AddrText(const circ_t* c, bool v6, char* text, int size) {
    return v6 ? nmw_ipv6_text(c->addr, c->addr_len, text, size) : nmw_ipv4_text(c->addr, c->addr_len, text, size);
}

int RemoteText(const circ_t* c, uint32_t serial, bool v6, char* out, int size) {
    const int bad = HandleError(c, serial);
    if (bad < 0) return nmw_set_errno(bad);
    // The minimum is fixed for each address family, so a smaller buffer is refused even if this
    // particular text would fit.
    if (out == nullptr || size < (v6 ? 50 : 32)) return nmw_set_errno(NMW_ETOOSHORT);
    char text[64];
    AddrText(c, v6, text, sizeof(text));
    std::snprintf(out, static_cast<size_t>(size), "%s:%d", text, c->port);
    return nmw_set_errno(NMW_OK);
}

int RemoteAddr(const circ_t* c, uint32_t serial, int max, unsigned char* addr, uint16_t* port) {
    const int bad = HandleError(c, serial);
    if (bad < 0) return nmw_set_errno(bad);
    // The clamp keeps the copy inside the caller's array. A 4-byte address read with max 16 fills
    // 4 bytes and leaves the other 12 as they were.
    if (addr != nullptr) std::memcpy(addr, c->addr, static_cast<size_t>(std::clamp(c->addr_len, 0, max)));
    if (port != nullptr) *port = c->port;
    return nmw_set_errno(NMW_OK);
}

// Hands one record to the context's circuit record callback and consumes
// skip + length bytes unless the callback closed the circuit.
int Deliver(circ_t* c, uint32_t serial, const unsigned char* record, int length, int consume) {
    NmwCircRecordCallback cb = c->context->circ_record_callback;
    // Without a callback the record is skipped as if it had been handled.
    const int rc = cb != nullptr ? cb(c, serial, record, length) : 0;
    // The record points into the receive buffer, so it may be consumed only after the callback has
    // returned. Closing the circuit frees that buffer, hence the test.
    if (nmw_circ_is_valid(c, serial) == 1) nmw_sbuf_consume(&c->recv, nullptr, consume);
    return rc;
}

// A big-endian length of head_size bytes and the data, as one write.
int SendLengthRecord(circ_t* circ, uint32_t serial, const void* data, int length, int head_size, int max) {
    if (nmw_circ_is_valid(circ, serial) != 1 || length < 0) return nmw_set_errno(NMW_EINVAL);
    if (length > max) return nmw_set_errno(NMW_ETOOLONG);
    // Room for head and data is required before anything is queued: 5 bytes of data with a 2-byte
    // head need 7. A negative error from nmw_circ_writable also counts as too little room.
    if (nmw_circ_writable(circ, serial) < static_cast<int64_t>(length) + head_size) {
        return nmw_set_errno(NMW_EWRITEFULL);
    }
    unsigned char head[4];
    if (head_size == 2) {
        nmw_store_be16(head, static_cast<uint16_t>(length));
    } else {
        nmw_store_be32(head, static_cast<uint32_t>(length));
    }
    const VecPiece pieces[2] = {{head, head_size}, {data, length}};
    return Writev(circ, serial, pieces, 2);
}

}  // namespace

// Creates the circuit array, a pool with one receive buffer per circuit, the address index and, if
// the context uses state buffers, a new pool for those. A failure after the first step is rolled
// back through nmw_vecsv_end. A context that already has its circuit array gives NMW_EALREADY.
int nmw_vecsv_init(tcpctx* ctx, int circuit_count, int recv_size) {
    if (ctx == nullptr || circuit_count <= 0 || recv_size <= 0) return nmw_set_errno(NMW_EINVAL);
    if (ctx->circ_array >= 0) return nmw_set_errno(NMW_EALREADY);
    const int port = nmw_tcpcontext_local_port(ctx);
    ctx->circ_array = CreateArray("circ%d", port, sizeof(circ_t), circuit_count);
    if (ctx->circ_array < 0) {
        // The handle fields use -1 for a missing part, so any other negative value is folded into
        // it.
        ctx->circ_array = -1;
        nmw_log_printf("Fatal:1252 cannot allocate circuit array\n");
        return nmw_set_errno(NMW_EARRAY);
    }
    // recv_size also limits the record size: the length and text parsers wait for a whole record,
    // so one that does not fit the buffer together with its head or line end can never complete.
    ctx->circ_recv_pool = CreateArray("vecrbmaster%d", port, static_cast<uint32_t>(recv_size), circuit_count);
    if (ctx->circ_recv_pool < 0) {
        ctx->circ_recv_pool = -1;
        nmw_log_printf_verbose("vec: cannot initialize circ rb master array\n");
        nmw_vecsv_end(ctx);
        return nmw_set_errno(NMW_EARRAY);
    }
    char name[kSearchNameMax + 1];
    std::snprintf(name, sizeof(name), "vpaddr%d", port);
    const int index = nmw_int2_search_init(kAddrBuckets, circuit_count, name);
    if (index < 0) {
        nmw_log_printf("Fatal:1253 cannot initialize int2 search engine:%s\n", nmw_strerror(index));
        nmw_vecsv_end(ctx);
        return nmw_set_errno(index);
    }
    ctx->circ_addr_index = index;
    ctx->circ_count = circuit_count;
    ctx->circ_cursor = 0;
    // The pool is replaced by one sized for circuits. The old one is ended first, so no buffer
    // taken from it may still be in use when this runs.
    if (ctx->state_pool >= 0) {
        nmw_limit_array_end(&ctx->state_pool);
        ctx->state_pool = CreateArray("statebvec%d", port, static_cast<uint32_t>(ctx->state_size), circuit_count);
        if (ctx->state_pool < 0) {
            ctx->state_pool = -1;
            nmw_log_printf("Fatal:1268 Cannot reallocate vec's state buffer array. (%s)", nmw_strerror(NMW_EARRAY));
            nmw_vecsv_end(ctx);
            return nmw_set_errno(NMW_EARRAY);
        }
        ctx->state_count = circuit_count;
        nmw_log_printf_verbose("Note:10340 vec: reallocated state buffer size:%d\n", circuit_count);
    }
    return nmw_set_errno(NMW_OK);
}

// Circuits go first because closing one still needs the address index and the pools. The finalizer
// runs for them, but the close watcher does not, and the front gets no CLOSE frames.
void nmw_vecsv_end(tcpctx* ctx) {
    if (ctx == nullptr) return;
    if (ctx->circ_array >= 0) {
        void* e = nmw_array_first(ctx->circ_array);
        while (e != nullptr) {
            // Fetched before the close, which frees e.
            void* next = nmw_array_next(ctx->circ_array, e);
            auto* c = static_cast<circ_t*>(e);
            nmw_circ_close(c, c->serial);
            e = next;
        }
    }
    if (ctx->circ_addr_index >= 0) nmw_search_end(ctx->circ_addr_index);
    ctx->circ_addr_index = -1;
    nmw_limit_array_end(&ctx->circ_recv_pool);
    nmw_limit_array_end(&ctx->circ_array);
    ctx->circ_count = 0;
}

// vec_conn_parse splits the connection's bytes into frames and passes them to HandleFrame; the
// second lambda only logs a bad magic or version. The connection must carry both a circuit array
// and an address index.
int nmw_protocol_parser_vecmain_server(conn_t* conn, uint32_t serial) {
    if (conn == nullptr || conn->serial != serial) return nmw_set_errno(NMW_EINVAL);
    if (conn->circ_addr_index < 0 || conn->circ_array < 0) return nmw_set_errno(NMW_EVECTORIZER);
    return vec_conn_parse(
        conn, [conn](const VecFrame& f) { return HandleFrame(conn, f); },
        [](int what, const VecFrame&, int) {
            nmw_log_printf_verbose(what == 1 ? "Warning:4207 vecsv: bad protocol magic on vp connection\n"
                                             : "Warning:4208 vecsv: bad version number on vp connection\n");
        });
}

// Looks at one slot per call, so a full round takes circ_count calls and a timeout may be noticed
// that much later. The cursor moves before it is used: with circ_count 3 and cursor 0, the calls
// visit slots 1, 2 and 0.
void nmw_circ_poll(tcpctx* ctx) {
    if (ctx == nullptr || ctx->circ_array < 0 || ctx->circ_count <= 0) return;
    if (++ctx->circ_cursor >= ctx->circ_count) ctx->circ_cursor = 0;
    auto* c = static_cast<circ_t*>(nmw_array_get(ctx->circ_array, ctx->circ_cursor));
    if (c == nullptr || nmw_array_is_in_use(ctx->circ_array, c) != 1) return;
    if (!nmw_conn_is_valid(c->parent)) {
        // The vp connection is gone: nothing reaches this client any more.
        circ_close_internal(c, c->serial, 1, 0, NMW_CIRC_CLOSE_BY_FRONT);
        return;
    }
    const int64_t now = nmw_clock_seconds();
    // The comparison is strict: with a timeout of 60 and a last access at 1000, the circuit
    // survives at 1060 and is closed at 1061. A timeout of 0 does not switch the check off.
    if (static_cast<int64_t>(c->last_access) < now - c->idle_timeout) {
        circ_close_internal(c, c->serial, 1, 1, NMW_CIRC_CLOSE_TIMEOUT);
    }
}

// Returns length on success, whatever the frame queue returned. It makes no check for room;
// nmw_circ_send_raw does that first.
int nmw_circ_write(circ_t* circ, uint32_t serial, const void* data, int length) {
    const VecPiece piece{data, length};
    const int rc = Writev(circ, serial, &piece, 1);
    return rc < 0 ? rc : length;
}

int nmw_circ_writev(circ_t* circ, uint32_t serial, const void* const* buffers, const int* lengths, int count) {
    // A count of 0 may come with null arrays; a negative one must be stopped here, before it
    // becomes a huge vector size.
    if (count < 0 || (count > 0 && (buffers == nullptr || lengths == nullptr))) return nmw_set_errno(NMW_EINVAL);
    std::vector<VecPiece> pieces(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) pieces[static_cast<size_t>(i)] = VecPiece{buffers[i], lengths[i]};
    return Writev(circ, serial, pieces.data(), count);
}

int nmw_circ_send_record(circ_t* circ, uint32_t serial, const void* data, int length) {
    return SendLengthRecord(circ, serial, data, length, 2, kRecordMax16);
}

int nmw_circ_send_record32(circ_t* circ, uint32_t serial, const void* data, int length) {
    return SendLengthRecord(circ, serial, data, length, 4, kRecordMax32);
}

// The line feed goes out as a second piece, so the caller's data is neither copied nor changed.
// The data is not searched for line feeds, so one inside it looks like two lines to a line-based
// receiver.
int nmw_circ_send_text_line(circ_t* circ, uint32_t serial, const void* data, int length) {
    if (nmw_circ_is_valid(circ, serial) != 1 || length < 0) return nmw_set_errno(NMW_EINVAL);
    if (nmw_circ_writable(circ, serial) < static_cast<int64_t>(length) + 1) return nmw_set_errno(NMW_EWRITEFULL);
    static const char kLineFeed = '\n';
    const void* buffers[2] = {data, &kLineFeed};
    const int lengths[2] = {length, 1};
    return nmw_circ_writev(circ, serial, buffers, lengths, 2);
}

int nmw_circ_send_raw(circ_t* circ, uint32_t serial, const void* data, int length) {
    if (nmw_circ_is_valid(circ, serial) != 1 || length < 0) return nmw_set_errno(NMW_EINVAL);
    if (nmw_circ_writable(circ, serial) < length) return nmw_set_errno(NMW_EWRITEFULL);
    return nmw_circ_write(circ, serial, data, length);
}

// The room is that of the parent vp connection, so writes by its other circuits use it up as well.
int nmw_circ_writable(circ_t* circ, uint32_t serial) {
    if (nmw_circ_is_valid(circ, serial) != 1) return nmw_set_errno(NMW_EINVAL);
    return nmw_conn_writable(circ->parent);
}

// Refused during a move, because SwitchFinish still has to find this circuit. Timeouts and closes
// from the front do not pass through here and can still end a transient circuit.
void nmw_circ_disconnect(circ_t* circ, uint32_t serial) {
    if (nmw_circ_is_valid(circ, serial) != 1) {
        nmw_set_errno(NMW_EINVAL);
        return;
    }
    if (circ->transient != 0) {
        nmw_set_errno(NMW_ETRANSIENT);
        return;
    }
    circ_close_internal(circ, serial, 1, 1, NMW_CIRC_CLOSE_BY_APP);
}

// Runs the watcher while the circuit is still intact, then queues the CLOSE frame, then frees the
// circuit. The frame must come before the last step, which gives up the slot holding the address
// and the parent. A stale serial makes the call do nothing.
void circ_close_internal(circ_t* circ, uint32_t serial, int call_watcher, int send_frame, int reason) {
    if (nmw_circ_is_valid(circ, serial) != 1) return;
    NmwCircCloseWatcher watcher = circ->context->circ_close;
    if (call_watcher != 0 && watcher != nullptr) {
        watcher(circ, serial, reason);
        // The watcher may have closed the circuit itself.
        if (nmw_circ_is_valid(circ, serial) != 1) return;
    }
    if (send_frame != 0) QueueClose(circ->parent, AddrNumber(circ), circ->port);
    nmw_circ_close(circ, serial);
}

// Frees the circuit without telling the watcher or the front; circ_close_internal adds that. The
// finalizer runs first, while the serial is valid and the state and receive buffers still exist.
int nmw_circ_close(circ_t* circ, uint32_t serial) {
    const int bad = HandleError(circ, serial);
    if (bad < 0) return nmw_set_errno(bad);
    tcpctx* ctx = circ->context;
    if (ctx->circ_finalizer != nullptr) {
        nmw_log_printf_verbose("nmw_circ_close: calling finalizer serial: %d\n", static_cast<int>(serial));
        ctx->circ_finalizer(circ, serial);
    }
    // Only the entry that names this very circuit is deleted.
    if (nmw_int2_search_get(ctx->circ_addr_index, static_cast<int32_t>(AddrNumber(circ)), circ->port) != circ ||
        nmw_int2_search_delete(ctx->circ_addr_index, static_cast<int32_t>(AddrNumber(circ)), circ->port) < 0) {
        // Only logged, because the buffers and the slot still have to be given back.
        nmw_log_printf("Bug:7106 vecsv: nmw_circ_close fail\n");
    }
    if (circ->state_buffer != nullptr && ctx->state_pool >= 0) {
        nmw_array_free(ctx->state_pool, circ->state_buffer);
        nmw_log_printf_verbose("Note:10349: vec: freed state buffer for a circ\n");
    }
    circ->state_buffer = nullptr;
    nmw_sbuf_free(&circ->recv);
    // With the serial at zero, handles still held by the application fail nmw_circ_is_valid from
    // here on.
    circ->serial = 0;
    circ->transient = 0;
    const int rc = nmw_array_free(ctx->circ_array, circ);
    if (rc < 0) {
        nmw_log_printf_verbose("vec: cannot free circ array ind:%d\n", nmw_array_index_of(ctx->circ_array, circ));
    }
    return rc;
}

// Takes a state buffer if the connection has a pool for them, then a receive buffer, a slot and
// finally the index entry, so that a failure leaves no entry behind. Only 4-byte addresses are
// stored. A null return means that nothing was kept.
circ_t* nmw_circ_alloc(conn_t* vp, uint32_t vp_serial, const unsigned char* addr, uint16_t port) {
    if (vp == nullptr || addr == nullptr || vp->serial != vp_serial || vp->context == nullptr ||
        vp->context->circ_array < 0) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    tcpctx* ctx = vp->context;
    nmw_log_printf_verbose("nmw_circ_alloc: c->statebuf_mi is %d\n", vp->state_buffer_pool);
    const uint32_t number = vec_addr_number(addr);
    // A second circuit under the same address would hide the first one.
    if (nmw_int2_search_get(ctx->circ_addr_index, static_cast<int32_t>(number), port) != nullptr) {
        nmw_set_errno(NMW_EALREADY);
        return nullptr;
    }
    void* state = nullptr;
    if (vp->state_buffer_pool >= 0) {
        state = nmw_array_alloc(vp->state_buffer_pool);
        if (state == nullptr) {
            nmw_log_printf_verbose("nmw_circ_alloc: cannot get statebuf!(%s)\n", nmw_strerror(nmw_errno()));
            return nullptr;
        }
        // Buffers are reused, so a client must not start with the state of an earlier one.
        std::memset(state, 0, static_cast<size_t>(ctx->state_size));
    }
    NmwSbuf recv{};
    // Gives back the two buffers but not the slot, which has to be freed before this is called.
    auto give_back = [&](int code) -> circ_t* {
        nmw_sbuf_free(&recv);
        if (state != nullptr) nmw_array_free(vp->state_buffer_pool, state);
        nmw_set_errno(code);
        return nullptr;
    };
    if (nmw_sbuf_init(&recv, ctx->circ_recv_pool) < 0) return give_back(nmw_errno());
    auto* c = static_cast<circ_t*>(nmw_array_alloc(ctx->circ_array));
    // NMW_EFULL stands in when the array left no error code.
    if (c == nullptr) return give_back(nmw_errno() < 0 ? nmw_errno() : NMW_EFULL);
    const int rc = nmw_int2_search_set(ctx->circ_addr_index, static_cast<int32_t>(number), port, c);
    if (rc < 0) {
        nmw_array_free(ctx->circ_array, c);
        return give_back(rc);
    }
    *c = circ_t{};
    c->parent = NmwConnHandle{vp, vp_serial};
    c->recv = recv;
    std::memcpy(c->addr, addr, 4);
    c->addr_len = 4;
    c->port = port;
    // A new serial keeps handles to the slot's earlier circuit from matching this one.
    c->serial = conn_next_serial();
    nmw_update_clock();
    c->last_access = nmw_clock_seconds();
    c->state_buffer = state;
    // The context's value is only the starting point; nmw_circ_set_timeout changes it for a single
    // circuit.
    c->idle_timeout = ctx->idle_timeout;
    c->transient = 0;
    c->context = ctx;
    nmw_set_errno(NMW_OK);
    return c;
}

// Asks the front to move the client to server target, along with its state and the given data.
// NMW_OK means only that the request was queued; the outcome arrives later in SwitchFinish. Until
// then writes and disconnects are refused and incoming data is sent back.
int nmw_circ_switch(circ_t* circ, uint32_t serial, int target, const void* data, int length) {
    const int bad = HandleError(circ, serial);
    if (bad < 0) return nmw_set_errno(bad);
    if (circ->transient != 0) return nmw_set_errno(NMW_EALREADY);
    if (length < 0 || (length > 0 && data == nullptr) || target < 0 || target > 0xFFFF) {
        return nmw_set_errno(NMW_EINVAL);
    }
    // With 100 bytes of state and 20 of data the body takes 10 + 100 + 20 = 130 bytes.
    const int state_size = circ->state_buffer != nullptr ? circ->context->state_size : 0;
    // The whole request travels in one frame.
    if (10 + static_cast<int64_t>(state_size) + length > kVecContentMax) return nmw_set_errno(NMW_EFULL);
    unsigned char head[10];
    nmw_store_be16(head, static_cast<uint16_t>(target));
    nmw_store_be32(head + 2, static_cast<uint32_t>(state_size));
    nmw_store_be32(head + 6, static_cast<uint32_t>(length));
    const VecPiece pieces[3] = {{head, 10}, {circ->state_buffer, state_size}, {data, length}};
    const int rc = vec_frame_queue(circ->parent, AddrNumber(circ), circ->port, VEC_SWITCH, pieces, 3);
    if (rc < 0) return rc;
    // Set only after the request is queued; otherwise a failed call would leave the circuit
    // blocked with no answer to release it.
    circ->transient = 1;
    return nmw_set_errno(NMW_OK);
}

int nmw_circ_is_valid(const circ_t* circ, uint32_t serial) {
    return circ != nullptr && serial != 0 && circ->serial == serial ? 1 : 0;
}

// Compares without testing validity, so two null handles with serial 0 are equal.
int nmw_circ_handle_equal(const circ_t* a, uint32_t serial_a, const circ_t* b, uint32_t serial_b) {
    return a == b && serial_a == serial_b ? 1 : 0;
}

void nmw_circ_clear(NmwCircHandle* handle) {
    if (handle != nullptr) *handle = NmwCircHandle{};
}

int nmw_circ_get_index(const tcpctx* context, const circ_t* circ) {
    if (context == nullptr || context->circ_array < 0) return nmw_set_errno(NMW_EINVAL);
    return nmw_array_index_of(context->circ_array, circ);
}

NmwCircHandle nmw_circ_from_index(const tcpctx* context, int index) {
    if (context == nullptr || context->circ_array < 0) return NmwCircHandle{};
    auto* c = static_cast<circ_t*>(nmw_array_get(context->circ_array, index));
    // No in-use test is made here, unlike in nmw_circ_poll, so the caller should check the handle
    // with nmw_circ_is_valid.
    return c != nullptr ? NmwCircHandle{c, c->serial} : NmwCircHandle{};
}

void* nmw_circ_get_state_buffer(circ_t* circ, uint32_t serial, int* size) {
    if (nmw_circ_is_valid(circ, serial) != 1) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    nmw_set_errno(NMW_OK);
    // A context without state buffers is not an error: null comes back with NMW_OK, and size is
    // not written.
    if (circ->context->state_pool < 0) return nullptr;
    if (size != nullptr) *size = circ->context->state_size;
    return circ->state_buffer;
}

int nmw_circ_get_remote_addr4(const circ_t* circ, uint32_t serial, unsigned char* addr, uint16_t* port) {
    return RemoteAddr(circ, serial, 4, addr, port);
}

int nmw_circ_get_remote_addr6(const circ_t* circ, uint32_t serial, unsigned char* addr, uint16_t* port) {
    return RemoteAddr(circ, serial, 16, addr, port);
}

int nmw_circ_remote_addr4_text(const circ_t* circ, uint32_t serial, char* out, int size) {
    return RemoteText(circ, serial, false, out, size);
}

int nmw_circ_remote_addr6_text(const circ_t* circ, uint32_t serial, char* out, int size) {
    return RemoteText(circ, serial, true, out, size);
}

// Chooses the form by the stored address length; a length other than 4 or 16 gives NMW_EINVAL, as
// a null circuit does.
int nmw_circ_remote_addr_text(const circ_t* circ, uint32_t serial, char* out, int size) {
    if (circ != nullptr && circ->addr_len == 4) return RemoteText(circ, serial, false, out, size);
    if (circ != nullptr && circ->addr_len == 16) return RemoteText(circ, serial, true, out, size);
    return nmw_set_errno(NMW_EINVAL);
}

tcpctx* nmw_circ_get_tcpcontext(const circ_t* circ) { return circ != nullptr ? circ->context : nullptr; }

// The connection may already have ended while its circuit waits for nmw_circ_poll, so the caller
// has to check the handle.
NmwConnHandle nmw_circ_get_parent_conn(const circ_t* circ) {
    return circ != nullptr ? circ->parent : NmwConnHandle{};
}

// The time still counts from the last received data, not from this call, so a shorter value can
// end the circuit at the next visit of nmw_circ_poll.
int nmw_circ_set_timeout(circ_t* circ, uint32_t serial, int seconds) {
    const int bad = HandleError(circ, serial);
    if (bad < 0) return nmw_set_errno(bad);
    circ->idle_timeout = seconds;
    return nmw_set_errno(NMW_OK);
}

void nmw_circ_show_stat(const tcpctx* context) {
    nmw_log_printf("nmw_circ_show_stat:\n");
    if (context == nullptr || context->circ_array < 0) return;
    for (void* e = nmw_array_first(context->circ_array); e != nullptr; e = nmw_array_next(context->circ_array, e)) {
        const auto* c = static_cast<const circ_t*>(e);
        const int used = nmw_sbuf_used(&c->recv);
        nmw_log_printf("serial:%d remote_port:%d buf_use:%d last_access:%d\n", static_cast<int>(c->serial), c->port,
                       used, c->last_access);
        if (used > 0) {
            nmw_log_printf("Buffer:\n");
            // Dumps only the unread bytes and leaves them in the buffer.
            nmw_log_hexdump(c->recv.data + c->recv.start, used);
        }
    }
}

// Takes one record with a 2-byte big-endian length. An incomplete record returns 0 and consumes
// nothing, which makes RecvData wait for more. The bytes 00 03 61 62 63 deliver 3 and consume 5;
// 00 00 delivers an empty record.
int nmw_circ_parser_len16(circ_t* circ, uint32_t serial) {
    unsigned char* p = nullptr;
    int used = 0;
    nmw_sbuf_peek(&circ->recv, &p, &used);
    if (used < 2) return 0;
    const int length = nmw_load_be16(p);
    if (used < 2 + length) return 0;
    return Deliver(circ, serial, p + 2, length, 2 + length);
}

// Works like nmw_circ_parser_len16 with a 4-byte length, but a length above kRecordMax32 is an
// error, on which RecvData closes the circuit.
int nmw_circ_parser_len32(circ_t* circ, uint32_t serial) {
    unsigned char* p = nullptr;
    int used = 0;
    nmw_sbuf_peek(&circ->recv, &p, &used);
    if (used > kRecordMax32) return nmw_set_errno(NMW_ETOOLONGPROTO);
    if (used < 4) return 0;
    const uint32_t length = nmw_load_be32(p);
    // Must come before the casts to int below, which rely on this limit.
    if (length > static_cast<uint32_t>(kRecordMax32)) return nmw_set_errno(NMW_ETOOLONGPROTO);
    if (static_cast<int64_t>(used) < 4 + static_cast<int64_t>(length)) return 0;
    return Deliver(circ, serial, p + 4, static_cast<int>(length), 4 + static_cast<int>(length));
}

// Delivers whatever has arrived as one record, so its borders carry no meaning and the callback
// must cope with any split.
int nmw_circ_parser_raw(circ_t* circ, uint32_t serial) {
    unsigned char* p = nullptr;
    int used = 0;
    nmw_sbuf_peek(&circ->recv, &p, &used);
    if (used <= 0) return 0;
    return Deliver(circ, serial, p, used, used);
}

// Takes one line per call and delivers it without its ending. For "hi\r\n" the length starts at 3
// and consume is 4; dropping the carriage return then leaves 2 bytes to deliver, while all 4 leave
// the buffer.
int nmw_circ_parser_text(circ_t* circ, uint32_t serial) {
    unsigned char* p = nullptr;
    int used = 0;
    nmw_sbuf_peek(&circ->recv, &p, &used);
    if (used <= 0) return 0;
    const auto* end = static_cast<const unsigned char*>(std::memchr(p, '\n', static_cast<size_t>(used)));
    if (end == nullptr) return 0;
    int length = static_cast<int>(end - p);
    const int consume = length + 1;
    if (length > 0 && p[length - 1] == '\r') --length;
    return Deliver(circ, serial, p, length, consume);
}
