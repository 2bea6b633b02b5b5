#pragma once
// Counted lists in game records: a compact count, then the elements
// big-endian (strings each as a counted byte run).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace realm {

class GameRecordWriter;

void WriteCount(GameRecordWriter& w, size_t n);
void WriteStrings(GameRecordWriter& w, const std::vector<std::string>& texts);
void WriteU16s(GameRecordWriter& w, const std::vector<uint16_t>& values);
void WriteU32s(GameRecordWriter& w, const std::vector<uint32_t>& values);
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
