#pragma once
// Record stages of a connection: decoders move bytes from the raw to the plain
// receive queue, encoders from the plain to the raw send queue.
#include <cstdint>

#include "nmw/conn.h"

int nmw_plain_decoder(conn_t* conn, uint32_t serial);
int nmw_plain_encoder(conn_t* conn, uint32_t serial);
int nmw_blowfish_decoder(conn_t* conn, uint32_t serial);
int nmw_blowfish_encoder(conn_t* conn, uint32_t serial);
int nmw_rijndael_decoder(conn_t* conn, uint32_t serial);
int nmw_rijndael_encoder(conn_t* conn, uint32_t serial);
