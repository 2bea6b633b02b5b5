/*
 * Creates named vertex and index buffers that live in the device wrapper's maps, compares a
 * shader's declaration with a vertex stride, and streams quads through a dynamic buffer. Names are
 * normalized into keys before a lookup or a creation, and a cache entry takes its key out of the
 * map again when it is destroyed. The quad buffer is used in a fixed order: Create, Bind, then
 * Lock, Unlock and Flush for each batch. Its start_ and end_ mark the vertices written but not yet
 * drawn.
 */
#include "engine3d/vertex_cache.h"

#include <algorithm>
#include <cstring>

#include "engine3d/device_wrapper.h"

using platform::gfx::D3DFMT_INDEX16;
using platform::gfx::D3DFVF_DIFFUSE;
using platform::gfx::D3DLOCK_DISCARD;
using platform::gfx::D3DLOCK_NOOVERWRITE;
using platform::gfx::D3DPOOL_DEFAULT;
using platform::gfx::D3DPOOL_MANAGED;
using platform::gfx::D3DPT_TRIANGLELIST;
using platform::gfx::D3DRS_SOFTWAREVERTEXPROCESSING;
using platform::gfx::D3DUSAGE_DYNAMIC;
using platform::gfx::D3DUSAGE_SOFTWAREPROCESSING;
using platform::gfx::D3DUSAGE_WRITEONLY;
using platform::gfx::D3DVSDT_D3DCOLOR;
using platform::gfx::D3DVSDT_FLOAT1;
using platform::gfx::D3DVSDT_FLOAT2;
using platform::gfx::D3DVSDT_FLOAT3;
using platform::gfx::D3DVSDT_FLOAT4;
using platform::gfx::D3DVSDT_UBYTE4;
using platform::gfx::D3DVSD_END;
using platform::gfx::Device;
using platform::gfx::Failed;
using platform::gfx::GetFvfVertexSize;
using platform::gfx::Succeeded;

namespace {

constexpr uint32_t kCachedUsage = D3DUSAGE_WRITEONLY;

// Null without a device wrapper; the callers then return an empty handle or do nothing.
dxVertexBufferCache* VertexMap() {
    dxDeviceWrapper* w = GetDeviceWrapper();
    return w ? &w->vertexBufferCache : nullptr;
}

dxIndexBufferCache* IndexMap() {
    dxDeviceWrapper* w = GetDeviceWrapper();
    return w ? &w->indexBufferCache : nullptr;
}

template <typename Handle, typename Map>
Handle FindIn(Map* map, std::string_view name, char* copyOut, size_t copyOutSize) {
    char key[kResourceKeyBuffer];
    const size_t n = NormalizeResourceName(name, key);
    // The normalized key is handed out even when nothing is found. A buffer smaller than
    // kResourceKeyBuffer is left untouched, so the caller cannot rely on it being filled.
    if (copyOut && copyOutSize >= kResourceKeyBuffer) std::memcpy(copyOut, key, n + 1);
    return map ? Handle(map->Find(std::string(key, n))) : Handle();
}

uint32_t DynamicUsage(uint32_t base) {
    return UsesSoftwareVertexProcessing() ? base | D3DUSAGE_SOFTWAREPROCESSING : base;
}

}  // namespace

uint32_t CachedVertexStride(uint32_t weightCount, bool hasColour) {
    // One weight adds 8 bytes, each further one 4: 0 weights give 32, 1 gives 40, 2 give 44. A
    // colour adds 4 more, so 2 weights with colour give 48.
    const uint32_t stride = weightCount == 0 ? 32 : 36 + 4 * weightCount;
    return hasColour ? stride + 4 : stride;
}

dxVBCacheObj::~dxVBCacheObj() {
    // The name is set only once the buffer exists, so an entry dropped after a failed creation
    // leaves the map alone.
    if (!name.empty()) dxMHVBCache::RemoveName(name);
    main.Release();
}

dxIBCacheObj::~dxIBCacheObj() {
    if (!name.empty()) dxMHIBCache::RemoveName(name);
    main.Release();
}

dxMHVBCache dxMHVBCache::Find(std::string_view name, char* copyOut, size_t copyOutSize) {
    return FindIn<dxMHVBCache>(VertexMap(), name, copyOut, copyOutSize);
}

