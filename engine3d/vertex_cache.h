#pragma once
// Vertex and index buffers shared by name (model geometry in the managed
// pool), and the dynamic quad buffer the draw lists fill every frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine3d/resource_cache.h"
#include "platform/gfx/direct3d.h"

struct dxVertexBufferDesc {
    uint32_t vertexCount = 0;
    uint32_t stride = 0;
    uint32_t usage = 0;
    platform::gfx::Pool pool = platform::gfx::D3DPOOL_MANAGED;
    std::shared_ptr<platform::gfx::VertexBuffer> buffer;
    uint8_t weightCount = 0;  // blend weights of the layout (0: not skinned)
    uint8_t hasColour = 0;
    void Release() { buffer.reset(); }
};

struct dxIndexBufferDesc {
    uint32_t indexCount = 0;
    uint32_t indexSize = 2;
    uint32_t usage = 0;
    platform::gfx::Pool pool = platform::gfx::D3DPOOL_MANAGED;
    std::shared_ptr<platform::gfx::IndexBuffer> buffer;
    void Release() { buffer.reset(); }
};

// The CPU copy the mrb loader keeps with a vertex buffer.
struct dxMeshCopy {
    std::vector<float> positions;  // 3 a vertex
    std::vector<float> normals;    // 3 a vertex
    std::vector<float> uvs;        // 2 a vertex
    std::vector<uint16_t> indices;
    std::array<float, 6> bounds{};  // min x, y, z, max x, y, z
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    std::vector<std::string> boneNames;
};

// Stride of a cached vertex: position, w blend weights and 4 palette bytes
// when skinned, normal, colour when present, u and v.
uint32_t CachedVertexStride(uint32_t weightCount, bool hasColour);

struct dxVBCacheObj {
    dxVBCacheObj() = default;
    ~dxVBCacheObj();
    dxVBCacheObj(const dxVBCacheObj&) = delete;
    dxVBCacheObj& operator=(const dxVBCacheObj&) = delete;

    std::string name;  // the normalised key
    std::string source;
    dxVertexBufferDesc main;
    dxMeshCopy copy;
};

struct dxIBCacheObj {
    dxIBCacheObj() = default;
    ~dxIBCacheObj();
    dxIBCacheObj(const dxIBCacheObj&) = delete;
    dxIBCacheObj& operator=(const dxIBCacheObj&) = delete;

    std::string name;
    dxIndexBufferDesc main;
};

using dxVertexBufferCache = dxHandleMap<dxVBCacheObj>;
using dxIndexBufferCache = dxHandleMap<dxIBCacheObj>;

class dxMHVBCache : public CMasterHandle<dxVBCacheObj> {
public:
    dxMHVBCache() = default;
    dxMHVBCache(const CMasterHandle<dxVBCacheObj>& other) : CMasterHandle(other) {}  // NOLINT

    static dxMHVBCache Find(std::string_view name, char* copyOut = nullptr, size_t copyOutSize = 0);
    // The entry of that name when it lives (whatever its size); otherwise a
    // new managed buffer of vertexCount vertices of the cached layout.
    static dxMHVBCache Create(std::string_view name, std::string_view source, uint32_t vertexCount,
                              uint32_t weightCount, bool hasColour);
    static void RemoveName(const std::string& key);
    static void Clear();
};
using dxHVBCache = CHandle<dxVBCacheObj>;

class dxMHIBCache : public CMasterHandle<dxIBCacheObj> {
public:
    dxMHIBCache() = default;
    dxMHIBCache(const CMasterHandle<dxIBCacheObj>& other) : CMasterHandle(other) {}  // NOLINT

    static dxMHIBCache Find(std::string_view name, char* copyOut = nullptr, size_t copyOutSize = 0);
    static dxMHIBCache Create(std::string_view name, uint32_t indexCount);
    static void RemoveName(const std::string& key);
    static void Clear();
};
using dxHIBCache = CHandle<dxIBCacheObj>;

// Whether a vertex shader's declaration reads stride bytes a vertex.
bool VertexShaderStrideMatches(uint32_t shader, uint32_t stride);

// A dynamic vertex buffer of quads (four vertices each) with a static index
// buffer drawing each as two triangles. Lock reserves quads after the last
// batch (or restarts the buffer with discard when they do not fit); Flush
// draws what was written since the previous Flush.
class dxQuadBuffer {
public:
    dxQuadBuffer() = default;
    ~dxQuadBuffer() { Release(); }
    dxQuadBuffer(const dxQuadBuffer&) = delete;
    dxQuadBuffer& operator=(const dxQuadBuffer&) = delete;

    bool Create(uint32_t fvf, uint32_t quads);
    void Bind();
    bool Lock(uint32_t quads, uint8_t** out);
    // Ends the lock; the batch keeps the quads actually written.
    void Unlock(uint32_t writtenQuads);
    void Flush();
    void Release();

    bool HasBuffer() const { return vertices_.buffer != nullptr; }
    uint32_t Capacity() const { return capacity_; }
    uint32_t Stride() const { return vertices_.stride; }
    uint32_t BatchStart() const { return start_; }
    uint32_t BatchEnd() const { return end_; }

private:
    uint32_t fvf_ = 0;
    uint32_t capacity_ = 0;
    uint32_t start_ = 0;
    uint32_t end_ = 0;
    dxVertexBufferDesc vertices_;
    dxIndexBufferDesc indices_;
};
