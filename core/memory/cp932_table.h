#pragma once
// Raw code page 932 mapping data (generated into cp932_table.cpp). The
// conversion functions in cp932.h build their lookup tables from it.
#include <cstddef>
#include <cstdint>

namespace cp932 {

constexpr int kLeadCount = 60;    // lead bytes 0x81-0x9F and 0xE0-0xFC
constexpr int kTrailCount = 192;  // trail bytes 0x40-0xFF

struct EncodePair {
    uint16_t unit;
    uint16_t code;
};

extern const uint16_t kSingleByte[256];
extern const uint16_t kDoubleByte[kLeadCount][kTrailCount];
// Encodings that are not the preferred inverse of the decode rows (best fit).
extern const EncodePair kEncodeExtra[];
extern const size_t kEncodeExtraCount;

}  // namespace cp932
