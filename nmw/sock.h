#pragma once
// The middleware's socket and OS layer: every call of the middleware into
// the operating system goes through here (sockets and their options, host
// name resolution, the two descriptor sets and their readiness wait, the
// process id, random numbers and key material, OS error texts).
#include <cstddef>
#include <cstdint>

#include "nmw/conn.h"

struct tcpctx;

// ---- sockets ----
int nmw_socket_startup(int unused1 = 0, int unused2 = 0);
int nmw_socket_cleanup();
// A new IPv4 stream socket, or -10.
int nmw_socket_create();
int nmw_socket_close(int s);
int nmw_socket_shutdown(int s);
int nmw_socket_set_nonblock(int s);
int nmw_socket_set_keepalive(int s);
int nmw_socket_set_reuseaddr(int s);
int nmw_socket_set_nodelay(int s);
// Raises the send buffer to at least 32768 bytes; 0 or -1. A buffer the
// system grows by itself that far is left to grow.
int nmw_set_so_sndbuf(int s);
// The most one send that does not wait offers the socket: 32768 where send
// buffers have a fixed size, the system's growth limit where they grow.
int nmw_socket_send_chunk();
// Send low-water mark of 16384 bytes; 0 or -1 (also where the system refuses it).
int nmw_set_so_sndlowat(int s);
// Binds to the resolved address (null or an unresolvable text: every local address).
int nmw_socket_bind(int s, const char* address, int port);
int nmw_socket_listen(int s);
// A dotted address directly, any other text through the name resolver; 0 or -12.
int nmw_resolve_ipv4(uint8_t out[4], const char* text);
// Connects; 0 (also while a non-blocking connect is under way), -12 or -17.
// Counts the connect for the context (may be null) and the statistics.
int nmw_socket_connect(int s, const char* host, int port, uint8_t* peer, int32_t* peer_len, uint8_t* local,
                       int32_t* local_len, uint16_t* local_port, tcpctx* context);
int nmw_socket_get_local(int s, uint8_t* addr, int32_t* len, uint16_t* port);
// The new socket; -46 when *peer_len is below 4; -38 on failure. With nothing
// to accept (or an interrupted call) the call's own negative result.
int nmw_socket_accept(int s, uint8_t* peer, int32_t* peer_len, uint16_t* peer_port, uint8_t* local,
                      int32_t* local_len, uint16_t* local_port, tcpctx* context);
int nmw_socket_read(int s, void* buffer, int size);
int nmw_socket_write(int s, const void* bytes, int length, int* would_block);
// As nmw_socket_write, but sends only what fits now, never waiting.
int nmw_socket_write_nowait(int s, const void* bytes, int length, int* would_block);
// conn_write with a label that is only for the caller's reading.
int conn_write_tagged(conn_t* conn, uint32_t serial, const void* bytes, int length, const char* label);

// ---- descriptor sets ----
// Sockets the next nmw_select waits on, each once, without a ceiling.
void nmw_fdset_clear();
void nmw_fdset_add_read(int s);
void nmw_fdset_add_write(int s);
// One wait of up to wait_us microseconds for any socket of either set (a
// writable socket of the write set ends it at once); stores how many are
// readable and writable. 0, or -1 when the wait itself failed. The
// descriptor limit is kept for the callers' sake: the wait has no ceiling.
int nmw_select(int fd_limit, int* read_count, int* write_count, int64_t wait_us = 0);
int nmw_fdset_is_readable(int s);
int nmw_fdset_is_writable(int s);

// ---- process, random, time and texts ----
uint32_t nmw_record_pid();
void nmw_osdep_poll();
// A random value 0 .. 0x7FFFFFFF from the system's cryptographic source.
int nmw_rand();
// 40 lower-case hexadecimal digits of fresh key material, cut to size - 1
// and NUL-ended. 0, or -1 (empty output) when the random source fails.
int nmw_sha1_keygen(char* out, int size);
struct NmwTimeval {
    int64_t sec;
    int64_t usec;
};
int64_t nmw_timeval_diff_us(const NmwTimeval* earlier, const NmwTimeval* later);
int nmw_snprintf(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
const char* nmw_os_error_text();
int nmw_scandir();
