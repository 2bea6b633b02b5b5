/*
 * Enters and leaves a set of lock objects picked by a bit mask, in one fixed order, so two single
 * calls with overlapping masks cannot each hold what the other waits for. The guards find the
 * sections through the published singleton pointer and remember whether they entered them, so
 * their destructors leave only what was entered. The container guard also waits for the job
 * workers before it locks.
 */
#include "core/thread/lock_manager.h"

#include <utility>

#include "core/thread/job_manager.h"
#include "core/thread/singleton.h"

namespace {

SharedSingleton<LockManager>& LockManagerSingleton() {
    static SharedSingleton<LockManager> singleton;
    return singleton;
}

// Entry i is the bit of sections_[i], so this order is the lock order.
constexpr uint32_t kBits[LockManager::kSectionCount] = {LOCK_DRAW, LOCK_LOAD, LOCK_CONTAINER};

}  // namespace

LockManager::LockManager(Sections sections) : sections_(std::move(sections)) {
    for (auto& section : sections_) {
        if (!section) section = std::make_unique<vanta::vntCriticalSection>();
    }
}

bool LockManager::Create() { return Create(Sections{}); }

bool LockManager::Create(Sections sections) {
    if (LockManagerSingleton().Get() != nullptr) return false;
    return LockManagerSingleton().Install(std::make_shared<LockManager>(std::move(sections)));
}

void LockManager::Destroy() { LockManagerSingleton().Release(); }

uint32_t LockManager::Lock(uint32_t mask) {
    for (int i = 0; i < kSectionCount; ++i) {
        if (mask & kBits[i]) sections_[i]->Lock();
    }
    return mask;
}

void LockManager::Unlock(uint32_t mask) {
    for (int i = kSectionCount - 1; i >= 0; --i) {
        if (mask & kBits[i]) sections_[i]->Unlock();
    }
}

bool LockManager::TryLock(uint32_t mask) {
    uint32_t entered = 0;
    for (int i = 0; i < kSectionCount; ++i) {
        if ((mask & kBits[i]) == 0) continue;
        if (!sections_[i]->TryLock()) {
            // With mask 5 and the container section held elsewhere, entered is 1 here: draw is
            // left again and the caller holds nothing new.
            Unlock(entered);
            return false;
        }
        entered |= kBits[i];
    }
    return true;
}

LockManager* GetLockManager() { return LockManagerSingleton().Get(); }

LockKeeper::LockKeeper(uint32_t mask) {
    if (LockManager* manager = GetLockManager()) {
        manager->Lock(mask);
        entered_ = true;
    }
    mask_ = mask;
}

LockKeeper::LockKeeper(uint32_t mask, NoWait) {
    if (LockManager* manager = GetLockManager()) {
        if (!manager->TryLock(mask)) return;
        entered_ = true;
    }
    mask_ = mask;
}

LockKeeper::~LockKeeper() { Release(); }

void LockKeeper::Release() {
    if (mask_ != 0 && entered_) {
        if (LockManager* manager = GetLockManager()) manager->Unlock(mask_);
    }
    mask_ = 0;
    entered_ = false;
}

LockKeeper_DrawAndOwn::LockKeeper_DrawAndOwn(vanta::vntILockObject* object) : object_(object) {
    if (object_) object_->Lock();
}

LockKeeper_DrawAndOwn::~LockKeeper_DrawAndOwn() {
    if (object_) object_->Unlock();
    // Runs after the own object is left, which keeps the reverse order; the base destructor's
    // second Release then finds the mask 0 and does nothing.
    Release();
}

ScopedContainerLock::ScopedContainerLock(vanta::vntILockObject* object) : object_(object) {
    // Waits before locking: a running job may need the same lock, and waiting with it held would
    // never end.
    if (JobManager* jobs = JobManager::GetInstance()) jobs->WaitAllIdle();
    if (object_) {
        object_->Lock();
    } else if (LockManager* manager = GetLockManager()) {
        manager->Lock(LOCK_CONTAINER);
        container_ = true;
    }
}

ScopedContainerLock::~ScopedContainerLock() {
    if (object_) {
        object_->Unlock();
    } else if (container_) {
        if (LockManager* manager = GetLockManager()) manager->Unlock(LOCK_CONTAINER);
    }
}
