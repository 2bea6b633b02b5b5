#pragma once
// TCP contexts and the poll. A tcp context is the template and home of its
// connections: buffer sizes, idle time-out, cipher option and key length,
// socket options and callbacks, and the pools their queues come from. A client
// context makes connections with tcpcontext_connect; a listening context
// accepts them. nmw_tcp_poll, run once per nmw_poll, frees closed connections,
// enforces idle time-outs and runs every connection's I/O step.
#include <cstdint>

#include "nmw/conn.h"
#include "nmw/ipfilter.h"

// Option bits.
enum : int {
    NMW_OPT_BLOWFISH = 0x1,
    NMW_OPT_RIJNDAEL = 0x2,
    NMW_OPT_TWOFISH = 0x4,
    NMW_BLOCK_CIPHER_ONLY_RECV = 0x2000,
    NMW_BLOCK_CIPHER_ONLY_SEND = 0x4000,
};

inline constexpr int kFilterMax = 32;
inline constexpr int kDefaultHiwater = 999999999;

struct NmwTcpCounters {
    uint64_t read_bytes;
    uint64_t write_bytes;
    uint64_t keyex;
    uint64_t read_calls;
    uint64_t read_errors;
    uint64_t write_calls;
    uint64_t write_errors;
    uint64_t accepts;
    uint64_t accept_errors;
    uint64_t connects;
    uint64_t connect_errors;
    uint64_t writes_queued;
    uint64_t timeouts;
    uint64_t connects_made;
};

struct tcpctx {
    int32_t listening;
    int32_t idle_timeout;
    int32_t options;
    int32_t key_length;
    int32_t conn_limit;
    int32_t conn_count;
    int32_t recv_size;
    int32_t recv_size2;
    int32_t send_size;
    int32_t send_size2;
    int32_t state_size;
    int32_t state_pool;
    int32_t state_count;
    int32_t pool_plain_recv;
    int32_t pool_plain_send;
    int32_t pool_raw_recv;
    int32_t pool_raw_send;
    NmwTcpCounters stat;
    uint16_t port;  // network order
    unsigned char local_addr[4];
    int32_t accepting;
    int listen_socket;
    int32_t own_index;
    int32_t nonblocking_connect;
    int32_t nodelay;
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
    NmwCircRecordCallback circ_record_callback;
    NmwRecordCallback record_callback;
    NmwFinalizer finalizer;
    NmwCircFinalizer circ_finalizer;
    NmwCircSwitchInWatcher circ_switchin;
    NmwCircSwitchFinishWatcher circ_switchfinish;
    int32_t hiwater;
    int32_t circ_hiwater;
    // Circuits (a back): the circuit array, the pool of their receive queues,
    // the address index, the circuit count and the idle-check cursor. A
    // proxy's client context keeps its vp connection and client index here.
    int32_t circ_array;
    int32_t circ_recv_pool;
    int32_t circ_addr_index;
    NmwConnHandle vp;
    int32_t circ_count;
    int32_t circ_cursor;
    int32_t conn_filter_count;
    int32_t circ_filter_count;
    Ipv4FilterEntry conn_filter[kFilterMax];
    Ipv4FilterEntry circ_filter[kFilterMax];
    int32_t safety_read;
    int32_t read_delay_min;
    int32_t read_delay_max;
    int32_t read_delay_distribution;
    SwitchContext* sw_context;
    int32_t parse_count;
    int32_t touch_on_read;
    int32_t touch_on_write;
};

struct NmwTcpContextStat {
    int32_t connections;
    int32_t circuits;
    uint64_t read_bytes;
    uint64_t write_bytes;
    uint64_t read_calls;
    uint64_t read_errors;
    uint64_t write_calls;
    uint64_t write_errors;
    uint64_t accepts;
    uint64_t accept_errors;
    uint64_t connects;
    uint64_t connect_errors;
    uint64_t writes_queued;
    uint64_t timeouts;
    uint64_t connects_made;
};

