/*
 * Keeps the table of connections and moves each one's bytes through four queues: socket to
 * raw_recv, decoder to plain_recv, parser; and on the way out plain_send, encoder, raw_send,
 * socket. nmw_conn_io runs one such pass for a connection, while conn_write only queues bytes for
 * it. Connections are named by a record pointer plus a serial, and releasing a record zeroes its
 * serial so that old handles fail. The pool must be set up by nmw_conn_pool_init before conn_alloc
 * can succeed. Steps that return false have already freed the connection, so the caller must stop
 * using it at once.
 */
#include "nmw/conn.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "nmw/circuit.h"
#include "nmw/clock.h"
#include "nmw/core.h"
#include "nmw/keyex.h"
#include "nmw/proto.h"
#include "nmw/sock.h"
#include "nmw/task.h"
#include "nmw/tcp.h"
#include "nmw/util.h"

namespace {

// Serves twice: ReadStep compacts a queue whose tail room is below this, and WriteStep sends at
// most this many bytes a call.
constexpr int kIoChunk = 8192;
// Room demanded in the raw queue beyond the plain bytes waiting, before an encoder is called.
constexpr int kEncoderSlack = 8;

// State shared by the whole connection table. A pool of -1 means there is no table, and conn_alloc
// then fails with NMW_ENOCONNTABLE.
struct ConnState {
    int pool = -1;
    // One NmwConnSecrets per record of the pool, by the same index; outside
    // the array table, whose slots the callers budget.
    std::unique_ptr<NmwConnSecrets[]> secrets;
    // Bound that conn_secrets_at checks; 0 while no secrets are allocated, so each lookup then
    // gives null.
    int secret_count = 0;
    // Records handed out by conn_alloc and not yet given back by conn_release.
    int count = 0;
    uint32_t serial_counter = 0;
    // One flag for all connections, not one each: ParseStep clears it before its loop, so a
    // request only ends the loop that is running.
    bool stop_parse = false;
};

ConnState& ConnGlobals() {
    static ConnState state;
    return state;
}

// The connection named by a handle, or null when the handle is stale.
conn_t* Live(NmwConnHandle handle) { return nmw_conn_is_valid(handle) ? handle.conn : nullptr; }

// With options 0 there is no key exchange to wait for, whatever keyex_state holds.
bool KeyexPending(const conn_t* c) { return c->options != 0 && c->keyex_state != kKeyexDone; }

// True from the start of a non-blocking connect until WriteStep sees the first writable report and
// sets connected.
bool WaitingForConnect(const conn_t* c) {
    return c->context != nullptr && c->context->nonblocking_connect != 0 && c->connected == 0;
}

// Yields a printable string in each case, so the log calls can pass the result to %s without a
// null check.
const char* PeerText(const conn_t* c, char* out, int size) {
    if (nmw_conn_remote_addr_text(c, out, size) == nullptr) std::snprintf(out, static_cast<size_t>(size), "?");
    return out;
}

// Drops a connection after a socket failure: without the close watcher while
// the key exchange is still pending, else with reason 1.
void Drop(conn_t* c) {
    if (KeyexPending(c)) {
        // Skipping the watcher does not skip the context's finalizer; nmw_conn_free calls that on
        // both branches.
        conn_free(c, 0, 0);
    } else {
        conn_free(c, 1, NMW_CLOSE_IO_ERROR);
    }
}

// The plain stage moves bytes unchanged between the plain and the raw
// queues. While the raw queue on its way holds nothing, the socket reads into
// and writes from the plain queue itself, which saves the stage its copy.
bool PlainReadThrough(const conn_t* c) {
    // The raw queue must be empty, or the new bytes would overtake older ones still waiting there
    // to be decoded.
    return c->decoder == nmw_plain_decoder && !KeyexPending(c) && nmw_sbuf_used(&c->raw_recv) == 0;
}

// Only where the stage itself would move the bytes on: the raw queue has
// room for all of them.
bool PlainWriteThrough(const conn_t* c) {
    // An empty raw queue keeps the byte order. The room test is the one EncodeStep applies: 100
    // plain bytes need 108 free raw bytes.
    return c->encoder == nmw_plain_encoder && !KeyexPending(c) && nmw_sbuf_used(&c->raw_send) == 0 &&
           nmw_sbuf_space(&c->raw_send) >= nmw_sbuf_used(&c->plain_send) + kEncoderSlack;
}

// Returns false when the connection was freed. One read takes what the
// socket holds, up to the receiving queue's free space, straight into the
// queue.
bool ReadStep(conn_t* c) {
    NmwSbuf& q = PlainReadThrough(c) ? c->plain_recv : c->raw_recv;
    // A full queue skips the read and leaves the bytes in the socket. It also keeps a zero-length
    // read from being mistaken for EOF below.
    if (nmw_sbuf_space(&q) <= 0) return true;
    // Gathers the free space at the tail, since a read needs one contiguous area. With capacity
    // 16384, start 6000 and end 10000 the tail has 6384 bytes; moving the 4000 used bytes to the
    // front makes it 12384. After this the length passed to the read is above 0.
    if (q.start > 0 && q.capacity - q.end < kIoChunk) {
        const int used = nmw_sbuf_used(&q);
        std::memmove(q.data, q.data + q.start, static_cast<size_t>(used));
        q.start = 0;
        q.end = used;
    }
    unsigned char* into = q.data + q.end;
    const int r = nmw_socket_read(c->socket, into, q.capacity - q.end);
    char peer[64];
    NmwStat& st = nmw_stat();
    if (r > 0) {
        q.end += r;
        if (c->context->touch_on_read != 0) c->last_access = nmw_clock_seconds();
        ++c->stat.read_calls;
        c->stat.read_bytes += static_cast<uint64_t>(r);
        ++c->context->stat.read_calls;
        c->context->stat.read_bytes += static_cast<uint64_t>(r);
        ++st.read_syscall;
        st.read_byte += static_cast<uint64_t>(r);
        if (nmw_read_write_log_mode() == 1) {
            nmw_log_printf_verbose("\nread() %d bytes from %d (%s)\n", r, c->socket, PeerText(c, peer, sizeof(peer)));
            nmw_log_hexdump(into, r);
        }
        return true;
    }
    ++st.read_syscall_e;
    ++c->context->stat.read_errors;
    // A result of 0 is the peer's EOF and a negative one an error; both end in Drop, so c is gone
    // when false is returned.
    if (r == 0) {
        nmw_log_printf_verbose("Note:10320 conn_t detected EOF on fd %d addr:%s\n", c->socket,
                               PeerText(c, peer, sizeof(peer)));
    } else {
        nmw_log_printf_verbose("Note:10321 conn_t detected read error on fd %d addr:%s\n", c->socket,
                               PeerText(c, peer, sizeof(peer)));
    }
    Drop(c);
    return false;
}

// Sends up to `limit` bytes of the queue q; the bytes sent, or -1 when the
// connection was dropped. `now`: only what the socket takes without
// waiting, and nothing taken is no error.
int SendQueued(conn_t* c, NmwSbuf* q, int limit, bool now) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(q, &data, &used);
    const int n = std::min(used, limit);
    // An empty queue leaves here, because below a write that takes no bytes counts as a failure
    // unless it was a no-wait one that would block.
    if (n <= 0) return 0;
    int would_block = 0;
    const int r = now ? nmw_socket_write_nowait(c->socket, data, n, &would_block)
                      : nmw_socket_write(c->socket, data, n, &would_block);
    char peer[64];
    NmwStat& st = nmw_stat();
    if (r > 0) {
        if (nmw_read_write_log_mode() == 1) {
            nmw_log_printf_verbose("\nwrite(%d,...,%d) returns %d (%s)\n", c->socket, n, r, PeerText(c, peer, sizeof(peer)));
            nmw_log_hexdump(data, r);
        }
        // Only the bytes the socket accepted leave the queue; after a partial write the rest stays
        // at the front and goes first next time.
        nmw_sbuf_consume(q, nullptr, r);
        if (c->context->touch_on_write != 0) c->last_access = nmw_clock_seconds();
        ++c->stat.write_calls;
        c->stat.write_bytes += static_cast<uint64_t>(r);
        ++c->context->stat.write_calls;
        c->context->stat.write_bytes += static_cast<uint64_t>(r);
        ++st.write_syscall;
        st.write_byte += static_cast<uint64_t>(r);
        return r;
    }
    // Must come before the error counters: a full socket is normal for the no-wait path. With
    // `now` false, taking nothing drops the connection even if would_block is set.
    if (now && would_block != 0) return 0;
    const char* os_error = nmw_os_error_text();
    nmw_log_printf_verbose("conn: os error is '%s' writelen is %d\n", os_error, n);
    nmw_log_printf_verbose("Note:10322 conn_t detected write error on fd %d (%s) addr:%s\n", c->socket, os_error,
                           PeerText(c, peer, sizeof(peer)));
    ++st.write_syscall_e;
    ++c->context->stat.write_errors;
    Drop(c);
    return -1;
}

