#pragma once
// Counted handles over the engine's shared resources. CMasterHandle<T> owns
// its object; CHandle<T> refers to it without keeping it alive and can be
// turned back into an owning handle. Both sit on the control block of sp
// ({object, strong, weak}); an empty handle points at sp's one shared empty
// block, whose counts never change.
//
// Handles are copied and released on any thread without a lock. Only a block
// whose strong count is above 0 gains a strong count: an owning handle made
// from a counted handle whose object is gone (or going) holds the block
// weakly, reads a null object and destroys nothing. So exactly one release
// takes and destroys the object, and exactly one frees the block.
#include <atomic>
#include <cstdint>
#include <utility>

#include "core/memory/sp.h"

namespace handle_detail {

inline bool IsEmptyBlock(const SpControlBlock* block) { return block == sp_detail::Sentinel(); }

// Adds a strong count unless the count is 0 (the object is dead or being
// taken); true when the count was added.
inline bool TryAddStrong(SpControlBlock* block) {
    int32_t count = block->strong.load();
    while (count > 0) {
        if (block->strong.compare_exchange_weak(count, count + 1)) return true;
    }
    return false;
}

// Drops one strong count; the drop that reaches 0 takes the object.
inline void* DropStrong(SpControlBlock* block) {
    int32_t count = block->strong.load();
    while (count > 0 && !block->strong.compare_exchange_weak(count, count - 1)) {
    }
    if (count != 1) return nullptr;
    return std::exchange(block->object, nullptr);
}

inline void DropWeak(SpControlBlock* block) {
    if (block->weak.fetch_sub(1) == 1) sp_detail::FreeBlock(block);
}

}  // namespace handle_detail

struct HandleBase {
    SpControlBlock* block = sp_detail::Sentinel();
};

template <typename T>
class CMasterHandle;

template <typename T>
class CHandle : public HandleBase {
public:
    CHandle() = default;
    CHandle(const CHandle& other) { Share(other.block); }
    CHandle(const CMasterHandle<T>& owner) { Share(owner.block); }  // NOLINT: handles convert freely
    virtual ~CHandle() { Release(); }

    CHandle& operator=(const CHandle& other) {
        if (block == other.block) return *this;
        Release();
        Share(other.block);
        return *this;
    }

    // The object, or null when empty or when the object is gone.
    T* Get() const { return static_cast<T*>(block->object); }
    bool IsEmpty() const { return handle_detail::IsEmptyBlock(block); }
    void Release() {
        if (IsEmpty()) return;
        SpControlBlock* old = std::exchange(block, sp_detail::Sentinel());
        handle_detail::DropWeak(old);
    }

private:
    void Share(SpControlBlock* other) {
        if (handle_detail::IsEmptyBlock(other)) return;
        other->weak.fetch_add(1);
        block = other;
    }
};

template <typename T>
class CMasterHandle : public HandleBase {
public:
    CMasterHandle() = default;
    CMasterHandle(const CMasterHandle& other) { ShareFrom(other.block, other.strong_); }
    explicit CMasterHandle(const CHandle<T>& counted) { ShareFrom(counted.block, true); }
    virtual ~CMasterHandle() { Release(); }

    CMasterHandle& operator=(const CMasterHandle& other) {
        if (this == &other || Get() == other.Get()) return *this;
        Release();
        ShareFrom(other.block, other.strong_);
        return *this;
    }

    // Takes ownership of object under a new block (null: the handle becomes
    // empty). Nothing happens when the handle already holds that object.
    void Reset(T* object) {
        if (object != nullptr && object == Get()) return;
        Release();
        if (object == nullptr) return;
        SpControlBlock* fresh = sp_detail::NewBlock(object);
        if (fresh == nullptr) {
            delete object;
            return;
        }
        block = fresh;
        strong_ = true;
    }

    // The object; null when empty or when this handle came from a counted
    // handle whose object was gone.
    T* Get() const { return strong_ ? static_cast<T*>(block->object) : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return handle_detail::IsEmptyBlock(block); }

    // Drops this handle's counts; the last owner destroys the object after
    // the handle is already empty.
    void Release() {
        if (IsEmpty()) return;
        SpControlBlock* old = std::exchange(block, sp_detail::Sentinel());
        const bool strong = std::exchange(strong_, false);
        void* taken = strong ? handle_detail::DropStrong(old) : nullptr;
        handle_detail::DropWeak(old);
        delete static_cast<T*>(taken);
    }

private:
    void ShareFrom(SpControlBlock* other, bool strong) {
        if (handle_detail::IsEmptyBlock(other)) return;
        strong_ = strong && handle_detail::TryAddStrong(other);
        other->weak.fetch_add(1);
        block = other;
    }

    bool strong_ = false;  // holds a strong count on the block
};
