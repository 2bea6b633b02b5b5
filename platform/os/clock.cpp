/*
 * Supplies time from the monotonic system clock or from a hand-driven tick count, and converts
 * epoch seconds to local calendar time. GetClock picks the installed clock, or a shared system
 * clock when the pointer is null.
 */
#include "platform/os/clock.h"

#include <time.h>

#include <cmath>
#include <thread>

namespace platform {
namespace {

int64_t MonotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

SystemClock& DefaultClock() {
    static SystemClock clock;
    return clock;
}

// A function-local static is ready even when another static initializer asks for the clock first.
std::atomic<Clock*>& InstalledClock() {
    static std::atomic<Clock*> clock{nullptr};
    return clock;
}

}  // namespace

uint32_t SystemClock::Milliseconds() {
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(MonotonicNanoseconds() / 1'000'000);
}

int64_t SystemClock::Counter() { return MonotonicNanoseconds(); }

int64_t SystemClock::CounterFrequency() { return 1'000'000'000; }

void SystemClock::Sleep(uint32_t ms) {
    if (ms == 0) {
        std::this_thread::yield();
        return;
    }
    // 1500 ms becomes 1 s and 500000000 ns.
    timespec req{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000};
    // When a signal interrupts the sleep, nanosleep writes the remaining time back into req, so
    // the loop sleeps only the rest.
    while (nanosleep(&req, &req) != 0) {
    }
}

uint32_t ManualClock::Milliseconds() {
    // One millisecond is 10000 ticks, so 25000 ticks read as 2.
    return static_cast<uint32_t>(ticks_.load() / (kFrequency / 1000));
}

int64_t ManualClock::Counter() { return ticks_.load(); }

void ManualClock::Sleep(uint32_t ms) {
    slept_ms_ += ms;
    AdvanceMilliseconds(ms);
}

void ManualClock::SetSeconds(double seconds) {
    // Rounded to the nearest tick: 0.0015 s gives 15000.
    ticks_.store(static_cast<int64_t>(std::llround(seconds * kFrequency)));
}

void ManualClock::AdvanceSeconds(double seconds) {
    ticks_.fetch_add(static_cast<int64_t>(std::llround(seconds * kFrequency)));
}

Clock& GetClock() {
    // Pairs with the release store in SetClock, so a thread that sees the pointer also sees the
    // clock fully built.
    Clock* installed = InstalledClock().load(std::memory_order_acquire);
    return installed ? *installed : DefaultClock();
}

void SetClock(Clock* clock) { InstalledClock().store(clock, std::memory_order_release); }

}  // namespace platform

namespace platform {

LocalDate LocalDateAfterSeconds(uint32_t seconds) {
    const time_t when = time(nullptr) + static_cast<time_t>(seconds);
    struct tm parts {};
    if (localtime_r(&when, &parts) == nullptr) return LocalDate{};
    // struct tm counts years from 1900 and months from 0, hence the offsets.
    return LocalDate{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour};
}

LocalTime LocalTimeOfEpoch(int64_t seconds) {
    const auto when = static_cast<time_t>(seconds);
    struct tm parts {};
    if (localtime_r(&when, &parts) == nullptr) return LocalTime{};
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                     parts.tm_hour,        parts.tm_min,      parts.tm_sec};
}

}  // namespace platform