bool WriteStep(conn_t* c) {
    // The socket was reported writable, so FlushStep may try it again.
    c->send_full = 0;
    // On a connecting socket the first writable report is taken as the connect having finished.
    // The local address is fetched at this point, and no data is sent until a later step.
    if (WaitingForConnect(c)) {
        c->connected = 1;
        nmw_socket_get_local(c->socket, c->local_addr, &c->local_addr_len, &c->local_port);
        return true;
    }
    return SendQueued(c, &c->raw_send, kIoChunk, false) >= 0;
}

// Sends what the raw send queue holds now (or the plain one, passing
// through), as far as the socket takes it, instead of waiting for the next
// poll to report the socket writable.
bool FlushStep(conn_t* c) {
    if (nmw_sbuf_used(&c->raw_send) == 0 && nmw_sbuf_used(&c->plain_send) == 0) return true;
    // Holding back is not a failure, so each of these cases returns true and leaves the bytes
    // queued.
    if (c->send_full != 0 || WaitingForConnect(c) || !nmw_tcp_write_turn(c)) return true;
    // When passing through is not possible, plain bytes are left alone here; they have to go
    // through EncodeStep first.
    NmwSbuf* q = PlainWriteThrough(c) ? &c->plain_send : &c->raw_send;
    // In chunks where the socket's buffer has a fixed size: one send larger
    // than it leaves its tail waiting for the peer's delayed acknowledgement
    // of a single segment. A buffer that grows takes the queue at once.
    const int most = nmw_socket_send_chunk();
    while (nmw_sbuf_used(q) > 0) {
        const int chunk = std::min(nmw_sbuf_used(q), most);
        const int sent = SendQueued(c, q, chunk, true);
        if (sent < 0) return false;
        // A short write means the socket's buffer is full. If 3000 bytes of a chunk of 8192 were
        // taken, the loop stops and send_full blocks further flushes until WriteStep clears it.
        if (sent < chunk) {
            c->send_full = 1;
            break;
        }
    }
    return true;
}