dxMHVBCache dxMHVBCache::Create(std::string_view name, std::string_view source, uint32_t vertexCount,
                                uint32_t weightCount, bool hasColour) {
    dxVertexBufferCache* map = VertexMap();
    Device* device = GetEngineDevice();
    if (!map || !device) return dxMHVBCache();
    const std::string key = NormalizeResourceName(name);
    // The builder captures locals by reference, so the map has to run it before its Create
    // returns. It yields null on failure, when the unique_ptr destroys the half-built entry; on
    // success release() passes ownership to the map.
    return map->Create(key, [&]() -> dxVBCacheObj* {
        auto entry = std::make_unique<dxVBCacheObj>();
        dxVertexBufferDesc& vb = entry->main;
        vb.vertexCount = vertexCount;
        vb.stride = CachedVertexStride(weightCount, hasColour);
        vb.usage = kCachedUsage;
        vb.pool = D3DPOOL_MANAGED;
        vb.weightCount = static_cast<uint8_t>(weightCount);
        vb.hasColour = hasColour ? 1 : 0;
        // Computed in 64 bits so that a large request is refused instead of wrapping: 100000000
        // vertices of 44 bytes make 4400000000, above UINT32_MAX, where 32 bits would leave
        // 105032704.
        const uint64_t bytes = uint64_t{vertexCount} * vb.stride;
        if (bytes == 0 || bytes > UINT32_MAX ||
            Failed(device->CreateVertexBuffer(static_cast<uint32_t>(bytes), kCachedUsage, 0, D3DPOOL_MANAGED,
                                              &vb.buffer))) {
            return nullptr;
        }
        entry->name = key;
        entry->source.assign(source);
        return entry.release();
    });
}

void dxMHVBCache::RemoveName(const std::string& key) {
    if (dxVertexBufferCache* map = VertexMap()) map->RemoveName(key);
}

void dxMHVBCache::Clear() {
    if (dxVertexBufferCache* map = VertexMap()) map->Clear();
}

dxMHIBCache dxMHIBCache::Find(std::string_view name, char* copyOut, size_t copyOutSize) {
    return FindIn<dxMHIBCache>(IndexMap(), name, copyOut, copyOutSize);
}

dxMHIBCache dxMHIBCache::Create(std::string_view name, uint32_t indexCount) {
    dxIndexBufferCache* map = IndexMap();
    Device* device = GetEngineDevice();
    if (!map || !device) return dxMHIBCache();
    const std::string key = NormalizeResourceName(name);
    return map->Create(key, [&]() -> dxIBCacheObj* {
        auto entry = std::make_unique<dxIBCacheObj>();
        dxIndexBufferDesc& ib = entry->main;
        ib.indexCount = indexCount;
        ib.usage = kCachedUsage;
        // Indices are 16 bits wide, hence two bytes each; a count of zero is refused below.
        const uint64_t bytes = uint64_t{indexCount} * 2;
        if (bytes == 0 || bytes > UINT32_MAX ||
            Failed(device->CreateIndexBuffer(static_cast<uint32_t>(bytes), kCachedUsage, D3DFMT_INDEX16,
                                             D3DPOOL_MANAGED, &ib.buffer))) {
            return nullptr;
        }
        entry->name = key;
        return entry.release();
    });
}

void dxMHIBCache::RemoveName(const std::string& key) {
    if (dxIndexBufferCache* map = IndexMap()) map->RemoveName(key);
}

void dxMHIBCache::Clear() {
    if (dxIndexBufferCache* map = IndexMap()) map->Clear();
}

bool VertexShaderStrideMatches(uint32_t shader, uint32_t stride) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (shader == 0 || !wrapper) return false;
    std::vector<uint32_t> tokens;
    {
        // The declaration is copied while the lock is held, so the tokens can be walked afterwards
        // without it.
        dxCacheLockKeeper lock(kCacheLock0);
        auto it = wrapper->shaderDeclarations.find(shader);
        if (it == wrapper->shaderDeclarations.end()) return false;
        tokens = it->second;
    }
    static constexpr uint32_t kMaxTokens = 20;
    if (tokens.size() > kMaxTokens) tokens.resize(kMaxTokens);
    uint32_t sum = 0;
    constexpr uint32_t kStreamData = 2;  // token type in bits 29-31
    for (uint32_t token : tokens) {
        if (token == D3DVSD_END()) break;
        // Other token kinds, such as the stream selector, describe no vertex bytes and add
        // nothing.
        if (token >> 29 != kStreamData) continue;
        if (token & (1u << 28)) {  // a skip of dwords in bits 16-19
            sum += 4 * (token >> 16 & 0xF);
            continue;
        }
        switch (token >> 16 & 0xF) {
            case D3DVSDT_FLOAT1: sum += 4; break;
            case D3DVSDT_FLOAT2: sum += 8; break;
            case D3DVSDT_FLOAT3: sum += 12; break;
            case D3DVSDT_FLOAT4: sum += 16; break;
            case D3DVSDT_D3DCOLOR:
            case D3DVSDT_UBYTE4: sum += 4; break;
            // An element type without a known size here makes the whole comparison fail rather
            // than give a wrong sum.
            default: return false;
        }
    }
    // A declaration of FLOAT3, FLOAT3 and FLOAT2 adds up to 12 + 12 + 8 = 32, which matches a
    // cached vertex without weights or colour.
    return sum == stride;
}

// ---- the dynamic quad buffer ----

