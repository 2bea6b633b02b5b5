#pragma once
// Little-endian writers shared by the file builders.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tools {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

inline void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    Put32(out, v);
}

// NUL-ended names ended by an empty name.
inline void PutNames(std::vector<uint8_t>& out, const std::vector<std::string>& names) {
    for (const std::string& n : names) out.insert(out.end(), n.c_str(), n.c_str() + n.size() + 1);
    out.push_back(0);
}

}  // namespace tools