bool NegotiateOrDecode(conn_t* c) {
    // Bytes that ReadStep put straight into plain_recv need no decoding, and the raw queue is
    // empty then.
    if (nmw_sbuf_used(&c->raw_recv) <= 0) return true;
    // Until the exchange is done, raw bytes belong to the handshake and must not reach the
    // decoder.
    if (KeyexPending(c)) {
        const int rc = c->server_side != 0 ? keyex_server_receive(c) : keyex_client_receive(c);
        if (rc < 0) {
            nmw_log_printf_verbose("Note:10323 conn_t detected encryption negotiation error on fd %d error code:%d\n",
                                   c->socket, rc);
            conn_free(c, 0, 0);
            return false;
        }
        // Whatever the handshake leaves in raw_recv is not decoded in this call, even if the
        // exchange has just finished.
        return true;
    }
    if (c->decoder == nullptr) return true;
    // With a parse_count of 4 the decoder runs 5 times. The loop does not stop when raw_recv runs
    // empty, so a decoder must return 0 or more when it has nothing to do.
    for (int i = 0; i < c->parse_count + 1; ++i) {
        const int rc = c->decoder(c, c->serial);
        if (rc < 0) {
            nmw_log_printf_verbose("Note:10324 conn_t detected decoding error on fd %d error code: %d\n", c->socket, rc);
            conn_free(c, 1, NMW_CLOSE_DECODER);
            return false;
        }
    }
    return true;
}

// A cipher stage takes one record of at most its record size a call, so the
// step calls it until the plain queue is empty or the raw queue is short of
// room (as many calls as the decoder gets a step): a burst of queued records
// leaves in one step instead of one cipher record a poll.
bool EncodeStep(conn_t* c) {
    // Tries the direct way to the socket first. What the socket does not take remains in
    // plain_send and goes through the encoder below.
    if (nmw_sbuf_used(&c->plain_send) > 0 && PlainWriteThrough(c) && !FlushStep(c)) return false;
    if (c->encoder == nullptr) return true;
    for (int i = 0; i < c->parse_count + 1; ++i) {
        const int used = nmw_sbuf_used(&c->plain_send);
        // Room is checked against all the waiting bytes, not against one record: 1000 plain bytes
        // need 1008 free raw bytes, or the encoder waits until the socket has drained some.
        if (used <= 0 || nmw_sbuf_space(&c->raw_send) < used + kEncoderSlack) return true;
        const int rc = c->encoder(c, c->serial);
        if (rc < 0) {
            nmw_log_printf_verbose("Note:10325 conn_t detected encoding error on fd %d error code: %d\n", c->socket,
                                   rc);
            conn_free(c, 1, NMW_CLOSE_ENCODER);
            return false;
        }
        // A result of 0 means the encoder made no progress, so calling it again in this step would
        // gain nothing.
        if (rc == 0) return true;
    }
    return true;
}

// Picks the time, in microseconds, before which ParseStep leaves the connection alone; the delay
// limits are in milliseconds. Each distribution round scales the spread by 0 to 99 percent, so
// more rounds pull the delay towards the minimum, and none gives the maximum. With min 10, max
// 110, one round and a draw of 50, the spread is 100 * 50 / 100 = 50 and the result is now +
// 60000.
uint64_t NextRead(const tcpctx* ctx, uint64_t now) {
    const int min = ctx->read_delay_min;
    const int max = ctx->read_delay_max;
    int64_t v = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    for (int i = 0; i < ctx->read_delay_distribution; ++i) {
        v = v * (std::rand() % 100) / 100;
    }
    return now + static_cast<uint64_t>(static_cast<int64_t>(min) * 1000 + v * 1000);
}

// Returns false when the connection was freed, by a parser error or by a
// callback.
bool ParseStep(conn_t* c) {
    if (nmw_sbuf_used(&c->plain_recv) <= 0) return true;
    if (c->parser == nullptr) {
        nmw_log_printf_verbose(
            "Warning:4300 nmw_conn_io: conn does not have parser function. use nmw_tcpcontext_set_conn_parser\n");
        return true;
    }
    // Records wait in plain_recv while the send queue has less than safety_read bytes free, so
    // that a parser's answers find room. A peer that does not read its answers is thereby slowed
    // down.
    if (nmw_sbuf_space(&c->plain_send) < c->context->safety_read) return true;
    // A negative minimum turns the read delay off.
    if (c->context->read_delay_min >= 0) {
        const uint64_t now = nmw_clock_us();
        if (c->next_read > now) return true;
        c->next_read = NextRead(c->context, now);
    }
    ConnState& s = ConnGlobals();
    s.stop_parse = false;
    // Remembered because a callback inside the parser may free the connection. Release sets the
    // serial to 0 and a reused record gets a new one, so a comparison shows either case.
    const uint32_t serial = c->serial;
    for (int i = 0; i < c->parse_count; ++i) {
        const int rc = c->parser(c, c->serial);
        // The connection is freed here on a negative result, so a parser must not return one after
        // freeing the connection itself.
        if (rc < 0) {
            nmw_log_printf_verbose("Note:10326 conn_t detected protocol error on fd %d error code: %d\n", c->socket, rc);
            conn_free(c, 1, NMW_CLOSE_PARSER);
            return false;
        }
        if (c->serial != serial) return false;
        if (s.stop_parse) break;
    }
    return true;
}

