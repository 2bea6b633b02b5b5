/*
 * Drives the TCP side of the middleware: it creates contexts, opens and accepts connections on
 * them, and moves their traffic in one polling routine. A context holds the settings, callbacks
 * and buffer pools, and each new connection copies what it needs from it and draws its queues from
 * those pools. The poll builds the socket sets in a first walk over the connections, waits, does
 * the reading and writing in a second walk, then accepts newcomers and polls circuits. The wait
 * time, write turns and context pool are shared by all contexts, so the pool must be initialised
 * before a context is created.
 */
#include "nmw/tcp.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "nmw/circuit.h"
#include "nmw/clock.h"
#include "nmw/core.h"
#include "nmw/keyex.h"
#include "nmw/proto.h"
#include "nmw/search.h"
#include "nmw/sock.h"
#include "nmw/sw.h"
#include "nmw/task.h"

namespace {

constexpr int kSetMax = 64;
// Upper bound for the wait that AdaptSelectWait builds up. It grows by one per quiet poll, so
// reaching the bound from 0 takes 100000 quiet polls in a row.
constexpr int kMaxSelectWait = 100000;
constexpr int kLowatBytes = 16384;

// State shared by all contexts. The pool stays -1 until nmw_tcpcontext_pool_init makes it.
// write_spread is used as a divisor and must stay at least 1, and write_phase runs from 0 to
// write_spread - 1. The activity flag covers one poll and decides whether the next wait gets
// shorter or longer.
struct PollState {
    int pool = -1;
    int select_wait = 0;
    int write_spread = 1;
    int write_phase = 0;
    bool activity = false;
};

PollState& PollGlobals() {
    static PollState state;
    return state;
}

// Swaps the two bytes on a little-endian host only: port 8080 is 0x1F90 and becomes 0x901F. The
// choice is made at compile time, so a big-endian build returns the port unchanged.
uint16_t ToNetworkOrder(uint16_t port) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<uint16_t>((port >> 8) | (port << 8));
    }
    return port;
}

// Swapping twice restores the value, so the same function serves both directions.
uint16_t ToHostOrder(uint16_t port) { return ToNetworkOrder(port); }

int HostPort(const tcpctx* ctx) { return ToHostOrder(ctx->port); }

// The format takes the port as its one argument. The buffer has 32 bytes because an array name may
// have 31 characters plus the terminator; snprintf would cut a longer name rather than overrun.
// Returns the index of the array, and callers treat a negative one as failure.
int CreatePool(const char* format, int port, uint32_t elem_size, int count) {
    char name[32];
    std::snprintf(name, sizeof(name), format, port);
    return init_array(elem_size, count, name);
}

// Each call skips a pool that does not exist and leaves its index at -1, so this also works on a
// context whose creation stopped halfway. Connections still holding queues from these pools must
// be released first, as nmw_tcpcontext_cleanup does.
void EndContextPools(tcpctx* ctx) {
    nmw_limit_array_end(&ctx->state_pool);
    nmw_limit_array_end(&ctx->pool_plain_recv);
    nmw_limit_array_end(&ctx->pool_plain_send);
    nmw_limit_array_end(&ctx->pool_raw_recv);
    nmw_limit_array_end(&ctx->pool_raw_send);
}

// Resetting the field to -1 makes a second call do nothing and takes the context out of the
// listening checks in nmw_tcp_poll.
void CloseListenSocket(tcpctx* ctx) {
    if (ctx->listen_socket >= 0) nmw_socket_close(ctx->listen_socket);
    ctx->listen_socket = -1;
}

// Picks the record stages by the option bits and checks the key length.
int ChooseStages(tcpctx* ctx) {
    const int opt = ctx->options;
    // The first matching bit wins: with both the Blowfish and Rijndael bits set, Blowfish is used
    // and the key length is checked by its rule. With no cipher bit the plain stages are used.
    if (opt & NMW_OPT_BLOWFISH) {
        ctx->decoder = nmw_blowfish_decoder;
        ctx->encoder = nmw_blowfish_encoder;
    } else if (opt & NMW_OPT_RIJNDAEL) {
        ctx->decoder = nmw_rijndael_decoder;
        ctx->encoder = nmw_rijndael_encoder;
    } else if (opt & NMW_OPT_TWOFISH) {
        nmw_log_printf("Fatal: Twofish algorithm is not supported now\n");
        return NMW_ENOTSUPPORTED;
    } else {
        ctx->decoder = nmw_plain_decoder;
        ctx->encoder = nmw_plain_encoder;
    }
    // Blowfish takes any length from 4 to 56, Rijndael only 16, 24 or 32, so a length of 20 passes
    // for the first and fails for the second. Without a cipher the length is not looked at.
    const int len = ctx->key_length;
    bool key_ok = true;
    if (opt & NMW_OPT_BLOWFISH) {
        key_ok = len >= 4 && len <= 56;
    } else if (opt & (NMW_OPT_RIJNDAEL | NMW_OPT_TWOFISH)) {
        key_ok = len == 16 || len == 24 || len == 32;
    }
    if (!key_ok) {
        nmw_log_printf("Fatal:1201 tcp: bad secret key length: %d\n", len);
        return NMW_EKEYLEN;
    }
    const bool only_recv = (opt & NMW_BLOCK_CIPHER_ONLY_RECV) != 0;
    const bool only_send = (opt & NMW_BLOCK_CIPHER_ONLY_SEND) != 0;
    if (only_recv && only_send) {
        nmw_log_printf("Fatal: cannot use NMW_BLOCK_CIPHER_ONLY_RECV and NMW_BLOCK_CIPHER_ONLY_SEND at the same time\n");
        return NMW_EINVAL;
    }
    // The cipher was set for both directions above; a one-way option puts the plain stage back on
    // the other side. This has to come after the stage choice, which would otherwise overwrite it.
    // Asking for both one-way options was refused above, as it would leave no direction
    // enciphered.
    if (only_recv) ctx->encoder = nmw_plain_encoder;
    if (only_send) ctx->decoder = nmw_plain_decoder;
    return NMW_OK;
}

