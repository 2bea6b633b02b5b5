/*
 * Computes SHA-1 digests piece by piece over a context that the caller owns. The order is
 * sha1_init, then sha1_update as often as needed, then sha1_final once, after which the state
 * words hold the digest and nmw_sha1_text can print them. Input gathers in the context's 64-byte
 * block, and a full block is folded into the state at once, so pending stays below 64 between
 * calls.
 */
#include "nmw/sha1.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// n must be 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit value.
inline uint32_t Rol(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Compress(uint32_t state[5], const uint8_t block[64]) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        // Words are read high byte first whatever the byte order of the machine, so the digest is
        // the same everywhere.
        w[i] = (uint32_t{block[4 * i]} << 24) | (uint32_t{block[4 * i + 1]} << 16) |
               (uint32_t{block[4 * i + 2]} << 8) | block[4 * i + 3];
    }
    for (int i = 16; i < 80; ++i) w[i] = Rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f;
        uint32_t k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t t = Rol(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rol(b, 30);
        b = a;
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

}  // namespace

void sha1_init(Sha1Context* ctx) {
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xEFCDAB89;
    ctx->state[2] = 0x98BADCFE;
    ctx->state[3] = 0x10325476;
    ctx->state[4] = 0xC3D2E1F0;
    ctx->count_lo = 0;
    ctx->count_hi = 0;
    ctx->pending = 0;
    std::memset(ctx->block, 0, sizeof(ctx->block));
}

void sha1_update(Sha1Context* ctx, const void* data, size_t len) {
    if (data == nullptr || len == 0) return;
    const uint64_t bits = (uint64_t{ctx->count_hi} << 32 | ctx->count_lo) + uint64_t{len} * 8;
    ctx->count_lo = static_cast<uint32_t>(bits);
    ctx->count_hi = static_cast<uint32_t>(bits >> 32);
    const auto* p = static_cast<const uint8_t*>(data);
    while (len > 0) {
        const size_t take = std::min(len, static_cast<size_t>(64 - ctx->pending));
        std::memcpy(ctx->block + ctx->pending, p, take);
        ctx->pending += static_cast<int32_t>(take);
        p += take;
        len -= take;
        if (ctx->pending == 64) {
            Compress(ctx->state, ctx->block);
            ctx->pending = 0;
        }
    }
}

void sha1_final(Sha1Context* ctx) {
    uint8_t length[8];
    for (int i = 0; i < 4; ++i) {
        length[i] = static_cast<uint8_t>(ctx->count_hi >> (24 - 8 * i));
        length[4 + i] = static_cast<uint8_t>(ctx->count_lo >> (24 - 8 * i));
    }
    ctx->block[ctx->pending++] = 0x80;
    // The last 8 bytes of a block belong to the bit count. With 55 input bytes the 0x80 mark makes
    // pending 56 and one block is enough; with 56 it becomes 57, so this block is zero-filled and
    // compressed and the count goes into a further one.
    if (ctx->pending > 56) {
        std::memset(ctx->block + ctx->pending, 0, 64 - ctx->pending);
        Compress(ctx->state, ctx->block);
        ctx->pending = 0;
    }
    std::memset(ctx->block + ctx->pending, 0, 56 - ctx->pending);
    std::memcpy(ctx->block + 56, length, 8);
    Compress(ctx->state, ctx->block);
    ctx->pending = 0;
}

void nmw_sha1_text(const Sha1Context* ctx, char out[kSha1TextLength + 1]) {
    // The casts match %lx, as uint32_t need not be unsigned long.
    std::snprintf(out, kSha1TextLength + 1, "%08lx%08lx%08lx%08lx%08lx", static_cast<unsigned long>(ctx->state[0]),
                  static_cast<unsigned long>(ctx->state[1]), static_cast<unsigned long>(ctx->state[2]),
                  static_cast<unsigned long>(ctx->state[3]), static_cast<unsigned long>(ctx->state[4]));
}

void nmw_sha1_text_of(const void* data, size_t len, char out[kSha1TextLength + 1]) {
    Sha1Context ctx;
    sha1_init(&ctx);
    sha1_update(&ctx, data, len);
    sha1_final(&ctx);
    nmw_sha1_text(&ctx, out);
}
