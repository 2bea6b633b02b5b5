#include "windows/guide/info_gauges.h"

#include <utility>

WorldGaugeRecord& GetWorldGaugeRecord() {
    static WorldGaugeRecord record;
    return record;
}

void SetWorldGauge(const WorldGaugeRecord& values) {
    WorldGaugeRecord& r = GetWorldGaugeRecord();
    const int32_t opens = r.opens;
    r = values;
    r.opens = opens + 1;
}

StampCardRecord& GetStampCardRecord() {
    static StampCardRecord record;
    return record;
}

void SetStampCard(uint32_t cardId, std::vector<uint16_t> stamps) {
    StampCardRecord& r = GetStampCardRecord();
    r.cardId = cardId;
    r.stamps = std::move(stamps);
}

void SetStampResult(uint32_t cardId, uint8_t a, uint8_t b) { GetStampCardRecord().results.push_back({cardId, a, b}); }

void ResetInfoGaugeRecords() {
    GetWorldGaugeRecord() = WorldGaugeRecord{};
    GetStampCardRecord() = StampCardRecord{};
}
