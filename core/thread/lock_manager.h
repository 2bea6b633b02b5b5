#pragma once
// The process-wide lock manager: three critical sections chosen by a bit mask,
// always entered in bit order (draw, load, container) and left in reverse.
#include <array>
#include <cstdint>
#include <memory>

#include "core/thread/lock_object.h"

enum : uint32_t {
    LOCK_DRAW = 1,       // drawable, character and effect lists walked by the render passes
    LOCK_LOAD = 2,       // the shared read buffer, the LZ decoder, archive and file reads
    LOCK_CONTAINER = 4,  // data containers and tables, the archive record cache
};

class LockManager {
public:
    static constexpr int kSectionCount = 3;
    using Sections = std::array<std::unique_ptr<vanta::vntILockObject>, kSectionCount>;

    // Creates the singleton with three critical sections; false (and nothing
    // changes) when it exists already.
    static bool Create();
    // The same with the given section objects (index 0..2 for bits 1, 2, 4);
    // a null entry gets a critical section.
    static bool Create(Sections sections);
    // Releases the singleton. No thread may hold a section at that point.
    static void Destroy();

    // Enters the sections of the mask's bits 1, 2, 4 in that order; returns the mask.
    uint32_t Lock(uint32_t mask);
    // Leaves the sections of the mask's bits 4, 2, 1 in that order.
    void Unlock(uint32_t mask);
    // Enters the sections in the same order without waiting for another
    // thread; when one is held elsewhere, leaves those entered and returns false.
    bool TryLock(uint32_t mask);

    explicit LockManager(Sections sections);
    LockManager(const LockManager&) = delete;
    LockManager& operator=(const LockManager&) = delete;

private:
    Sections sections_;
};

// The lock manager, or null before Create and after Destroy.
LockManager* GetLockManager();

// Scoped guard entering a fixed set of sections. Without a lock manager it
// enters nothing but still stores its mask.
class LockKeeper {
public:
    LockKeeper() : LockKeeper(0) {}
    virtual ~LockKeeper();
    LockKeeper(const LockKeeper&) = delete;
    LockKeeper& operator=(const LockKeeper&) = delete;

    // The mask of the sections this guard entered (0 when it holds nothing).
    uint32_t GetMask() const { return mask_; }

protected:
    explicit LockKeeper(uint32_t mask);
    struct NoWait {};
    // Enters the sections only when no other thread holds one; the mask stays
    // 0 when it could not.
    LockKeeper(uint32_t mask, NoWait);
    // Leaves the sections (when a manager exists) and clears the mask.
    void Release();

private:
    uint32_t mask_ = 0;
    // The sections were really entered (a manager existed at construction),
    // so a manager created later is never asked to leave what was not entered.
    bool entered_ = false;
};

class LockKeeper_Draw : public LockKeeper {
public:
    LockKeeper_Draw() : LockKeeper(LOCK_DRAW) {}
};

class LockKeeper_Load : public LockKeeper {
public:
    LockKeeper_Load() : LockKeeper(LOCK_LOAD) {}
};

class LockKeeper_Container : public LockKeeper {
public:
    LockKeeper_Container() : LockKeeper(LOCK_CONTAINER) {}
};

// The container section when it is free: a thread that must not wait for a
// job holding it (the loading screen's frame while a map loads) skips its work.
class LockKeeper_TryContainer : public LockKeeper {
public:
    LockKeeper_TryContainer() : LockKeeper(LOCK_CONTAINER, NoWait{}) {}
    bool Held() const { return GetMask() != 0; }
};

class LockKeeper_DrawAndContainer : public LockKeeper {
public:
    LockKeeper_DrawAndContainer() : LockKeeper(LOCK_DRAW | LOCK_CONTAINER) {}
};

class LockKeeper_LoadAndContainer : public LockKeeper {
public:
    LockKeeper_LoadAndContainer() : LockKeeper(LOCK_LOAD | LOCK_CONTAINER) {}
};

// The draw section, then the given lock object; left in reverse.
class LockKeeper_DrawAndOwn : public LockKeeper_Draw {
public:
    explicit LockKeeper_DrawAndOwn(vanta::vntILockObject* object);
    ~LockKeeper_DrawAndOwn() override;

private:
    vanta::vntILockObject* object_;
};

// Waits until every job worker is idle or suspended, then enters the given
// lock object or, when none is given, the container section. Must not be
// taken while holding a section that a running job may wait for.
class ScopedContainerLock {
public:
    explicit ScopedContainerLock(vanta::vntILockObject* object = nullptr);
    ~ScopedContainerLock();
    ScopedContainerLock(const ScopedContainerLock&) = delete;
    ScopedContainerLock& operator=(const ScopedContainerLock&) = delete;

private:
    vanta::vntILockObject* object_;
    bool container_ = false;
};
