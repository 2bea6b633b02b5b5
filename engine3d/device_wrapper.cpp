/*
 * Holds the one global record of the graphics device, its resource caches and a mirror of the
 * state last sent to it, so that the cached setters can skip calls that would change nothing.
 * dxCreateDeviceWrapper stores the record and AttachDevice brings device and mirror to the same
 * known state. Invalidate drops device-bound objects and Restore sets up the state and default
 * context again; dxDestroyDeviceWrapper ends the record's life. The cached setters and wrapped
 * draws use the record unchecked, so they need a wrapper with a device. Resource names are also
 * brought to one spelling here.
 */
#include "engine3d/device_wrapper.h"

#include <bit>
#include <cstring>

#include "core/memory/cp932.h"
#include "platform/os/file_system.h"

using platform::gfx::ColorValue;
using platform::gfx::D3DCREATE_SOFTWARE_VERTEXPROCESSING;
using platform::gfx::D3DDEVCAPS_HWTRANSFORMANDLIGHT;
using platform::gfx::D3DFVF_XYZ;
using platform::gfx::D3DRS_SOFTWAREVERTEXPROCESSING;
using platform::gfx::D3DTOP_DISABLE;
using platform::gfx::D3DTSS_COLOROP;
using platform::gfx::D3DTSS_TEXCOORDINDEX;
using platform::gfx::D3DTS_PROJECTION;
using platform::gfx::D3DTS_TEXTURE0;
using platform::gfx::D3DTS_VIEW;
using platform::gfx::D3DTS_WORLD;
using platform::gfx::Device;
using platform::gfx::Format;
using platform::gfx::HResult;
using platform::gfx::IndexBuffer;
using platform::gfx::Light;
using platform::gfx::Material;
using platform::gfx::Matrix;
using platform::gfx::PrimitiveType;
using platform::gfx::Succeeded;
using platform::gfx::Surface;
using platform::gfx::SurfaceDesc;
using platform::gfx::Texture;
using platform::gfx::VertexBuffer;
using platform::gfx::Viewport;

namespace {

std::unique_ptr<dxDeviceWrapper> g_wrapper;

struct RenderStateValue {
    uint32_t state;
    uint32_t value;
};

constexpr uint32_t kOnes = 0xFFFFFFFF;

// Device state after a reset of the wrapper, in the order it is set.
constexpr RenderStateValue kDefaultRenderStates[] = {
    {7, 1},     {8, 3},     {9, 2},     {10, 0},    {14, 1},     {15, 0},     {16, 1},    {19, 2},    {20, 1},
    {22, 3},    {23, 4},    {24, 0},    {25, 8},    {26, 0},     {27, 0},     {28, 0},    {29, 0},    {30, 0},
    {34, 0},    {35, 0},    {36, 0},    {37, 0},    {38, 0},     {40, 0},     {47, 0},    {48, 0},    {52, 0},
    {53, 1},    {54, 1},    {55, 1},    {56, 8},    {57, 0},     {58, kOnes}, {59, kOnes}, {60, kOnes}, {128, 0},
    {129, 0},   {130, 0},   {131, 0},   {132, 0},   {133, 0},    {134, 0},    {135, 0},   {136, 1},   {137, 1},
    {139, 0},   {140, 0},   {141, 1},   {142, 1},   {143, 0},    {145, 1},    {146, 2},   {147, 2},   {148, 0},
    {151, 0},   {152, 0},   {153, 0},   {154, 0},   {155, 0},    {156, 0},    {157, 0},   {158, 0},   {159, 0},
    {160, 0},   {161, 1},   {162, kOnes}, {163, 0}, {164, 0},    {165, 0},    {166, 0},   {167, 0},   {168, 0xF},
    {170, 0},   {171, 1},
};
static_assert(std::size(kDefaultRenderStates) == 74);

constexpr RenderStateValue kDefaultStageStates[] = {
    {1, 4},  {2, 2},  {3, 1},  {4, 2},  {5, 2},  {6, 1},  {7, 0},  {8, 0},  {9, 0},
    {10, 0}, {11, 0}, {13, 1}, {14, 1}, {15, 0}, {16, 1}, {17, 1}, {18, 0}, {19, 0},
    {20, 0}, {21, 1}, {22, 0}, {23, 0}, {24, 0}, {25, 1}, {26, 1}, {27, 1}, {28, 1},
};
static_assert(std::size(kDefaultStageStates) == 27);

// Stored when the bound shader is no longer known, so that a request for any other handle reaches
// the device.
constexpr uint32_t kNoVertexShader = 0xFFFFFFFF;

// Slots are 64 bits wide to hold addresses as well as 32-bit values. An unsigned value such as
// kOnes is widened without a sign, so it still compares equal to the value it came from.
int64_t& Slot(uint32_t index) { return g_wrapper->values[index]; }

int64_t AddressOf(const void* pointer) { return static_cast<int64_t>(reinterpret_cast<uintptr_t>(pointer)); }

// Each stage owns a run of kStageTypes slots: stage 2, type 11 lies 2 * kStageTypes + 11 past the
// start. A type of kStageTypes or more would fall into the next stage's run.
uint32_t StageSlot(uint32_t stage, uint32_t type) {
    return value_slot::kStageState + value_slot::kStageTypes * stage + type;
}

}  // namespace

