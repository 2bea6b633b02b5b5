#pragma once
// The Blowfish block cipher: key schedule, one 64-bit block each way, and the
// self-test of the published reference implementation. A block is two 32-bit
// words; how the record stages map bytes onto them is their business.
#include <cstdint>

struct BlowfishContext {
    uint32_t P[18];
    uint32_t S[4][256];
};

// Standard key schedule from key_len key bytes, used cyclically. Returns 0,
// or -1 (context left untouched) for a missing key or a length below 1.
int blowfish_init(BlowfishContext* ctx, const uint8_t* key, int key_len);
void blowfish_encrypt(const BlowfishContext* ctx, uint32_t* left, uint32_t* right);
void blowfish_decrypt(const BlowfishContext* ctx, uint32_t* left, uint32_t* right);
// Keys ctx with "TESTKEY", enciphers (1, 2), expects (0xDF333FD2, 0x30A71BB4)
// and deciphers back. 0 when all matches, else -1.
int blowfish_test(BlowfishContext* ctx);
