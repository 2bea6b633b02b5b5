#pragma once
// A signal that threads wait for. A manual-reset event stays set until Reset
// and releases every waiter; an auto-reset event releases one waiter and
// clears itself as that waiter passes.
//
// Time-outs are measured in real time, not on platform::GetClock(): a hand-set
// test clock does not move while a thread is blocked, so it could never end
// a wait.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

enum class EventReset { Manual, Auto };

inline constexpr uint32_t kWaitInfinite = 0xFFFFFFFF;

class Event {
public:
    explicit Event(EventReset reset, bool initiallySet = false) : reset_(reset), set_(initiallySet) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;
    // Waits until the event is set or timeoutMs milliseconds have passed
    // (kWaitInfinite: no time-out, 0: only looks). True when the event was
    // set; an auto-reset event is then cleared.
    bool Wait(uint32_t timeoutMs = kWaitInfinite);

private:
    const EventReset reset_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool set_;
};

}  // namespace platform
