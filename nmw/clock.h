#pragma once
// The middleware clock: whole seconds since 1970 and a microsecond count that
// advances in 1 ms steps. It only moves when refreshed (at start-up, at the end
// of every poll and before a connection is made or accepted), so everything
// inside one poll sees the same time. It follows platform::GetClock(), so a
// test can step it with a ManualClock.
#include <cstdint>

void nmw_update_clock();
int32_t nmw_clock_seconds();
uint64_t nmw_clock_us();
