#pragma once
// The point shop window's point display (`CPointShopWindow`) as the point
// handlers reach it. What it is given is recorded so the handlers' effects
// can be seen; the point shop is open only when a test opens it.
#include <cstdint>

struct PointWindowRecord {
    int32_t pointShopTab = -1;  // -1 closed
    uint32_t pointShopPoints = 0;
};

// The point shop's open tab (-1 closed) and its point display.
int32_t GetPointShopTab();
void SetPointShopPoints(uint32_t points);

PointWindowRecord& GetPointWindowRecord();
void ResetPointWindowRecord();
