#pragma once
// Connections: one TCP socket with its four byte queues, its cipher stages,
// its key-exchange state and the callbacks of the tcp context that made it.
//
//   receive: socket -> raw receive -> decoder -> plain receive -> parser -> record callback
//   send:    owner -> conn_write -> plain send -> encoder -> raw send -> socket
//
// Callers name a connection by a handle (record, serial); a handle stays valid
// while the record is in use and still carries that serial.
#include <cstdint>

#include "nmw/blowfish.h"
#include "nmw/rijndael.h"

struct conn_t;
struct tcpctx;
struct circ_t;
struct SwitchContext;
struct switchent_t;

// A byte queue over one element of a pool array.
struct NmwSbuf {
    unsigned char* data;
    int32_t start;
    int32_t end;
    int32_t capacity;
    int32_t pool;
};

struct NmwConnHandle {
    conn_t* conn;
    uint32_t serial;
};

// Reasons handed to a close watcher.
enum : int {
    NMW_CLOSE_IO_ERROR = 1,
    NMW_CLOSE_FLUSHED = 2,
    NMW_CLOSE_TIMEOUT = 3,
    NMW_CLOSE_DECODER = 4,
    NMW_CLOSE_ENCODER = 5,
    NMW_CLOSE_PARSER = 6,
};

// Key exchange state of a connection whose exchange is complete.
inline constexpr int kKeyexDone = 999;

using NmwStageFunc = int (*)(conn_t* conn, uint32_t serial);
using NmwRecordCallback = int (*)(conn_t* conn, uint32_t serial, const unsigned char* record, int length);
using NmwAcceptWatcher = int (*)(conn_t* conn, uint32_t serial);
using NmwHiwaterWatcher = int (*)(conn_t* conn, uint32_t serial, int count);
using NmwCloseWatcher = void (*)(conn_t* conn, uint32_t serial, int reason);
using NmwFinalizer = void (*)(conn_t* conn, uint32_t serial);

// A virtual circuit is named like a connection: (record, serial).
struct NmwCircHandle {
    circ_t* circ;
    uint32_t serial;
};

// Callbacks of the virtual circuits carried by a listening context.
using NmwCircParser = int (*)(circ_t* circ, uint32_t serial);
using NmwCircRecordCallback = int (*)(circ_t* circ, uint32_t serial, const unsigned char* record, int length);
using NmwCircAcceptWatcher = int (*)(circ_t* circ, uint32_t serial);
using NmwCircHiwaterWatcher = int (*)(circ_t* circ, uint32_t serial, int count);
using NmwCircCloseWatcher = void (*)(circ_t* circ, uint32_t serial, int reason);
using NmwCircFinalizer = void (*)(circ_t* circ, uint32_t serial);
// A circuit that arrives from another back: (circuit, serial, origin server id, data, length).
using NmwCircSwitchInWatcher = int (*)(circ_t* circ, uint32_t serial, int server_id, const unsigned char* data,
                                       int length);
// The answer to a move this back asked for: (circuit, serial, result code, server id, data, length).
using NmwCircSwitchFinishWatcher = int (*)(circ_t* circ, uint32_t serial, int code, int server_id,
                                           const unsigned char* data, int length);

// Cipher state of one direction; the record stages build it from the key.
struct NmwCipherState {
    BlowfishContext blowfish;
    RijndaelKeyInstance rijndael_key;
    RijndaelCipherInstance rijndael_cipher;
};

// Texts of a finished key exchange, each NUL-ended and cut to its array.
struct NmwKeyexTexts {
    char generator[16];
    char prime[512];
    char secret[128];
    char own_public[512];
    char peer_public[512];
};

// What the cipher stages and the key exchange keep for one connection. It is
// large (the Blowfish boxes), so it lies beside the connection record, in a
// pool of its own, and the records a poll walks stay small and close.
struct NmwConnSecrets {
    unsigned char decoder_key[64];
    unsigned char encoder_key[64];
    int32_t encoder_ready;
    int32_t decoder_ready;
    NmwCipherState encoder_state;
    NmwCipherState decoder_state;
    NmwKeyexTexts keyex;
};

struct NmwConnStat {
    uint64_t read_bytes;
    uint64_t write_bytes;
    uint64_t writes_queued;
    uint64_t read_calls;
    uint64_t write_calls;
};

struct conn_t {
    int32_t options;
    int socket;
    int32_t closed;
    int32_t connected;
    // The socket took less than a send without waiting offered it: sends that
    // do not wait rest until the poll reports the socket writable again.
    int32_t send_full;
    unsigned char peer_addr[16];
    int32_t peer_addr_len;
    uint16_t peer_port;
    unsigned char local_addr[16];
    int32_t local_addr_len;
    uint16_t local_port;
    int32_t key_length;
    int32_t last_access;
    int32_t idle_timeout;
    NmwSbuf plain_recv;
    NmwSbuf plain_send;
    NmwSbuf raw_recv;
    NmwSbuf raw_send;
    tcpctx* context;
    int32_t index;
    int32_t server_side;
    void* state_buffer;
    int32_t state_buffer_size;
    int32_t state_buffer_pool;
    NmwStageFunc decoder;
    NmwStageFunc parser;
    NmwStageFunc encoder;
    NmwAcceptWatcher accept_watcher;
    NmwHiwaterWatcher hiwater_accept_watcher;
    NmwCloseWatcher close_watcher;
    NmwCircParser circ_parser;
    NmwCircAcceptWatcher circ_accept;
    NmwCircHiwaterWatcher circ_hiwater_accept;
    NmwCircCloseWatcher circ_close;
    NmwRecordCallback record_callback;
    NmwCircRecordCallback circ_record_callback;
    int32_t keyex_state;
    uint32_t serial;
    // Circuits: the context's circuit array (-1 without one), the address
    // index of the circuits or proxied clients (-1), and on a proxy's client
    // connections the proxy's vp connection.
    int32_t circ_array;
    int32_t circ_addr_index;
    NmwConnHandle vp;
    uint64_t next_read;
    NmwConnStat stat;
    // Switch server clients: the switch, the current back, the back of a move
    // under way (transient), and the bytes handed back during a move.
    SwitchContext* sw_context;
    switchent_t* sw_back;
    switchent_t* sw_target;
    int32_t sw_transient;
    NmwSbuf sw_pending;
    int32_t parse_count;
    NmwConnSecrets* secrets;
};

