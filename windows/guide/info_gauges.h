#pragma once
// The map information gauge with its world gauge window ("WorldGageWin") as
// its handler reaches it. What it is given is recorded so the handler's
// effects can be seen.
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

void ResetInfoGaugeRecords();
