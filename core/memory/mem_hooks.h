#pragma once
// The engine's allocation hooks. Blocks are paired by family: MemAlloc with
// MemFree (or OperatorDelete), the aligned family with MemFreeAligned. The
// trailing alignment and tag words of the plain hooks are ignored; callers
// pass 4 and null.
#include <cstddef>
#include <cstdint>

namespace vanta {

void* MemAlloc(size_t size, uint32_t alignment = 4, const char* tag = nullptr);
void MemFree(void* block, uint32_t alignment = 4, const char* tag = nullptr);

// Returns a block aligned to the given power of two (at least 16), or null.
void* MemAllocAligned(size_t size, uint32_t alignment, const char* tag = nullptr);
// Resizes an aligned block keeping its contents (a null block allocates). On
// failure the old block stays valid and null is returned. The old size is not
// needed: the block remembers its own.
void* MemReallocAligned(void* block, size_t oldSize, size_t newSize, uint32_t alignment,
                        const char* tag = nullptr);
void MemFreeAligned(void* block);

// The engine's growth rule: at least n, else current + current (or
// firstStep when current is 0), kept within 32 bits.
inline uint32_t GrownCapacity(uint32_t current, uint32_t firstStep, uint32_t n) {
    uint64_t grown = uint64_t{current} + (current != 0 ? current : firstStep);
    return grown > n && grown <= UINT32_MAX ? static_cast<uint32_t>(grown) : n;
}

}  // namespace vanta

// The global free into the C runtime heap; pairs with vanta::MemAlloc.
void OperatorDelete(void* block);

// Sum of up to 16 sampled bytes of the text, each as a signed byte; the hash of
// the engine's string-keyed tables.
int32_t SampledStringHash(const char* text, uint32_t length);
