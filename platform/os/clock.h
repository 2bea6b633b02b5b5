#pragma once
// Time sources of the client: the millisecond tick count, the high-resolution
// counter and sleeping. Everything above the platform layer reads time through
// platform::GetClock(), so tests can install a ManualClock and step time by hand.
#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, wrapping at 2^32 (timeGetTime's role).
    virtual uint32_t Milliseconds() = 0;
    // High-resolution counter and its ticks per second.
    virtual int64_t Counter() = 0;
    virtual int64_t CounterFrequency() = 0;
    // Suspends the calling thread for about ms milliseconds; 0 yields.
    virtual void Sleep(uint32_t ms) = 0;
};

// The monotonic operating-system clock with a 1 ms tick.
class SystemClock final : public Clock {
public:
    uint32_t Milliseconds() override;
    int64_t Counter() override;
    int64_t CounterFrequency() override;
    void Sleep(uint32_t ms) override;
};

// A clock that only moves when told to. Sleep advances it by the time slept,
// so code that paces itself with sleeps runs deterministically in tests.
class ManualClock final : public Clock {
public:
    static constexpr int64_t kFrequency = 10'000'000;  // 100 ns ticks

    uint32_t Milliseconds() override;
    int64_t Counter() override;
    int64_t CounterFrequency() override { return kFrequency; }
    void Sleep(uint32_t ms) override;

    void SetSeconds(double seconds);
    void AdvanceSeconds(double seconds);
    void AdvanceMilliseconds(uint32_t ms) { AdvanceSeconds(ms / 1000.0); }
    // Total milliseconds passed to Sleep so far.
    uint64_t SleptMilliseconds() const { return slept_ms_.load(); }

private:
    std::atomic<int64_t> ticks_{0};
    std::atomic<uint64_t> slept_ms_{0};
};

// The clock in use; the SystemClock unless a test installed another.
Clock& GetClock();
// Installs a clock (nullptr restores the SystemClock). The caller keeps
// ownership and must keep it alive while installed.
void SetClock(Clock* clock);

// Installs a clock for the lifetime of the scope.
class ScopedClock {
public:
    explicit ScopedClock(Clock& clock) { SetClock(&clock); }
    ~ScopedClock() { SetClock(nullptr); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// Shorthands for the calls the client makes most.
inline uint32_t TimeGetTime() { return GetClock().Milliseconds(); }
inline void Sleep(uint32_t ms) { GetClock().Sleep(ms); }

// The local calendar time (the user's time zone) a number of seconds from now.
struct LocalDate {
    int32_t year = 0;
    int32_t month = 0;  // 1..12
    int32_t day = 0;    // 1..31
    int32_t hour = 0;   // 0..23
};
LocalDate LocalDateAfterSeconds(uint32_t seconds);

// The local calendar time of a moment given in seconds since 1970.
struct LocalTime {
    int32_t year = 0;
    int32_t month = 0;    // 1..12
    int32_t day = 0;      // 1..31
    int32_t weekday = 0;  // 0 Sunday .. 6
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};
LocalTime LocalTimeOfEpoch(int64_t seconds);

}  // namespace platform
