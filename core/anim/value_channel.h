#pragma once
// A value channel of an animation: the values of one animated quantity, one
// entry per distinct key value. Key index sets pick entries by index.
// Channels are owned by their animation and freed with vanta::MemFree.
#include <cstdint>
#include <new>

#include "core/memory/array.h"
#include "core/memory/mem_hooks.h"

namespace vanta {

class vntValueChannel {
public:
    virtual ~vntValueChannel() = default;

    static void* operator new(size_t size) {
        void* block = MemAlloc(size, 4, nullptr);
        if (block == nullptr) throw std::bad_alloc();
        return block;
    }
    static void operator delete(void* block) { MemFree(block, 4, nullptr); }
};

// A channel of plain values (integers, floats, colours, small records).
template <typename T>
class vntTValueChannel : public vntValueChannel {
public:
    vntTArray<T>& Values() { return values_; }
    const vntTArray<T>& Values() const { return values_; }

    // The value at index, or null past the end.
    const T* At(uint32_t index) const { return index < values_.Count() ? &values_[index] : nullptr; }

private:
    vntTArray<T> values_;
};

using vntValueChannelList = vntTArray<vntValueChannel*>;

}  // namespace vanta