char* AddrText(const unsigned char* addr, int len, uint16_t port, bool v6, char* out, int size) {
    const int need = v6 ? 50 : 32;
    if (out == nullptr || size < need) {
        nmw_set_errno(NMW_ETOOSHORT);
        return nullptr;
    }
    char text[64];
    if (v6) {
        nmw_ipv6_text(addr, len, text, sizeof(text));
    } else {
        nmw_ipv4_text(addr, len, text, sizeof(text));
    }
    return std::snprintf(out, static_cast<size_t>(size), "%s:%d", text, port) >= 0 ? out : nullptr;
}

// The stored length selects the family. A length other than 4 or 16, such as 0 for an address not
// filled in, gives null and NMW_EINVAL.
char* AddrTextByLength(const unsigned char* addr, int len, uint16_t port, char* out, int size) {
    if (len == 4) return AddrText(addr, len, port, false, out, size);
    if (len == 16) return AddrText(addr, len, port, true, out, size);
    nmw_set_errno(NMW_EINVAL);
    return nullptr;
}

void CopyAddr(const unsigned char* from, int len, int max, unsigned char* address, uint16_t port_from,
              uint16_t* port) {
    // The shorter of stored length and max is copied: asking for 16 bytes of an IPv4 address
    // writes 4 and leaves the other 12 untouched. Either output may be null.
    if (address != nullptr) std::memcpy(address, from, static_cast<size_t>(std::clamp(len, 0, max)));
    if (port != nullptr) *port = port_from;
}

// Appends one line to a bounded text; false when it would not fit.
bool AddLine(char* text, int size, int& length, const char* line) {
    const int n = static_cast<int>(std::strlen(line));
    // Keeps room for the terminator, which the caller writes. With size 100 and 90 bytes used, a
    // line of 8 fits and one of 9 does not.
    if (length + n >= size - 1) return false;
    std::memcpy(text + length, line, static_cast<size_t>(n));
    length += n;
    return true;
}

}  // namespace

// Takes one element of the pool as the buffer, and the element size becomes the capacity. On
// failure data stays null, which nmw_sbuf_is_ready reports as not ready.
int nmw_sbuf_init(NmwSbuf* q, int pool) {
    q->start = q->end = 0;
    q->pool = pool;
    q->data = static_cast<unsigned char*>(nmw_array_alloc(pool));
    if (q->data == nullptr) {
        q->capacity = 0;
        return nmw_errno();
    }
    q->capacity = nmw_array_elem_size(pool);
    return nmw_set_errno(NMW_OK);
}

void nmw_sbuf_free(NmwSbuf* q) {
    if (q == nullptr || q->data == nullptr) return;
    nmw_array_free(q->pool, q->data);
    // Null data marks the queue as unused, so a second free returns early instead of giving the
    // element back twice.
    q->data = nullptr;
    q->start = q->end = 0;
    nmw_set_errno(NMW_OK);
}

int nmw_sbuf_is_ready(const NmwSbuf* q) { return q != nullptr && q->data != nullptr ? 1 : 0; }

// Returns where n bytes can be written in one piece, or null if they do not fit. It does not
// advance end; the writer does that with nmw_sbuf_commit.
unsigned char* nmw_sbuf_reserve(NmwSbuf* q, int n) {
    if (n < 0 || q->data == nullptr) return nullptr;
    // Moves the used bytes only when the tail is too short. With capacity 100, start 60 and end
    // 90, a request for 20 shifts 30 bytes to the front and returns data + 30. Pointers taken
    // earlier with nmw_sbuf_peek are wrong after such a move.
    if (q->capacity - q->end < n) {
        const int used = q->end - q->start;
        if (q->capacity - used < n) return nullptr;
        std::memmove(q->data, q->data + q->start, static_cast<size_t>(used));
        q->start = 0;
        q->end = used;
    }
    return q->data + q->end;
}

// All or nothing: either the n bytes are queued and n is returned, or the queue's contents stay as
// they were and an error comes back. Appending 0 bytes is allowed, even from null.
int nmw_sbuf_append(NmwSbuf* q, const void* bytes, int n) {
    if (n < 0 || (n > 0 && bytes == nullptr) || q->data == nullptr) return nmw_set_errno(NMW_EINVAL);
    unsigned char* at = nmw_sbuf_reserve(q, n);
    if (at == nullptr) return nmw_set_errno(NMW_EFULL);
    if (n > 0) std::memcpy(at, bytes, static_cast<size_t>(n));
    nmw_sbuf_commit(q, n);
    nmw_set_errno(NMW_OK);
    return n;
}

