/*
 * Wraps the C heap for plain and over-aligned blocks, and adds a sampling string hash. Aligned
 * blocks carry a header just below the returned address, from which resizing and freeing recover
 * the raw allocation, so they must not go to the plain free.
 */
#include "core/memory/mem_hooks.h"

#include <cstdlib>
#include <cstring>

namespace {

// Kept just below every aligned block: where the raw allocation starts and how
// many bytes the caller asked for.
struct AlignedHeader {
    void* raw;
    size_t size;
};

constexpr size_t kMinAlignment = 16;

AlignedHeader* HeaderOf(void* block) { return static_cast<AlignedHeader*>(block) - 1; }

bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

namespace vanta {

void* MemAlloc(size_t size, uint32_t, const char*) { return std::malloc(size == 0 ? 1 : size); }

void MemFree(void* block, uint32_t, const char*) { std::free(block); }

void* MemAllocAligned(size_t size, uint32_t alignment, const char*) {
    if (!IsPowerOfTwo(alignment)) return nullptr;
    size_t align = alignment < kMinAlignment ? kMinAlignment : alignment;
    size_t extra = align + sizeof(AlignedHeader);
    if (size > SIZE_MAX - extra) return nullptr;
    void* raw = std::malloc(size + extra);
    if (raw == nullptr) return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(AlignedHeader);
    // Rounding starts past the header, so it always fits below the block. With raw 0x1010, a
    // 16-byte header and alignment 64, start is 0x1020, the block 0x1040 and its header sits at
    // 0x1030.
    uintptr_t aligned = (start + align - 1) & ~static_cast<uintptr_t>(align - 1);
    void* block = reinterpret_cast<void*>(aligned);
    *HeaderOf(block) = AlignedHeader{raw, size};
    return block;
}

void* MemReallocAligned(void* block, size_t, size_t newSize, uint32_t alignment, const char* tag) {
    void* fresh = MemAllocAligned(newSize, alignment, tag);
    if (fresh == nullptr || block == nullptr) return fresh;
    size_t oldSize = HeaderOf(block)->size;
    std::memcpy(fresh, block, oldSize < newSize ? oldSize : newSize);
    MemFreeAligned(block);
    return fresh;
}

void MemFreeAligned(void* block) {
    if (block != nullptr) std::free(HeaderOf(block)->raw);
}

}  // namespace vanta

void OperatorDelete(void* block) { std::free(block); }

int32_t SampledStringHash(const char* text, uint32_t length) {
    if (length == 0 || text == nullptr) return 0;
    // Length 40 gives step 3 and reads positions 0, 3, ... 36, which is 13 bytes. The step never
    // exceeds a nonzero length, so the loop bound cannot wrap.
    uint32_t step = length / 16 + 1;
    uint32_t sum = 0;
    for (uint32_t pos = 0; pos <= length - step; pos += step)
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(text[pos])));
    return static_cast<int32_t>(sum);
}
