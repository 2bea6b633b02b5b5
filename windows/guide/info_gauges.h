#pragma once
// The map information gauge with its world gauge window ("WorldGageWin") and
// the stamp card window (`CCollectStampWnd`) as their handlers reach them.
// What they are given is recorded so the handlers' effects can be seen.
#include <array>
#include <cstdint>
#include <vector>

struct WorldGaugeRecord {
    std::array<uint32_t, 4> values{};
    uint32_t a = 0;  // modulo 5
    uint32_t b = 0;  // modulo 5
    std::array<uint16_t, 2> words{};
    std::array<uint32_t, 4> tail{};  // C, D, E, F
    int32_t opens = 0;
};
void SetWorldGauge(const WorldGaugeRecord& values);
WorldGaugeRecord& GetWorldGaugeRecord();

struct StampCardRecord {
    uint32_t cardId = 0;
    std::vector<uint16_t> stamps;
    std::vector<std::array<uint32_t, 3>> results;  // card id, two values
};
void SetStampCard(uint32_t cardId, std::vector<uint16_t> stamps);
void SetStampResult(uint32_t cardId, uint8_t a, uint8_t b);
StampCardRecord& GetStampCardRecord();

void ResetInfoGaugeRecords();