// Returns NMW_OK or a negative code. On failure the socket is left open in the context, and
// FailCreate closes it. Failing to set keepalive or the send buffer size is only logged, because
// the listener works without them.
int OpenListenSocket(tcpctx* ctx, const char* address) {
    const char* addr_text = address != nullptr ? address : "(null)";
    const int port = HostPort(ctx);
    const int sock = nmw_socket_create();
    if (sock < 0) {
        nmw_log_printf("Fatal:1204 socket() fail addr:%s port:%d os_err:%s\n", addr_text, port, nmw_os_error_text());
        return NMW_ESOCKET;
    }
    // Stored before anything else can fail, so that the early returns below need not close the
    // socket themselves.
    ctx->listen_socket = sock;
    // Has to come before the bind, since address reuse is decided when the address is bound.
    if (nmw_socket_set_reuseaddr(sock) < 0) {
        nmw_log_printf("Fatal:1277 setsockopt(SO_REUSEADDR) fail:%s\n", nmw_os_error_text());
        return NMW_ESETSOCKOPT;
    }
    if (nmw_socket_set_keepalive(sock) < 0) {
        nmw_log_printf_verbose("warning: nmw_socket_set_keepalive fail (%s)\n", nmw_os_error_text());
    }
    if (nmw_socket_bind(sock, address, port) < 0) {
        nmw_log_printf("Fatal:1207 bind() error. os_err:%s addr:%s port:%d\n", nmw_os_error_text(), addr_text, port);
        return NMW_EBIND;
    }
    // With port 0 the system picks the port; keep the one it picked.
    unsigned char local[16];
    int local_len = 0;
    uint16_t local_port = 0;
    if (nmw_socket_get_local(sock, local, &local_len, &local_port) == 0) ctx->port = ToNetworkOrder(local_port);
    nmw_log_printf_verbose("nmw_tcpcontext bound to local port %d\n", HostPort(ctx));
    if (nmw_socket_listen(sock) < 0) {
        nmw_log_printf("Fatal:1208 listen() error. os_err:%s addr:%s port:%d\n", nmw_os_error_text(), addr_text, port);
        return NMW_ELISTEN;
    }
    if (nmw_set_so_sndbuf(sock) < 0) nmw_log_printf("nmw_tcpcontext_create warning: cannot set SNDBUF size. ignoring.\n");
    return NMW_OK;
}

// Each pool has one element per allowed connection. The pool names carry the port the caller asked
// for, not the one the system may have picked, so a context created with port 0 gets names such as
// "rb0". On failure the pools already made stay in the context for FailCreate to end.
int CreateContextPools(tcpctx* ctx, int given_port) {
    const int n = ctx->conn_limit;
    if (ctx->state_size > 0) {
        ctx->state_pool = CreatePool("stateb%d", given_port, static_cast<uint32_t>(ctx->state_size), n);
        if (ctx->state_pool < 0) {
            ctx->state_pool = -1;
            nmw_log_printf("Fatal:1265 Memory shortage when creating tcpcontext state buffer\n");
            return NMW_EARRAY;
        }
        nmw_log_printf_verbose("Note:10345 nmw_tcpcontext_create could allocate state buffer.\n");
    }
    ctx->pool_plain_recv = CreatePool("rb%d", given_port, static_cast<uint32_t>(ctx->recv_size), n);
    // Raw queue elements are 8 bytes larger than their plain counterparts: a recv_size of 4096
    // gives plain elements of 4096 bytes and raw ones of 4104.
    ctx->pool_raw_recv = CreatePool("erb%d", given_port, static_cast<uint32_t>(ctx->recv_size) + 8, n);
    ctx->pool_plain_send = CreatePool("wb%d", given_port, static_cast<uint32_t>(ctx->send_size), n);
    ctx->pool_raw_send = CreatePool("ewb%d", given_port, static_cast<uint32_t>(ctx->send_size) + 8, n);
    // The four queue pools are tried together and checked once; a failed one leaves a negative
    // index, which the clean-up passes over.
    if (ctx->pool_plain_recv < 0 || ctx->pool_raw_recv < 0 || ctx->pool_plain_send < 0 || ctx->pool_raw_send < 0) {
        return NMW_EARRAY;
    }
    return NMW_OK;
}

// Undoes a partly built context and returns null so that callers can return its result directly.
// It relies on the pool indexes and the listening socket being -1 until they are made. The error
// code is set last, so the clean-up calls cannot replace it.
tcpctx* FailCreate(tcpctx* ctx, int code) {
    EndContextPools(ctx);
    CloseListenSocket(ctx);
    nmw_array_free(PollGlobals().pool, ctx);
    nmw_set_errno(code);
    return nullptr;
}

// Copies what a new connection takes from its context and the defaults of a
// fresh record.
void FillConnection(conn_t* c, tcpctx* ctx, int sock, int server_side) {
    // Must be read before the assignment below wipes the record, because both the secrets slot and
    // the index field are restored from it.
    const int index = nmw_conn_get_index(c);
    *c = conn_t{};
    c->secrets = conn_secrets_at(index);
    // The secrets live outside the record, so wiping the record does not reach them; without this
    // a reused slot would start with the values of its former connection.
    if (c->secrets != nullptr) *c->secrets = NmwConnSecrets{};
    c->socket = sock;
    c->options = ctx->options;
    c->key_length = ctx->key_length;
    c->server_side = server_side;
    // Stages and callbacks are copied at this moment. Changing them on the context later affects
    // connections made afterwards, not the copies held by existing ones.
    c->decoder = ctx->decoder;
    c->parser = ctx->parser;
    c->encoder = ctx->encoder;
    c->accept_watcher = ctx->accept_watcher;
    c->hiwater_accept_watcher = ctx->hiwater_accept_watcher;
    c->close_watcher = ctx->close_watcher;
    c->circ_parser = ctx->circ_parser;
    c->circ_accept = ctx->circ_accept;
    c->circ_hiwater_accept = ctx->circ_hiwater_accept;
    c->circ_close = ctx->circ_close;
    c->record_callback = ctx->record_callback;
    c->circ_record_callback = ctx->circ_record_callback;
    c->circ_array = ctx->circ_array;
    c->circ_addr_index = ctx->circ_addr_index;
    c->vp = ctx->vp;
    c->sw_context = ctx->sw_context;
    c->context = ctx;
    // The clock is refreshed first so that last_access is not an old reading, which would bring
    // the idle timeout forward.
    nmw_update_clock();
    c->last_access = nmw_clock_seconds();
    c->idle_timeout = ctx->idle_timeout;
    c->index = index;
    c->keyex_state = 0;
    // Handles pair the record's address with this number, so a handle kept from an earlier user of
    // the same slot can be told apart from one for the new connection.
    c->serial = conn_next_serial();
    c->next_read = 0;
    c->parse_count = ctx->parse_count;
    // Index 0 counts as an existing pool in this code, so the zeros left by the wipe would be
    // misleading; -1 says that no buffer has been taken yet.
    c->state_buffer_pool = -1;
    c->plain_recv.pool = c->plain_send.pool = c->raw_recv.pool = c->raw_send.pool = c->sw_pending.pool = -1;
}

