/*
 * Checks the frame timer's marks, laps and pauses against a clock that moves only when the test
 * moves it, so the expected readings can be written as plain seconds. The scoped clock puts that
 * manual clock in use, and a timer reset under it counts in its ticks. The last test uses a clock
 * without a counter frequency, where readings give -1 and the controls store nothing.
 */
#include "core/thread/frame_timer.h"

#include <gtest/gtest.h>

#include "platform/os/clock.h"

namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    platform::ManualClock clock_;
    // Built from clock_ and destroyed before it, so the declaration order matters.
    platform::ScopedClock scoped_{clock_};
};

TEST_F(FrameTimerTest, FreshTimerIsPausedWithZeroMarksAndResumeStartsAtTheCounter) {
    clock_.SetSeconds(5.0);
    FrameTimer timer;
    EXPECT_TRUE(timer.IsValid());
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_EQ(timer.GetStartMark(), 0);
    EXPECT_EQ(timer.GetLapMark(), 0);
    EXPECT_EQ(timer.GetPauseMark(), 0);
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 5.0);  // no pause mark: the live counter is read

    timer.Resume();
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_EQ(timer.GetStartMark(), 5 * platform::ManualClock::kFrequency);
    clock_.AdvanceSeconds(1.5);
    EXPECT_DOUBLE_EQ(timer.Now(), 6.5);
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 1.5);
    EXPECT_DOUBLE_EQ(timer.Lap(), 1.5);
    clock_.AdvanceSeconds(0.25);
    // The first Lap moved the lap mark to 6.5, so this one measures 0.25 and not 1.75.
    EXPECT_DOUBLE_EQ(timer.Lap(), 0.25);
}

TEST_F(FrameTimerTest, PauseFreezesReadingsAndResumeLapsFromThePauseMark) {
    FrameTimer timer;
    timer.Reset();
    clock_.AdvanceSeconds(2.0);
    timer.Pause();
    EXPECT_TRUE(timer.IsPaused());
    clock_.AdvanceSeconds(3.0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(timer.Now(), 2.0);
        EXPECT_DOUBLE_EQ(timer.Elapsed(), 2.0);
        // Lap gives 0 while paused, although two seconds passed between the reset and the pause
        // without a lap.
        EXPECT_DOUBLE_EQ(timer.Lap(), 0.0);
    }
    timer.Pause();  // a second pause changes nothing
    EXPECT_DOUBLE_EQ(timer.Now(), 2.0);

    timer.Resume();
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_EQ(timer.GetPauseMark(), 0);
    clock_.AdvanceSeconds(0.5);
    // 3 paused seconds plus 0.5; the clock itself stands at 2 + 3 + 0.5 = 5.5.
    EXPECT_DOUBLE_EQ(timer.Lap(), 3.5);  // measured from the pause mark
    EXPECT_DOUBLE_EQ(timer.Now(), 5.5);
    // The three paused seconds do not count: 2 before the pause, 0.5 after.
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 2.5);
}

TEST_F(FrameTimerTest, ResetRestartsTheMarks) {
    clock_.SetSeconds(10.0);
    FrameTimer timer;
    timer.Reset();
    EXPECT_FALSE(timer.IsPaused());
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.0);
    EXPECT_DOUBLE_EQ(timer.Lap(), 0.0);
    clock_.AdvanceSeconds(1.0);
    timer.Pause();
    // Resetting a paused timer also starts it: no Resume follows, yet the next 0.5 seconds count.
    timer.Reset();
    EXPECT_EQ(timer.GetPauseMark(), 0);
    clock_.AdvanceSeconds(0.5);
    EXPECT_DOUBLE_EQ(timer.Elapsed(), 0.5);
}

// A timer made under another clock counts in the clock's own ticks once
// reset under it: its seconds are the clock's seconds.
TEST(FrameTimerClockChange, AResetTakesTheFrequencyOfTheClockInUse) {
    FrameTimer timer;  // under the system clock
    platform::ManualClock clock;
    // Installed after the timer is built, so the timer begins under another clock and takes this
    // one's frequency at the Reset.
    platform::ScopedClock scoped(clock);
    clock.SetSeconds(3.0);
    timer.Reset();
    EXPECT_EQ(timer.GetFrequency(), platform::ManualClock::kFrequency);
    clock.AdvanceSeconds(0.25);
    EXPECT_DOUBLE_EQ(timer.Now(), 3.25);
    EXPECT_DOUBLE_EQ(timer.Lap(), 0.25);
}

// A clock whose high-resolution counter has no frequency.
class NoCounterClock final : public platform::Clock {
public:
    uint32_t Milliseconds() override { return 0; }
    // Not 0, so a start mark still at 0 shows that Reset and Resume stored no counter value.
    int64_t Counter() override { return 1234; }
    int64_t CounterFrequency() override { return 0; }
    void Sleep(uint32_t) override {}
};

TEST(FrameTimerWithoutCounter, ReadsMinusOneAndIgnoresControls) {
    NoCounterClock clock;
    platform::ScopedClock scoped(clock);
    FrameTimer timer;
    EXPECT_FALSE(timer.IsValid());
    timer.Reset();
    timer.Resume();
    timer.Pause();
    EXPECT_TRUE(timer.IsPaused());
    EXPECT_EQ(timer.GetStartMark(), 0);
    EXPECT_DOUBLE_EQ(timer.Now(), -1.0);
    EXPECT_DOUBLE_EQ(timer.Lap(), -1.0);
    EXPECT_DOUBLE_EQ(timer.Elapsed(), -1.0);
}

}  // namespace
