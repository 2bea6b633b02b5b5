#pragma once
// Key exchange of connections whose context has a cipher option.
#include "nmw/conn.h"

// Queues the client hello; 0 or a negative code.
int keyex_start_client(conn_t* conn);
// One step of the client or the server side on received bytes; 0 or a
// negative code.
int keyex_client_receive(conn_t* conn);
int keyex_server_receive(conn_t* conn);
