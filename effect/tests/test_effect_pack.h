#pragma once
// Effect ids served from memory for tests of code that plays effects: each
// gets the smallest effect image (a root node of an empty window), as if
// read from the effect pack.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "effect/effect_pack.h"

namespace effect_test {

inline void AddTestEffectImages(std::initializer_list<int32_t> ids) {
    const std::vector<uint8_t> image(4 + 124, 0);  // end of the block chain, then the root
    for (int32_t id : ids) {
        EffectPackRecord& record = GetEffectPackIndex().records[id];
        record.entry = {0, static_cast<uint32_t>(image.size())};
        record.bytes = image;
    }
}

inline void ClearTestEffectImages() { GetEffectPackIndex().records.clear(); }

}  // namespace effect_test
