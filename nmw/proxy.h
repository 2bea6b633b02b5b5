#pragma once
// The proxy front of the virtual circuits: a listening context whose clients
// are carried, framed with their address and port, over one vp connection to
// a back (nmw/circuit.h).
#include <cstdint>

#include "nmw/conn.h"

// Prepares the client context to forward its clients over the vp connection:
// the client index "vpaddr", the client callbacks and the vp connection's
// parser. 0, or the index's error.
int nmw_vecp_init(tcpctx* client_context, NmwConnHandle vp);

int vecp_client_acceptwatcher(conn_t* conn, uint32_t serial);
int vecp_client_parser(conn_t* conn, uint32_t serial);
void vecp_client_closewatcher(conn_t* conn, uint32_t serial, int reason);
// Parser of the proxy's vp connection: frames from the back to the clients.
int nmw_protocol_parser_vecp(conn_t* conn, uint32_t serial);

// Ends a client of a proxy or the switch server on the back's word: its
// queued bytes still go out, its close watcher does not run (the back
// already knows), and it leaves the client index. A client missing from the
// index is logged as bug `bug_code` (7101 after a failed write, 7102 on the
// back's CLOSE).
void vec_release_client(conn_t* client, int index, uint32_t addr, uint16_t port, int bug_code = 7101);
