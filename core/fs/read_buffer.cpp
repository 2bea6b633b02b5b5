/*
 * Holds one growing byte block, its capacity and its allocation function in a function-local
 * static shared by the functions below. Growing replaces the block, so a pointer taken from
 * GetReadBuffer earlier must be fetched again.
 */
#include "core/fs/read_buffer.h"

#include <memory>
#include <new>

namespace {

uint8_t* DefaultAllocator(uint32_t n) { return new (std::nothrow) uint8_t[n]; }

struct ReadBuffer {
    // Released with delete[], so an installed allocator has to return memory from new[].
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t capacity = 0;
    ReadBufferAllocator allocate = DefaultAllocator;
};

ReadBuffer& SharedReadBuffer() {
    static ReadBuffer buffer;
    return buffer;
}

}  // namespace

uint8_t* GetReadBuffer() { return SharedReadBuffer().bytes.get(); }

uint32_t GetReadBufferCapacity() { return SharedReadBuffer().capacity; }

bool ReserveReadBuffer(uint32_t n) {
    ReadBuffer& rb = SharedReadBuffer();
    if (rb.capacity >= n) return true;
    std::unique_ptr<uint8_t[]> bytes(rb.allocate(n));
    if (!bytes) return false;
    // The old block is freed here.
    rb.bytes = std::move(bytes);
    rb.capacity = n;
    return true;
}

void FreeReadBuffer() {
    ReadBuffer& rb = SharedReadBuffer();
    rb.bytes.reset();
    rb.capacity = 0;
}

void SetReadBufferAllocator(ReadBufferAllocator allocator) {
    SharedReadBuffer().allocate = allocator != nullptr ? allocator : DefaultAllocator;
}
