#include "nmw/keyex.h"

#include "nmw/core.h"

// The Diffie-Hellman exchange is not built yet: a connection that asks for
// it fails at once instead of waiting for ever.
int keyex_start_client(conn_t* conn) {
    (void)conn;
    return nmw_set_errno(NMW_ENOTSUPPORTED);
}

int keyex_client_receive(conn_t* conn) {
    (void)conn;
    return nmw_set_errno(NMW_ENOTSUPPORTED);
}

int keyex_server_receive(conn_t* conn) {
    (void)conn;
    return nmw_set_errno(NMW_ENOTSUPPORTED);
}