// Call only when the context has a state pool. Returns false when the pool is empty, and the
// caller then gives up the connection. The element is cleared because pool elements are reused and
// the new connection must start from zeroed state.
bool TakeStateBuffer(conn_t* c, tcpctx* ctx) {
    c->state_buffer_pool = ctx->state_pool;
    c->state_buffer_size = ctx->state_size;
    c->state_buffer = nmw_array_alloc(ctx->state_pool);
    if (c->state_buffer == nullptr) return false;
    std::memset(c->state_buffer, 0, static_cast<size_t>(ctx->state_size));
    return true;
}

// Stops at the first queue that cannot be set up, so on false some queues may be taken and others
// not. Callers pass the connection to conn_free in that case.
bool TakeQueues(conn_t* c, tcpctx* ctx) {
    return nmw_sbuf_init(&c->plain_recv, ctx->pool_plain_recv) == 0 &&
           nmw_sbuf_init(&c->raw_recv, ctx->pool_raw_recv) == 0 &&
           nmw_sbuf_init(&c->plain_send, ctx->pool_plain_send) == 0 &&
           nmw_sbuf_init(&c->raw_send, ctx->pool_raw_send) == 0;
}

NmwConnHandle FailConnect(conn_t* c, int code) {
    // conn_free releases the queues taken so far and closes the socket.
    conn_free(c, 0, 0);
    // Set after conn_free, so the caller sees the reason for the failed connect and not a code
    // left by the release.
    nmw_set_errno(code);
    return NmwConnHandle{};
}

// Runs for connections without options only. The count already includes the new connection, so
// with a hiwater of 10 the ordinary watcher sees counts up to 8, and from 9 on the hiwater watcher
// is called instead. Without an ordinary watcher neither is called. A negative answer frees the
// connection, so the caller must not use it afterwards.
void RunAcceptWatchers(conn_t* c, tcpctx* ctx) {
    if (ctx->accept_watcher == nullptr || c->options != 0) return;
    if (ctx->conn_count < ctx->hiwater - 1) {
        if (ctx->accept_watcher(c, c->serial) < 0) {
            nmw_log_printf_verbose("Warning:4103 tcp: acceptwatcher fail fd:%d\n", c->socket);
            conn_free(c, 0, 0);
        }
        return;
    }
    nmw_log_printf_verbose("try_accept: hiwater (now:%d hiw:%d)\n", ctx->conn_count, ctx->hiwater);
    if (ctx->hiwater_accept_watcher != nullptr && ctx->hiwater_accept_watcher(c, c->serial, ctx->conn_count) < 0) {
        nmw_log_printf_verbose("Warning: 4106 tcp: hiwater acceptwatcher fail fd:%d\n", c->socket);
        conn_free(c, 0, 0);
    }
}

// The limit itself still counts as alive: with last_access 100 and a timeout of 30, second 130 is
// in time and 131 is not. The subtraction is done in 64 bits so that a large timeout cannot wrap
// around.
bool TimedOut(const conn_t* c, int32_t now) {
    return static_cast<int64_t>(c->last_access) < static_cast<int64_t>(now) - c->idle_timeout;
}

// A non-blocking connect reports its completion by the socket becoming writable, so a connection
// still being set up has to wait for writing even with nothing queued.
bool WantsWrite(const conn_t* c) {
    return nmw_sbuf_used(&c->raw_send) > 0 || (c->context->nonblocking_connect != 0 && c->connected == 0);
}

// The step before the wait. An open connection is flushed and entered in the socket sets; a closed
// one is kept until its queued output has left or its time is up, and is then freed.
void FirstPassOne(conn_t* c, int32_t now) {
    PollState& s = PollGlobals();
    if (c->closed == 0) {
        // What the owner queued since the last poll leaves before the wait,
        // so that the wait can already see the answer coming back. A write
        // wanted is activity, whether it leaves now or waits for the socket.
        if (nmw_sbuf_used(&c->plain_send) > 0 || nmw_sbuf_used(&c->raw_send) > 0) {
            s.activity = true;
            // A false result ends the step here, and the connection is not touched again in this
            // pass.
            if (!nmw_conn_flush(c)) return;
        }
        if (WantsWrite(c)) {
            s.activity = true;
            // Write interest is spread over several polls by nmw_tcp_write_turn. The activity flag
            // is set even when it is not this connection's turn, so the wait stays short until the
            // turn comes.
            if (nmw_tcp_write_turn(c)) nmw_fdset_add_write(c->socket);
        }
        // With a full raw queue the socket is left out: the wait would otherwise return at once,
        // again and again, for bytes that have no room. Reading resumes by itself once the queue
        // has space.
        if (nmw_sbuf_space(&c->raw_recv) > 0) nmw_fdset_add_read(c->socket);
        return;
    }
    // Closed by the owner but with output still queued. The idle timeout bounds how long a peer
    // that does not read can hold the record.
    if (nmw_sbuf_used(&c->plain_send) > 0 || nmw_sbuf_used(&c->raw_send) > 0) {
        if (TimedOut(c, now)) {
            nmw_log_printf_verbose("tcp: absolute close_timeout for ser:%d! calling closewatcher 2.\n",
                                   static_cast<int>(c->serial));
            conn_free(c, 1, NMW_CLOSE_TIMEOUT);
            nmw_log_printf_verbose("tcp: conn_free(c,1) and continue 2.\n");
        } else if (nmw_sbuf_used(&c->raw_send) > 0) {
            nmw_log_printf_verbose("tcp: check if I can write/read some data to client while closed_flag is true.. ser:%d.\n",
                                   static_cast<int>(c->serial));
            s.activity = true;
            nmw_fdset_add_read(c->socket);
            nmw_fdset_add_write(c->socket);
        }
        return;
    }
    // A connection closed before its key exchange finished is freed with 0 and no reason; any
    // other drained one is freed with 1 and NMW_CLOSE_FLUSHED.
    if (c->options != 0 && c->keyex_state != kKeyexDone) {
        conn_free(c, 0, 0);
        nmw_log_printf_verbose("tcp: conn_free(c,0) and continue 1.\n");
    } else {
        conn_free(c, 1, NMW_CLOSE_FLUSHED);
        nmw_log_printf_verbose("tcp: conn_free(c,1) and continue 1.\n");
    }
}

