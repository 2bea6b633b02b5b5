#pragma once
// The switch server: a front of the proxy protocol that spreads its clients
// over several back servers, keeps one vp connection per back up, and moves
// a client from one back to another while its TCP connection stays open.
// The backs come from a switch table file of "server=<address>,<port>" lines.
#include <cstdint>

#include "nmw/conn.h"

struct TaskGroup;
struct TaskContext;

enum : uint32_t {
    SW_BACK_NOT_CONNECTED = 0,
    SW_BACK_CONNECTING = 1,
    SW_BACK_ONLINE = 2,
    SW_BACK_DOWN = 3,
};

enum : int {
    SW_BALANCE_FIRST = 0,
    SW_BALANCE_RANDOM = 1,
    SW_BALANCE_ROUND_ROBIN = 2,
};

// Seconds a back that went down waits before it is tried again.
inline constexpr int kSwRetrySeconds = 5;

struct switchent_t {
    unsigned char addr[16];  // IPv4 in the first 4 bytes, network order
    uint32_t addr_len;
    uint16_t port;  // host order; also the back's server id
    NmwConnHandle conn;
    uint32_t state;
    uint32_t retry_time;
};

struct SwitchContext {
    int32_t table;  // pool array of switchent_t in file order
    TaskGroup* group;
    TaskContext* task;
    tcpctx* backend;
    tcpctx* frontend;
    int32_t mode;
    int32_t rr_cursor;
    int32_t client_index;
    int32_t pending_pool;
};

// Reads the switch table file into entries; *count gives the capacity on
// entry (at most capacity - 1 backs are read) and the backs read on success.
// 0, -40 when the file cannot be opened, or the error of the first bad line.
int switchtable_read(const char* path, switchent_t* entries, int* count);
void switchtable_dump(const switchent_t* entries, int count);

SwitchContext* nmw_switchcontext_create(const switchent_t* entries, int count, tcpctx* frontend, tcpctx* backend,
                                        int pending_size, int mode);
void nmw_switchcontext_cleanup(SwitchContext* context);

// Callbacks installed by nmw_switchcontext_create.
int sw_frontend_acceptwatcher(conn_t* conn, uint32_t serial);
int sw_frontend_parser(conn_t* conn, uint32_t serial);
void sw_frontend_closewatcher(conn_t* conn, uint32_t serial, int reason);
int sw_backend_parser(conn_t* conn, uint32_t serial);
void sw_backend_closewatcher(conn_t* conn, uint32_t serial, int reason);
int sw_task(TaskContext* task, void* work, int work_length);

// Gives a new frontend connection its pending queue; the accept path calls it.
int sw_take_pending_queue(SwitchContext* context, NmwSbuf* queue);