int nmw_sbuf_consume(NmwSbuf* q, void* dest, int n) {
    // A request beyond the contents is cut to what is there and a negative one to 0. With a null
    // dest the bytes are just dropped.
    const int take = std::clamp(n, 0, q->end - q->start);
    if (dest != nullptr && take > 0) std::memcpy(dest, q->data + q->start, static_cast<size_t>(take));
    q->start += take;
    // Rewinding an emptied queue makes its whole capacity contiguous again without a memmove.
    if (q->start == q->end) q->start = q->end = 0;
    nmw_set_errno(NMW_OK);
    return take;
}

// Hands out a pointer into the queue, not a copy; it holds only until the queue is next changed.
void nmw_sbuf_peek(const NmwSbuf* q, unsigned char** out, int* length) {
    if (out != nullptr) *out = q->data != nullptr ? q->data + q->start : nullptr;
    if (length != nullptr) *length = q->end - q->start;
}

bool nmw_conn_is_valid(NmwConnHandle handle) {
    if (handle.serial == 0 || handle.conn == nullptr) return false;
    const int pool = ConnGlobals().pool;
    // The pointer is checked against the pool before its serial is read, so a wild pointer is
    // logged and not followed.
    if (nmw_array_contains(pool, handle.conn) != 1) {
        nmw_log_printf_verbose("conn : bad pointer %p\n", static_cast<void*>(handle.conn));
        return false;
    }
    // A released record has serial 0 and a reused one a new serial, so an old handle fails in both
    // cases.
    return handle.conn->serial == handle.serial;
}

void nmw_conn_clear(NmwConnHandle* handle) {
    if (handle != nullptr) *handle = NmwConnHandle{};
}

bool nmw_conn_handle_equal(NmwConnHandle a, NmwConnHandle b) { return a.conn == b.conn && a.serial == b.serial; }

bool nmw_conn_is_ready(const conn_t* c) { return !KeyexPending(c) && !WaitingForConnect(c); }

int conn_write(NmwConnHandle handle, const void* bytes, int length) {
    conn_t* c = handle.conn;
    // A pointer that is not a record of the pool is never read through.
    if (c == nullptr || nmw_array_contains(ConnGlobals().pool, c) != 1) return nmw_set_errno(NMW_EINVAL);
    return conn_write_record(handle, bytes, length);
}

// Reads through the pointer without checking it against the pool, so the caller must know that it
// is a record; conn_write makes that check first.
int conn_write_record(NmwConnHandle handle, const void* bytes, int length) {
    conn_t* c = handle.conn;
    if (bytes == nullptr || length <= 0) {
        nmw_set_errno(NMW_EINVAL);
        // A length of 0 with a real pointer returns 0 although the error code is set, so callers
        // should go by the return value.
        if (bytes == nullptr || length < 0) return NMW_EINVAL;
        return 0;
    }
    // A record that is not in use has serial 0, and serial 0 names no
    // connection, so a stale handle fails here.
    if (handle.serial == 0 || c->serial != handle.serial) return nmw_set_errno(NMW_ECONNSERIAL);
    if (KeyexPending(c)) return nmw_set_errno(NMW_ECRYPTNEGO);
    if (WaitingForConnect(c)) return nmw_set_errno(NMW_ENOTREADY);
    if (c->closed != 0) return nmw_set_errno(NMW_ECLOSED);
    // Counted before the append, so a write refused by a full queue is included.
    ++c->stat.writes_queued;
    ++c->context->stat.writes_queued;
    ++nmw_stat().conn_write;
    if (nmw_read_write_log_mode() == 1) {
        nmw_log_printf_verbose("\nconn_write(serial:%d len:%d)\n", static_cast<int>(c->serial), length);
    }
    return nmw_sbuf_append(&c->plain_send, bytes, length);
}

int nmw_conn_writable(NmwConnHandle handle) {
    conn_t* c = Live(handle);
    if (c == nullptr) return nmw_set_errno(NMW_EINVAL);
    return conn_writable_record(c);
}

// Not being ready and having a full queue both give 0 with NMW_OK. The caller must pass a live
// record, as nmw_conn_writable does.
int conn_writable_record(conn_t* c) {
    nmw_set_errno(NMW_OK);
    if (!nmw_conn_is_ready(c)) return 0;
    return nmw_sbuf_space(&c->plain_send);
}

int nmw_conn_is_send_empty(NmwConnHandle handle) {
    conn_t* c = Live(handle);
    // A stale handle or a connection that is not ready counts as empty, so code waiting for its
    // data to drain does not wait on it.
    if (c == nullptr || !nmw_conn_is_ready(c)) return 1;
    return nmw_sbuf_used(&c->plain_send) == 0 && nmw_sbuf_used(&c->raw_send) == 0 ? 1 : 0;
}

int nmw_conn_close(NmwConnHandle handle) {
    conn_t* c = Live(handle);
    if (c == nullptr) return nmw_set_errno(NMW_EINVAL);
    if (c->closed != 0) {
        nmw_log_printf_verbose("nmw_conn_close: already closed serial: %d\n", static_cast<int>(c->serial));
        return nmw_set_errno(NMW_EALREADY);
    }
    // Only marks the connection: nothing is freed here, queued bytes stay, and conn_write_record
    // refuses new ones from now on.
    c->closed = 1;
    ++nmw_stat().conn_close;
    return nmw_set_errno(NMW_OK);
}

