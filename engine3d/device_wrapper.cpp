#include "engine3d/device_wrapper.h"

#include <map>

using namespace platform::gfx;

namespace {
std::unique_ptr<dxDeviceWrapper> g_wrapper;
std::string g_dataPath;
uint64_t g_textureBudget = 0;
uint64_t g_cacheBudget = 0;
std::map<int32_t, std::vector<uint8_t>> g_shaders;
std::map<std::string, std::vector<uint8_t>> g_contexts;
std::shared_ptr<Texture> g_toon;

// Shader and context files are text; an empty one yields nothing.
bool UsableText(const uint8_t* buffer, uint32_t size) { return buffer && size > 0; }
}  // namespace

dxDeviceWrapper::dxDeviceWrapper() {
    for (auto& stage : stageStates) stage.fill(-1);
}

bool dxDeviceWrapper::SetVertexShaderFromText(int32_t slot, const uint8_t* text, uint32_t size,
                                              std::span<const VertexElement>) {
    if (slot < 0 || slot > 7 || !UsableText(text, size)) return false;
    vertexShaders[static_cast<size_t>(slot)].assign(text, text + size);
    return true;
}

bool dxDeviceWrapper::SetPixelShaderFromText(int32_t slot, const uint8_t* text, uint32_t size) {
    if (slot < 0 || slot > 7 || !UsableText(text, size)) return false;
    pixelShaders[static_cast<size_t>(slot)].assign(text, text + size);
    return true;
}

bool dxCreateDeviceWrapper(std::shared_ptr<Device> device) {
    if (!device) return false;
    g_wrapper = std::make_unique<dxDeviceWrapper>();
    g_wrapper->device = std::move(device);
    return true;
}

void dxDestroyDeviceWrapper() { g_wrapper.reset(); }

dxDeviceWrapper* GetDeviceWrapper() { return g_wrapper.get(); }

Device* GetEngineDevice() { return g_wrapper ? g_wrapper->device.get() : nullptr; }

void SetRenderStateCached(uint32_t state, uint32_t value) {
    dxDeviceWrapper* w = g_wrapper.get();
    if (!w || !w->device) return;
    int64_t* cached = state == D3DRS_ALPHABLENDENABLE ? &w->cachedAlphaBlend
                      : state == D3DRS_SRCBLEND       ? &w->cachedSrcBlend
                      : state == D3DRS_DESTBLEND      ? &w->cachedDestBlend
                                                      : nullptr;
    if (w->caching && cached && *cached == value) return;
    w->device->SetRenderState(state, value);
    if (cached) *cached = value;
}

void SetTextureStageStateCached(uint32_t stage, uint32_t state, uint32_t value) {
    dxDeviceWrapper* w = g_wrapper.get();
    if (!w || !w->device) return;
    if (stage >= 4 || state >= kTextureStageStateCount) {
        w->device->SetTextureStageState(stage, state, value);
        return;
    }
    int64_t& cached = w->stageStates[stage][state];
    if (w->caching && cached == value) return;
    w->device->SetTextureStageState(stage, state, value);
    cached = value;
}

void SetTextureCached(uint32_t stage, std::shared_ptr<Texture> texture) {
    dxDeviceWrapper* w = g_wrapper.get();
    if (!w || !w->device) return;
    if (stage < 4) {
        if (w->caching && w->stageTextures[stage] == texture) return;
        w->stageTextures[stage] = texture;
    }
    w->device->SetTexture(stage, std::move(texture));
}

bool EngineRestoreCaches() {
    if (!g_wrapper || !g_wrapper->device) return false;
    // A reset puts every device state back to its default.
    g_wrapper->cachedAlphaBlend = g_wrapper->cachedSrcBlend = g_wrapper->cachedDestBlend = -1;
    for (auto& stage : g_wrapper->stageStates) stage.fill(-1);
    for (auto& texture : g_wrapper->stageTextures) texture.reset();
    g_wrapper->cachesRestored = true;
    return true;
}

void EngineReleaseCaches() {
    if (!g_wrapper) return;
    for (auto& texture : g_wrapper->stageTextures) texture.reset();
    g_wrapper->cachesRestored = false;
}

void EngineSetDataPath(const std::string& path) { g_dataPath = path; }
const std::string& EngineGetDataPath() { return g_dataPath; }
void EngineSetTextureBudget(uint64_t bytes) { g_textureBudget = bytes; }
void EngineSetCacheBudget(uint64_t bytes) { g_cacheBudget = bytes; }
uint64_t EngineGetTextureBudget() { return g_textureBudget; }
uint64_t EngineGetCacheBudget() { return g_cacheBudget; }

bool EngineCreateShader(int32_t shaderId, const uint8_t* buffer, uint32_t size) {
    if (shaderId < 1000 || shaderId > 1007 || !UsableText(buffer, size)) return false;
    g_shaders[shaderId].assign(buffer, buffer + size);
    return true;
}

bool EngineHasShader(int32_t shaderId) { return g_shaders.count(shaderId) != 0; }

bool EngineCreateRenderContext(const std::string& name, const uint8_t* buffer, uint32_t size) {
    if (name.empty() || !UsableText(buffer, size)) return false;
    g_contexts[name].assign(buffer, buffer + size);
    return true;
}

bool EngineHasRenderContext(const std::string& name) { return g_contexts.count(name) != 0; }

void EngineReleaseOptionalShaders() {
    g_shaders.clear();
    g_contexts.clear();
}

bool SetToonTexture(std::shared_ptr<Texture> texture) {
    g_toon = std::move(texture);
    return g_toon != nullptr;
}

void ReleaseToonTexture() { g_toon.reset(); }

Texture* GetToonTexture() { return g_toon.get(); }
