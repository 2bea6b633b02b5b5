/*
 * Computes MD5 digests piece by piece in a context the caller owns. Md5Init loads the starting
 * state, Md5Update takes the message in pieces of any length, and Md5Final pads, writes the digest
 * and wipes the context, so the calls must come in that order and a further message needs Md5Init
 * again. Whole blocks go straight from the input to Md5Transform, while a remainder waits in the
 * context's buffer. How full that buffer is follows from the bit count and is not stored
 * separately.
 */
#include "core/util/md5.h"

#include <cstring>

namespace {

constexpr uint32_t kInitialState[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};

// Per-step additive constants: floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation amounts, four per round.
constexpr uint32_t kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Count must lie in 1..31, because a shift by 32 is undefined; the amounts in kShift run from 4 to
// 23.
uint32_t RotateLeft(uint32_t value, uint32_t count) { return (value << count) | (value >> (32 - count)); }

// Builds the word byte by byte, so neither the host's byte order nor the alignment of p matters.
uint32_t LoadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void StoreLe32(uint8_t* p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

// The 64 steps over one 64-byte block.
void Md5Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLe32(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (uint32_t i = 0; i < 64; ++i) {
        const uint32_t round = i / 16;
        uint32_t f = 0;
        uint32_t k = 0;
        switch (round) {
            case 0: f = (b & c) | (~b & d); k = i; break;
            case 1: f = (b & d) | (c & ~d); k = (5 * i + 1) % 16; break;
            case 2: f = b ^ c ^ d; k = (3 * i + 5) % 16; break;
            default: f = c ^ (b | ~d); k = (7 * i) % 16; break;
        }
        // The additions must wrap modulo 2^32, which unsigned arithmetic guarantees.
        const uint32_t next = b + RotateLeft(a + f + kSine[i] + x[k], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding to the old state, not replacing it, chains this block to the ones before.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void Md5Init(Md5Context* context) {
    std::memset(context, 0, sizeof(*context));
    std::memcpy(context->state, kInitialState, sizeof(kInitialState));
}

void Md5Update(Md5Context* context, const void* bytes, size_t count) {
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    // Must be read before the bit count changes: it is the number of bytes already pending, 0..63.
    size_t used = (context->bits[0] >> 3) & 63;
    const uint64_t addedBits = static_cast<uint64_t>(count) << 3;
    const uint32_t oldLow = context->bits[0];
    context->bits[0] += static_cast<uint32_t>(addedBits);
    // A low word that became smaller has wrapped, so one is carried into the high word.
    context->bits[1] += static_cast<uint32_t>(addedBits >> 32) + (context->bits[0] < oldLow ? 1 : 0);

    // Fills up the pending block first. With 60 bytes pending and 10 new ones, 4 complete the
    // block and the other 6 start the next.
    if (used > 0) {
        const size_t take = count < 64 - used ? count : 64 - used;
        std::memcpy(context->buffer + used, input, take);
        used += take;
        input += take;
        count -= take;
        if (used < 64) return;
        Md5Transform(context->state, context->buffer);
    }
    for (; count >= 64; input += 64, count -= 64) Md5Transform(context->state, input);
    if (count > 0) std::memcpy(context->buffer, input, count);
}

void Md5Final(uint8_t digest[16], Md5Context* context) {
    uint8_t length[8];
    // The length is saved first, because the padding goes through Md5Update and raises the bit
    // count.
    StoreLe32(length, context->bits[0]);
    StoreLe32(length + 4, context->bits[1]);
    const size_t used = (context->bits[0] >> 3) & 63;
    // Leaves exactly 8 bytes for the length: 55 pending bytes get 1 byte of padding, 56 get 64, so
    // the amount stays within 1..64.
    const size_t padding = used < 56 ? 56 - used : 120 - used;
    static constexpr uint8_t kPadding[64] = {0x80};
    Md5Update(context, kPadding, padding);
    Md5Update(context, length, sizeof(length));
    for (int i = 0; i < 4; ++i) StoreLe32(digest + 4 * i, context->state[i]);
    std::memset(context, 0, sizeof(*context));
}
