#pragma once
// Virtual circuits, the back side of the proxy protocol. A back's listening
// context accepts vp connections from a proxy front or the switch server;
// every client the front registers on a vp connection becomes a circuit here,
// which the application reads and writes as if it were a connection. The
// circuits of a context live in its circuit array (see nmw_vecsv_init).
#include <cstdint>

#include "nmw/conn.h"

struct circ_t {
    NmwConnHandle parent;  // the vp connection that carries the circuit
    NmwSbuf recv;
    unsigned char addr[16];  // IPv4 address in the first 4 bytes, network order
    int32_t addr_len;
    uint16_t port;  // host order
    uint32_t serial;
    int32_t last_access;
    void* state_buffer;
    int32_t idle_timeout;
    int32_t transient;
    tcpctx* context;  // the back's context whose circuit array holds the record
};

// Reasons handed to a circuit close watcher.
enum : int {
    NMW_CIRC_CLOSE_BY_FRONT = 1,
    NMW_CIRC_CLOSE_BY_APP = 2,
    NMW_CIRC_CLOSE_TIMEOUT = 3,
    NMW_CIRC_CLOSE_PARSER = 6,
    NMW_CIRC_CLOSE_SHORT_WRITE = 7,
    NMW_CIRC_CLOSE_QUEUE_FULL = 8,
    NMW_CIRC_CLOSE_ALT = 9,
};

// ---- the back's set-up and poll ----
// Gives a listening context its circuit array, receive queues and address
// index (and, when it has state buffers, one per circuit). 0 or an error.
int nmw_vecsv_init(tcpctx* context, int circuit_count, int recv_size);
// Ends what nmw_vecsv_init made; the context's cleanup calls it.
void nmw_vecsv_end(tcpctx* context);
// Parser of a back's vp connections.
int nmw_protocol_parser_vecmain_server(conn_t* conn, uint32_t serial);
// Idle check of one circuit per call; the tcp poll runs it.
void nmw_circ_poll(tcpctx* context);

// ---- circuits ----
int nmw_circ_write(circ_t* circ, uint32_t serial, const void* data, int length);
int nmw_circ_writev(circ_t* circ, uint32_t serial, const void* const* buffers, const int* lengths, int count);
int nmw_circ_send_record(circ_t* circ, uint32_t serial, const void* data, int length);
int nmw_circ_send_record32(circ_t* circ, uint32_t serial, const void* data, int length);
int nmw_circ_send_text_line(circ_t* circ, uint32_t serial, const void* data, int length);
int nmw_circ_send_raw(circ_t* circ, uint32_t serial, const void* data, int length);
int nmw_circ_writable(circ_t* circ, uint32_t serial);
void nmw_circ_disconnect(circ_t* circ, uint32_t serial);
void circ_close_internal(circ_t* circ, uint32_t serial, int call_watcher, int send_frame, int reason);
int nmw_circ_close(circ_t* circ, uint32_t serial);
circ_t* nmw_circ_alloc(conn_t* vp, uint32_t vp_serial, const unsigned char* addr, uint16_t port);
// Asks the switch server to move the client to the back whose server id is
// target; the answer arrives as SWITCH_RESULT_FORWARD.
int nmw_circ_switch(circ_t* circ, uint32_t serial, int target, const void* data, int length);
int nmw_circ_is_valid(const circ_t* circ, uint32_t serial);
int nmw_circ_handle_equal(const circ_t* a, uint32_t serial_a, const circ_t* b, uint32_t serial_b);
void nmw_circ_clear(NmwCircHandle* handle);
int nmw_circ_get_index(const tcpctx* context, const circ_t* circ);
NmwCircHandle nmw_circ_from_index(const tcpctx* context, int index);
void* nmw_circ_get_state_buffer(circ_t* circ, uint32_t serial, int* size);
int nmw_circ_get_remote_addr4(const circ_t* circ, uint32_t serial, unsigned char* addr, uint16_t* port);
int nmw_circ_get_remote_addr6(const circ_t* circ, uint32_t serial, unsigned char* addr, uint16_t* port);
int nmw_circ_remote_addr4_text(const circ_t* circ, uint32_t serial, char* out, int size);
int nmw_circ_remote_addr6_text(const circ_t* circ, uint32_t serial, char* out, int size);
int nmw_circ_remote_addr_text(const circ_t* circ, uint32_t serial, char* out, int size);
tcpctx* nmw_circ_get_tcpcontext(const circ_t* circ);
NmwConnHandle nmw_circ_get_parent_conn(const circ_t* circ);
int nmw_circ_set_timeout(circ_t* circ, uint32_t serial, int seconds);
void nmw_circ_show_stat(const tcpctx* context);

// ---- circuit parsers (install with nmw_tcpcontext_set_circ_parser) ----
int nmw_circ_parser_len16(circ_t* circ, uint32_t serial);
int nmw_circ_parser_len32(circ_t* circ, uint32_t serial);
int nmw_circ_parser_raw(circ_t* circ, uint32_t serial);
int nmw_circ_parser_text(circ_t* circ, uint32_t serial);
