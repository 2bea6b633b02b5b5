/*
 * Enciphers and deciphers 64-bit blocks held as two 32-bit halves, using subkeys and substitution
 * boxes kept in the caller's context. blowfish_init has to fill the context first, and it does so
 * by running blowfish_encrypt over its own half-built tables. After that both directions only read
 * the context.
 */
#include "nmw/blowfish.h"

#include <cstring>

#include "nmw/blowfish_tables.h"

namespace {

constexpr int kRounds = 16;

inline uint32_t F(const BlowfishContext* ctx, uint32_t x) {
    const uint32_t a = ctx->S[0][x >> 24];
    const uint32_t b = ctx->S[1][(x >> 16) & 0xFF];
    const uint32_t c = ctx->S[2][(x >> 8) & 0xFF];
    const uint32_t d = ctx->S[3][x & 0xFF];
    return ((a + b) ^ c) + d;
}

}  // namespace

void blowfish_encrypt(const BlowfishContext* ctx, uint32_t* left, uint32_t* right) {
    uint32_t l = *left;
    uint32_t r = *right;
    // Each pass does two rounds with the halves in swapped roles, which saves the swap; the
    // crossed store at the end makes up for it.
    for (int i = 0; i < kRounds; i += 2) {
        l ^= ctx->P[i];
        r ^= F(ctx, l);
        r ^= ctx->P[i + 1];
        l ^= F(ctx, r);
    }
    l ^= ctx->P[kRounds];
    r ^= ctx->P[kRounds + 1];
    *left = r;
    *right = l;
}

void blowfish_decrypt(const BlowfishContext* ctx, uint32_t* left, uint32_t* right) {
    uint32_t l = *left;
    uint32_t r = *right;
    // The same rounds with the subkeys taken backwards, from P[17] down to P[0].
    for (int i = kRounds + 1; i > 1; i -= 2) {
        l ^= ctx->P[i];
        r ^= F(ctx, l);
        r ^= ctx->P[i - 1];
        l ^= F(ctx, r);
    }
    l ^= ctx->P[1];
    r ^= ctx->P[0];
    *left = r;
    *right = l;
}

int blowfish_init(BlowfishContext* ctx, const uint8_t* key, int key_len) {
    if (ctx == nullptr || key == nullptr || key_len < 1) {
        return -1;
    }
    std::memcpy(ctx->S, nmw_detail::kBlowfishInitS, sizeof(ctx->S));
    int k = 0;
    for (int i = 0; i < kRounds + 2; ++i) {
        uint32_t word = 0;
        for (int j = 0; j < 4; ++j) {
            // The key wraps round: the 7 bytes TESTKEY give 0x54455354 (TEST), then 0x4B455954
            // (KEYT).
            word = (word << 8) | key[k];
            k = (k + 1) % key_len;
        }
        ctx->P[i] = nmw_detail::kBlowfishInitP[i] ^ word;
    }
    // The halves carry over from call to call, and each result changes the tables used by the
    // next, so the order is fixed: 9 + 4 * 128 = 521 encryptions.
    uint32_t l = 0;
    uint32_t r = 0;
    for (int i = 0; i < kRounds + 2; i += 2) {
        blowfish_encrypt(ctx, &l, &r);
        ctx->P[i] = l;
        ctx->P[i + 1] = r;
    }
    for (auto& box : ctx->S) {
        for (int j = 0; j < 256; j += 2) {
            blowfish_encrypt(ctx, &l, &r);
            box[j] = l;
            box[j + 1] = r;
        }
    }
    return 0;
}

int blowfish_test(BlowfishContext* ctx) {
    static const uint8_t kKey[] = {'T', 'E', 'S', 'T', 'K', 'E', 'Y'};
    if (blowfish_init(ctx, kKey, sizeof(kKey)) != 0) {
        return -1;
    }
    uint32_t l = 1;
    uint32_t r = 2;
    blowfish_encrypt(ctx, &l, &r);
    if (l != 0xDF333FD2u || r != 0x30A71BB4u) {
        return -1;
    }
    blowfish_decrypt(ctx, &l, &r);
    return (l == 1 && r == 2) ? 0 : -1;
}
