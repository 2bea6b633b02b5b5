#pragma once
// Sums of outside values computed wide and brought back into 32 bits at the
// type's limits, so a server's large values never overflow a signed int.
#include <cstdint>
#include <limits>

inline int32_t SaturateToInt32(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}
