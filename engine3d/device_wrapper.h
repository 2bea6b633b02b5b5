#pragma once
// The engine's record of the one drawing device: the device, what it reported
// about itself, the data folder and file reader, every resource cache, the
// default render context, the two cache locks, and the value cache through
// which the cached setters skip state changes that change nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/memory/cl_buffer.h"
#include "engine3d/model_cache.h"
#include "engine3d/motion_cache.h"
#include "engine3d/render_context.h"
#include "engine3d/resource_cache.h"
#include "engine3d/shader_cache.h"
#include "engine3d/texture.h"
#include "engine3d/vertex_cache.h"
#include "platform/gfx/direct3d.h"
#include "platform/os/critical_section.h"

// Abstract lock of the cache keeper.
class dxILockObject {
public:
    virtual ~dxILockObject() = default;
    virtual void Lock() {}
    virtual void Unlock() {}
};

class dxCriticalSection final : public dxILockObject {
public:
    void Lock() override { section_.Enter(); }
    void Unlock() override { section_.Leave(); }

private:
    platform::CriticalSection section_;
};

// Slots of the value cache.
namespace value_slot {
inline constexpr uint32_t kStream = 0;       // 0-3: vertex buffer of streams 0-3
inline constexpr uint32_t kStride = 4;       // 4-7: their strides
inline constexpr uint32_t kIndices = 8;      // index buffer
inline constexpr uint32_t kBaseVertex = 9;   // its base vertex index
inline constexpr uint32_t kTexture = 10;     // 10-17: texture of stages 0-7
inline constexpr uint32_t kRenderState = 18;  // 18-191: render states 0-173
inline constexpr uint32_t kStageState = 192;  // 192-423: stage n type t at 192 + 29 n + t
inline constexpr uint32_t kVertexShader = 424;
inline constexpr uint32_t kPixelShader = 425;
inline constexpr uint32_t kCount = 426;
inline constexpr uint32_t kRenderStates = 174;
inline constexpr uint32_t kStageTypes = 29;
inline constexpr uint32_t kStages = 8;
inline constexpr uint32_t kStreams = 4;
}  // namespace value_slot

inline constexpr uint32_t kShaderConstantRegisters = 96;

// Reads a file of the engine by name into a buffer; true when it was read.
using dxFileReader = std::function<bool(const std::string& name, cl::clBuffer& buffer)>;

struct dxDeviceWrapper {
    dxDeviceWrapper();
    ~dxDeviceWrapper();
    dxDeviceWrapper(const dxDeviceWrapper&) = delete;
    dxDeviceWrapper& operator=(const dxDeviceWrapper&) = delete;

    bool AttachDevice(std::shared_ptr<platform::gfx::Device> device);
    void SetBasePath(std::string_view path);
    bool Restore();
    void Invalidate();
    void ReleaseAll();
    bool LoadDefaultContext();
    void ResetDeviceState();
    void ForgetStreamBindings();

    std::string basePath;
    std::shared_ptr<platform::gfx::Device> device;
    platform::gfx::CreationParameters creationParameters;
    platform::gfx::DeviceCaps caps;
    dxFileReader fileReader;

    dxTextureCache textureCache;
    dxVertexBufferCache vertexBufferCache;
    dxIndexBufferCache indexBufferCache;
    dxVertexShaderCache vertexShaderCache;
    dxPixelShaderCache pixelShaderCache;
    dxContextCache contextCache;
    // The declaration each vertex shader of the caches was made with.
    std::unordered_map<uint32_t, std::vector<uint32_t>> shaderDeclarations;
    dxHContextCache defaultContext;

    dxMotionCache motionCache;
    dxModelCache modelCache;
    bool cacheEnabled = true;
    int64_t stateBlock = -1;
    // Numbers as they were set; resources (buffers, textures) by address,
    // which stays unique while the device keeps the bound resource alive.
    std::array<int64_t, value_slot::kCount> values{};
    std::array<std::array<float, 4>, kShaderConstantRegisters> shaderConstants{};
    uint32_t cpuFeatures = 0;
    std::array<dxCriticalSection, 2> locks;

private:
    void RecordDeviceState();
};

// The wrapper, or null while there is no device.
dxDeviceWrapper* GetDeviceWrapper();
// Reads a data file through the current wrapper's file reader; false without
// a wrapper or reader, or when the file cannot be read.
bool ReadDataFile(const std::string& name, cl::clBuffer& buffer);
// Its device, or null.
platform::gfx::Device* GetEngineDevice();

bool dxCreateDeviceWrapper(std::shared_ptr<platform::gfx::Device> device);
void dxDestroyDeviceWrapper();
// The default file reader: the name (with "\\" or "/" between its parts)
// below the base path, its letters matched whatever their case.
bool dxDefaultReadFile(const std::string& name, cl::clBuffer& buffer);

// Whether the device processes vertices in software (created so, or without
// hardware transform and lighting).
bool UsesSoftwareVertexProcessing();

// The cached setters. They need a wrapper with a device; callers keep to
// streams 0-3, stages 0-7, render states below 174, stage types below 29 and
// constant registers 0-95.
void SetStateCacheEnabled(bool enabled);
void SetRenderStateCached(uint32_t state, uint32_t value);
void SetTextureStageStateCached(uint32_t stage, uint32_t type, uint32_t value);
void SetTextureCached(uint32_t stage, std::shared_ptr<platform::gfx::Texture> texture);
void SetVertexShaderCached(uint32_t handle);
void SetPixelShaderCached(uint32_t handle);
void SetStreamSourceCached(uint32_t stream, std::shared_ptr<platform::gfx::VertexBuffer> buffer, uint32_t stride);
void SetIndicesCached(std::shared_ptr<platform::gfx::IndexBuffer> buffer);
void SetVertexShaderConstantCached(uint32_t reg, const float* values, uint32_t count);
// One four-float register through the cache.
inline void UploadVertexConstant(uint32_t reg, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    SetVertexShaderConstantCached(reg, v, 1);
}
platform::gfx::HResult DrawPrimitiveUPWrapped(platform::gfx::PrimitiveType type, uint32_t primitiveCount,
                                              const void* vertices, uint32_t stride);
platform::gfx::HResult DrawIndexedPrimitiveUPWrapped(platform::gfx::PrimitiveType type, uint32_t minIndex,
                                                     uint32_t vertexCount, uint32_t primitiveCount,
                                                     const void* indices, platform::gfx::Format indexFormat,
                                                     const void* vertices, uint32_t stride);

// Processor features: bit 0 MMX, 1 SSE, 2 SSE2, 3 SSE3, 4 SSE4.1, 5 SSE4.2.
uint32_t GetCpuFeatureFlags();

// The routine table: plain versions until a device is attached on a
// processor with SSE. Matrices are rows of four floats; out may be an input.
using MatrixMultiplyFn = void (*)(platform::gfx::Matrix* out, const platform::gfx::Matrix* a,
                                  const platform::gfx::Matrix* b);
using MatrixTransposeFn = void (*)(platform::gfx::Matrix* out, const platform::gfx::Matrix* m);
using CopyBytesFn = void (*)(void* destination, const void* source, size_t n);
struct dxRoutineTable {
    MatrixMultiplyFn matrixMultiply;
    MatrixMultiplyFn matrixMultiplyAligned;
    MatrixTransposeFn matrixTranspose;
    MatrixTransposeFn matrixTransposeAligned;
    CopyBytesFn copyBytes;
};
const dxRoutineTable& Routines();
const dxRoutineTable& PlainRoutines();
const dxRoutineTable& SseRoutines();
void InstallRoutines(bool sse);
