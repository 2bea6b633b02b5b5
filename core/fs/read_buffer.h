#pragma once
// The process-wide read buffer into which archive records and loose data
// files are read. It only grows, and its contents are not kept when it does.
// Whoever fills or reads it holds the Load lock.
#include <cstdint>

// The buffer, or null before ReserveReadBuffer and after FreeReadBuffer.
uint8_t* GetReadBuffer();
// Its size in bytes (0 without a buffer).
uint32_t GetReadBufferCapacity();
// Makes the buffer hold at least n bytes. True at once when it already does;
// false when the allocation fails, with the old buffer left in place.
bool ReserveReadBuffer(uint32_t n);
// Releases the buffer (shutdown); the capacity becomes 0.
void FreeReadBuffer();

// Allocation used by ReserveReadBuffer (null restores the default, a nothrow
// new). Tests install one that fails to exercise the failure path.
using ReadBufferAllocator = uint8_t* (*)(uint32_t n);
void SetReadBufferAllocator(ReadBufferAllocator allocator);

// Size reserved by the start-up.
constexpr uint32_t kStartupReadBufferSize = 2 * 1024 * 1024;
