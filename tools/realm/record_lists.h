#pragma once
// Counted lists in game records beside those of social_records.h (16- and
// 32-bit arrays, texts): a compact count, then the elements big-endian; and
// records of scalar fields only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/realm/social_records.h"

namespace realm {

class GameRecordWriter;

void WriteCount(GameRecordWriter& w, size_t n);
void WriteU64s(GameRecordWriter& w, const std::vector<uint64_t>& values);
void WriteBytes(GameRecordWriter& w, const std::vector<uint8_t>& values);

// A record of scalar fields only, each given as its width in bytes (1, 2, 4
// or 8) and its value: ScalarRecord(4110, {{4, bits}}).
struct Scalar {
    uint8_t width;
    uint64_t value;
};
std::vector<uint8_t> ScalarRecord(uint16_t id, std::initializer_list<Scalar> fields);

}  // namespace realm
