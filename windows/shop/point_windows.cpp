#include "windows/shop/point_windows.h"

PointWindowRecord& GetPointWindowRecord() {
    static PointWindowRecord record;
    return record;
}

void ResetPointWindowRecord() { GetPointWindowRecord() = PointWindowRecord{}; }

void SetLoginBonusPoints(uint32_t points) { GetPointWindowRecord().loginBonusPoints = points; }

void OpenLoginBonusIcon(uint32_t value) {
    PointWindowRecord& r = GetPointWindowRecord();
    r.loginBonusValue = value;
    ++r.loginBonusIconOpens;
}

int32_t GetPointShopTab() { return GetPointWindowRecord().pointShopTab; }

void SetPointShopPoints(uint32_t points) { GetPointWindowRecord().pointShopPoints = points; }
