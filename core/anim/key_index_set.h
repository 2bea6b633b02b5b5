#pragma once
// vanta::vntKeyIndexSet: maps every key of an animation to the index of its
// value in the value channels and blends two keys' values. Subclasses know the
// channels' value types and what they write into the output.
#include <cstdint>

#include "core/anim/value_channel.h"
#include "core/memory/ref_object.h"
#include "core/memory/tstring.h"

namespace vanta {

class vntKeyIndexSet : public vntRefObject {
public:
    vntKeyIndexSet() = default;
    vntKeyIndexSet(const vntKeyIndexSet&) = delete;
    vntKeyIndexSet& operator=(const vntKeyIndexSet&) = delete;
    ~vntKeyIndexSet() override;

    // Writes the blend of the values of keys from and to at fraction into
    // output; false when a key or its value is missing.
    virtual bool Interpolate(uint32_t from, uint32_t to, float fraction, const vntValueChannelList& channels,
                             void* output) = 0;
    // Empties the set and makes room for count indices (all 0); returns the
    // index array, null on failure.
    virtual uint16_t* Init(const char* name, uint32_t count) = 0;

    // Empties the name, frees the index array, count 0.
    void Clear();

    const vntString& Name() const { return name_; }
    uint16_t* Indices() { return indices_; }
    const uint16_t* Indices() const { return indices_; }
    uint32_t IndexCount() const { return count_; }

    // The value indices of keys from and to; false when either key lies
    // outside the index array.
    bool ValueIndices(uint32_t from, uint32_t to, uint16_t& fromIndex, uint16_t& toIndex) const;

protected:
    // The usual Init: clear, allocate count indices with vanta::MemAlloc,
    // take the name.
    uint16_t* InitIndices(const char* name, uint32_t count);

private:
    vntString name_;
    uint16_t* indices_ = nullptr;
    uint32_t count_ = 0;
};

}  // namespace vanta
