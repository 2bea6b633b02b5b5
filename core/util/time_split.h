#pragma once
// The split of a number of seconds for remaining-time displays.
#include <cstdint>

struct TimeSplit {
    uint32_t days;
    uint32_t hours;    // 0..23
    uint32_t minutes;  // 0..59
    uint32_t seconds;  // 0..59
};

void SplitSeconds(TimeSplit* out, uint32_t seconds);