conn_t* nmw_conn_set_timeout(NmwConnHandle handle, int seconds) {
    conn_t* c = Live(handle);
    if (c == nullptr) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    c->idle_timeout = seconds;
    nmw_set_errno(NMW_OK);
    return c;
}

void nmw_conn_set_parser(conn_t* conn, NmwStageFunc parser, NmwRecordCallback callback) {
    if (conn == nullptr) return;
    // ParseStep reads the parser afresh for each record, so a callback can switch it and the next
    // record in the same step goes to the new one.
    conn->parser = parser;
    conn->record_callback = callback;
}

void nmw_conn_stop_parse() { ConnGlobals().stop_parse = true; }

tcpctx* nmw_conn_get_tcpcontext(const conn_t* conn) { return conn != nullptr ? conn->context : nullptr; }

void* nmw_conn_get_state_buffer(NmwConnHandle handle, int* size) {
    conn_t* c = Live(handle);
    if (c == nullptr) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    nmw_set_errno(NMW_OK);
    // Null with NMW_OK means that the connection has no state buffer, and size is left untouched;
    // null with NMW_EINVAL means a stale handle.
    if (c->state_buffer == nullptr) return nullptr;
    if (size != nullptr) *size = c->state_buffer_size;
    return c->state_buffer;
}

int nmw_conn_get_index(const conn_t* conn) { return nmw_array_index_of(ConnGlobals().pool, conn); }

NmwConnHandle nmw_conn_from_index(int n) {
    auto* c = static_cast<conn_t*>(nmw_array_get(ConnGlobals().pool, n));
    if (c == nullptr) return NmwConnHandle{};
    return NmwConnHandle{c, c->serial};
}

void nmw_conn_get_buffers(conn_t* conn, unsigned char** recv, int* recv_length, unsigned char** send,
                          int* send_length) {
    nmw_sbuf_peek(&conn->plain_recv, recv, recv_length);
    nmw_sbuf_peek(&conn->plain_send, send, send_length);
}

int nmw_conn_consume_recv(conn_t* conn, int n) { return nmw_sbuf_consume(&conn->plain_recv, nullptr, n); }

void nmw_conn_get_stat(const conn_t* conn, NmwConnStat* out) {
    if (conn != nullptr && out != nullptr) *out = conn->stat;
}

int nmw_conn_get_circuits(conn_t* conn, NmwCircHandle* out, int count) {
    if (conn == nullptr || conn->context == nullptr || conn->context->circ_array < 0) {
        return nmw_set_errno(NMW_EINVAL);
    }
    const int array = conn->context->circ_array;
    int filled = 0;
    for (void* e = nmw_array_first(array); e != nullptr && filled < count && out != nullptr;
         e = nmw_array_next(array, e)) {
        auto* circ = static_cast<circ_t*>(e);
        // The serial is compared too, so circuits of an earlier connection that used the same
        // record are not reported.
        if (circ->parent.conn == conn && circ->parent.serial == conn->serial) {
            out[filled++] = NmwCircHandle{circ, circ->serial};
        }
    }
    return filled;
}

void nmw_conn_close_tcpcontext_all(tcpctx* context) {
    const int pool = ConnGlobals().pool;
    int closed = 0;
    for (void* e = nmw_array_first(pool); e != nullptr; e = nmw_array_next(pool, e)) {
        auto* c = static_cast<conn_t*>(e);
        if (c->context != context) continue;
        // Closing only sets a flag, so no record leaves the pool while it is being walked.
        nmw_conn_close(NmwConnHandle{c, c->serial});
        nmw_log_printf_verbose("nmw_conn_close_tcpcontext_all: closed serial %d\n", static_cast<int>(c->serial));
        ++closed;
    }
    nmw_log_printf_verbose("nmw_conn_close_tcpcontext_all: closed %d connections\n", closed);
}

void nmw_conn_show_stat() {
    const int pool = ConnGlobals().pool;
    if (nmw_array_first(pool) == nullptr) return;
    nmw_log_printf("=== SHOW CONNECTION STATISTICS ===\n");
    for (void* e = nmw_array_first(pool); e != nullptr; e = nmw_array_next(pool, e)) {
        auto* c = static_cast<conn_t*>(e);
        char ip[32];
        nmw_ipv4_text(c->peer_addr, c->peer_addr_len, ip, sizeof(ip));
        nmw_log_printf("A:%8p Enc:%1d IP:%s:%05d Lst:%09u I:%04d Sv:%1d ER:%8p EW:%8p R:%8p W:%8p St:%d\n", e,
                       c->options, ip, c->peer_port, static_cast<unsigned>(c->last_access), c->index, c->server_side,
                       static_cast<void*>(&c->raw_recv), static_cast<void*>(&c->raw_send),
                       static_cast<void*>(&c->plain_recv), static_cast<void*>(&c->plain_send), c->keyex_state);
    }
    nmw_log_printf("=== END ===\n");
}