// ---- the record ----

dxDeviceWrapper::dxDeviceWrapper() : fileReader(dxDefaultReadFile), contextCache(kCacheLock0) {}

// After ReleaseAll there is no device and stateBlock is -1, so no block is deleted twice. When
// dxCreateDeviceWrapper gives up on a failed attachment, this is the only cleanup, and the device
// must stay until the block is deleted.
dxDeviceWrapper::~dxDeviceWrapper() {
    modelCache.Clear();
    motionCache.Clear();
    defaultContext.Release();
    contextCache.Clear();
    vertexShaderCache.Clear();
    pixelShaderCache.Clear();
    textureCache.Clear();
    vertexBufferCache.Clear();
    indexBufferCache.Clear();
    if (device && stateBlock != -1) device->DeleteStateBlock(static_cast<uint32_t>(stateBlock));
    cacheEnabled = true;
    fileReader = dxDefaultReadFile;
    device.reset();
}

// Takes a device once only; a second one, or null, is refused. If the default context fails to
// load, the device stays attached and the caller has to discard the wrapper, as
// dxCreateDeviceWrapper does.
bool dxDeviceWrapper::AttachDevice(std::shared_ptr<Device> newDevice) {
    if (device || !newDevice) return false;
    device = std::move(newDevice);
    device->GetCreationParameters(&creationParameters);
    uint32_t before = 0;
    device->GetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, &before);
    const bool software = (creationParameters.behaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0;
    // The caps are read with the vertex processing mode that matches the creation flags, and the
    // previous mode is put back afterwards.
    device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, software ? 1 : 0);
    device->GetDeviceCaps(&caps);
    device->SetRenderState(D3DRS_SOFTWAREVERTEXPROCESSING, before);
    RecordDeviceState();
    if (!LoadDefaultContext()) return false;
    cpuFeatures = GetCpuFeatureFlags();
    InstallRoutines((cpuFeatures & 2) != 0);
    return true;
}

// Recording a state block keeps its states from the device; the block is
// applied at once so that the device holds what the value cache says.
void dxDeviceWrapper::RecordDeviceState() {
    // When a block already exists or recording cannot start, ResetDeviceState simply writes its
    // states straight to the device.
    const bool record = stateBlock == -1 && Succeeded(device->BeginStateBlock());
    ResetDeviceState();
    uint32_t token = 0;
    if (record && Succeeded(device->EndStateBlock(&token))) {
        stateBlock = token;
        device->ApplyStateBlock(token);
    }
}

