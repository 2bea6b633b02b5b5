/*
 * Keeps one shared record behind the getter and setter, so a reset shows to later callers.
 */
#include "windows/shop/point_windows.h"

PointWindowRecord& GetPointWindowRecord() {
    static PointWindowRecord record;
    return record;
}

void ResetPointWindowRecord() { GetPointWindowRecord() = PointWindowRecord{}; }

int32_t GetPointShopTab() { return GetPointWindowRecord().pointShopTab; }

void SetPointShopPoints(uint32_t points) { GetPointWindowRecord().pointShopPoints = points; }
