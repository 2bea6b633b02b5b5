#include "core/thread/lock_manager.h"

#include <atomic>
#include <utility>

#include "core/thread/job_manager.h"

namespace {

struct LockManagerSingleton {
    std::shared_ptr<LockManager> owner;
    std::atomic<LockManager*> instance{nullptr};
};

LockManagerSingleton& Singleton() {
    static LockManagerSingleton singleton;
    return singleton;
}

constexpr uint32_t kBits[LockManager::kSectionCount] = {LOCK_DRAW, LOCK_LOAD, LOCK_CONTAINER};

}  // namespace

LockManager::LockManager(Sections sections) : sections_(std::move(sections)) {
    for (auto& section : sections_) {
        if (!section) section = std::make_unique<vanta::vntCriticalSection>();
    }
}

bool LockManager::Create() { return Create(Sections{}); }

bool LockManager::Create(Sections sections) {
    auto& singleton = Singleton();
    if (singleton.owner) return false;
    singleton.owner = std::make_shared<LockManager>(std::move(sections));
    singleton.instance.store(singleton.owner.get(), std::memory_order_release);
    return true;
}

void LockManager::Destroy() {
    auto& singleton = Singleton();
    singleton.instance.store(nullptr, std::memory_order_release);
    singleton.owner.reset();
}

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

LockManager* GetLockManager() { return Singleton().instance.load(std::memory_order_acquire); }

LockKeeper::LockKeeper(uint32_t mask) {
    if (LockManager* manager = GetLockManager()) {
        manager->Lock(mask);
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
    Release();
}

ScopedContainerLock::ScopedContainerLock(vanta::vntILockObject* object) : object_(object) {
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
