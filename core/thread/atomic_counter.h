#pragma once
// Interlocked arithmetic on a plain signed 32-bit counter.
#include <atomic>
#include <cstdint>

namespace vanta {

// Adds n to the counter atomically and returns the value this very addition
// produced (wrapping like the hardware does).
inline int32_t AtomicAdd(int32_t& counter, int32_t n) {
    const auto sum = static_cast<uint32_t>(std::atomic_ref<int32_t>(counter).fetch_add(n)) +
                     static_cast<uint32_t>(n);
    return static_cast<int32_t>(sum);
}

// Subtracts n from the counter atomically and returns the value it produced.
inline int32_t AtomicSub(int32_t& counter, int32_t n) {
    const auto diff = static_cast<uint32_t>(std::atomic_ref<int32_t>(counter).fetch_sub(n)) -
                      static_cast<uint32_t>(n);
    return static_cast<int32_t>(diff);
}

}  // namespace vanta
