#pragma once
// A process-wide object owned by a shared pointer and published through a raw
// pointer that any thread may read (null while there is none).
#include <atomic>
#include <memory>

template <typename T>
class SharedSingleton {
public:
    // Installs the object; false (and nothing changes) when one exists already.
    bool Install(std::shared_ptr<T> object) {
        if (owner_) return false;
        owner_ = std::move(object);
        instance_.store(owner_.get(), std::memory_order_release);
        return true;
    }
    // Clears the published pointer, then releases the object.
    void Release() {
        instance_.store(nullptr, std::memory_order_release);
        owner_.reset();
    }
    T* Get() const { return instance_.load(std::memory_order_acquire); }

private:
    std::shared_ptr<T> owner_;
    std::atomic<T*> instance_{nullptr};
};
