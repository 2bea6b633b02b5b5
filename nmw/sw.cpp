/*
 * Spreads the clients of one TCP context over a table of back servers, each reached by one
 * connection that carries its clients' bytes as frames tagged with client address and port. The
 * accept watcher picks a back, registers the client there and indexes it; the frontend parser
 * frames client bytes, and the backend parser uses the index to find the client of each returning
 * frame. Switch frames move a client to another back while its input is held. The switch task
 * connects backs, retires dead ones and sends held bytes.
 */
#include "nmw/sw.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "nmw/clock.h"
#include "nmw/core.h"
#include "nmw/endian.h"
#include "nmw/proxy.h"
#include "nmw/search.h"
#include "nmw/sock.h"
#include "nmw/task.h"
#include "nmw/tcp.h"
#include "nmw/util.h"
#include "nmw/vecframe.h"

namespace {

constexpr int kSwitchClientBuckets = 4096;
constexpr int kFieldMax = 99;

// ---- the switch table file ----

// The buffer being filled by switchtable_read; the line reader's callback
// has no argument of its own.
struct TableRead {
    switchent_t* entries;
    int capacity;
    int count;
};

// Returns a reference so that switchtable_read can set and clear the pointer. One pointer serves
// the whole process, so only one table can be read at a time.
TableRead*& CurrentRead() {
    static TableRead* current = nullptr;
    return current;
}

// A whole decimal port 1 .. 65535.
bool ParsePort(const char* text, uint16_t* port) {
    // strtol would skip leading blanks and accept a sign, so the first character must be a digit:
    // +80 is refused.
    if (text[0] < '0' || text[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // errno catches a number too large for long, *end catches trailing text such as 80x, and the
    // range test catches 0 and 70000.
    if (errno != 0 || *end != '\0' || v <= 0 || v > 0xFFFF) return false;
    *port = static_cast<uint16_t>(v);
    return true;
}

// Handles one setting, whose value has the form address,port. The entry is filled in place, but
// count moves only at the end, so a refused line adds no entry.
int ReadTableLine(const char* path, int line_no, const char* key, const char* value) {
    TableRead& r = *CurrentRead();
    if (nmw_prefix_equal_nocase(key, "server", 6) != 0) {
        nmw_log_printf("sw: switchtable_read: bad parameter name: %s\n", key);
        return NMW_EFORMAT;
    }
    // The record at count must exist before it is cleared.
    if (r.count + 1 >= r.capacity) {
        nmw_log_printf("sw: %s:%d: switchtable buffer full\n", path, line_no);
        return NMW_EFULL;
    }
    switchent_t& e = r.entries[r.count];
    e = switchent_t{};
    const char* comma = std::strchr(value, ',');
    const size_t addr_len = comma != nullptr ? static_cast<size_t>(comma - value) : 0;
    if (comma == nullptr || addr_len == 0 || addr_len > kFieldMax || comma[1] == '\0' ||
        std::strlen(comma + 1) > kFieldMax) {
        nmw_log_printf("sw: %s:%d bad format\n", path, line_no);
        return NMW_EFORMAT;
    }
    char address[kFieldMax + 1];
    std::memcpy(address, value, addr_len);
    address[addr_len] = '\0';
    const char* port_text = comma + 1;
    if (nmw_resolve_ipv4(e.addr, address) < 0) {
        nmw_log_printf("sw: %s:%d: bad IP address: %s\n", path, line_no, address);
        return NMW_EFORMAT;
    }
    e.addr_len = 4;
    if (!ParsePort(port_text, &e.port)) {
        nmw_log_printf("sw: %s:%d: bad port number: %s\n", path, line_no, port_text);
        return NMW_EFORMAT;
    }
    e.conn = NmwConnHandle{};
    e.state = SW_BACK_NOT_CONNECTED;
    ++r.count;
    return 0;
}

// ---- backs ----

template <typename F>
void ForEachBack(const SwitchContext* sw, F f) {
    for (void* e = nmw_array_first(sw->table); e != nullptr; e = nmw_array_next(sw->table, e)) {
        f(static_cast<switchent_t*>(e));
    }
}

// Switch frames name a back by its port. When two backs have the same port, the first one in table
// order is returned.
switchent_t* BackByPort(const SwitchContext* sw, int port) {
    switchent_t* found = nullptr;
    ForEachBack(sw, [&](switchent_t* b) {
        if (found == nullptr && b->port == port) found = b;
    });
    return found;
}

switchent_t* BackByConn(const SwitchContext* sw, const conn_t* conn) {
    switchent_t* found = nullptr;
    ForEachBack(sw, [&](switchent_t* b) {
        if (b->conn.conn == conn && b->conn.serial == conn->serial) found = b;
    });
    return found;
}

bool Online(const switchent_t* b) { return b != nullptr && b->state == SW_BACK_ONLINE; }

int CountOnline(const SwitchContext* sw) {
    int n = 0;
    ForEachBack(sw, [&](switchent_t* b) { n += Online(b) ? 1 : 0; });
    return n;
}

// Returns a back for a new client, or null. The first-entry mode returns slot 0 in whatever state
// it is, so the caller must still test the result with Online.
switchent_t* ChooseBack(SwitchContext* sw) {
    const int count = nmw_array_capacity(sw->table);
    switch (sw->mode) {
        case SW_BALANCE_FIRST:
            return static_cast<switchent_t*>(nmw_array_get(sw->table, 0));
        case SW_BALANCE_RANDOM: {
            const int online = CountOnline(sw);
            if (online == 0) return nullptr;
            // r is a rank from 1 to online, counted down over the online backs. With 3 online and
            // a random value of 7, r is 7 % 3 + 1 = 2 and the second online back is chosen.
            int r = nmw_rand() % online + 1;
            switchent_t* chosen = nullptr;
            ForEachBack(sw, [&](switchent_t* b) {
                if (chosen == nullptr && Online(b) && --r == 0) chosen = b;
            });
            return chosen;
        }
        case SW_BALANCE_ROUND_ROBIN: {
            // Without an online back the loop below would not end, so that case leaves here.
            if (CountOnline(sw) == 0 || count <= 0) return nullptr;
            for (;;) {
                auto* b = static_cast<switchent_t*>(nmw_array_get(sw->table, sw->rr_cursor));
                // The cursor moves on before the test, so the next call starts after the back
                // returned here. With 3 slots, using slot 2 sets the cursor back to 0.
                if (++sw->rr_cursor >= count) sw->rr_cursor = 0;
                if (Online(b)) return b;
            }
        }
        default:
            return nullptr;
    }
}

// ---- clients ----

uint32_t ClientAddr(const conn_t* c) { return vec_addr_number(c->peer_addr); }

conn_t* FindClient(const SwitchContext* sw, uint32_t addr, uint16_t port) {
    auto* c = static_cast<conn_t*>(nmw_int2_search_get(sw->client_index, static_cast<int32_t>(addr), port));
    if (c == nullptr || !nmw_conn_is_valid(NmwConnHandle{c, c->serial})) return nullptr;
    return c;
}

template <typename F>
void ForEachClient(const SwitchContext* sw, F f) {
    const int pool = nmw_conn_pool();
    void* e = nmw_array_first(pool);
    while (e != nullptr) {
        // Fetched before f runs, because f may close the connection it is given.
        void* next = nmw_array_next(pool, e);
        auto* c = static_cast<conn_t*>(e);
        if (c->context == sw->frontend && c->sw_context == sw) f(c);
        e = next;
    }
}

// Sends the bytes waiting in the client's pending queue to its current back.
void FlushPending(conn_t* c) {
    unsigned char* bytes = nullptr;
    int used = 0;
    nmw_sbuf_peek(&c->sw_pending, &bytes, &used);
    if (used <= 0 || c->sw_back == nullptr) return;
    const VecPiece piece{bytes, used};
    // The bytes leave the queue only once the frames have been queued for the back; after a
    // failure they stay for the next run of the task.
    if (vec_frames_queue_data(c->sw_back->conn, ClientAddr(c), c->peer_port, VEC_DATA, &piece, 1) >= 0) {
        nmw_sbuf_consume(&c->sw_pending, nullptr, used);
    }
}

// Moves one back through its states, at most one step of the chain per call: not connected,
// connecting, online, and after a loss down until the retry time has passed. now is in seconds.
void StepBack(const SwitchContext* sw, switchent_t* b, int32_t now) {
    if (b->state == SW_BACK_NOT_CONNECTED) {
        char address[32];
        nmw_ipv4_text(b->addr, 4, address, sizeof(address));
        b->conn = tcpcontext_connect(sw->backend, address, b->port);
        if (nmw_conn_is_valid(b->conn)) {
            b->state = SW_BACK_CONNECTING;
        } else {
            // A back that cannot be reached waits like one that went down,
            // rather than being dialled again on every poll.
            b->state = SW_BACK_DOWN;
            b->retry_time = static_cast<uint32_t>(now + kSwRetrySeconds);
        }
    } else if (b->state == SW_BACK_CONNECTING) {
        if (nmw_conn_writable(b->conn) > 0) {
            b->state = SW_BACK_ONLINE;
            nmw_log_printf("sw: Server online (server:%d)\n", b->port);
        }
    } else if (b->state == SW_BACK_DOWN) {
        // Widened so that the unsigned retry time and the signed clock compare by value. The back
        // is dialled on the following call, not in this one.
        if (static_cast<int64_t>(b->retry_time) < now) b->state = SW_BACK_NOT_CONNECTED;
    }
    // Stands apart from the chain, so a back that changed state just above is checked in the same
    // call.
    if ((b->state == SW_BACK_CONNECTING || b->state == SW_BACK_ONLINE) && !nmw_conn_is_valid(b->conn)) {
        nmw_log_printf("sw: Server offline (server:%d)\n", b->port);
        b->state = SW_BACK_DOWN;
        b->retry_time = static_cast<uint32_t>(now + kSwRetrySeconds);
        ForEachClient(sw, [&](conn_t* c) {
            if (c->sw_back != b) return;
            char text[64] = "";
            nmw_conn_remote_addr_text(c, text, sizeof(text));
            nmw_log_printf_verbose("sw: close frontend(%s) caused by backend server down.\n", text);
            nmw_conn_close(NmwConnHandle{c, c->serial});
        });
    }
}

// ---- frames from a back ----

void QueueSwitchResult(NmwConnHandle vp, uint32_t addr, uint16_t port, int command, int code, int server_id,
                       const unsigned char* data, uint32_t d) {
    unsigned char head[8];
    nmw_store_be16(head, static_cast<uint16_t>(code));
    nmw_store_be16(head + 2, static_cast<uint16_t>(server_id));
    nmw_store_be32(head + 4, d);
    const VecPiece pieces[2] = {{head, 8}, {data, static_cast<int>(d)}};
    vec_frame_queue(vp, addr, port, command, pieces, 2);
}

// Starts moving a client. The frame holds the target port (2 bytes), the lengths s and d (4 bytes
// each), then s bytes and d bytes. It goes on to the target, or a failure result goes straight
// back to the origin with the d bytes.
void OnSwitch(SwitchContext* sw, switchent_t* origin, conn_t* client, const VecFrame& f) {
    if (f.length < 10) return;
    const int target_id = nmw_load_be16(f.content);
    const uint32_t s = nmw_load_be32(f.content + 2);
    const uint32_t d = nmw_load_be32(f.content + 6);
    // The sum is made in 64 bits, since two large 32-bit lengths could wrap round and seem to fit.
    // With s = 5 and d = 3 the frame must be exactly 18 bytes. A request during a move is dropped
    // without an answer.
    if (10 + static_cast<int64_t>(s) + d != f.length || client->sw_transient != 0) return;
    // Set even when the target turns out unusable: the client's input stays held until the origin
    // sends VEC_SWITCH_FINISH, so the origin must answer a failure result too.
    client->sw_transient = 1;
    switchent_t* target = BackByPort(sw, target_id);
    int code = VEC_SWITCH_NOT_FOUND;
    if (target != nullptr) {
        client->sw_target = target;
        unsigned char head[2];
        nmw_store_be16(head, origin->port);
        // Only the first 2 bytes change, from the target's port to the origin's, so the target
        // knows whom to answer; the lengths and both data parts go on as they came.
        const VecPiece pieces[2] = {{head, 2}, {f.content + 2, f.length - 2}};
        if (Online(target) &&
            vec_frame_queue(target->conn, f.addr, f.port, VEC_SWITCH_FORWARD, pieces, 2) >= 0) {
            return;
        }
        code = VEC_SWITCH_NOT_ONLINE;
    }
    QueueSwitchResult(origin->conn, f.addr, f.port, VEC_SWITCH_RESULT_FORWARD, code, target_id,
                      f.content + 10 + s, d);
}

// Passes the target's result to the origin with the id turned round: the incoming frame names the
// origin, the outgoing one the target. The client's own state does not change until the origin
// finishes the switch.
void OnSwitchResult(SwitchContext* sw, switchent_t* target, const VecFrame& f) {
    if (f.length < 8) return;
    const int code = nmw_load_be16(f.content);
    const int origin_id = nmw_load_be16(f.content + 2);
    const uint32_t d = nmw_load_be32(f.content + 4);
    if (8 + static_cast<int64_t>(d) > f.length) return;
    switchent_t* origin = BackByPort(sw, origin_id);
    if (origin == nullptr) return;
    QueueSwitchResult(origin->conn, f.addr, f.port, VEC_SWITCH_RESULT_FORWARD, code, target->port, f.content + 8, d);
}

// Ends a move at the origin's word. A successful one puts the client on the target and tells the
// target; otherwise the client stays with its old back.
void OnSwitchFinish(SwitchContext* sw, switchent_t* origin, conn_t* client, const VecFrame& f) {
    if (f.length < 8) return;
    const int code = nmw_load_be16(f.content);
    const int target_id = nmw_load_be16(f.content + 2);
    const uint32_t d = nmw_load_be32(f.content + 4);
    if (8 + static_cast<int64_t>(d) != f.length) return;
    // Cleared before the target is checked, so that a failed move also releases the client's held
    // input.
    client->sw_transient = 0;
    client->sw_target = nullptr;
    switchent_t* target = BackByPort(sw, target_id);
    if (target == nullptr || !Online(target) || code != VEC_SWITCH_OK) return;
    client->sw_back = target;
    unsigned char head[6];
    nmw_store_be16(head, origin->port);
    nmw_store_be32(head + 2, d);
    const VecPiece pieces[2] = {{head, 6}, {f.content + 8, static_cast<int>(d)}};
    // Queued here, while held bytes are sent by a later task run, so this frame is queued for the
    // target ahead of them.
    vec_frame_queue(target->conn, f.addr, f.port, VEC_SWITCH_FINISH_FORWARD, pieces, 2);
}

// Handles one frame from a back; a frame for an unknown client is ignored. The result is 0 in all
// cases, so trouble with one client is not reported as a failure of the connection that the back's
// other clients share.
int OnBackFrame(SwitchContext* sw, switchent_t* back, const VecFrame& f) {
    conn_t* client = FindClient(sw, f.addr, f.port);
    if (client == nullptr) return 0;
    switch (f.command) {
        case VEC_DATA:
            if (f.length > 0 && conn_write(NmwConnHandle{client, client->serial}, f.content, f.length) < 0) {
                vec_release_client(client, sw->client_index, f.addr, f.port);
                vec_frame_queue_empty(back->conn, f.addr, f.port, VEC_CLOSE);
            }
            break;
        case VEC_CLOSE:
            vec_release_client(client, sw->client_index, f.addr, f.port);
            break;
        case VEC_SWITCH:
            OnSwitch(sw, back, client, f);
            break;
        case VEC_SWITCH_RESULT:
            OnSwitchResult(sw, back, f);
            break;
        case VEC_SWITCH_FINISH:
            OnSwitchFinish(sw, back, client, f);
            break;
        case VEC_REJECT_DATA:
            // Client bytes handed back during a move are kept for the back that the move ends on.
            // If they do not fit, the client is closed, since a gap would corrupt its stream.
            if (client->sw_transient != 0 && nmw_sbuf_append(&client->sw_pending, f.content, f.length) < 0) {
                nmw_conn_close(NmwConnHandle{client, client->serial});
            }
            break;
        default:
            break;
    }
    return 0;
}

// Also undoes a half-built switch, so parts may still be null or -1. The task is freed before its
// group and before sw, which it works on. A context is detached only if it still points to this
// switch.
void Release(SwitchContext* sw) {
    nmw_limit_array_end(&sw->table);
    if (sw->task != nullptr) nmw_taskcontext_free(sw->task);
    if (sw->group != nullptr) nmw_taskgroup_cleanup(sw->group);
    if (sw->client_index >= 0) nmw_search_end(sw->client_index);
    nmw_limit_array_end(&sw->pending_pool);
    if (sw->frontend != nullptr && sw->frontend->sw_context == sw) sw->frontend->sw_context = nullptr;
    if (sw->backend != nullptr && sw->backend->sw_context == sw) sw->backend->sw_context = nullptr;
    delete sw;
}

SwitchContext* FailCreate(SwitchContext* sw, int code) {
    // The code is stored after Release, whose calls may set the last error themselves.
    Release(sw);
    nmw_set_errno(code);
    return nullptr;
}

}  // namespace

// *count is the capacity on entry and the number of entries on success. After a failure it is
// unchanged, though entries may have been overwritten.
int switchtable_read(const char* path, switchent_t* entries, int* count) {
    if (entries == nullptr || count == nullptr) return nmw_set_errno(NMW_EINVAL);
    TableRead read{entries, *count, 0};
    CurrentRead() = &read;
    const int rc = nmw_read_config_file(path, ReadTableLine);
    CurrentRead() = nullptr;
    if (rc < 0) return rc;
    *count = read.count;
    return nmw_set_errno(NMW_OK);
}

void switchtable_dump(const switchent_t* entries, int count) {
    for (int i = 0; i < count; ++i) {
        const switchent_t& e = entries[i];
        char text[64];
        if (e.addr_len == 4) {
            nmw_log_printf("entry %d ipv4=%s port=%d\n", i, nmw_ipv4_text(e.addr, 4, text, sizeof(text)), e.port);
        } else if (e.addr_len == 16) {
            nmw_log_printf("entry %d ipv6=%s port=%d\n", i, nmw_ipv6_text(e.addr, 16, text, sizeof(text)), e.port);
        } else {
            nmw_log_printf("entry %d bad IP address: corrupted info\n", i);
        }
    }
}

// Builds the switch from a copy of entries; the two contexts remain the caller's. A failure on the
// way releases what was built so far and returns null with the last error set.
SwitchContext* nmw_switchcontext_create(const switchent_t* entries, int count, tcpctx* frontend, tcpctx* backend,
                                        int pending_size, int mode) {
    if (entries == nullptr || count <= 0 || frontend == nullptr || backend == nullptr || pending_size <= 0) {
        nmw_set_errno(NMW_EINVAL);
        return nullptr;
    }
    auto* sw = new (std::nothrow) SwitchContext{};
    if (sw == nullptr) {
        nmw_set_errno(NMW_ENOMEM);
        return nullptr;
    }
    // -1 marks a part not yet created, since 0 is a valid index; Release relies on this.
    sw->table = sw->client_index = sw->pending_pool = -1;
    sw->table = init_array(sizeof(switchent_t), count, "switchent_t");
    if (sw->table < 0) {
        sw->table = -1;
        return FailCreate(sw, NMW_EARRAY);
    }
    for (int i = 0; i < count; ++i) {
        auto* e = static_cast<switchent_t*>(nmw_array_alloc(sw->table));
        *e = entries[i];
        e->conn = NmwConnHandle{};
        e->state = SW_BACK_NOT_CONNECTED;
    }
    nmw_tcpcontext_set_conn_parser(frontend, sw_frontend_parser, nullptr);
    nmw_tcpcontext_set_conn_acceptwatcher(frontend, sw_frontend_acceptwatcher);
    nmw_tcpcontext_set_conn_closewatcher(frontend, sw_frontend_closewatcher);
    nmw_tcpcontext_set_conn_parser(backend, sw_backend_parser, nullptr);
    nmw_tcpcontext_set_conn_closewatcher(backend, sw_backend_closewatcher);
    sw->frontend = frontend;
    sw->backend = backend;
    sw->mode = mode;
    // The task's work memory names the switch; the switch outlives the task.
    sw->group = nmw_taskgroup_create(0, 1, sizeof(SwitchContext*), 1, "swcontext");
    if (sw->group == nullptr) return FailCreate(sw, NMW_ETASKGROUP);
    sw->task = nmw_taskcontext_create(sw->group, 0, sw_task, &sw, sizeof(SwitchContext*));
    if (sw->task == nullptr) return FailCreate(sw, NMW_ETASKCONTEXT);
    const int index = nmw_int2_search_init(kSwitchClientBuckets, frontend->conn_limit, "ipport_cli");
    if (index < 0) return FailCreate(sw, index);
    sw->client_index = index;
    sw->pending_pool = init_array(static_cast<uint32_t>(pending_size), frontend->conn_limit, "rejectbuf");
    if (sw->pending_pool < 0) {
        sw->pending_pool = -1;
        return FailCreate(sw, NMW_EARRAY);
    }
    // Attached last, so a failed creation leaves neither context pointing to a freed switch.
    frontend->sw_context = sw;
    backend->sw_context = sw;
    nmw_set_errno(NMW_OK);
    return sw;
}

void nmw_switchcontext_cleanup(SwitchContext* context) {
    if (context != nullptr) Release(context);
}

int sw_take_pending_queue(SwitchContext* context, NmwSbuf* queue) {
    if (context == nullptr || context->pending_pool < 0) return nmw_set_errno(NMW_EINVAL);
    return nmw_sbuf_init(queue, context->pending_pool);
}

// Ties a new client to a back. The registration is queued first and the index entry follows; if
// that fails, VEC_CLOSE takes the registration back. sw_back is set last, so a refused client gets
// none.
int sw_frontend_acceptwatcher(conn_t* conn, uint32_t serial) {
    nmw_log_printf_verbose("frontend_acceptwatcher is called\n");
    SwitchContext* sw = conn->sw_context;
    if (sw == nullptr || conn->serial != serial) return nmw_set_errno(NMW_ESWITCH);
    switchent_t* back = ChooseBack(sw);
    if (!Online(back)) return nmw_set_errno(NMW_ESERVERDOWN);
    const uint32_t addr = ClientAddr(conn);
    int rc = vec_frame_queue_empty(back->conn, addr, conn->peer_port, VEC_REGISTER);
    if (rc < 0) return rc;
    rc = nmw_int2_search_set(sw->client_index, static_cast<int32_t>(addr), conn->peer_port, conn);
    if (rc < 0) {
        vec_frame_queue_empty(back->conn, addr, conn->peer_port, VEC_CLOSE);
        return rc;
    }
    conn->sw_back = back;
    return nmw_set_errno(NMW_OK);
}

// Sends at most kVecContentMax bytes per call; the rest stays in the receive buffer. Bytes are
// consumed only after the frame has been queued, so a failure there loses nothing.
int sw_frontend_parser(conn_t* conn, uint32_t serial) {
    if (conn->serial != serial) return nmw_set_errno(NMW_EINVAL);
    unsigned char* bytes = nullptr;
    int used = 0;
    nmw_sbuf_peek(&conn->plain_recv, &bytes, &used);
    if (used <= 0) return 0;
    if (conn->closed != 0) {
        nmw_conn_consume_recv(conn, used);
        return 0;
    }
    // During a move, and while bytes handed back wait, newer bytes wait too.
    if (conn->sw_transient != 0 || nmw_sbuf_used(&conn->sw_pending) > 0) return 0;
    if (conn->sw_back == nullptr) return nmw_set_errno(NMW_ESERVERDOWN);
    const int n = used < kVecContentMax ? used : kVecContentMax;
    const VecPiece piece{bytes, n};
    const int rc = vec_frame_queue(conn->sw_back->conn, ClientAddr(conn), conn->peer_port, VEC_DATA, &piece, 1);
    if (rc < 0) return rc;
    nmw_conn_consume_recv(conn, n);
    return nmw_set_errno(NMW_OK);
}

void sw_frontend_closewatcher(conn_t* conn, uint32_t serial, int reason) {
    (void)reason;
    SwitchContext* sw = conn->sw_context;
    if (sw == nullptr || conn->serial != serial) return;
    const uint32_t addr = ClientAddr(conn);
    // The same address and port may by now belong to a newer connection, whose index entry must
    // stay.
    if (FindClient(sw, addr, conn->peer_port) == conn) {
        nmw_int2_search_delete(sw->client_index, static_cast<int32_t>(addr), conn->peer_port);
    }
    if (conn->sw_back != nullptr) vec_frame_queue_empty(conn->sw_back->conn, addr, conn->peer_port, VEC_CLOSE);
    // In the middle of a move the target may already know the client from VEC_SWITCH_FORWARD, so
    // it is told too.
    if (conn->sw_transient != 0 && conn->sw_target != nullptr) {
        vec_frame_queue_empty(conn->sw_target->conn, addr, conn->peer_port, VEC_CLOSE);
    }
    nmw_set_errno(NMW_OK);
}

void sw_backend_closewatcher(conn_t* conn, uint32_t serial, int reason) {
    // The switch task notices the dead handle and takes the back down.
    (void)conn;
    (void)serial;
    (void)reason;
}

// The first callback handles one frame from the back; the second only logs a bad header, where 1
// means the magic and other values the version.
int sw_backend_parser(conn_t* conn, uint32_t serial) {
    SwitchContext* sw = conn->sw_context;
    if (sw == nullptr || conn->serial != serial) return nmw_set_errno(NMW_ESWITCH);
    switchent_t* back = BackByConn(sw, conn);
    if (back == nullptr) return nmw_set_errno(NMW_ESWITCH);
    return vec_conn_parse(
        conn, [sw, back](const VecFrame& f) { return OnBackFrame(sw, back, f); },
        [back, conn](int what, const VecFrame& f, int offset) {
            if (what == 1) {
                unsigned char* bytes = nullptr;
                int used = 0;
                nmw_sbuf_peek(&conn->plain_recv, &bytes, &used);
                nmw_log_printf("sw: bad MAGIC on server(%d) : %d proc_so_far:%d\n", back->port, f.magic, offset);
                nmw_log_hexdump(bytes + offset, used - offset);
            } else {
                nmw_log_printf("sw: bad VERSION on server(%d) : %d\n", back->port, f.version);
            }
        });
}

int sw_task(TaskContext* task, void* work, int work_length) {
    (void)task;
    if (work == nullptr || work_length != static_cast<int>(sizeof(SwitchContext*))) return 0;
    SwitchContext* sw = nullptr;
    std::memcpy(&sw, work, sizeof(sw));
    const int32_t now = nmw_clock_seconds();
    ForEachBack(sw, [&](switchent_t* b) { StepBack(sw, b, now); });
    ForEachClient(sw, [](conn_t* c) {
        // Held bytes wait while a move is going on, because only its end decides which back gets
        // them.
        if (c->sw_transient == 0 && c->closed == 0) FlushPending(c);
    });
    return 0;
}