// Lists connections first, then each listening context followed by its circuits. Lines are added
// whole, and the terminator is written only after the last one, so the text may be used as a
// string only on NMW_OK.
int nmw_dump_connections(char* text, int size) {
    if (text == nullptr || size <= 0) return nmw_set_errno(NMW_EINVAL);
    int length = 0;
    char line[512];
    const int pool = ConnGlobals().pool;
    for (void* e = nmw_array_first(pool); e != nullptr; e = nmw_array_next(pool, e)) {
        auto* c = static_cast<conn_t*>(e);
        char rem[64] = "";
        char loc[64] = "";
        nmw_conn_remote_addr_text(c, rem, sizeof(rem));
        nmw_conn_local_addr_text(c, loc, sizeof(loc));
        std::snprintf(line, sizeof(line),
                      "type=%s,r=%d,w=%d,er=%d,ew=%d,rem=%s,loc=%s,fd=%d,s=%u,last=%u,timeo=%u,nego=%d\n",
                      c->circ_array >= 0 ? "conn_sw" : "conn", nmw_sbuf_used(&c->plain_recv),
                      nmw_sbuf_used(&c->plain_send), nmw_sbuf_used(&c->raw_recv), nmw_sbuf_used(&c->raw_send), rem,
                      loc, c->socket, c->serial, static_cast<unsigned>(c->last_access),
                      static_cast<unsigned>(c->idle_timeout), c->keyex_state);
        if (!AddLine(text, size, length, line)) return nmw_set_errno(NMW_EFULL);
    }
    for (tcpctx* ctx = tcpctx_first(); ctx != nullptr; ctx = tcpctx_next(ctx)) {
        if (ctx->listening == 0) continue;
        char ip[32];
        unsigned char zero[4] = {};
        nmw_ipv4_text(zero, 4, ip, sizeof(ip));
        std::snprintf(line, sizeof(line), "type=%s,loc=%s:%d,fd=%d\n",
                      ctx->circ_array >= 0 ? "listen_circ" : "listen_conn", ip, nmw_tcpcontext_local_port(ctx),
                      ctx->listen_socket);
        if (!AddLine(text, size, length, line)) return nmw_set_errno(NMW_EFULL);
        if (ctx->circ_array < 0) continue;
        for (void* ce = nmw_array_first(ctx->circ_array); ce != nullptr; ce = nmw_array_next(ctx->circ_array, ce)) {
            const auto* circ = static_cast<const circ_t*>(ce);
            char rem[64] = "";
            char loc[64] = "";
            nmw_circ_remote_addr_text(circ, circ->serial, rem, sizeof(rem));
            // A circuit's parent may already be gone; loc then stays empty.
            if (nmw_conn_is_valid(circ->parent)) nmw_conn_local_addr_text(circ->parent.conn, loc, sizeof(loc));
            std::snprintf(line, sizeof(line), "type=circ,r=%d,rem=%s,loc=%s,s=%u,last=%u\n",
                          nmw_sbuf_used(&circ->recv), rem, loc, circ->serial, static_cast<unsigned>(circ->last_access));
            if (!AddLine(text, size, length, line)) return nmw_set_errno(NMW_EFULL);
        }
    }
    text[length] = '\0';
    return nmw_set_errno(NMW_OK);
}

void nmw_conn_get_remote_addr4(const conn_t* c, unsigned char* address, uint16_t* port) {
    CopyAddr(c->peer_addr, c->peer_addr_len, 4, address, c->peer_port, port);
}
void nmw_conn_get_local_addr4(const conn_t* c, unsigned char* address, uint16_t* port) {
    CopyAddr(c->local_addr, c->local_addr_len, 4, address, c->local_port, port);
}
void nmw_conn_get_remote_addr6(const conn_t* c, unsigned char* address, uint16_t* port) {
    CopyAddr(c->peer_addr, c->peer_addr_len, 16, address, c->peer_port, port);
}
void nmw_conn_get_local_addr6(const conn_t* c, unsigned char* address, uint16_t* port) {
    CopyAddr(c->local_addr, c->local_addr_len, 16, address, c->local_port, port);
}
char* nmw_conn_remote_addr4_text(const conn_t* c, char* out, int size) {
    return AddrText(c->peer_addr, c->peer_addr_len, c->peer_port, false, out, size);
}
char* nmw_conn_local_addr4_text(const conn_t* c, char* out, int size) {
    return AddrText(c->local_addr, c->local_addr_len, c->local_port, false, out, size);
}
char* nmw_conn_remote_addr6_text(const conn_t* c, char* out, int size) {
    return AddrText(c->peer_addr, c->peer_addr_len, c->peer_port, true, out, size);
}
char* nmw_conn_local_addr6_text(const conn_t* c, char* out, int size) {
    return AddrText(c->local_addr, c->local_addr_len, c->local_port, true, out, size);
}
char* nmw_conn_remote_addr_text(const conn_t* c, char* out, int size) {
    return AddrTextByLength(c->peer_addr, c->peer_addr_len, c->peer_port, out, size);
}
char* nmw_conn_local_addr_text(const conn_t* c, char* out, int size) {
    return AddrTextByLength(c->local_addr, c->local_addr_len, c->local_port, out, size);
}

// Pushes out queued bytes without a full nmw_conn_io pass. False means that the connection was
// freed on the way.
bool nmw_conn_flush(conn_t* c) {
    if (nmw_sbuf_used(&c->plain_send) == 0 && nmw_sbuf_used(&c->raw_send) == 0) return true;
    return EncodeStep(c) && FlushStep(c);
}

