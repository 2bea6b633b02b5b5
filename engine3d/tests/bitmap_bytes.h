#pragma once
// Writes a little-endian 32-bit value into a bitmap file being built.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine_test {

inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace engine_test