// Byte queue.
int nmw_sbuf_init(NmwSbuf* q, int pool);
void nmw_sbuf_free(NmwSbuf* q);
int nmw_sbuf_is_ready(const NmwSbuf* q);
int nmw_sbuf_append(NmwSbuf* q, const void* bytes, int n);
int nmw_sbuf_consume(NmwSbuf* q, void* dest, int n);
// Room for n more bytes in one piece at the end of the queue (the queued
// bytes move to its start when needed), or null when it has less room. The
// caller writes them and then adds them with nmw_sbuf_commit.
unsigned char* nmw_sbuf_reserve(NmwSbuf* q, int n);
inline void nmw_sbuf_commit(NmwSbuf* q, int n) { q->end += n; }
inline int nmw_sbuf_space(const NmwSbuf* q) { return q->capacity - (q->end - q->start); }
inline int nmw_sbuf_used(const NmwSbuf* q) { return q->end - q->start; }
void nmw_sbuf_peek(const NmwSbuf* q, unsigned char** out, int* length);

// Handles and the owner's operations.
bool nmw_conn_is_valid(NmwConnHandle handle);
void nmw_conn_clear(NmwConnHandle* handle);
bool nmw_conn_handle_equal(NmwConnHandle a, NmwConnHandle b);
int conn_write(NmwConnHandle handle, const void* bytes, int length);
// conn_write for a handle whose pointer is known to be a record of the pool.
int conn_write_record(NmwConnHandle handle, const void* bytes, int length);
int nmw_conn_writable(NmwConnHandle handle);
// nmw_conn_writable for a live connection (its handle already checked).
int conn_writable_record(conn_t* conn);
int nmw_conn_is_send_empty(NmwConnHandle handle);
int nmw_conn_close(NmwConnHandle handle);
conn_t* nmw_conn_set_timeout(NmwConnHandle handle, int seconds);
void nmw_conn_set_parser(conn_t* conn, NmwStageFunc parser, NmwRecordCallback callback);
void nmw_conn_stop_parse();
tcpctx* nmw_conn_get_tcpcontext(const conn_t* conn);
void* nmw_conn_get_state_buffer(NmwConnHandle handle, int* size);
int nmw_conn_get_index(const conn_t* conn);
NmwConnHandle nmw_conn_from_index(int n);
void nmw_conn_get_buffers(conn_t* conn, unsigned char** recv, int* recv_length, unsigned char** send,
                          int* send_length);
int nmw_conn_consume_recv(conn_t* conn, int n);
void nmw_conn_get_stat(const conn_t* conn, NmwConnStat* out);
int nmw_conn_get_circuits(conn_t* conn, NmwCircHandle* out, int count);
void nmw_conn_close_tcpcontext_all(tcpctx* context);
void nmw_conn_show_stat();
int nmw_dump_connections(char* text, int size);

// Address accessors.
void nmw_conn_get_remote_addr4(const conn_t* conn, unsigned char* address, uint16_t* port);
void nmw_conn_get_local_addr4(const conn_t* conn, unsigned char* address, uint16_t* port);
void nmw_conn_get_remote_addr6(const conn_t* conn, unsigned char* address, uint16_t* port);
void nmw_conn_get_local_addr6(const conn_t* conn, unsigned char* address, uint16_t* port);
char* nmw_conn_remote_addr4_text(const conn_t* conn, char* out, int size);
char* nmw_conn_local_addr4_text(const conn_t* conn, char* out, int size);
char* nmw_conn_remote_addr6_text(const conn_t* conn, char* out, int size);
char* nmw_conn_local_addr6_text(const conn_t* conn, char* out, int size);
char* nmw_conn_remote_addr_text(const conn_t* conn, char* out, int size);
char* nmw_conn_local_addr_text(const conn_t* conn, char* out, int size);

// Used by the tcp contexts and the record layer.
// Nothing queued in any of the four queues: a step without readiness would
// do nothing.
inline bool nmw_conn_is_idle(const conn_t* c) {
    return nmw_sbuf_used(&c->raw_recv) == 0 && nmw_sbuf_used(&c->plain_recv) == 0 &&
           nmw_sbuf_used(&c->plain_send) == 0 && nmw_sbuf_used(&c->raw_send) == 0;
}
int nmw_conn_io(conn_t* conn, int readable, int writable);
// Encodes what the plain send queue holds and sends what the socket takes
// now. False when the connection was freed (a stage or socket failure).
bool nmw_conn_flush(conn_t* conn);
conn_t* conn_alloc();
// The secrets paired with the connection record at pool index `index`.
NmwConnSecrets* conn_secrets_at(int index);
void conn_free(conn_t* conn, int call_watcher, int reason);
void nmw_conn_free(conn_t* conn);
void conn_release(conn_t* conn);
uint32_t conn_next_serial();
int nmw_conn_pool_init();
int nmw_conn_pool_end();
int nmw_conn_pool();
int nmw_conn_count();
// Whether the connection may carry records: connected and key exchange done.
bool nmw_conn_is_ready(const conn_t* conn);
