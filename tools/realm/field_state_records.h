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

// Points, ranks and dual-job values of the own player (560, 566, 570, 580,
// 617, 618) and another player's value (2544).
std::vector<uint8_t> PlayerPointsRecord(std::array<uint32_t, 4> points);
std::vector<uint8_t> FieldChampRankRecord(uint32_t charaId, int32_t rank);
std::vector<uint8_t> PlayerBaseValuesRecord(std::array<uint8_t, 6> bytes, uint8_t valueG,
                                            std::array<uint16_t, 5> words);
// 580: the job change (the job and the joint job, 0 without one) with the
// dual-job index.
std::vector<uint8_t> PlayerDualJobRecord(uint32_t jobId, uint32_t jointJobId, uint16_t index);
std::vector<uint8_t> PlayerValueRecord(uint8_t result, uint32_t value);
std::vector<uint8_t> DailyDungeonFlagRecord(uint64_t flags);
std::vector<uint8_t> PlayerValueBRecord(uint32_t charaId, uint32_t value);

// Ground attribute bits over a rectangle (3050) or a line (3051), weather.
std::vector<uint8_t> GroundAttributeRecord(std::array<uint32_t, 4> rect, uint32_t mask, bool on);
std::vector<uint8_t> GroundAttributeLineRecord(uint32_t x, uint32_t y, uint32_t halfLength, uint8_t direction,
                                               uint32_t mask, bool on);
std::vector<uint8_t> WeatherRecord(uint8_t kind);
// A marker on the minimap (3901).
std::vector<uint8_t> MiniMapMarkerRecord(uint8_t cellX, uint8_t cellY, uint32_t effectId);

// Information windows.
std::vector<uint8_t> TheaterListRecord(uint32_t a, uint32_t b);
std::vector<uint8_t> TheaterEntryRecord(uint32_t a, uint32_t b, const std::string& title, const std::string& text);
std::vector<uint8_t> TheaterReadyRecord(uint32_t theaterId);

// The server's screen commands (6800): a command and its data bytes (the
// movie's path or address for a load, nothing for the play).
inline constexpr uint32_t kScreenCommandLoadMovie = 20;
inline constexpr uint32_t kScreenCommandPlayMovie = 40;
std::vector<uint8_t> ScreenCommandRecord(uint32_t command, const std::string& data);
struct RealmWorldGauge {
    std::vector<uint32_t> values;
    uint32_t a = 0;
    std::vector<uint16_t> words;
    std::array<uint32_t, 5> tail{};  // B, C, D, E, F
};
std::vector<uint8_t> WorldGaugeRecord(const RealmWorldGauge& gauge);
std::vector<uint8_t> StampCardRecord(uint32_t cardId, const std::vector<uint16_t>& stamps);
// 7105: a new stamp of a card's row.
std::vector<uint8_t> StampResultRecord(uint32_t cardId, uint8_t row, uint8_t stamp);
std::vector<uint8_t> MonsterGuideFlagsRecord(const std::vector<uint32_t>& words);
std::vector<uint8_t> MonsterGuideEntryRecord(uint32_t entry);
std::vector<uint8_t> MonsterGuideSearchRecord(uint8_t a, uint32_t b);
std::vector<uint8_t> FaceExpressionRecord(uint32_t charaId, uint8_t expression, uint8_t noEmotion, uint8_t deferred);

}  // namespace realm