bool dxQuadBuffer::Create(uint32_t fvf, uint32_t quads) {
    Device* device = GetEngineDevice();
    const uint32_t stride = GetFvfVertexSize(fvf);
    // 0x4000 quads have 65536 vertices, so the highest index is 65535, the last that fits 16 bits.
    if (!device || stride == 0 || quads == 0 || quads > 0x4000) return false;
    vertices_.Release();
    const uint32_t count = quads * 4;
    if (Failed(device->CreateVertexBuffer(count * stride, DynamicUsage(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY), fvf,
                                          D3DPOOL_DEFAULT, &vertices_.buffer))) {
        return false;
    }
    if (!indices_.buffer) {
        if (Failed(device->CreateIndexBuffer(quads * 12, DynamicUsage(D3DUSAGE_WRITEONLY), D3DFMT_INDEX16,
                                             D3DPOOL_MANAGED, &indices_.buffer))) {
            vertices_.Release();
            return false;
        }
        uint8_t* bytes = nullptr;
        if (Failed(indices_.buffer->Lock(0, 0, &bytes, 0))) {
            vertices_.Release();
            indices_.Release();
            return false;
        }
        // Quad q uses vertices 4q to 4q + 3 as two triangles that share the edge between the
        // second and third: quad 2 gets 8, 9, 10 and 10, 9, 11. Writers must therefore supply the
        // corners in strip order, not around the outline.
        for (uint32_t q = 0; q < quads; ++q) {
            const uint16_t base = static_cast<uint16_t>(q * 4);
            const uint16_t six[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                     static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                     static_cast<uint16_t>(base + 3)};
            std::memcpy(bytes + size_t{q} * 12, six, sizeof six);
        }
        indices_.buffer->Unlock();
        indices_.indexCount = quads * 6;
    }
    fvf_ = fvf;
    capacity_ = quads;
    vertices_.vertexCount = count;
    vertices_.stride = stride;
    vertices_.pool = D3DPOOL_DEFAULT;
    vertices_.hasColour = (fvf & D3DFVF_DIFFUSE) ? 1 : 0;
    // Starting at the end leaves no room, so the first Lock for a quad wraps to 0 and discards.
    start_ = end_ = count;
    return true;
}

void dxQuadBuffer::Bind() {
    if (!vertices_.buffer) return;
    SetRenderStateCached(D3DRS_SOFTWAREVERTEXPROCESSING, UsesSoftwareVertexProcessing() ? 1 : 0);
    // Direct3D 8 takes a vertex format code in place of a shader handle, which selects the fixed
    // vertex pipeline.
    SetVertexShaderCached(fvf_);
    SetPixelShaderCached(0);
    SetStreamSourceCached(0, vertices_.buffer, vertices_.stride);
    SetIndicesCached(indices_.buffer);
}

bool dxQuadBuffer::Lock(uint32_t quads, uint8_t** out) {
    if (!vertices_.buffer || quads > capacity_) return false;
    const uint32_t needed = quads * 4;
    uint32_t flags = D3DLOCK_NOOVERWRITE;
    // D3DLOCK_NOOVERWRITE promises to leave vertices already submitted alone; when the rest is too
    // short, D3DLOCK_DISCARD asks for fresh memory from 0. With 400 vertices and end_ at 380, 5
    // quads still fit, 6 need 24 and wrap. Writing begins at start_, which moves past a batch only
    // in Flush, so flush before locking again.
    if (vertices_.vertexCount - end_ < needed) {
        start_ = 0;
        flags = D3DLOCK_DISCARD;
    }
    end_ = start_ + needed;
    return Succeeded(vertices_.buffer->Lock(start_ * vertices_.stride, needed * vertices_.stride, out, flags));
}

void dxQuadBuffer::Unlock(uint32_t writtenQuads) {
    if (!vertices_.buffer) return;
    vertices_.buffer->Unlock();
    // Shrinks the pending range to what was written: 10 quads locked at 40 reach 80, and 3 written
    // bring end_ to 52. The minimum keeps a count that is too high from growing the range.
    end_ = std::min(end_, start_ + writtenQuads * 4);
}

void dxQuadBuffer::Flush() {
    Device* device = GetEngineDevice();
    if (end_ == start_ || !device) return;
    // Four vertices correspond to six indices and two triangles. For the range 40 to 52 that is 12
    // vertices, first index 40 / 4 * 6 = 60 and 6 triangles.
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, start_, end_ - start_, start_ / 4 * 6, (end_ - start_) / 2);
    start_ = end_;
}

// Direct3D requires default-pool buffers to be released before a device reset. With capacity and
// buffers gone, Lock refuses and Bind does nothing until Create succeeds again.
void dxQuadBuffer::Release() {
    fvf_ = capacity_ = start_ = end_ = 0;
    vertices_ = dxVertexBufferDesc{};
    indices_ = dxIndexBufferDesc{};
}
