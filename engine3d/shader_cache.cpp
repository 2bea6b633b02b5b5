/*
 * Turns shader assembly text into device shaders and shares them by number through the caches held
 * in the device wrapper. Create hands the map a maker that builds an entry; the entry owns the
 * device handle, and its destructor takes the number out of the map and deletes the device shader.
 * Slots are owning handles that keep shaders 0 to 7 alive, and they are changed under kCacheLock0.
 * Vertex shaders also file their declaration in the wrapper under the device handle. Without a
 * wrapper, lookups and creation give empty handles and the slot calls do nothing.
 */
#include "engine3d/shader_cache.h"

#include "engine3d/device_wrapper.h"

using platform::gfx::AssembleShader;
using platform::gfx::D3DUSAGE_SOFTWAREPROCESSING;
using platform::gfx::D3DVSDT_D3DCOLOR;
using platform::gfx::D3DVSDT_FLOAT2;
using platform::gfx::D3DVSDT_FLOAT3;
using platform::gfx::D3DVSD_END;
using platform::gfx::D3DVSD_REG;
using platform::gfx::D3DVSD_STREAM;
using platform::gfx::Device;
using platform::gfx::Failed;
using platform::gfx::ShaderProgram;
using platform::gfx::ShaderType;

namespace {

// Devices reporting a vertexShaderVersion below this get their vertex shaders created with the
// software processing flag.
constexpr uint32_t kHardwareShaderVersion = 0xFFFE0101;

// The order of the entries gives the byte layout of a vertex, so it must match the vertex buffers:
// here 12 + 12 + 8 = 32 bytes. An attribute keeps its register in all four declarations, with gaps
// where one is absent.
constexpr uint32_t kRigid[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT3), D3DVSD_REG(3, D3DVSDT_FLOAT3),
                               D3DVSD_REG(7, D3DVSDT_FLOAT2), D3DVSD_END()};
// Two weights and four packed index bytes follow the position: 12 + 8 + 4 + 12 + 8 = 44 bytes.
constexpr uint32_t kBlendDeclaration[] = {D3DVSD_STREAM(0),
                               D3DVSD_REG(0, D3DVSDT_FLOAT3),
                               D3DVSD_REG(1, D3DVSDT_FLOAT2),
                               D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                               D3DVSD_REG(3, D3DVSDT_FLOAT3),
                               D3DVSD_REG(7, D3DVSDT_FLOAT2),
                               D3DVSD_END()};
constexpr uint32_t kRigidColor[] = {D3DVSD_STREAM(0),
                                    D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                    D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                    D3DVSD_REG(5, D3DVSDT_D3DCOLOR),
                                    D3DVSD_REG(7, D3DVSDT_FLOAT2),
                                    D3DVSD_END()};
// The colour adds 4 bytes before the uv, 48 in all; the rigid layout grows from 32 to 36 in the
// same way.
constexpr uint32_t kBlendColor[] = {D3DVSD_STREAM(0),
                                    D3DVSD_REG(0, D3DVSDT_FLOAT3),
                                    D3DVSD_REG(1, D3DVSDT_FLOAT2),
                                    D3DVSD_REG(2, D3DVSDT_D3DCOLOR),
                                    D3DVSD_REG(3, D3DVSDT_FLOAT3),
                                    D3DVSD_REG(5, D3DVSDT_D3DCOLOR),
                                    D3DVSD_REG(7, D3DVSDT_FLOAT2),
                                    D3DVSD_END()};

dxVertexShaderCache* VertexCache() {
    dxDeviceWrapper* w = GetDeviceWrapper();
    return w ? &w->vertexShaderCache : nullptr;
}

dxPixelShaderCache* PixelCache() {
    dxDeviceWrapper* w = GetDeviceWrapper();
    return w ? &w->pixelShaderCache : nullptr;
}