void dxDeviceWrapper::SetBasePath(std::string_view path) {
    // Shorter paths are ignored and the earlier base path stays in force.
    if (path.size() < 2) return;
    std::string stored(path);
    const auto last = static_cast<uint8_t>(stored.back());
    if (last == '\\' || last == '/') {
        // The last byte may be the trail byte of a double-byte character.
        bool trail = false;
        // The walk starts at the front because a byte's role depends on the bytes before it. In
        // the pair 0x83 0x5C the second byte looks like a backslash: at i = 0 the lead byte is
        // found, i + 2 equals the size, and the byte is kept.
        for (size_t i = 0; i + 1 < stored.size(); ++i) {
            if (IsCp932LeadByte(static_cast<uint8_t>(stored[i]))) {
                if (i + 2 == stored.size()) trail = true;
                ++i;
            }
        }
        if (!trail) stored.pop_back();
    }
    basePath = std::move(stored);
}

// Counterpart of Invalidate, which left stateBlock at -1; that lets RecordDeviceState record a new
// block instead of only setting the states.
bool dxDeviceWrapper::Restore() {
    RecordDeviceState();
    defaultContext = contextCache.GetDefault();
    return defaultContext.Get() != nullptr;
}

bool dxDeviceWrapper::LoadDefaultContext() {
    defaultContext = contextCache.GetDefault();
    return defaultContext.Get() != nullptr;
}

// Drops contexts, shaders and the state block but keeps the texture, vertex buffer and index
// buffer caches, as well as the loaded models and motions. Restore brings back the block and the
// default context.
void dxDeviceWrapper::Invalidate() {
    modelCache.ReleaseContexts();
    defaultContext.Release();
    contextCache.Clear();
    vertexShaderCache.Clear();
    pixelShaderCache.Clear();
    if (device && stateBlock != -1) device->DeleteStateBlock(static_cast<uint32_t>(stateBlock));
    stateBlock = -1;
    // The cached setters below act on the global wrapper, not on this object, so they may run only
    // when the two are the same.
    if (!device || g_wrapper.get() != this) return;
    for (uint32_t stream = 0; stream < value_slot::kStreams; ++stream) SetStreamSourceCached(stream, nullptr, 0);
    SetIndicesCached(nullptr);
    for (uint32_t stage = 0; stage < value_slot::kStages; ++stage) SetTextureCached(stage, nullptr);
}

// Unlike Invalidate, this empties every cache and gives up the device. The device goes last
// because it is still needed to delete the state block.
void dxDeviceWrapper::ReleaseAll() {
    modelCache.Clear();
    motionCache.Clear();
    defaultContext.Release();
    contextCache.Clear();
    textureCache.Clear();
    vertexBufferCache.Clear();
    indexBufferCache.Clear();
    vertexShaderCache.Clear();
    pixelShaderCache.Clear();
    if (device && stateBlock != -1) device->DeleteStateBlock(static_cast<uint32_t>(stateBlock));
    stateBlock = -1;
    device.reset();
    creationParameters = {};
    caps = {};
}

// Clears the mirror only and sends nothing to the device. The next bind of a real buffer or shader
// then differs from its slot and goes through.
void dxDeviceWrapper::ForgetStreamBindings() {
    for (uint32_t i = value_slot::kStream; i <= value_slot::kBaseVertex; ++i) values[i] = 0;
    values[value_slot::kVertexShader] = kNoVertexShader;
}

