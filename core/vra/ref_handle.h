#pragma once
// vanta::vntTHandle<T>: one counted reference on a vntRefObject. The handle
// takes a reference when it is given an object and drops it when it is reset
// or destroyed; the object goes with the last reference of any holder.
#include <utility>

namespace vanta {

template <typename T>
class vntTHandle {
public:
    vntTHandle() = default;
    explicit vntTHandle(T* object) : object_(object) {
        if (object_ != nullptr) object_->AddRef();
    }
    vntTHandle(const vntTHandle& other) : vntTHandle(other.object_) {}
    vntTHandle(vntTHandle&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    vntTHandle(vntTHandle<U>&& other) noexcept : object_(other.Detach()) {}
    vntTHandle& operator=(const vntTHandle& other) {
        Reset(other.object_);
        return *this;
    }
    vntTHandle& operator=(vntTHandle&& other) noexcept {
        if (this != &other) {
            T* old = std::exchange(object_, std::exchange(other.object_, nullptr));
            if (old != nullptr) old->Release();
        }
        return *this;
    }
    ~vntTHandle() { Reset(); }

    // Holds object instead (null: nothing).
    void Reset(T* object = nullptr) {
        if (object != nullptr) object->AddRef();
        T* old = std::exchange(object_, object);
        if (old != nullptr) old->Release();
    }
    // Hands the reference to the caller, who releases it.
    T* Detach() { return std::exchange(object_, nullptr); }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace vanta
