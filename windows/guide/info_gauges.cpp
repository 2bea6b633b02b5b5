/*
 * Keeps one process-wide gauge record whose open counter survives each overwrite and goes back to
 * zero only on a reset.
 */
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

void ResetInfoGaugeRecords() {
    GetWorldGaugeRecord() = WorldGaugeRecord{};
}
