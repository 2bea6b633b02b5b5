#include "nmw/clock.h"

#include <chrono>

#include "platform/os/clock.h"

namespace {

struct ClockState {
    const platform::Clock* source = nullptr;
    int64_t epoch_ms_at_zero = 0;  // wall time in ms when the source's counter read 0
    int32_t seconds = 0;
    uint64_t us = 0;
};

ClockState& ClockGlobals() {
    static ClockState state;
    return state;
}

int64_t CounterMilliseconds(platform::Clock& clock) {
    const int64_t freq = clock.CounterFrequency();
    const int64_t counter = clock.Counter();
    return counter / freq * 1000 + (counter % freq) * 1000 / freq;
}

}  // namespace

void nmw_update_clock() {
    ClockState& s = ClockGlobals();
    platform::Clock& clock = platform::GetClock();
    const int64_t counter_ms = CounterMilliseconds(clock);
    if (s.source != &clock) {
        // A new time source: anchor its counter to the wall clock once, so
        // that the seconds stay those since 1970 and follow the source.
        const int64_t wall_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
        s.epoch_ms_at_zero = wall_ms - counter_ms;
        s.source = &clock;
    }
    const int64_t now_ms = s.epoch_ms_at_zero + counter_ms;
    s.seconds = static_cast<int32_t>(now_ms / 1000);
    s.us = static_cast<uint64_t>(s.seconds) * 1000000u + static_cast<uint64_t>(now_ms % 1000) * 1000u;
}

int32_t nmw_clock_seconds() { return ClockGlobals().seconds; }

uint64_t nmw_clock_us() { return ClockGlobals().us; }
