#pragma once
// vanta::vntTArray<T>: the engine's growable array {storage, capacity, count}
// with storage from the aligned allocation family. Growth at least doubles;
// elements are copied in (strings deep, handles with a reference) and
// destroyed when removed.
//
// Keyframe arrays: vntTArray of records whose first field is a float time,
// kept in ascending time order by InsertKeySorted.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/memory/mem_hooks.h"

namespace vanta {

template <typename T>
class vntTArray {
public:
    vntTArray() = default;
    vntTArray(const vntTArray&) = delete;
    vntTArray& operator=(const vntTArray&) = delete;
    vntTArray(vntTArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          capacity_(std::exchange(other.capacity_, 0)),
          count_(std::exchange(other.count_, 0)) {}
    vntTArray& operator=(vntTArray&& other) noexcept {
        if (this != &other) {
            Reserve(0);
            data_ = std::exchange(other.data_, nullptr);
            capacity_ = std::exchange(other.capacity_, 0);
            count_ = std::exchange(other.count_, 0);
        }
        return *this;
    }
    ~vntTArray() { Reserve(0); }

    // Room for n elements; 0 destroys every element and frees the storage.
    bool Reserve(uint32_t n) {
        if (n == 0) {
            DestroyRange(0, count_);
            MemFreeAligned(data_);
            data_ = nullptr;
            capacity_ = count_ = 0;
            return true;
        }
        if (data_ != nullptr && n <= capacity_) return true;
        uint32_t wanted = GrownCapacity(capacity_, n, n);
        if (wanted > UINT32_MAX / sizeof(T)) wanted = n;
        if (wanted > UINT32_MAX / sizeof(T)) return false;
        return Relocate(wanted);
    }

    // Shrinks (destroying elements from n on) or grows with empty elements.
    bool Resize(uint32_t n) {
        if (n <= count_) {
            DestroyRange(n, count_);
            count_ = n;
            return true;
        }
        if (!Reserve(n)) return false;
        for (uint32_t i = count_; i < n; ++i) new (&data_[i]) T();
        count_ = n;
        return true;
    }

    bool Append(const T& element) {
        if (count_ == UINT32_MAX) return false;
        if (count_ < capacity_) {
            new (&data_[count_]) T(element);
        } else {
            T copy(element);  // element may live in this array
            if (!Reserve(count_ + 1)) return false;
            new (&data_[count_]) T(std::move(copy));
        }
        ++count_;
        return true;
    }

    // Inserts n elements copied from elements before index (index <= count).
    bool Insert(uint32_t index, const T* elements, uint32_t n) {
        if (index > count_ || n == 0 || elements == nullptr || n > UINT32_MAX - count_) return false;
        std::vector<T> copies;
        if (elements + n > data_ && elements < data_ + count_) {
            copies.assign(elements, elements + n);
            elements = copies.data();
        }
        if (!Reserve(count_ + n)) return false;
        for (uint32_t j = count_ + n; j-- > index + n;) {
            if (j >= count_) new (&data_[j]) T(std::move(data_[j - n]));
            else data_[j] = std::move(data_[j - n]);
        }
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t at = index + k;
            if (at < count_) data_[at] = elements[k];
            else new (&data_[at]) T(elements[k]);
        }
        count_ += n;
        return true;
    }

    // Removes up to n elements from index (index < count).
    bool Erase(uint32_t index, uint32_t n) {
        if (index >= count_) return false;
        if (n > count_ - index) n = count_ - index;
        for (uint32_t i = index; i + n < count_; ++i) data_[i] = std::move(data_[i + n]);
        DestroyRange(count_ - n, count_);
        count_ -= n;
        return true;
    }

    T& operator[](uint32_t i) { return data_[i]; }
    const T& operator[](uint32_t i) const { return data_[i]; }
    T* Data() { return data_; }
    const T* Data() const { return data_; }
    T* begin() { return data_; }
    T* end() { return data_ + count_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + count_; }
    uint32_t Count() const { return count_; }
    uint32_t Capacity() const { return capacity_; }

private:
    void DestroyRange(uint32_t from, uint32_t to) {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (uint32_t i = from; i < to; ++i) data_[i].~T();
    }

    bool Relocate(uint32_t newCapacity) {
        size_t bytes = size_t{newCapacity} * sizeof(T);
        if constexpr (std::is_trivially_copyable_v<T>) {
            void* block = MemReallocAligned(data_, size_t{capacity_} * sizeof(T), bytes, 4);
            if (block == nullptr) return false;
            data_ = static_cast<T*>(block);
        } else {
            T* block = static_cast<T*>(MemAllocAligned(bytes, 4));
            if (block == nullptr) return false;
            for (uint32_t i = 0; i < count_; ++i) {
                new (&block[i]) T(std::move(data_[i]));
                data_[i].~T();
            }
            MemFreeAligned(data_);
            data_ = block;
        }
        capacity_ = newCapacity;
        return true;
    }

    T* data_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
};

using vntPtrList = vntTArray<void*>;

// A keyframe: its time, one 32-bit field, then N 32-bit values (colour and
// opacity keys have one, move, resize and scale keys two, rotation keys three).
template <int N, typename V = float>
struct vntTKey {
    float time;
    uint32_t field;
    V values[N];
};
static_assert(sizeof(vntTKey<1>) == 12 && sizeof(vntTKey<2>) == 16 && sizeof(vntTKey<3>) == 20);

// Replaces the key within 0.001 of the record's time, or inserts the record
// before the first later key, or appends it.
template <typename Key>
bool InsertKeySorted(vntTArray<Key>& keys, const Key& record) {
    for (uint32_t i = 0; i < keys.Count(); ++i) {
        if (std::fabs(record.time - keys[i].time) < 0.001f) {
            keys[i] = record;
            return true;
        }
        if (keys[i].time > record.time) return keys.Insert(i, &record, 1);
    }
    return keys.Append(record);
}

}  // namespace vanta
