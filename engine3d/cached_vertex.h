#pragma once
// The vertex layout of cached model geometry and its writer. A vertex is the
// position, then for skinned layouts w blend weights and a word of four
// palette bytes, the normal, the colour when the layout has one, and the
// texture coordinates; every field sits at its own offset whatever the
// source file held (absent attributes are written as zeros).
#include <array>
#include <cstdint>
#include <span>

#include "engine3d/vertex_cache.h"

inline constexpr uint32_t kMaxBlendWeights = 4;

struct dxCachedVertexLayout {
    uint32_t weights = 0;
    bool colour = false;
    uint32_t stride = 0;
    uint32_t indexOffset = 0;   // skinned only
    uint32_t normalOffset = 0;
    uint32_t colourOffset = 0;  // with a colour only
    uint32_t uvOffset = 0;

    // weights: 0 (not skinned) to kMaxBlendWeights.
    static dxCachedVertexLayout For(uint32_t weights, bool colour);
};

struct dxCachedVertex {
    std::array<float, 3> position{};
    std::array<float, kMaxBlendWeights> weights{};
    std::array<uint8_t, 4> bones{};
    std::array<float, 3> normal{};
    uint32_t colour = 0xFFFFFFFF;
    std::array<float, 2> uv{};
};

// Writes one vertex at out (layout.stride bytes).
void WriteCachedVertex(uint8_t* out, const dxCachedVertexLayout& layout, const dxCachedVertex& v);

// Fills a cached vertex buffer through one lock; false when it is missing,
// smaller than the vertices or the lock fails.
bool FillVertexBuffer(dxVBCacheObj& entry, std::span<const dxCachedVertex> vertices);
bool FillIndexBuffer(dxIBCacheObj& entry, std::span<const uint16_t> indices);