tcpctx* nmw_tcpcontext_create(int listening, const char* bind_address, int port, int conn_limit, int recv_size,
                              int send_size, int idle_timeout, int options, int key_length, int nonblocking_connect,
                              int nodelay, int state_size);
NmwConnHandle tcpcontext_connect(tcpctx* context, const char* host, int port);
void nmw_tcpcontext_cleanup(tcpctx* context);

void nmw_tcpcontext_set_conn_parser(tcpctx* context, NmwStageFunc parser, NmwRecordCallback callback);
void nmw_tcpcontext_set_conn_closewatcher(tcpctx* context, NmwCloseWatcher watcher);
void nmw_tcpcontext_set_conn_finalizer(tcpctx* context, NmwFinalizer finalizer);
void nmw_tcpcontext_set_conn_acceptwatcher(tcpctx* context, NmwAcceptWatcher watcher);
void nmw_tcpcontext_set_conn_hiwater_acceptwatcher(tcpctx* context, int hiwater, NmwHiwaterWatcher watcher);
void nmw_tcpcontext_set_parse_count(tcpctx* context, int n);
void nmw_tcpcontext_set_touch_mode(tcpctx* context, int on_read, int on_write);
int nmw_tcpcontext_set_conn_safety_read(tcpctx* context, int percentage);
void nmw_tcpcontext_set_read_delay(tcpctx* context, int min_ms, int max_ms, int distribution);
void nmw_tcpcontext_enable_accept(tcpctx* context, int flag);
void nmw_set_write_select_spread(tcpctx* context, int n);
void nmw_tcpcontext_set_circ_parser(tcpctx* context, NmwCircParser parser, NmwCircRecordCallback callback);
void nmw_tcpcontext_set_circ_acceptwatcher(tcpctx* context, NmwCircAcceptWatcher function);
void nmw_tcpcontext_set_circ_hiwater_acceptwatcher(tcpctx* context, int hiwater, NmwCircHiwaterWatcher function);
void nmw_tcpcontext_set_circ_closewatcher(tcpctx* context, NmwCircCloseWatcher function);
void nmw_tcpcontext_set_circ_finalizer(tcpctx* context, NmwCircFinalizer function);
int nmw_tcpcontext_set_circ_switchin_watcher(tcpctx* context, NmwCircSwitchInWatcher function);
int nmw_tcpcontext_set_circ_switchfinish_watcher(tcpctx* context, NmwCircSwitchFinishWatcher function);

void nmw_tcpcontext_get_stat(const tcpctx* context, NmwTcpContextStat* out);
int nmw_tcpcontext_get_conns(const tcpctx* context, NmwConnHandle* out, int count);
int nmw_tcpcontext_get_circuits(const tcpctx* context, NmwCircHandle* out, int count);
int nmw_tcpcontext_count_conns(const tcpctx* context, int* count, int* circuit_total);
int nmw_tcpcontext_has_circuits(const tcpctx* context);
int nmw_tcpcontext_foreach_conn(const tcpctx* context, int (*function)(conn_t* conn, uint32_t serial));
int nmw_tcpcontext_foreach_circuit(const tcpctx* context, int (*function)(circ_t* circuit, uint32_t serial));
int nmw_tcpcontext_check_circuit(const tcpctx* context, const void* circuit, int flag, int* reason);

// Used by the core and the connections.
void nmw_tcp_poll();
void tcpcontext_try_accept(tcpctx* context);
int nmw_tcpcontext_pool_init();
int nmw_tcpcontext_pool_end();
// Walk over the contexts in use, newest first.
tcpctx* tcpctx_first();
tcpctx* tcpctx_next(tcpctx* context);
// The local port of a listening context in host order (useful with port 0).
int nmw_tcpcontext_local_port(const tcpctx* context);
// Microseconds the next poll waits for readable sockets (poll wait mode on).
int nmw_tcp_select_wait();
// Whether this poll lets the connection write: write selects are spread over
// the polls by connection index (nmw_set_write_select_spread).
bool nmw_tcp_write_turn(const conn_t* conn);