// The step after the wait. The timeout is checked first, so an expired connection is closed even
// if its socket has just become ready. The socket sets are consulted only when the matching count
// from the wait is above 0.
void SecondPassOne(conn_t* c, int32_t now, int read_count, int write_count) {
    if (TimedOut(c, now)) {
        nmw_log_printf_verbose("Warning:4105 connection timeout. fd:%d sec:%d\n", c->socket, c->idle_timeout);
        nmw_conn_close(NmwConnHandle{c, c->serial});
        ++c->context->stat.timeouts;
        ++nmw_stat().conn_timeout;
        return;
    }
    const int readable = read_count > 0 && nmw_fdset_is_readable(c->socket) ? 1 : 0;
    const int writable = write_count > 0 && nmw_fdset_is_writable(c->socket) ? 1 : 0;
    if (readable != 0) PollGlobals().activity = true;
    // Skips quiet connections cheaply. One that is not idle goes on to nmw_conn_io even when its
    // socket is not ready, so work already in its queues is not held up until new bytes arrive.
    if (readable == 0 && writable == 0 && nmw_conn_is_idle(c)) return;
    nmw_conn_io(c, readable, writable);
}

// Walks the connections newest first; the next one is taken before the step
// so that a step that frees its own connection does not end the walk.
template <typename Step>
void ForEachConnection(Step step) {
    const ElementDescriptor* d = nmw_array_head(nmw_conn_pool());
    while (d != nullptr) {
        // This covers a step that frees its own connection. A step must not release the next older
        // one, since the walk already holds that descriptor. Connections allocated during the walk
        // become the new head and are not visited.
        const ElementDescriptor* next = d->older;
        step(static_cast<conn_t*>(d->element));
        d = next;
    }
}

// Shrinks the wait fast under load and grows it slowly when quiet. An active poll turns 1000 into
// 490 (half, less 10), and 21 into 10, then 0, which is raised to 1. A quiet poll adds 1 up to the
// bound. In wait mode 0 the value is left alone.
void AdaptSelectWait() {
    PollState& s = PollGlobals();
    if (nmw_poll_wait_mode() == 0) return;
    if (s.activity) {
        if (s.select_wait > 0) s.select_wait /= 2;
        s.select_wait -= 10;
        if (s.select_wait <= 0) s.select_wait = 1;
    } else if (s.select_wait < kMaxSelectWait) {
        ++s.select_wait;
    }
}

// Reasons 60 to 100 of nmw_tcpcontext_check_circuit, 0 for a sound circuit.
int CheckCircuitRecord(const tcpctx* ctx, const circ_t* c) {
    // Each pointer is checked for lying in its pool before it is followed, so the order of the
    // tests matters. Reason 80 means that the parent's slot now belongs to a connection with
    // another serial.
    if (nmw_array_contains(ctx->circ_array, c) != 1) return 60;
    if (nmw_array_contains(nmw_conn_pool(), c->parent.conn) != 1) return 70;
    if (c->parent.conn->serial != c->parent.serial) return 80;
    if (ctx->state_pool >= 0 && c->state_buffer == nullptr) return 90;
    if (c->state_buffer != nullptr && nmw_array_contains(ctx->state_pool, c->state_buffer) != 1) return 100;
    return 0;
}

}  // namespace

int nmw_tcpcontext_pool_init() {
    PollState& s = PollGlobals();
    // Starts the wait at 0 and lets it adapt from there. write_spread is not reset, so a value set
    // earlier stays in force.
    s.select_wait = 0;
    s.write_phase = 0;
    return nmw_limit_array_init(sizeof(tcpctx), nmw_limits().tcp_context_limit, "tcpctx", &PollGlobals().pool);
}

int nmw_tcpcontext_pool_end() { return nmw_limit_array_end(&PollGlobals().pool); }

tcpctx* tcpctx_first() { return static_cast<tcpctx*>(nmw_array_first(PollGlobals().pool)); }

tcpctx* tcpctx_next(tcpctx* context) { return static_cast<tcpctx*>(nmw_array_next(PollGlobals().pool, context)); }

int nmw_tcpcontext_local_port(const tcpctx* context) { return context != nullptr ? HostPort(context) : 0; }

int nmw_tcp_select_wait() { return PollGlobals().select_wait; }

// With a spread of 4, the connection with index 10 has its turn when the phase is 2. The phase
// moves on by one each poll, so its turn comes every fourth poll; with a spread of 1 it is always
// its turn.
bool nmw_tcp_write_turn(const conn_t* c) { return c->index % PollGlobals().write_spread == PollGlobals().write_phase; }