// Calls the device directly, since the cached setters would skip any state whose slot already
// holds the default. Wherever a value has a slot, both must be written together, or later cached
// calls would be skipped wrongly.
void dxDeviceWrapper::ResetDeviceState() {
    if (!device) return;
    Device& d = *device;
    for (uint32_t stream = 0; stream < value_slot::kStreams; ++stream) d.SetStreamSource(stream, nullptr, 0);
    d.SetIndices(nullptr, 0);
    for (uint32_t stage = 0; stage < value_slot::kStages; ++stage) d.SetTexture(stage, nullptr);
    for (uint32_t i = 0; i < value_slot::kRenderState; ++i) values[i] = 0;
    for (const RenderStateValue& s : kDefaultRenderStates) {
        d.SetRenderState(s.state, s.value);
        values[value_slot::kRenderState + s.state] = s.value;
    }
    for (uint32_t stage = 0; stage < value_slot::kStages; ++stage) {
        for (const RenderStateValue& s : kDefaultStageStates) {
            d.SetTextureStageState(stage, s.state, s.value);
            values[StageSlot(stage, s.state)] = s.value;
        }
    }
    // The table gave all stages the same values. The later ones are now switched off and each is
    // pointed at its own coordinate set, so stage 2 ends up disabled with index 2, while stage 0
    // keeps the table's values.
    for (uint32_t stage = 1; stage < value_slot::kStages; ++stage) {
        d.SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        values[StageSlot(stage, D3DTSS_COLOROP)] = D3DTOP_DISABLE;
        d.SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
        values[StageSlot(stage, D3DTSS_TEXCOORDINDEX)] = stage;
    }
    d.SetVertexShader(D3DFVF_XYZ);
    values[value_slot::kVertexShader] = D3DFVF_XYZ;
    d.SetPixelShader(0);
    values[value_slot::kPixelShader] = 0;
    const float zero[4] = {};
    for (uint32_t reg = 0; reg < kShaderConstantRegisters; ++reg) d.SetVertexShaderConstant(reg, zero, 1);
    // The mirror that SetVertexShaderConstantCached compares against has to match the zeros just
    // sent.
    for (auto& reg : shaderConstants) reg.fill(0.0f);
    for (uint32_t reg = 0; reg < 8; ++reg) d.SetPixelShaderConstant(reg, zero, 1);
    Light light;
    light.diffuse = ColorValue{1, 1, 1, 0};
    light.direction = platform::gfx::Vector3{0, 0, 1};
    for (uint32_t index = 0; index < 4; ++index) {
        d.SetLight(index, light);
        d.LightEnable(index, false);
    }
    d.SetMaterial(Material{});
    const Matrix identity = Matrix::Identity();
    for (uint32_t world = 0; world < 4; ++world) d.SetTransform(D3DTS_WORLD + world, identity);
    d.SetTransform(D3DTS_VIEW, identity);
    d.SetTransform(D3DTS_PROJECTION, identity);
    for (uint32_t stage = 0; stage < 8; ++stage) d.SetTransform(D3DTS_TEXTURE0 + stage, identity);
    // The size is a fallback; normally the viewport covers the whole current render target.
    Viewport viewport{0, 0, 640, 480, 0.0f, 1.0f};
    std::shared_ptr<Surface> target;
    if (Succeeded(d.GetRenderTarget(&target)) && target) {
        const SurfaceDesc desc = target->GetDesc();
        viewport.width = desc.width;
        viewport.height = desc.height;
    }
    d.SetViewport(viewport);
}

// ---- creation and release ----

dxDeviceWrapper* GetDeviceWrapper() { return g_wrapper.get(); }

// Goes through the replaceable reader, which starts out as dxDefaultReadFile. False without a
// wrapper or a reader, or when the reader fails.
bool ReadDataFile(const std::string& name, cl::clBuffer& buffer) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    return wrapper != nullptr && wrapper->fileReader && wrapper->fileReader(name, buffer);
}

Device* GetEngineDevice() { return g_wrapper ? g_wrapper->device.get() : nullptr; }

bool dxCreateDeviceWrapper(std::shared_ptr<Device> device) {
    if (g_wrapper) return false;
    // Stored before attaching, so that GetEngineDevice and ReadDataFile, which look up the global,
    // already work while the default context loads.
    g_wrapper = std::make_unique<dxDeviceWrapper>();
    if (!g_wrapper->AttachDevice(std::move(device))) {
        g_wrapper.reset();
        return false;
    }
    return true;
}

void dxDestroyDeviceWrapper() {
    if (!g_wrapper) return;
    // Runs while the global is still set, so that code reached while the caches empty can still
    // find the wrapper.
    g_wrapper->ReleaseAll();
    // Objects dying while the record goes find no wrapper to unregister from.
    std::unique_ptr<dxDeviceWrapper> old = std::move(g_wrapper);
    old.reset();
}

// Looks the name up below the path given to SetBasePath; a name with no match returns false before
// the buffer is touched.
bool dxDefaultReadFile(const std::string& name, cl::clBuffer& buffer) {
    if (!g_wrapper) return false;
    // Data names use '\\' between folders and ignore the case of their
    // letters (the caches upper-case them); the files on disk keep theirs.
    const std::optional<std::string> path = platform::FindPathIgnoringCase(g_wrapper->basePath, name);
    return path && buffer.LoadFile(path->c_str());
}

