#pragma once
// Records of the game server's field state messages for the realm's scripts
// and the tests: event areas, the own player's points and ranks, weather,
// ground attributes, information windows and face expressions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// Counted arrays as the game records carry them (1-byte count up to 252,
// else the 5-byte form).
class GameRecordWriter;
void WriteCount(GameRecordWriter& w, uint32_t count);
void WriteU16List(GameRecordWriter& w, const std::vector<uint16_t>& values);
void WriteU32List(GameRecordWriter& w, const std::vector<uint32_t>& values);
void WriteU64List(GameRecordWriter& w, const std::vector<uint64_t>& values);

std::vector<uint8_t> EventAreaRecord(uint16_t key, std::array<uint8_t, 4> cells, uint32_t effectId);
std::vector<uint8_t> EventAreaEffectsRecord();
std::vector<uint8_t> EventAreaResultRecord(int8_t flag, uint16_t key);

}  // namespace realm
