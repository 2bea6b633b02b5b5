/*
 * Fills and copies the material block of one level of detail and puts its textures on the device.
 * The loading setters go through BindTexture and BindContext, which return early when the wanted
 * name is already held and otherwise take a handle from the texture cache or the device wrapper's
 * context cache. These two store a name only after its load succeeds, so handle and name have to
 * be changed together.
 */
#include "engine3d/lod_material.h"

#include "engine3d/device_wrapper.h"

using platform::gfx::Material;

platform::gfx::Material DefaultLodMaterial() {
    Material m;
    m.diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
    m.ambient = {0.25f, 0.25f, 0.25f, 0.0f};
    return m;
}

void dxLodMaterial::Reset() {
    material = DefaultLodMaterial();
    for (uint32_t i = 0; i < kLodMaterialStages; ++i) {
        textures[i].Release();
        textureNames[i].clear();
    }
    context.Release();
    contextName.clear();
}

template <typename Load>
bool dxLodMaterial::BindTexture(uint32_t stage, const std::string& name, Load&& load) {
    if (stage >= kLodMaterialStages) return false;
    // The handle is tested as well as the name, because a failed load empties the slot but leaves
    // the old name; asking for that name again must load.
    if (textureNames[stage] == name && textures[stage].Get() != nullptr) return true;
    textures[stage] = load();
    if (textures[stage].Get() == nullptr) return false;
    textureNames[stage] = name;
    return true;
}

bool dxLodMaterial::SetTextureFromMemory(uint32_t stage, const std::string& name, const uint8_t* data,
                                         uint32_t size) {
    return BindTexture(stage, name, [&] { return dxMHTexCache::CreateFromMemory(name, data, size); });
}

bool dxLodMaterial::SetTextureFromFile(uint32_t stage, const std::string& name) {
    return BindTexture(stage, name, [&] { return dxMHTexCache::CreateFromFile(name); });
}

bool dxLodMaterial::ReloadTexture(uint32_t stage, const std::string& name) {
    return BindTexture(stage, name, [&] { return dxMHTexCache::ReloadFromFile(name); });
}

template <typename Load>
bool dxLodMaterial::BindContext(const std::string& name, bool force, Load&& load) {
    if (!force && contextName == name && context.Get() != nullptr) return true;
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    // Without a device wrapper there is no cache to ask, so the context becomes empty and the call
    // fails, with contextName unchanged.
    context = wrapper ? load(wrapper->contextCache) : dxHContextCache();
    if (context.Get() == nullptr) return false;
    contextName = name;
    return true;
}

bool dxLodMaterial::SetContextFromMemory(const std::string& name, const char* text, size_t size, bool force) {
    return BindContext(name, force, [&](dxContextCache& cache) { return cache.LoadFromMemory(name, text, size); });
}

bool dxLodMaterial::SetContextFromFile(const std::string& name, bool force) {
    return BindContext(name, force, [&](dxContextCache& cache) { return cache.LoadFromFile(name); });
}

bool dxLodMaterial::ReloadContext(const std::string& name) {
    return BindContext(name, false, [&](dxContextCache& cache) { return cache.ReloadFromFile(name); });
}

bool dxLodMaterial::SetDefaultContext() {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    context = wrapper ? wrapper->defaultContext : dxHContextCache();
    if (context.Get() == nullptr) return false;
    // A leftover name would make the next unforced request for it return early with the default
    // context still in place.
    contextName.clear();
    return true;
}

// The caller vouches for the pair: a later unforced BindContext with this name returns early as
// long as the handle is not empty.
void dxLodMaterial::SetContext(const dxHContextCache& handle, const std::string& name) {
    context = handle;
    contextName = name;
}

void dxLodMaterial::CopyFrom(const dxLodMaterial& other) {
    if (this == &other) return;
    material = other.material;
    textures = other.textures;
    context = other.context;
    textureNames = other.textureNames;
    contextName = other.contextName;
}

void dxLodMaterial::BindTextures() const {
    if (GetEngineDevice() == nullptr) return;
    for (uint32_t stage = 0; stage < kLodMaterialStages; ++stage) {
        const dxTexCacheObj* entry = textures[stage].Get();
        if (entry == nullptr) continue;
        SetTextureCached(stage, entry->texture.GetTexture());
    }
}