// True for a device created with software processing, and also for one whose caps lack hardware
// transform and lighting, whatever its creation flags say.
bool UsesSoftwareVertexProcessing() {
    if (!g_wrapper) return false;
    return (g_wrapper->creationParameters.behaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0 ||
           (g_wrapper->caps.devCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) == 0;
}

// The wrapper is remembered so that the destructor unlocks the same locks that were taken; it must
// therefore outlive the keeper.
dxCacheLockKeeper::dxCacheLockKeeper(uint32_t mask) : wrapper_(g_wrapper.get()) {
    if (!wrapper_) return;
    mask_ = mask & 3;
    // Lock 0 always comes before lock 1. With one fixed order, two threads that each want both
    // cannot end up waiting for each other.
    if (mask_ & 1) wrapper_->locks[0].Lock();
    if (mask_ & 2) wrapper_->locks[1].Lock();
}

dxCacheLockKeeper::~dxCacheLockKeeper() {
    if (mask_ & 2) wrapper_->locks[1].Unlock();
    if (mask_ & 1) wrapper_->locks[0].Unlock();
    mask_ = 0;
}

// ---- cached setters ----

void SetStateCacheEnabled(bool enabled) {
    if (g_wrapper) g_wrapper->cacheEnabled = enabled;
}

// With the cache off the call goes straight through and the slot keeps its old value; the other
// cached setters do the same.
void SetRenderStateCached(uint32_t state, uint32_t value) {
    dxDeviceWrapper& w = *g_wrapper;
    if (!w.cacheEnabled) {
        w.device->SetRenderState(state, value);
        return;
    }
    int64_t& slot = Slot(value_slot::kRenderState + state);
    if (slot == value) return;
    w.device->SetRenderState(state, value);
    // Direct3D 8 resets the streams, indices and vertex shader when the processing mode changes,
    // so their slots no longer describe the device.
    if (state == D3DRS_SOFTWAREVERTEXPROCESSING) w.ForgetStreamBindings();
    slot = value;
}

void SetTextureStageStateCached(uint32_t stage, uint32_t type, uint32_t value) {
    dxDeviceWrapper& w = *g_wrapper;
    if (w.cacheEnabled) {
        int64_t& slot = Slot(StageSlot(stage, type));
        if (slot == value) return;
        slot = value;
    }
    w.device->SetTextureStageState(stage, type, value);
}

void SetTextureCached(uint32_t stage, std::shared_ptr<Texture> texture) {
    dxDeviceWrapper& w = *g_wrapper;
    if (w.cacheEnabled) {
        // The slot holds a bare address for comparison and owns nothing. It is read here, before
        // the move below empties the pointer.
        int64_t& slot = Slot(value_slot::kTexture + stage);
        if (slot == AddressOf(texture.get())) return;
        slot = AddressOf(texture.get());
    }
    w.device->SetTexture(stage, std::move(texture));
}

void SetVertexShaderCached(uint32_t handle) {
    dxDeviceWrapper& w = *g_wrapper;
    if (w.cacheEnabled) {
        int64_t& slot = Slot(value_slot::kVertexShader);
        if (slot == handle) return;
        slot = handle;
    }
    w.device->SetVertexShader(handle);
}

void SetPixelShaderCached(uint32_t handle) {
    dxDeviceWrapper& w = *g_wrapper;
    if (w.cacheEnabled) {
        int64_t& slot = Slot(value_slot::kPixelShader);
        if (slot == handle) return;
        slot = handle;
    }
    w.device->SetPixelShader(handle);
}

void SetStreamSourceCached(uint32_t stream, std::shared_ptr<VertexBuffer> buffer, uint32_t stride) {
    dxDeviceWrapper& w = *g_wrapper;
    if (w.cacheEnabled) {
        int64_t& bound = Slot(value_slot::kStream + stream);
        int64_t& boundStride = Slot(value_slot::kStride + stream);
        // Both must match: the same buffer with a stride of 48 instead of 32 has to be bound
        // again.
        if (bound == AddressOf(buffer.get()) && boundStride == stride) return;
        bound = AddressOf(buffer.get());
        boundStride = stride;
    }
    w.device->SetStreamSource(stream, std::move(buffer), stride);
}

void SetIndicesCached(std::shared_ptr<IndexBuffer> buffer) {
    dxDeviceWrapper& w = *g_wrapper;
    if (w.cacheEnabled) {
        int64_t& bound = Slot(value_slot::kIndices);
        // This setter always binds with a base vertex of 0, so a slot holding another base forces
        // a new call even for the same buffer.
        if (bound == AddressOf(buffer.get()) && Slot(value_slot::kBaseVertex) == 0) return;
        bound = AddressOf(buffer.get());
        Slot(value_slot::kBaseVertex) = 0;
    }
    w.device->SetIndices(std::move(buffer), 0);
}

// A register is four floats, 16 bytes. A count of 4 compares and copies 64 bytes, running on from
// reg through the next three registers, so reg + count must stay within the mirror.
void SetVertexShaderConstantCached(uint32_t reg, const float* values, uint32_t count) {
    dxDeviceWrapper& w = *g_wrapper;
    if (w.cacheEnabled) {
        void* cached = w.shaderConstants[reg].data();
        const size_t bytes = size_t{count} * 16;
        // The comparison is by bits, not by value: 0.0 and -0.0 count as different and are sent
        // again.
        if (std::memcmp(cached, values, bytes) == 0) return;
        Routines().copyBytes(cached, values, bytes);
    }
    w.device->SetVertexShaderConstant(reg, values, count);
}

HResult DrawPrimitiveUPWrapped(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    const HResult result = g_wrapper->device->DrawPrimitiveUP(type, primitiveCount, vertices, stride);
    // Direct3D 8 leaves stream 0 unbound after a draw from user memory. Without clearing the
    // slots, rebinding the previous buffer would be skipped and the next draw would have no
    // vertices.
    Slot(value_slot::kStream) = 0;
    Slot(value_slot::kStride) = 0;
    return result;
}

HResult DrawIndexedPrimitiveUPWrapped(PrimitiveType type, uint32_t minIndex, uint32_t vertexCount,
                                      uint32_t primitiveCount, const void* indices, Format indexFormat,
                                      const void* vertices, uint32_t stride) {
    const HResult result = g_wrapper->device->DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount,
                                                                     indices, indexFormat, vertices, stride);
    Slot(value_slot::kStream) = 0;
    Slot(value_slot::kStride) = 0;
    // The indexed form drops the index buffer too, so its slots are cleared along with the
    // stream's.
    Slot(value_slot::kIndices) = 0;
    Slot(value_slot::kBaseVertex) = 0;
    return result;
}

// ---- normalised names ----

size_t NormalizeResourceName(std::string_view name, char* buffer) {
    // Longer names are cut, so two that agree in their first kResourceNameMax bytes share a key.
    // The buffer needs room for one byte more, the terminator.
    const size_t n = std::min(name.size(), kResourceNameMax);
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<uint8_t>(name[i]);
        // Double-byte characters are copied whole, because a trail byte can have the value of a
        // small letter: 0x83 0x61 must not become 0x83 0x41. A lead byte left alone by the cut is
        // copied as a single byte.
        if (IsCp932LeadByte(b) && i + 1 < n && IsCp932TrailByte(static_cast<uint8_t>(name[i + 1]))) {
            buffer[i] = name[i];
            buffer[i + 1] = name[i + 1];
            i += 2;
            continue;
        }
        // Only ASCII letters and slashes change, so "data/a.x" becomes "DATA\A.X".
        buffer[i] = b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : b == '/' ? '\\' : name[i];
        ++i;
    }
    buffer[n] = '\0';
    return n;
}

std::string NormalizeResourceName(std::string_view name) {
    char buffer[kResourceKeyBuffer];
    const size_t n = NormalizeResourceName(name, buffer);
    return std::string(buffer, n);
}