// Returns null on failure. Arguments are checked before a record is taken, and later failures go
// through FailCreate, which gives back everything obtained so far. A conn_limit of 0 is let
// through the argument check, and port 0 lets the system choose the listening port.
tcpctx* nmw_tcpcontext_create(int listening, const char* bind_address, int port, int conn_limit, int recv_size,
                              int send_size, int idle_timeout, int options, int key_length, int nonblocking_connect,
                              int nodelay, int state_size) {
    if (conn_limit < 0 || recv_size <= 0 || send_size <= 0 || state_size < 0 || port < 0 || port > 0xFFFF) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    auto* ctx = static_cast<tcpctx*>(nmw_array_alloc(PollGlobals().pool));
    if (ctx == nullptr) return nullptr;
    *ctx = tcpctx{};
    ctx->listening = listening != 0 ? 1 : 0;
    ctx->idle_timeout = idle_timeout;
    ctx->options = options;
    ctx->key_length = key_length;
    ctx->conn_limit = conn_limit;
    ctx->recv_size = ctx->recv_size2 = recv_size;
    ctx->send_size = ctx->send_size2 = send_size;
    ctx->state_size = state_size;
    ctx->state_count = conn_limit;
    // Must be set before the first possible FailCreate: with the zeros from the wipe, the clean-up
    // would end pool 0, which may belong to something else. The same goes for listen_socket below,
    // where 0 would be closed as a socket.
    ctx->state_pool = ctx->pool_plain_recv = ctx->pool_plain_send = ctx->pool_raw_recv = ctx->pool_raw_send = -1;
    ctx->nonblocking_connect = nonblocking_connect;
    ctx->nodelay = nodelay;
    ctx->accepting = 1;
    ctx->listen_socket = -1;
    ctx->read_delay_min = -1;
    ctx->read_delay_max = -1;
    ctx->hiwater = kDefaultHiwater;
    ctx->circ_hiwater = kDefaultHiwater;
    ctx->circ_array = ctx->circ_recv_pool = ctx->circ_addr_index = -1;
    ctx->port = ToNetworkOrder(static_cast<uint16_t>(port));
    int rc = ChooseStages(ctx);
    if (rc < 0) return FailCreate(ctx, rc);
    ctx->parse_count = 1;
    ctx->touch_on_read = 1;
    ctx->touch_on_write = 0;
    ctx->own_index = nmw_array_index_of(PollGlobals().pool, ctx);
    if (ctx->listening != 0) {
        rc = OpenListenSocket(ctx, bind_address);
        if (rc < 0) return FailCreate(ctx, rc);
    }
    // Takes the caller's port, because OpenListenSocket may have replaced ctx->port with the one
    // the system picked.
    rc = CreateContextPools(ctx, port);
    if (rc < 0) return FailCreate(ctx, rc);
    ++nmw_stat().tcpcontext_create;
    nmw_set_errno(NMW_OK);
    return ctx;
}

// Connections go first, then the listening socket and the pools, and the record itself last,
// because connections reach the context through their own pointer. The context pointer is dead
// after this call. Null is ignored.
void nmw_tcpcontext_cleanup(tcpctx* context) {
    if (context == nullptr) return;
    nmw_conn_close_tcpcontext_all(context);
    // Connections still alive would outlive the queue pools ended below;
    // release them now (the finalizer runs, the close watcher does not).
    const int pool = nmw_conn_pool();
    void* e = nmw_array_first(pool);
    while (e != nullptr) {
        // Taken before the connection may be freed, because the lookup needs an element still in
        // use.
        void* next = nmw_array_next(pool, e);
        auto* c = static_cast<conn_t*>(e);
        if (c->context == context) nmw_conn_free(c);
        e = next;
    }
    CloseListenSocket(context);
    nmw_vecsv_end(context);
    EndContextPools(context);
    nmw_array_free(PollGlobals().pool, context);
    ++nmw_stat().tcpcontext_cleanup;
    nmw_set_errno(NMW_OK);
}

// Returns a handle of connection and serial, or an empty handle with the error number set. Until
// the record is filled, failures close the socket directly; after that the record owns it and they
// go through FailConnect.
NmwConnHandle tcpcontext_connect(tcpctx* ctx, const char* host, int port) {
    if (ctx == nullptr || host == nullptr || port < 0 || port > 0xFFFF) {
        nmw_set_errno(NMW_EINVAL);
        return NmwConnHandle{};
    }
    const int sock = nmw_socket_create();
    if (sock < 0) {
        nmw_set_errno(NMW_ESOCKET);
        return NmwConnHandle{};
    }
    // Done before the connect, which would otherwise block the poll loop until the peer answers.
    if (ctx->nonblocking_connect != 0 && nmw_socket_set_nonblock(sock) < 0) {
        nmw_socket_close(sock);
        nmw_set_errno(NMW_ESETSOCKOPT);
        return NmwConnHandle{};
    }
    if (nmw_socket_set_keepalive(sock) < 0) nmw_log_printf("warning: failed to set KEEPALIVE socket option\n");
    // Checked before connecting, so a full context does not bother the peer.
    if (ctx->conn_count >= ctx->conn_limit) {
        nmw_socket_close(sock);
        nmw_log_printf("error: cannot over max conn, conn_in_use=%d, max_conn=%d\n", ctx->conn_count, ctx->conn_limit);
        nmw_set_errno(NMW_EFULL);
        return NmwConnHandle{};
    }
    unsigned char peer[16] = {};
    int peer_len = 0;
    unsigned char local[16] = {};
    int local_len = 0;
    uint16_t local_port = 0;
    // nmw_socket_connect closes the socket itself when the connect fails.
    const int rc = nmw_socket_connect(sock, host, port, peer, &peer_len, local, &local_len, &local_port, ctx);
    if (rc < 0) {
        // This code is the exception to the rule above: the socket is still open and has to be
        // closed here.
        if (rc == NMW_EIPADDR) nmw_socket_close(sock);
        nmw_log_printf_verbose("tcp : connect: returning null_ct %p, %d\n", static_cast<void*>(nullptr), 0);
        nmw_set_errno(NMW_ECONNECT);
        return NmwConnHandle{};
    }
    nmw_log_printf_verbose("Note:10202 connect ok on %d\n", sock);
    conn_t* c = conn_alloc();
    if (c == nullptr) {
        nmw_socket_close(sock);
        nmw_set_errno(NMW_EFULL);
        return NmwConnHandle{};
    }
    FillConnection(c, ctx, sock, 0);
    // The failure paths below do not lower this count themselves; they leave the connection to
    // conn_free.
    ++ctx->conn_count;
    std::memcpy(c->peer_addr, peer, sizeof(peer));
    c->peer_addr_len = peer_len;
    c->peer_port = static_cast<uint16_t>(port);
    std::memcpy(c->local_addr, local, sizeof(local));
    c->local_addr_len = local_len;
    c->local_port = local_port;
    if (ctx->state_pool >= 0 && !TakeStateBuffer(c, ctx)) {
        nmw_log_printf("Bug:7112 connect: statebuf shortage\n");
        return FailConnect(c, NMW_ENOMEM);
    }
    if (!TakeQueues(c, ctx)) {
        nmw_log_printf_verbose("connect: cannot allocate send/recv buf\n");
        return FailConnect(c, NMW_ENOMEM);
    }
    if (ctx->nodelay != 0 && nmw_socket_set_nodelay(sock) < 0) {
        nmw_log_printf_verbose("Fatal:1213 setsockopt() fail: %s\n", nmw_os_error_text());
        return FailConnect(c, NMW_ESETSOCKOPT);
    }
    if (nmw_set_so_sndbuf(sock) < 0) nmw_log_printf_verbose("tcpcontext_connect: cannot set so_sndbuf. ignoring.\n");
    if (nmw_set_so_sndlowat(sock) < 0) nmw_log_printf_verbose("tcpcontext_connect: cannot set so_sndlowat. ignoring.\n");
    if (c->options != 0) {
        // The exchange writes to the connection, so it starts only once the queues are in place.
        // Its own error code is passed on to the caller.
        const int krc = keyex_start_client(c);
        if (krc < 0) {
            nmw_log_printf("Fatal:1214 keyex_start_client fail on fd:%d\n", sock);
            return FailConnect(c, krc);
        }
    }
    ++ctx->stat.connects_made;
    ++nmw_stat().tcpcontext_connect;
    nmw_set_errno(NMW_OK);
    return NmwConnHandle{c, c->serial};
}

