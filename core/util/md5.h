#pragma once
// MD5 message digest (RFC 1321).
#include <cstddef>
#include <cstdint>

struct Md5Context {
    uint32_t state[4];    // chaining words A, B, C, D
    uint32_t bits[2];     // message length in bits, low word first
    uint8_t buffer[64];   // pending input of the current block
};

void Md5Init(Md5Context* context);
void Md5Update(Md5Context* context, const void* bytes, size_t count);
// Writes the 16-byte digest and then clears the whole context.
void Md5Final(uint8_t digest[16], Md5Context* context);
