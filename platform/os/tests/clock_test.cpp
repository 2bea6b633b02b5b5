/*
 * Checks a clock moved by hand, including the wrap of its 32-bit milliseconds, and the system
 * clock. The first test installs its clock for the scope, so the free time functions read it.
 */
#include "platform/os/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ManualClock, MovesOnlyWhenToldAndSleepAdvancesIt) {
    platform::ManualClock clock;
    platform::ScopedClock installed(clock);
    EXPECT_EQ(&platform::GetClock(), &clock);
    EXPECT_EQ(platform::TimeGetTime(), 0u);

    clock.AdvanceSeconds(1.5);
    EXPECT_EQ(platform::TimeGetTime(), 1500u);
    // 1.5 seconds give 15,000,000 counts, that is, ten million a second.
    EXPECT_EQ(clock.Counter(), 15'000'000);

    platform::Sleep(20);
    EXPECT_EQ(platform::TimeGetTime(), 1520u);
    EXPECT_EQ(clock.SleptMilliseconds(), 20u);
}

TEST(ManualClock, MillisecondsWrapLikeATickCount) {
    platform::ManualClock clock;
    clock.SetSeconds(4294967.296 + 0.005);  // 2^32 ms plus 5 ms
    EXPECT_EQ(clock.Milliseconds(), 5u);
}

TEST(SystemClock, IsMonotonicAndSleeps) {
    platform::SystemClock clock;
    int64_t before = clock.Counter();
    clock.Sleep(2);
    int64_t after = clock.Counter();
    // Sleeps 2 ms but asks for only 1 ms worth of counts, which leaves room for rounding.
    EXPECT_GE(after - before, clock.CounterFrequency() / 1000);
    EXPECT_EQ(&platform::GetClock(), &platform::GetClock());
}

}  // namespace