// Takes one connection from the listening socket. Refusals are made after the accept, by closing
// the new socket, so the refused peer leaves the backlog and does not keep the listening socket
// readable. Failures are logged or silent and not returned.
void tcpcontext_try_accept(tcpctx* ctx) {
    unsigned char peer[16] = {};
    int peer_len = 16;
    uint16_t peer_port = 0;
    unsigned char local[16] = {};
    int local_len = 0;
    uint16_t local_port = 0;
    const int sock =
        nmw_socket_accept(ctx->listen_socket, peer, &peer_len, &peer_port, local, &local_len, &local_port, ctx);
    if (sock < 0) return;
    if (ctx->accepting == 0) {
        nmw_log_printf_verbose("Warning:4312 tcpcontext_try_accept: no more accept\n");
        nmw_socket_close(sock);
        return;
    }
    if (ctx->conn_count >= ctx->conn_limit) {
        nmw_log_printf_verbose("Warning:4225 nmw_tcpcontext_create: reached max connection num %d\n", ctx->conn_limit);
        nmw_socket_close(sock);
        return;
    }
    if (ipv4filter_check(ctx->conn_filter, ctx->conn_filter_count, peer, peer_len, "conn") != 0) {
        nmw_socket_close(sock);
        return;
    }
    conn_t* c = conn_alloc();
    if (c == nullptr) {
        nmw_log_printf_verbose("Warning:4102 tcp: conn_alloc fail no more accept. max:%d port:%d\n", ctx->conn_limit,
                               HostPort(ctx));
        nmw_socket_close(sock);
        return;
    }
    FillConnection(c, ctx, sock, 1);
    ++ctx->conn_count;
    std::memcpy(c->peer_addr, peer, sizeof(peer));
    c->peer_addr_len = peer_len;
    c->peer_port = peer_port;
    std::memcpy(c->local_addr, local, sizeof(local));
    c->local_addr_len = local_len;
    c->local_port = local_port;
    // On a context with circuits the connection only notes the pool and size and takes no buffer
    // itself; CheckCircuitRecord expects the state buffers on the circuits.
    if (ctx->circ_array >= 0) {
        c->state_buffer_pool = ctx->state_pool;
        c->state_buffer_size = ctx->state_size;
    } else if (ctx->state_pool >= 0) {
        if (!TakeStateBuffer(c, ctx)) {
            nmw_log_printf("Bug:7109 state buffer is full.(accept)\n");
            conn_free(c, 0, 0);
            return;
        }
        nmw_log_printf_verbose("Note:10342 allocated state buffer for conn.\n");
    }
    if (!TakeQueues(c, ctx)) {
        nmw_log_printf_verbose("accept: cannot allocate send/recv buf\n");
        conn_free(c, 0, 0);
        return;
    }
    if (ctx->sw_context != nullptr && sw_take_pending_queue(ctx->sw_context, &c->sw_pending) < 0) {
        nmw_log_printf_verbose("accept: cannot allocate switch pending buf\n");
        conn_free(c, 0, 0);
        return;
    }
    nmw_log_printf_verbose("Note:10200 new connection fd:%d I:%d sbuflen:%d\n", sock, c->index, c->plain_recv.capacity);
    if (ctx->nodelay != 0 && nmw_socket_set_nodelay(sock) < 0) {
        nmw_log_printf("Fatal:1209 setsockopt() fail. os_err:%s\n", nmw_os_error_text());
    }
    if (nmw_set_so_sndlowat(sock) < 0) nmw_log_printf_verbose("try_accept: cannot set sndlowat. ignoring.\n");
    // Must stay last, because a watcher that refuses the connection has it freed.
    RunAcceptWatchers(c, ctx);
}

