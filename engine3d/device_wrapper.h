#pragma once
// The engine's record of the drawing device it draws through, its state
// cache, its fixed shader slots and the engine-wide settings the device
// set-up hands it.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/archive/fixed_shaders.h"
#include "platform/gfx/direct3d.h"

struct dxDeviceWrapper final : public ShaderTextTarget {
    std::shared_ptr<platform::gfx::Device> device;  // null before device creation
    platform::gfx::DeviceCaps caps;
    bool caching = false;
    // Cached render states 27 (alpha blend), 19 (source blend), 20 (destination blend); -1 unknown.
    int64_t cachedAlphaBlend = -1;
    int64_t cachedSrcBlend = -1;
    int64_t cachedDestBlend = -1;
    // Per texture stage: cached stage states (-1 unknown) and the bound texture.
    std::array<std::array<int64_t, platform::gfx::kTextureStageStateCount>, 4> stageStates;
    std::array<std::shared_ptr<platform::gfx::Texture>, 4> stageTextures;
    // Shader texts of the fixed slots 0..7 (empty: no shader).
    std::array<std::vector<uint8_t>, 8> vertexShaders;
    std::array<std::vector<uint8_t>, 8> pixelShaders;
    bool cachesRestored = false;

    dxDeviceWrapper();
    bool SetVertexShaderFromText(int32_t slot, const uint8_t* text, uint32_t size,
                                 std::span<const VertexElement> declaration) override;
    bool SetPixelShaderFromText(int32_t slot, const uint8_t* text, uint32_t size) override;
};

// Creates the engine's record for a new device; false refuses the device.
bool dxCreateDeviceWrapper(std::shared_ptr<platform::gfx::Device> device);
// Releases the record (last step of deleting the device resources).
void dxDestroyDeviceWrapper();
// The record, or null when there is no device.
dxDeviceWrapper* GetDeviceWrapper();
// The device of the record, or null.
platform::gfx::Device* GetEngineDevice();

// State changes through the record's cache: the device call is skipped when
// caching is on and the cached value is the same.
void SetRenderStateCached(uint32_t state, uint32_t value);
void SetTextureStageStateCached(uint32_t stage, uint32_t state, uint32_t value);
void SetTextureCached(uint32_t stage, std::shared_ptr<platform::gfx::Texture> texture);

// The record's caches follow the device: restored after a reset or on a new
// device, released before the record goes.
bool EngineRestoreCaches();
void EngineReleaseCaches();

// Engine-wide settings of the device set-up.
void EngineSetDataPath(const std::string& path);
const std::string& EngineGetDataPath();
void EngineSetTextureBudget(uint64_t bytes);
void EngineSetCacheBudget(uint64_t bytes);
uint64_t EngineGetTextureBudget();
uint64_t EngineGetCacheBudget();

// Optional engine shaders (ids 1000..1007) and render contexts from file
// buffers; false when the buffer yields none.
bool EngineCreateShader(int32_t shaderId, const uint8_t* buffer, uint32_t size);
bool EngineHasShader(int32_t shaderId);
bool EngineCreateRenderContext(const std::string& name, const uint8_t* buffer, uint32_t size);
bool EngineHasRenderContext(const std::string& name);
// Releases the optional shaders and render contexts.
void EngineReleaseOptionalShaders();

// The engine's toon texture; SetToonTexture returns whether one is now held.
bool SetToonTexture(std::shared_ptr<platform::gfx::Texture> texture);
void ReleaseToonTexture();
platform::gfx::Texture* GetToonTexture();