uint32_t VertexShaderUsage(uint32_t usage) {
    const dxDeviceWrapper* w = GetDeviceWrapper();
    // The caps are read just when software processing is not already in use; the wrapper must
    // exist then.
    const bool software = UsesSoftwareVertexProcessing() || w->caps.vertexShaderVersion < kHardwareShaderVersion;
    return software ? usage | D3DUSAGE_SOFTWAREPROCESSING : usage;
}

template <typename Handle, typename Cache>
Handle FindNumber(Cache* cache, uint32_t number) {
    return cache ? Handle(cache->map.Find(number)) : Handle();
}

template <typename Handle, typename Cache>
bool PutInSlot(Cache* cache, uint32_t slot, const Handle& made) {
    if (!made.Get()) return false;
    // made keeps the new shader alive while the slot lets go of its old one, which may be
    // destroyed right here. The caller holds kCacheLock0.
    if (cache->slots[slot].Get() != made.Get()) cache->slots[slot] = made;
    return cache->slots[slot].Get() != nullptr;
}

}  // namespace

std::span<const uint32_t> RigidDeclaration() { return kRigid; }
std::span<const uint32_t> BlendDeclaration() { return kBlendDeclaration; }
std::span<const uint32_t> RigidColorDeclaration() { return kRigidColor; }
std::span<const uint32_t> BlendColorDeclaration() { return kBlendColor; }

// ---- entries ----

bool dxVSCacheObj::CreateShader(std::string_view text, std::span<const uint32_t> declaration, uint32_t usage) {
    Device* device = GetEngineDevice();
    // An entry never replaces a shader it holds; Release has to come first.
    if (handle != 0 || !device) return false;
    ShaderProgram program;
    // The checks run in order, so the device sees just text that assembled and is a vertex shader.
    // On failure Release puts the handle back to 0, and the entry can be tried again.
    if (Failed(AssembleShader(text, &program)) || program.type != ShaderType::kVertex ||
        Failed(device->CreateVertexShader(declaration, &program, &handle, VertexShaderUsage(usage)))) {
        Release();
        return false;
    }
    // SetSlot already holds this lock when it gets here through Create, so the lock must allow the
    // same thread to take it again.
    dxCacheLockKeeper lock(kCacheLock0);
    GetDeviceWrapper()->shaderDeclarations[handle].assign(declaration.begin(), declaration.end());
    return true;
}

void dxVSCacheObj::Release() {
    if (handle != 0) {
        if (Device* device = GetEngineDevice()) device->DeleteVertexShader(handle);
        if (dxDeviceWrapper* wrapper = GetDeviceWrapper()) {
            dxCacheLockKeeper lock(kCacheLock0);
            wrapper->shaderDeclarations.erase(handle);
        }
    }
    // Zeroed last, because the deletion and the erase above both need the old value. A second
    // Release, such as the destructor's, then does nothing.
    handle = 0;
}

dxVSCacheObj::~dxVSCacheObj() {
    // An entry that failed inside Create still has cached false, so its destruction leaves the map
    // alone while the map is busy creating that number.
    if (cached) dxMHVSCache::RemoveNumber(number);
    Release();
}

bool dxPSCacheObj::CreateShader(std::string_view text) {
    Device* device = GetEngineDevice();
    if (handle != 0 || !device) return false;
    ShaderProgram program;
    // Pixel shaders take no declaration or usage, so nothing is filed in the wrapper and no lock
    // is needed here.
    if (Failed(AssembleShader(text, &program)) || program.type != ShaderType::kPixel ||
        Failed(device->CreatePixelShader(program, &handle))) {
        Release();
        return false;
    }
    return true;
}

void dxPSCacheObj::Release() {
    if (handle != 0) {
        if (Device* device = GetEngineDevice()) device->DeletePixelShader(handle);
    }
    handle = 0;
}

dxPSCacheObj::~dxPSCacheObj() {
    // As with vertex shaders, just an entry that Create completed gives up its number.
    if (cached) dxMHPSCache::RemoveNumber(number);
    Release();
}

// ---- vertex shaders ----

