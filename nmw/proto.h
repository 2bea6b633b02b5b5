#pragma once
// Record layer of a connection.
//
// Stages move bytes between the raw and the plain queues: decoders from the
// raw to the plain receive queue, encoders from the plain to the raw send
// queue. The cipher stages put enciphered records on the wire, independent
// of the plain framing (integers big-endian):
//   [u32 P padded length][u32 N plain length][P bytes: N plain bytes and
//   P - N zero bytes, enciphered block by block (ECB)]
// Blowfish: 8-byte blocks (two little-endian words), N <= 32752, P <= 32760.
// Rijndael: 16-byte blocks, 128-bit key, N <= 8168, P <= 8184.
// P = N / block * block + block, so a whole zero block follows an aligned N.
//
// Parsers cut the plain receive queue into records and hand each to the
// connection's record callback; senders queue one record, whole or not at all.
#include <cstdint>

#include "nmw/conn.h"

// Per-record limits of the cipher stages.
inline constexpr int kBlowfishBlock = 8;
inline constexpr int kBlowfishPlainMax = 32752;
inline constexpr int kBlowfishPaddedMax = 32760;
inline constexpr int kRijndaelBlock = 16;
inline constexpr int kRijndaelPlainMax = 8168;
inline constexpr int kRijndaelPaddedMax = 8184;
inline constexpr int kCipherHeader = 8;
// Largest record of the length-prefixed framings.
inline constexpr int kRecord16Max = 65535;
inline constexpr int kRecord32Max = 0x40000000;

// Stages: (connection, serial); 0 or more on success, negative ends the
// connection.
int nmw_plain_decoder(conn_t* conn, uint32_t serial);
int nmw_plain_encoder(conn_t* conn, uint32_t serial);
int nmw_blowfish_decoder(conn_t* conn, uint32_t serial);
int nmw_blowfish_encoder(conn_t* conn, uint32_t serial);
int nmw_rijndael_decoder(conn_t* conn, uint32_t serial);
int nmw_rijndael_encoder(conn_t* conn, uint32_t serial);

// Parsers: hand at most one record (everything queued for the raw parser) to
// the record callback and return its result, 0 when nothing was handed on.
int nmw_protocol_parser_len16(conn_t* conn, uint32_t serial);  // [u16 L][L bytes]
int nmw_protocol_parser_len32(conn_t* conn, uint32_t serial);  // [u32 L][L bytes]
int nmw_protocol_parser_text(conn_t* conn, uint32_t serial);   // bytes up to LF or CR LF
int nmw_protocol_parser_raw(conn_t* conn, uint32_t serial);    // everything queued

// Senders: the bytes queued (header included), or a negative code with
// nothing queued.
int nmw_send_record(conn_t* conn, uint32_t serial, const void* bytes, int length);
int nmw_send_record32(conn_t* conn, uint32_t serial, const void* bytes, int length);
int nmw_send_text_line(conn_t* conn, uint32_t serial, const void* bytes, int length);
int nmw_send_raw(conn_t* conn, uint32_t serial, const void* bytes, int length);

// Installs the shared value (hexadecimal text) as the key of both directions
// and counts the key exchange.
void nmw_conn_set_key(conn_t* conn, const char* key_text);

// Whether a received message record may be dispatched: at least 2 bytes and
// a message id other than 0xFFFF.
bool IsValidMessageRecord(const unsigned char* record, int length);