int nmw_conn_io(conn_t* c, int readable, int writable) {
    if (readable == 0 && writable == 0 && nmw_conn_is_idle(c)) return 0;
    if (readable != 0 && !ReadStep(c)) return 0;
    if (writable != 0 && !WriteStep(c)) return 0;
    if (!NegotiateOrDecode(c)) return 0;
    // Encoding before parsing frees room in plain_send, which ParseStep demands before it lets the
    // parser run.
    if (!EncodeStep(c)) return 0;
    if (!ParseStep(c)) return 0;
    // Answers leave in the same step: what the records handed on just now
    // queued is encoded and sent without waiting for the next polls.
    if (!EncodeStep(c)) return 0;
    // The result can be ignored, because nothing touches c after this.
    FlushStep(c);
    return 0;
}

// Only takes a record and counts it; the serial, queues and socket are not set here.
conn_t* conn_alloc() {
    ConnState& s = ConnGlobals();
    if (s.pool < 0) {
        nmw_set_errno(NMW_ENOCONNTABLE);
        return nullptr;
    }
    auto* c = static_cast<conn_t*>(nmw_array_alloc(s.pool));
    if (c == nullptr) {
        nmw_set_errno(NMW_EFULL);
        return nullptr;
    }
    ++s.count;
    ++nmw_stat().conn_alloc;
    return c;
}

void conn_free(conn_t* c, int call_watcher, int reason) {
    // The watcher runs before the finalizer and the release, while the serial, queues and state
    // buffer are still there to be read.
    if (call_watcher != 0 && c->close_watcher != nullptr) c->close_watcher(c, c->serial, reason);
    nmw_conn_free(c);
}

// Calls the context's finalizer and then releases. Calling conn_release directly runs neither the
// finalizer nor the watcher.
void nmw_conn_free(conn_t* c) {
    NmwFinalizer finalizer = c->context != nullptr ? c->context->finalizer : nullptr;
    if (finalizer != nullptr) {
        nmw_log_printf_verbose("nmw_conn_free: calling finalizer serial: %d\n", static_cast<int>(c->serial));
        finalizer(c, c->serial);
    }
    conn_release(c);
}

void conn_release(conn_t* c) {
    ConnState& s = ConnGlobals();
    if (c->socket >= 0) {
        nmw_socket_shutdown(c->socket);
        nmw_socket_close(c->socket);
        c->socket = -1;
    }
    nmw_sbuf_free(&c->plain_recv);
    nmw_sbuf_free(&c->plain_send);
    nmw_sbuf_free(&c->raw_recv);
    nmw_sbuf_free(&c->raw_send);
    nmw_sbuf_free(&c->sw_pending);
    // From here handles to this record are stale, and ParseStep notices that its connection went
    // away.
    c->serial = 0;
    keyex_wipe(c);
    nmw_array_free(s.pool, c);
    if (c->secrets != nullptr) {
        c->secrets->encoder_ready = 0;
        c->secrets->decoder_ready = 0;
    }
    if (c->state_buffer != nullptr) {
        nmw_array_free(c->state_buffer_pool, c->state_buffer);
        c->state_buffer = nullptr;
        nmw_log_printf_verbose("Note:10347 freed state buffer for conn\n");
    }
    if (c->context != nullptr) --c->context->conn_count;
    --s.count;
    ++nmw_stat().conn_free;
}

uint32_t conn_next_serial() {
    ConnState& s = ConnGlobals();
    ++s.serial_counter;
    // Serial 0 stands for a record not in use, so the counter goes from 4294967295 to 1.
    if (s.serial_counter == 0) s.serial_counter = 1;
    return s.serial_counter;
}

int nmw_conn_pool_init() {
    ConnState& s = ConnGlobals();
    s.count = 0;
    const int limit = nmw_limits().connection_limit;
    // The pool and the secrets array share the same limit, so a record's index is valid in both.
    const int rc = nmw_limit_array_init(sizeof(conn_t), limit, "conn", &s.pool);
    if (rc != NMW_OK || s.pool < 0) return rc;
    s.secrets.reset(new (std::nothrow) NmwConnSecrets[static_cast<size_t>(limit)]());
    if (s.secrets == nullptr) {
        // Undoes the pool, so a failed start does not leave connections without secrets behind.
        nmw_limit_array_end(&s.pool);
        return nmw_set_errno(NMW_EARRAY);
    }
    s.secret_count = limit;
    return rc;
}

// Does not go through conn_release, so connections whose sockets, finalizers or state buffers
// matter must be freed beforehand.
int nmw_conn_pool_end() {
    ConnState& s = ConnGlobals();
    s.count = 0;
    s.secrets.reset();
    s.secret_count = 0;
    return nmw_limit_array_end(&s.pool);
}

NmwConnSecrets* conn_secrets_at(int index) {
    ConnState& s = ConnGlobals();
    return index >= 0 && index < s.secret_count ? &s.secrets[static_cast<size_t>(index)] : nullptr;
}

int nmw_conn_pool() { return ConnGlobals().pool; }

int nmw_conn_count() { return ConnGlobals().count; }
