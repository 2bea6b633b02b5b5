/*
 * Blocks and releases threads through one flag, set_, guarded by mutex_: Set changes it and wakes
 * waiters, and Wait re-checks it under the same lock.
 */
#include "platform/os/event.h"

#include <chrono>

namespace platform {

void Event::Set() {
    // Notifies under the lock: a waiter that passes may destroy the event.
    std::lock_guard lock(mutex_);
    set_ = true;
    if (reset_ == EventReset::Manual) {
        changed_.notify_all();
    } else {
        changed_.notify_one();
    }
}

void Event::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

bool Event::Wait(uint32_t timeoutMs) {
    std::unique_lock lock(mutex_);
    auto isSet = [this] { return set_; };
    if (timeoutMs == kWaitInfinite) {
        changed_.wait(lock, isSet);
    } else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet)) {
        return false;
    }
    // Cleared under the lock that saw it set, so one Set lets one auto-reset waiter through.
    if (reset_ == EventReset::Auto) set_ = false;
    return true;
}

}  // namespace platform