dxMHVSCache dxMHVSCache::Find(uint32_t number) { return FindNumber<dxMHVSCache>(VertexCache(), number); }

dxMHVSCache dxMHVSCache::Create(uint32_t number, std::string_view text, std::span<const uint32_t> declaration,
                                uint32_t usage) {
    dxVertexShaderCache* cache = VertexCache();
    if (!cache) return dxMHVSCache();
    // The maker captures the arguments by reference, so it must run before Create returns.
    // Returning null drops the unfinished entry through its unique_ptr.
    return cache->map.Create(number, [&]() -> dxVSCacheObj* {
        auto entry = std::make_unique<dxVSCacheObj>();
        entry->number = number;
        if (!entry->CreateShader(text, declaration, usage)) return nullptr;
        // Set after the last step that can fail, just before ownership passes to the map's handle.
        entry->cached = true;
        return entry.release();
    });
}

bool dxMHVSCache::SetSlot(uint32_t slot, std::string_view text, std::span<const uint32_t> declaration,
                          uint32_t usage) {
    dxVertexShaderCache* cache = VertexCache();
    if (slot >= kShaderSlots || !cache) return false;
    dxCacheLockKeeper lock(kCacheLock0);
    // The slot index is also the shader number: slot 3 shares its shader with Create(3, ...).
    // While that shader lives, new text for the slot is not used; every owner has to let go first.
    return PutInSlot(cache, slot, Create(slot, text, declaration, usage));
}

void dxMHVSCache::ReleaseSlot(uint32_t slot) {
    dxVertexShaderCache* cache = VertexCache();
    if (slot >= kShaderSlots || !cache) return;
    dxCacheLockKeeper lock(kCacheLock0);
    // The shader is destroyed here if the slot was its last owner; its destructor then takes
    // kCacheLock0 again on this thread.
    cache->slots[slot].Reset(nullptr);
}

void dxMHVSCache::Clear() {
    if (dxVertexShaderCache* cache = VertexCache()) cache->Clear();
}

void dxMHVSCache::RemoveNumber(uint32_t number) {
    // Called from the entry's destructor, which may run when the wrapper is no longer there.
    if (dxVertexShaderCache* cache = VertexCache()) cache->map.RemoveName(number);
}

// ---- pixel shaders ----

dxMHPSCache dxMHPSCache::Find(uint32_t number) { return FindNumber<dxMHPSCache>(PixelCache(), number); }

dxMHPSCache dxMHPSCache::Create(uint32_t number, std::string_view text) {
    dxPixelShaderCache* cache = PixelCache();
    if (!cache) return dxMHPSCache();
    // Same path as for vertex shaders: a live shader of that number is returned and the text goes
    // unused.
    return cache->map.Create(number, [&]() -> dxPSCacheObj* {
        auto entry = std::make_unique<dxPSCacheObj>();
        entry->number = number;
        if (!entry->CreateShader(text)) return nullptr;
        entry->cached = true;
        return entry.release();
    });
}

bool dxMHPSCache::SetSlot(uint32_t slot, std::string_view text) {
    dxPixelShaderCache* cache = PixelCache();
    if (slot >= kShaderSlots || !cache) return false;
    dxCacheLockKeeper lock(kCacheLock0);
    // Slot and shader number are the same here too, in a number range separate from the vertex
    // shaders.
    return PutInSlot(cache, slot, Create(slot, text));
}

void dxMHPSCache::ReleaseSlot(uint32_t slot) {
    dxPixelShaderCache* cache = PixelCache();
    if (slot >= kShaderSlots || !cache) return;
    dxCacheLockKeeper lock(kCacheLock0);
    cache->slots[slot].Reset(nullptr);
}

void dxMHPSCache::Clear() {
    if (dxPixelShaderCache* cache = PixelCache()) cache->Clear();
}

void dxMHPSCache::RemoveNumber(uint32_t number) {
    if (dxPixelShaderCache* cache = PixelCache()) cache->map.RemoveName(number);
}