// One round of network work. The time is read once before the wait, so both walks judge timeouts
// by the same second and the wait itself is not counted.
void nmw_tcp_poll() {
    PollState& s = PollGlobals();
    // Advanced before the first walk, so that every test of the write turn within this poll gives
    // the same answer.
    s.write_phase = (s.write_phase + 1) % s.write_spread;
    s.activity = false;
    nmw_fdset_clear();
    for (tcpctx* ctx = tcpctx_first(); ctx != nullptr; ctx = tcpctx_next(ctx)) {
        if (ctx->listening != 0 && ctx->listen_socket >= 0) nmw_fdset_add_read(ctx->listen_socket);
    }
    const int32_t now = nmw_clock_seconds();
    ForEachConnection([now](conn_t* c) { FirstPassOne(c, now); });

    int read_count = 0;
    int write_count = 0;
    nmw_select(nmw_select_fd_limit(), &read_count, &write_count, s.select_wait);

    ForEachConnection([now, read_count, write_count](conn_t* c) { SecondPassOne(c, now, read_count, write_count); });

    // Accepting comes after the second walk, so a new connection is not matched against sets built
    // before it existed, in which its socket number may have stood for one closed a moment ago.
    if (read_count > 0) {
        for (tcpctx* ctx = tcpctx_first(); ctx != nullptr; ctx = tcpctx_next(ctx)) {
            if (ctx->listening != 0 && ctx->listen_socket >= 0 && nmw_fdset_is_readable(ctx->listen_socket)) {
                s.activity = true;
                tcpcontext_try_accept(ctx);
            }
        }
    }
    for (tcpctx* ctx = tcpctx_first(); ctx != nullptr; ctx = tcpctx_next(ctx)) {
        if (ctx->circ_array >= 0) nmw_circ_poll(ctx);
    }
    AdaptSelectWait();
}

// Parser and callback are copied into connections as they are made, so set them before connecting
// or accepting.
void nmw_tcpcontext_set_conn_parser(tcpctx* context, NmwStageFunc parser, NmwRecordCallback callback) {
    if (context == nullptr) return;
    context->parser = parser;
    context->record_callback = callback;
}

void nmw_tcpcontext_set_conn_closewatcher(tcpctx* context, NmwCloseWatcher watcher) {
    if (context != nullptr) context->close_watcher = watcher;
}

// FillConnection does not copy the finalizer; it is kept on the context alone.
void nmw_tcpcontext_set_conn_finalizer(tcpctx* context, NmwFinalizer finalizer) {
    if (context != nullptr) context->finalizer = finalizer;
}

void nmw_tcpcontext_set_conn_acceptwatcher(tcpctx* context, NmwAcceptWatcher watcher) {
    if (context != nullptr) context->accept_watcher = watcher;
}

// RunAcceptWatchers reads both values from the context, so a change counts from the next accept.
// The watcher starts to be called at one below the given mark, the new connection included.
void nmw_tcpcontext_set_conn_hiwater_acceptwatcher(tcpctx* context, int hiwater, NmwHiwaterWatcher watcher) {
    if (context == nullptr) return;
    context->hiwater = hiwater;
    context->hiwater_accept_watcher = watcher;
}

void nmw_tcpcontext_set_parse_count(tcpctx* context, int n) {
    if (context != nullptr) context->parse_count = n;
}

void nmw_tcpcontext_set_touch_mode(tcpctx* context, int on_read, int on_write) {
    if (context == nullptr) return;
    context->touch_on_read = on_read;
    context->touch_on_write = on_write;
}

// Accepts 0 to 100 and answers NMW_EINVAL outside that range. The product is formed in 64 bits, as
// a large send_size times the percentage could overflow 32; the division rounds down, so 33
// percent of 1000 stores 330.
int nmw_tcpcontext_set_conn_safety_read(tcpctx* context, int percentage) {
    if (context == nullptr || percentage < 0 || percentage > 100) return nmw_set_errno(NMW_EINVAL);
    if (percentage == 0) {
        context->safety_read = 0;
    } else if (percentage == 100) {
        context->safety_read = context->send_size;
    } else {
        context->safety_read = static_cast<int32_t>(static_cast<int64_t>(percentage) * context->send_size / 100);
    }
    nmw_log_printf("Note: nmw_tcpcontext_set_conn_safety_read: set %d(rblen:%d)\n", context->safety_read,
                   context->recv_size);
    return nmw_set_errno(NMW_OK);
}

// Unusual values only cause a warning: a minimum above the maximum and an unknown distribution are
// stored as given, and whoever uses them has to cope with both.
void nmw_tcpcontext_set_read_delay(tcpctx* context, int min_ms, int max_ms, int distribution) {
    if (context == nullptr) return;
    if (distribution < 0 || distribution > 3) {
        nmw_log_printf_verbose("nmw_tcpcontext_set_read_delay: warning: distrib %d may be not suitable to your purpose\n",
                               distribution);
    }
    if (min_ms > max_ms) {
        nmw_log_printf_verbose("nmw_tcpcontext_set_read_delay: warning: min_delay_ms is larger than max_delay_ms\n");
    }
    context->read_delay_min = min_ms;
    context->read_delay_max = max_ms;
    context->read_delay_distribution = distribution;
}

// A flag of 0 does not close the listening socket. tcpcontext_try_accept goes on taking
// connections and closes them at once.
void nmw_tcpcontext_enable_accept(tcpctx* context, int flag) {
    if (context == nullptr) return;
    context->accepting = flag;
    nmw_log_printf_verbose("nmw_tcpcontext_enable_accept: set flag %d to %p\n", flag, static_cast<void*>(context));
}

// The spread is shared by all contexts, whichever one is passed. Values of 0 or less are ignored
// because the spread is a divisor.
void nmw_set_write_select_spread(tcpctx* context, int n) {
    (void)context;
    if (n > 0) {
        PollGlobals().write_spread = n;
        // Keeps the phase below the new spread. Going from 8 to 4 with phase 6 gives 2; left at 6,
        // no connection would have a write turn until the next poll.
        PollGlobals().write_phase %= n;
    }
}

void nmw_tcpcontext_set_circ_parser(tcpctx* context, NmwCircParser parser, NmwCircRecordCallback callback) {
    if (context == nullptr) return;
    context->circ_parser = parser;
    context->circ_record_callback = callback;
}

void nmw_tcpcontext_set_circ_acceptwatcher(tcpctx* context, NmwCircAcceptWatcher function) {
    if (context != nullptr) context->circ_accept = function;
}

void nmw_tcpcontext_set_circ_hiwater_acceptwatcher(tcpctx* context, int hiwater, NmwCircHiwaterWatcher function) {
    if (context == nullptr) return;
    context->circ_hiwater = hiwater;
    context->circ_hiwater_accept = function;
}

