#pragma once
// A render-state description: per texture stage, the (state, value) pairs it sets.
#include <cstdint>
#include <utility>
#include <vector>

struct dxRenderStateDesc {
    std::vector<std::pair<uint32_t, uint32_t>> stages[4];
};
