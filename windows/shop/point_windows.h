#pragma once
// The login bonus counter (`CLoginBonusCountWnd`) with its icon window, and
// the point shop window's point display (`CPointShopWindow`), as the point
// handlers reach them. What they are given is recorded so the handlers'
// effects can be seen; the point shop is open only when a test opens it.
#include <cstdint>

struct PointWindowRecord {
    uint32_t loginBonusPoints = 0;
    uint32_t loginBonusValue = 0;
    int32_t loginBonusIconOpens = 0;
    int32_t pointShopTab = -1;  // -1 closed
    uint32_t pointShopPoints = 0;
};

// The counter's point balance and the icon window opened with its value.
void SetLoginBonusPoints(uint32_t points);
void OpenLoginBonusIcon(uint32_t value);
// The point shop's open tab (-1 closed) and its point display.
int32_t GetPointShopTab();
void SetPointShopPoints(uint32_t points);

PointWindowRecord& GetPointWindowRecord();
void ResetPointWindowRecord();
