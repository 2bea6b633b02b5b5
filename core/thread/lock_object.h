#pragma once
// The engine's small lock interface and its recursive critical section.
#include "platform/os/critical_section.h"

namespace vanta {

// Something that can be entered and left; objects with a lock of their own
// (the effect manager's, for example) implement it.
class vntILockObject {
public:
    virtual ~vntILockObject() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Enters only when no other thread holds the object; an object that
    // cannot tell waits as Lock does.
    virtual bool TryLock() {
        Lock();
        return true;
    }
};

// A critical section: recursive for the thread that holds it, not fair.
class vntCriticalSection final : public vntILockObject {
public:
    vntCriticalSection() = default;
    vntCriticalSection(const vntCriticalSection&) = delete;
    vntCriticalSection& operator=(const vntCriticalSection&) = delete;

    void Lock() override { section_.Enter(); }
    void Unlock() override { section_.Leave(); }
    bool TryLock() override { return section_.TryEnter(); }

private:
    platform::CriticalSection section_;
};

// Enters a lock object for the lifetime of the scope.
class vntScopedLock {
public:
    explicit vntScopedLock(vntILockObject& object) : object_(object) { object_.Lock(); }
    ~vntScopedLock() { object_.Unlock(); }
    vntScopedLock(const vntScopedLock&) = delete;
    vntScopedLock& operator=(const vntScopedLock&) = delete;

private:
    vntILockObject& object_;
};

}  // namespace vanta
