#include "nmw/proto.h"

#include "nmw/core.h"

namespace {

// Moves as many bytes as the destination has room for.
int MoveBytes(NmwSbuf* from, NmwSbuf* to) {
    unsigned char* data = nullptr;
    int used = 0;
    nmw_sbuf_peek(from, &data, &used);
    const int space = nmw_sbuf_space(to);
    const int n = used < space ? used : space;
    if (n <= 0) return 0;
    const int rc = nmw_sbuf_append(to, data, n);
    if (rc < 0) return rc;
    nmw_sbuf_consume(from, nullptr, n);
    return n;
}

}  // namespace

int nmw_plain_decoder(conn_t* conn, uint32_t serial) {
    (void)serial;
    return MoveBytes(&conn->raw_recv, &conn->plain_recv);
}

int nmw_plain_encoder(conn_t* conn, uint32_t serial) {
    (void)serial;
    return MoveBytes(&conn->plain_send, &conn->raw_send);
}

// The cipher stages are not built yet; a connection that reaches them ends
// with "not supported" rather than carrying clear text.
int nmw_blowfish_decoder(conn_t*, uint32_t) { return nmw_set_errno(NMW_ENOTSUPPORTED); }
int nmw_blowfish_encoder(conn_t*, uint32_t) { return nmw_set_errno(NMW_ENOTSUPPORTED); }
int nmw_rijndael_decoder(conn_t*, uint32_t) { return nmw_set_errno(NMW_ENOTSUPPORTED); }
int nmw_rijndael_encoder(conn_t*, uint32_t) { return nmw_set_errno(NMW_ENOTSUPPORTED); }
