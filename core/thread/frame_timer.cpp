#include "core/thread/frame_timer.h"

#include <atomic>

#include "platform/os/clock.h"

FrameTimer::FrameTimer() {
    frequency_ = platform::GetClock().CounterFrequency();
    valid_ = frequency_ > 0;
}

int64_t FrameTimer::ReadTime() const {
    return pause_ != 0 ? pause_ : platform::GetClock().Counter();
}

double FrameTimer::ToSeconds(int64_t ticks) const {
    return static_cast<double>(ticks) / static_cast<double>(frequency_);
}

double FrameTimer::Now() {
    if (!valid_) return -1.0;
    return ToSeconds(ReadTime());
}

double FrameTimer::Lap() {
    if (!valid_) return -1.0;
    const int64_t t = ReadTime();
    const double seconds = ToSeconds(t - lap_);
    lap_ = t;
    return seconds;
}

double FrameTimer::Elapsed() {
    if (!valid_) return -1.0;
    return ToSeconds(ReadTime() - start_);
}

void FrameTimer::Reset() {
    // A reset starts afresh on the clock in use, its frequency read again:
    // the timer lives as long as the process, and the clock it was made
    // under may have been replaced since (a test's hand-stepped clock).
    frequency_ = platform::GetClock().CounterFrequency();
    valid_ = frequency_ > 0;
    if (!valid_) return;
    const int64_t t = ReadTime();
    start_ = t;
    lap_ = t;
    pause_ = 0;
    paused_ = false;
}

void FrameTimer::Pause() {
    if (!valid_ || paused_) return;
    const int64_t t = ReadTime();
    pause_ = t;
    lap_ = t;
    paused_ = true;
}

void FrameTimer::Resume() {
    if (!valid_) return;
    const int64_t t = ReadTime();
    // The paused span is left out of Elapsed: the start mark moves by the
    // time the counter ran while paused (the whole counter for a fresh timer).
    if (paused_) start_ += platform::GetClock().Counter() - pause_;
    lap_ = t;
    pause_ = 0;
    paused_ = false;
}

FrameTimer& GetFrameTimer() {
    static FrameTimer timer;
    return timer;
}

namespace {
std::atomic<float>& FrameDelta() {
    static std::atomic<float> delta{0.0f};
    return delta;
}
}  // namespace

void SetFrameDeltaTime(float seconds) { FrameDelta().store(seconds, std::memory_order_relaxed); }

float GetFrameDeltaTime() { return FrameDelta().load(std::memory_order_relaxed); }
