/*
 * Keeps one value index per key in an array the set owns. InitIndices replaces the array and
 * ValueIndices reads it by key number.
 */
#include "core/anim/key_index_set.h"

#include <cstring>

#include "core/memory/mem_hooks.h"

namespace vanta {

vntKeyIndexSet::~vntKeyIndexSet() { Clear(); }

void vntKeyIndexSet::Clear() {
    name_.Empty();
    OperatorDelete(indices_);
    indices_ = nullptr;
    count_ = 0;
}

// Only the key numbers are checked; an index may still point past a channel's values, which
// Interpolate has to catch.
bool vntKeyIndexSet::ValueIndices(uint32_t from, uint32_t to, uint16_t& fromIndex, uint16_t& toIndex) const {
    if (indices_ == nullptr || from >= count_ || to >= count_) return false;
    fromIndex = indices_[from];
    toIndex = indices_[to];
    return true;
}

uint16_t* vntKeyIndexSet::InitIndices(const char* name, uint32_t count) {
    // Clearing first means that a zero count or a failed allocation leaves an empty set.
    Clear();
    if (count == 0) return nullptr;
    auto* indices = static_cast<uint16_t*>(MemAlloc(size_t{count} * sizeof(uint16_t), 4, nullptr));
    if (indices == nullptr) return nullptr;
    std::memset(indices, 0, size_t{count} * sizeof(uint16_t));
    name_.Assign(name);
    indices_ = indices;
    count_ = count;
    return indices;
}

}  // namespace vanta