void nmw_tcpcontext_set_circ_closewatcher(tcpctx* context, NmwCircCloseWatcher function) {
    if (context != nullptr) context->circ_close = function;
}

void nmw_tcpcontext_set_circ_finalizer(tcpctx* context, NmwCircFinalizer function) {
    if (context != nullptr) context->circ_finalizer = function;
}

int nmw_tcpcontext_set_circ_switchin_watcher(tcpctx* context, NmwCircSwitchInWatcher function) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    context->circ_switchin = function;
    return nmw_set_errno(NMW_OK);
}

int nmw_tcpcontext_set_circ_switchfinish_watcher(tcpctx* context, NmwCircSwitchFinishWatcher function) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    context->circ_switchfinish = function;
    return nmw_set_errno(NMW_OK);
}

// Connections are counted by walking the shared pool and comparing the context, not taken from
// conn_count. Nothing is written when either pointer is null.
void nmw_tcpcontext_get_stat(const tcpctx* context, NmwTcpContextStat* out) {
    if (context == nullptr || out == nullptr) return;
    int conns = 0;
    ForEachConnection([&conns, context](conn_t* c) {
        if (c->context == context) ++conns;
    });
    const NmwTcpCounters& st = context->stat;
    // The structure below is filled by position, so the order of the values has to follow the
    // order of its fields.
    const int circuits = context->circ_array >= 0 ? nmw_array_usenum(context->circ_array) : 0;
    *out = NmwTcpContextStat{conns,           circuits,
                             st.read_bytes,   st.write_bytes,
                             st.read_calls,   st.read_errors,
                             st.write_calls,  st.write_errors,
                             st.accepts,      st.accept_errors,
                             st.connects,     st.connect_errors,
                             st.writes_queued, st.timeouts,
                             st.connects_made};
}

// Fills at most count handles, newest connection first, and returns how many were written, not how
// many exist. A null out gives 0.
int nmw_tcpcontext_get_conns(const tcpctx* context, NmwConnHandle* out, int count) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    int filled = 0;
    ForEachConnection([&](conn_t* c) {
        if (c->context == context && filled < count && out != nullptr) out[filled++] = NmwConnHandle{c, c->serial};
    });
    return filled;
}

int nmw_tcpcontext_get_circuits(const tcpctx* context, NmwCircHandle* out, int count) {
    if (context == nullptr || context->circ_array < 0) return nmw_set_errno(NMW_EINVAL);
    int filled = 0;
    for (void* e = nmw_array_first(context->circ_array); e != nullptr && filled < count && out != nullptr;
         e = nmw_array_next(context->circ_array, e)) {
        auto* c = static_cast<circ_t*>(e);
        out[filled++] = NmwCircHandle{c, c->serial};
    }
    return filled;
}

int nmw_tcpcontext_count_conns(const tcpctx* context, int* count, int* circuit_total) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    int conns = 0;
    int circuits = 0;
    ForEachConnection([&](conn_t* c) {
        if (c->context == context) ++conns;
        if (c->context != nullptr && c->context->circ_array >= 0) circuits += nmw_array_usenum(c->context->circ_array);
    });
    if (count != nullptr) *count = conns;
    if (circuit_total != nullptr) *circuit_total = circuits;
    return 0;
}

int nmw_tcpcontext_has_circuits(const tcpctx* context) {
    return context != nullptr && context->circ_array >= 0 ? 1 : 0;
}

// A negative answer from the function ends the walk early, but the result is still 0. A missing
// function is not an error here, unlike in nmw_tcpcontext_foreach_circuit.
int nmw_tcpcontext_foreach_conn(const tcpctx* context, int (*function)(conn_t* conn, uint32_t serial)) {
    if (context == nullptr) return nmw_set_errno(NMW_EINVAL);
    if (function == nullptr) return 0;
    const int pool = nmw_conn_pool();
    for (void* e = nmw_array_first(pool); e != nullptr; e = nmw_array_next(pool, e)) {
        auto* c = static_cast<conn_t*>(e);
        if (c->context == context && function(c, c->serial) < 0) break;
    }
    return 0;
}

// A context without circuits or a missing function gives NMW_EINVAL. A negative answer ends the
// walk, and the result is 0 in that case too. The function must not close the circuit that follows
// the one it is given, as that one is already held for the next turn.
int nmw_tcpcontext_foreach_circuit(const tcpctx* context, int (*function)(circ_t* circuit, uint32_t serial)) {
    if (context == nullptr || context->circ_array < 0 || function == nullptr) return nmw_set_errno(NMW_EINVAL);
    // The next circuit is taken first: the function may close the one it is given.
    void* e = nmw_array_first(context->circ_array);
    while (e != nullptr) {
        void* next = nmw_array_next(context->circ_array, e);
        auto* c = static_cast<circ_t*>(e);
        if (function(c, c->serial) < 0) break;
        e = next;
    }
    return 0;
}

// Returns 1 for a sound circuit and 0 otherwise, with the reason number in *reason if wanted. The
// tests run from the outside in: the context must lie in the pool before its fields are read, and
// the circuit pointer must be set and divisible by 4 before CheckCircuitRecord looks at it. An
// address ending in 2, for example, stops at reason 40.
int nmw_tcpcontext_check_circuit(const tcpctx* context, const void* circuit, int flag, int* reason) {
    (void)flag;
    int why = 0;
    if (context == nullptr) {
        why = 5;
    } else if (nmw_array_contains(PollGlobals().pool, context) != 1) {
        why = 6;
    } else if (context->circ_array < 0) {
        why = 10;
    } else if (context->state_size > 0 && context->state_pool < 0) {
        why = 20;
    } else if (circuit == nullptr) {
        why = 30;
    } else if (reinterpret_cast<uintptr_t>(circuit) % 4 != 0) {
        why = 40;
    } else if (flag == 0) {
        why = 50;
    } else {
        why = CheckCircuitRecord(context, static_cast<const circ_t*>(circuit));
    }
    if (reason != nullptr) *reason = why;
    return why == 0 ? 1 : 0;
}
