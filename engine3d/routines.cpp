// The routine table: 4x4 matrix product and transpose and the byte copy,
// plain or with SSE, chosen when a device is attached.
#include <cpuid.h>
#include <xmmintrin.h>

#include <atomic>
#include <cstring>

#include "engine3d/device_wrapper.h"

using platform::gfx::Matrix;

namespace {

// The product is built in r and stored last, so out may be the same matrix as a or b; writing
// straight to out would change elements that later sums still read.
void PlainMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
        }
    }
    *out = r;
}

void PlainTranspose(Matrix* out, const Matrix* m) {
    Matrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    }
    *out = r;
}

void PlainCopy(void* destination, const void* source, size_t n) { std::memcpy(destination, source, n); }

// Row i of out = sum over k of a[i][k] times row k of b.
template <bool Aligned>
void SseMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
    // The aligned load and store need 16-byte aligned addresses and can fault on others, so all
    // three matrices must be aligned for the Aligned version.
    auto load = [](const float* p) { return Aligned ? _mm_load_ps(p) : _mm_loadu_ps(p); };
    const __m128 b0 = load(b->m[0]), b1 = load(b->m[1]), b2 = load(b->m[2]), b3 = load(b->m[3]);
    // The rows wait here until a has been read to the end; b is already loaded, so out may be a or
    // b.
    __m128 rows[4];
    for (int i = 0; i < 4; ++i) {
        __m128 r = _mm_mul_ps(_mm_set1_ps(a->m[i][0]), b0);
        r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(a->m[i][1]), b1));
        r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(a->m[i][2]), b2));
        rows[i] = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(a->m[i][3]), b3));
    }
    for (int i = 0; i < 4; ++i) {
        if constexpr (Aligned) {
            _mm_store_ps(out->m[i], rows[i]);
        } else {
            _mm_storeu_ps(out->m[i], rows[i]);
        }
    }
}

template <bool Aligned>
void SseTranspose(Matrix* out, const Matrix* m) {
    auto load = [](const float* p) { return Aligned ? _mm_load_ps(p) : _mm_loadu_ps(p); };
    __m128 r0 = load(m->m[0]), r1 = load(m->m[1]), r2 = load(m->m[2]), r3 = load(m->m[3]);
    // The macro transposes the four variables in place. The stores start after all loads, so out
    // may be m.
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    const __m128 rows[4] = {r0, r1, r2, r3};
    for (int i = 0; i < 4; ++i) {
        if constexpr (Aligned) {
            _mm_store_ps(out->m[i], rows[i]);
        } else {
            _mm_storeu_ps(out->m[i], rows[i]);
        }
    }
}

// The first n mod 16 bytes one by one, then blocks of 16.
void SseCopy(void* destination, const void* source, size_t n) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    // With n = 37 the head is 5 bytes and the blocks start at 5 and 21, ending exactly at 37.
    // Below 16 the head is the whole copy.
    const size_t head = n % 16;
    for (size_t i = 0; i < head; ++i) d[i] = s[i];
    for (size_t i = head; i < n; i += 16) {
        _mm_storeu_ps(reinterpret_cast<float*>(d + i), _mm_loadu_ps(reinterpret_cast<const float*>(s + i)));
    }
}

// The unaligned entry of each matrix operation comes before the aligned one. The plain code needs
// no special alignment, so one function fills both.
constexpr dxRoutineTable kPlain{PlainMultiply, PlainMultiply, PlainTranspose, PlainTranspose, PlainCopy};
constexpr dxRoutineTable kSse{SseMultiply<false>, SseMultiply<true>, SseTranspose<false>, SseTranspose<true>,
                              SseCopy};

// Starts at the plain table, so Routines() works before InstallRoutines has run.
std::atomic<const dxRoutineTable*> g_routines{&kPlain};

}  // namespace

// A caller that keeps the reference stays on that table after a later InstallRoutines.
const dxRoutineTable& Routines() { return *g_routines.load(std::memory_order_acquire); }
const dxRoutineTable& PlainRoutines() { return kPlain; }
const dxRoutineTable& SseRoutines() { return kSse; }
void InstallRoutines(bool sse) { g_routines.store(sse ? &kSse : &kPlain, std::memory_order_release); }

uint32_t GetCpuFeatureFlags() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 0 reports the highest leaf in eax; without leaf 1, which holds the feature bits, no
    // feature is reported.
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0 || eax < 1) return 0;
    __get_cpuid(1, &eax, &ebx, &ecx, &edx);
    uint32_t flags = 0;
    // Packs MMX, SSE, SSE2, SSE3, SSE4.1 and SSE4.2 into bits 0 to 5: a processor with just the
    // first three gives 1 + 2 + 4 = 7.
    if (edx & (1u << 23)) flags |= 1;
    if (edx & (1u << 25)) flags |= 2;
    if (edx & (1u << 26)) flags |= 4;
    if (ecx & 1u) flags |= 8;
    if (ecx & (1u << 19)) flags |= 16;
    if (ecx & (1u << 20)) flags |= 32;
    return flags;
}
