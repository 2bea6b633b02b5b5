#pragma once
// sp<T>: the client's reference-counted pointer. It points at a control block
// {object, strong count, weak count}; an empty pointer points at one shared
// sentinel block that is never counted or freed. Each shared reference holds
// one strong and one weak count, each weak reference one weak count. The
// object goes with its last shared reference, the block with its last
// reference of either kind.
//
// The operations are those of the engine's manual interface (Reset,
// AssignShared, Release, AssignWeak, ReleaseWeak); in addition an sp drops
// its reference when it is destroyed or given a new one, destroying the
// object (delete, or delete[] for sp<T[]>) when that was the last one.
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <utility>

struct SpControlBlock {
    void* object;
    std::atomic<int32_t> strong;
    std::atomic<int32_t> weak;
};

namespace sp_detail {

SpControlBlock* Sentinel();
SpControlBlock* NewBlock(void* object);  // null when out of memory
void FreeBlock(SpControlBlock* block);

}  // namespace sp_detail

template <typename T>
class sp {
public:
    using element_type = std::remove_extent_t<T>;

    sp() noexcept : block_(sp_detail::Sentinel()) {}
    explicit sp(element_type* object) : sp() { Reset(object); }
    sp(const sp& other) : sp() { CopyFrom(other); }
    sp(sp&& other) noexcept : block_(other.block_), weak_(other.weak_) {
        other.block_ = sp_detail::Sentinel();
        other.weak_ = false;
    }
    sp& operator=(const sp& other) {
        if (this != &other && (block_ != other.block_ || weak_ != other.weak_)) {
            Drop();
            CopyFrom(other);
        }
        return *this;
    }
    sp& operator=(sp&& other) noexcept {
        if (this != &other) {
            Drop();
            std::swap(block_, other.block_);
            std::swap(weak_, other.weak_);
        }
        return *this;
    }
    ~sp() { Drop(); }

    // Takes ownership of a new object under a new block; null leaves the
    // pointer as it is. When the block cannot be allocated the object is
    // destroyed and the pointer stays empty.
    void Reset(element_type* object) {
        if (object == nullptr) return;
        Drop();
        SpControlBlock* block = sp_detail::NewBlock(object);
        if (block == nullptr) {
            Destroy(object);
            return;
        }
        block_ = block;
    }
    // Shares the block's object (the sentinel leaves the pointer unchanged).
    void AssignShared(SpControlBlock* block) {
        if (block == nullptr || block == sp_detail::Sentinel()) return;
        Drop();
        block->strong.fetch_add(1);
        block->weak.fetch_add(1);
        block_ = block;
    }
    // Drops the shared reference. Returns the object when this was its last
    // shared reference (or force is set); the caller then destroys it.
    element_type* Release(bool force = false) {
        if (block_ == sp_detail::Sentinel()) return nullptr;
        SpControlBlock* block = block_;
        block_ = sp_detail::Sentinel();
        weak_ = false;
        int32_t now = force ? (block->strong.exchange(0), 0) : 0;
        if (!force) {
            int32_t before = block->strong.load();
            while (before != 0 && !block->strong.compare_exchange_weak(before, before - 1)) {
            }
            now = before == 0 ? -1 : before - 1;
        }
        element_type* object = nullptr;
        if (now == 0) object = static_cast<element_type*>(std::exchange(block->object, nullptr));
        if (block->weak.fetch_sub(1) == 1) sp_detail::FreeBlock(block);
        return object;
    }
    // Holds the block weakly (the sentinel leaves the pointer unchanged).
    void AssignWeak(SpControlBlock* block) {
        if (block == nullptr || block == sp_detail::Sentinel()) return;
        Drop();
        block->weak.fetch_add(1);
        block_ = block;
        weak_ = true;
    }
    void ReleaseWeak() {
        if (block_ == sp_detail::Sentinel()) return;
        if (block_->weak.fetch_sub(1) == 1) sp_detail::FreeBlock(block_);
        block_ = sp_detail::Sentinel();
        weak_ = false;
    }

    // Drops whichever reference is held, destroying the object when due.
    void Clear() { Drop(); }

    element_type* Get() const { return static_cast<element_type*>(block_->object); }
    element_type* operator->() const { return Get(); }
    std::add_lvalue_reference_t<element_type> operator*() const
        requires(!std::is_void_v<element_type>)
    {
        return *Get();
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return block_ == sp_detail::Sentinel(); }
    bool IsWeak() const { return weak_; }
    SpControlBlock* Block() const { return block_; }
    int32_t StrongCount() const { return block_ == sp_detail::Sentinel() ? 0 : block_->strong.load(); }
    int32_t WeakCount() const { return block_ == sp_detail::Sentinel() ? 0 : block_->weak.load(); }

private:
    static void Destroy(element_type* object) {
        if constexpr (std::is_array_v<T>) delete[] object;
        else delete object;
    }
    void Drop() {
        if (weak_) {
            ReleaseWeak();
        } else if (element_type* object = Release(false)) {
            Destroy(object);
        }
    }
    void CopyFrom(const sp& other) {
        if (other.weak_) AssignWeak(other.block_);
        else AssignShared(other.block_);
    }

    SpControlBlock* block_;
    bool weak_ = false;
};

// Accepts any arguments and does nothing; installed where an operation must
// exist but has no effect.
template <typename... Args>
inline void DoNothing(Args...) {}
