#pragma once
// The message id at the head of a record the realm sends (big-endian).
#include <cstdint>
#include <vector>

namespace realm_test {

inline uint16_t IdOf(const std::vector<uint8_t>& record) { return static_cast<uint16_t>(record[0] << 8 | record[1]); }

}  // namespace realm_test
