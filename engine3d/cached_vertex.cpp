/*
 * Packs model vertices and indices into cached device buffers. FillVertexBuffer rebuilds the
 * layout from the buffer's description, locks the buffer and has WriteCachedVertex place each
 * vertex at the offsets that For worked out; FillIndexBuffer copies its 16-bit indices in one
 * block.
 */
#include "engine3d/cached_vertex.h"

#include <cstring>

// Lays the fields end to end with no gaps. Two weights and a colour give weights at 12, bone bytes
// at 20, normal at 24, colour at 36, texture coordinates at 40 and a stride of 48.
dxCachedVertexLayout dxCachedVertexLayout::For(uint32_t weights, bool colour) {
    dxCachedVertexLayout l;
    l.weights = weights;
    l.colour = colour;
    uint32_t at = 12;
    if (weights != 0) {
        at += 4 * weights;
        l.indexOffset = at;
        at += 4;
    }
    l.normalOffset = at;
    at += 12;
    if (colour) {
        l.colourOffset = at;
        at += 4;
    }
    l.uvOffset = at;
    l.stride = at + 8;
    return l;
}

void WriteCachedVertex(uint8_t* out, const dxCachedVertexLayout& layout, const dxCachedVertex& v) {
    std::memcpy(out, v.position.data(), 12);
    if (layout.weights != 0) {
        std::memcpy(out + 12, v.weights.data(), 4 * layout.weights);
        std::memcpy(out + layout.indexOffset, v.bones.data(), 4);
    }
    std::memcpy(out + layout.normalOffset, v.normal.data(), 12);
    if (layout.colour) std::memcpy(out + layout.colourOffset, &v.colour, 4);
    std::memcpy(out + layout.uvOffset, v.uv.data(), 8);
}

bool FillVertexBuffer(dxVBCacheObj& entry, std::span<const dxCachedVertex> vertices) {
    const dxVertexBufferDesc& desc = entry.main;
    const dxCachedVertexLayout layout = dxCachedVertexLayout::For(desc.weightCount, desc.hasColour != 0);
    // With a stride other than the layout's, vertices after the first would land in the wrong
    // place, so such a buffer is refused before it is locked.
    if (!desc.buffer || layout.stride != desc.stride || vertices.size() > desc.vertexCount) return false;
    uint8_t* bytes = nullptr;
    if (platform::gfx::Failed(desc.buffer->Lock(0, 0, &bytes, 0)) || bytes == nullptr) return false;
    for (size_t i = 0; i < vertices.size(); ++i) WriteCachedVertex(bytes + i * layout.stride, layout, vertices[i]);
    desc.buffer->Unlock();
    return true;
}

bool FillIndexBuffer(dxIBCacheObj& entry, std::span<const uint16_t> indices) {
    const dxIndexBufferDesc& desc = entry.main;
    if (!desc.buffer || indices.size() > desc.indexCount) return false;
    uint8_t* bytes = nullptr;
    if (platform::gfx::Failed(desc.buffer->Lock(0, 0, &bytes, 0)) || bytes == nullptr) return false;
    std::memcpy(bytes, indices.data(), indices.size() * 2);
    desc.buffer->Unlock();
    return true;
}
