#pragma once
// A string's bytes as the span the effect readers take.
#include <cstdint>
#include <span>
#include <string>

namespace effect_test {

inline std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

}  // namespace effect_test
