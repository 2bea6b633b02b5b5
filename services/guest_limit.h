#pragma once
// The guest account's limits for the desktop's tooltip.
#include <cstdint>

// Keeps the guest seconds left (or limit kind) and the limit time (seconds
// since 1970) with the tick count of their arrival, and the limit's local
// year, month and day (all 0 when the time cannot be converted).
void SetGuestIdLimit(uint32_t secondsLeft, int32_t limitTime);

struct GuestIdLimit {
    uint32_t secondsLeft = 0;
    int32_t limitTime = 0;
    uint32_t receivedTick = 0;
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};
const GuestIdLimit& GetGuestIdLimit();
