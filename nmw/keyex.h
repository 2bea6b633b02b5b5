#pragma once
// Diffie-Hellman key exchange of connections whose context has a cipher
// option, run in clear on the raw queues before any record is carried.
//
//   client hello   [u32 version][u32 key length]
//   server offer   [u32 status][u32 g][g hex][u32 p][p hex][u32 b][B hex]
//   client answer  [u32 a][A hex]
//
// Both sides install the shared value with nmw_conn_set_key; the record
// stages turn it into cipher keys when they handle their first record.
#include <cstddef>
#include <cstdint>

#include "nmw/conn.h"

// Key exchange states between 0 (nothing sent or received) and kKeyexDone.
inline constexpr int kKeyexStarted = 1;

// Offer statuses.
enum : uint32_t {
    NMW_KEYEX_ACCEPTED = 0,
    NMW_KEYEX_BAD_VERSION = 3,
    NMW_KEYEX_BAD_KEY_LENGTH = 4,
};

// Limits of the texts of the offer and the answer.
inline constexpr uint32_t kKeyexGeneratorMax = 62;
inline constexpr uint32_t kKeyexNumberMax = 1022;
// Size of a computed public value or shared value text with its NUL.
inline constexpr int kKeyexValueSize = 1024;

// The server side's fixed group.
extern const char* const kKeyexPrime;
extern const char* const kKeyexGenerator;

// Queues the client hello and moves to state 1; 0, or -2 when the raw send
// queue has no room for it.
int keyex_start_client(conn_t* conn);
// One step of the client or the server side on received bytes: 0 when done
// or waiting for more, else a negative code (the caller drops the connection).
int keyex_client_receive(conn_t* conn);
int keyex_server_receive(conn_t* conn);
// Clears the keys, cipher states and exchange texts of a released record.
void keyex_wipe(conn_t* conn);

// base ^ exponent mod modulus as upper-case hexadecimal (two digits a byte,
// no leading zero bytes, "0" for zero), cut to out_size - 1 characters and
// NUL-ended. Each input counts as the number of its leading hexadecimal
// digits (none: 0). The characters written, or -1 (empty output) when the
// arithmetic fails, as with a modulus of 0.
int nmw_modexp_hex(const char* base, const char* modulus, const char* exponent, char* out, int out_size);

// Key material of the Rijndael stages: the key bytes as lower-case digits,
// then a 319-character text running through those digits cyclically, each
// replaced by the upper-case digit of its low four bits.
inline constexpr int kKeyMaterialLength = 319;
int nmw_key_to_hex(const uint8_t* key, int n, char* out, int out_size);
int nmw_make_key_material(const char* digits, char* out, int out_size);
char nmw_nibble_digit(char c);

// Clears memory that held a secret.
void nmw_secure_zero(void* p, size_t n);
