#pragma once
// The material block of one level of detail: the device material, the
// textures of stages 0-3 and the render context, each with the name it was
// bound under. A set operation with the name already bound does nothing.
#include <array>
#include <cstdint>
#include <string>

#include "engine3d/render_context.h"
#include "engine3d/texture.h"
#include "platform/gfx/direct3d.h"

inline constexpr uint32_t kLodMaterialStages = 4;

struct dxLodMaterial {
    dxLodMaterial() { Reset(); }
    ~dxLodMaterial() = default;
    dxLodMaterial(const dxLodMaterial&) = delete;
    dxLodMaterial& operator=(const dxLodMaterial&) = delete;

    // The default material; every texture, the context and their names let go.
    void Reset();

    // False for a stage past 3 or when the cache yields no texture (the
    // stage's name then stays as it was).
    bool SetTextureFromMemory(uint32_t stage, const std::string& name, const uint8_t* data, uint32_t size);
    bool SetTextureFromFile(uint32_t stage, const std::string& name);
    bool ReloadTexture(uint32_t stage, const std::string& name);

    // With force, the cache is asked even when the name is already bound.
    bool SetContextFromMemory(const std::string& name, const char* text, size_t size, bool force);
    bool SetContextFromFile(const std::string& name, bool force);
    bool ReloadContext(const std::string& name);
    // The device wrapper's default context; the context name is emptied.
    bool SetDefaultContext();
    void SetContext(const dxHContextCache& handle, const std::string& name);

    void CopyFrom(const dxLodMaterial& other);
    // Sets every stage that holds a texture on the device; other stages keep
    // whatever the device had.
    void BindTextures() const;

    platform::gfx::Material material;
    std::array<dxMHTexCache, kLodMaterialStages> textures;
    dxHContextCache context;
    std::array<std::string, kLodMaterialStages> textureNames;
    std::string contextName;

private:
    template <typename Load>
    bool BindTexture(uint32_t stage, const std::string& name, Load&& load);
    template <typename Load>
    bool BindContext(const std::string& name, bool force, Load&& load);
};

// The material a new level of detail starts with.
platform::gfx::Material DefaultLodMaterial();
