#pragma once
// The SHA-1 digest. The digest is left in the five state words; callers
// print it with nmw_sha1_text.
#include <cstddef>
#include <cstdint>

struct Sha1Context {
    uint32_t state[5];
    uint32_t count_lo;  // bits, low word
    uint32_t count_hi;  // bits, high word
    uint8_t block[64];
    int32_t pending;
};

inline constexpr int kSha1TextLength = 40;

void sha1_init(Sha1Context* ctx);
void sha1_update(Sha1Context* ctx, const void* data, size_t len);
void sha1_final(Sha1Context* ctx);

// Writes the digest of a finished context as 40 lower-case hexadecimal
// digits and a NUL into out (41 bytes).
void nmw_sha1_text(const Sha1Context* ctx, char out[kSha1TextLength + 1]);
// One-call digest text of a buffer.
void nmw_sha1_text_of(const void* data, size_t len, char out[kSha1TextLength + 1]);
