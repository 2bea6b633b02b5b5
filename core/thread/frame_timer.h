#pragma once
// The high-resolution stopwatch behind the frame tick, and the last frame's
// duration that every animation reads.
#include <cstdint>

class FrameTimer {
public:
    // Reads the counter frequency; valid when there is one. All marks 0, paused.
    FrameTimer();

    // Seconds on the counter (the pause mark's while paused); -1 when not valid.
    double Now();
    // Seconds since the lap mark, which moves to the time read; -1 when not valid.
    double Lap();
    // Seconds since the start mark; -1 when not valid.
    double Elapsed();

    // Reads the frequency of the clock in use again, then starts the marks
    // at the counter, running.
    void Reset();
    void Pause();
    void Resume();

    bool IsValid() const { return valid_; }
    bool IsPaused() const { return paused_; }
    int64_t GetFrequency() const { return frequency_; }
    int64_t GetStartMark() const { return start_; }
    int64_t GetLapMark() const { return lap_; }
    int64_t GetPauseMark() const { return pause_; }

private:
    // The pause mark when set, else the current counter.
    int64_t ReadTime() const;
    double ToSeconds(int64_t ticks) const;

    bool valid_ = false;
    bool paused_ = true;
    int64_t frequency_ = 0;
    int64_t start_ = 0;
    int64_t lap_ = 0;
    int64_t pause_ = 0;
};

// The client's frame timer, created on first use.
FrameTimer& GetFrameTimer();

// The last frame's duration in seconds, stored once per frame by the frame limiter.
void SetFrameDeltaTime(float seconds);
float GetFrameDeltaTime();
