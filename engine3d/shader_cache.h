#pragma once
// Vertex and pixel shaders cached by 32-bit number, made from their assembly
// text (the device translates it), with eight numbered slots that own the
// shaders put there.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine3d/resource_cache.h"

struct dxVSCacheObj {
    dxVSCacheObj() = default;
    ~dxVSCacheObj();
    dxVSCacheObj(const dxVSCacheObj&) = delete;
    dxVSCacheObj& operator=(const dxVSCacheObj&) = delete;

    // False when a shader is held already or the device refuses the text.
    bool CreateShader(std::string_view text, std::span<const uint32_t> declaration, uint32_t usage);
    void Release();

    uint32_t number = 0;
    uint32_t handle = 0;
    bool cached = false;  // stored in the cache under number
};

struct dxPSCacheObj {
    dxPSCacheObj() = default;
    ~dxPSCacheObj();
    dxPSCacheObj(const dxPSCacheObj&) = delete;
    dxPSCacheObj& operator=(const dxPSCacheObj&) = delete;

    bool CreateShader(std::string_view text);
    void Release();

    uint32_t number = 0;
    uint32_t handle = 0;
    bool cached = false;
};

inline constexpr uint32_t kShaderSlots = 8;

template <typename Obj>
struct dxShaderCache {
    dxHandleMap<Obj, uint32_t> map;
    std::array<CMasterHandle<Obj>, kShaderSlots> slots;
    // Releases the slots in order (their shaders leave the map when nobody
    // else holds them), then empties the map.
    void Clear() {
        for (auto& slot : slots) slot.Reset(nullptr);
        map.Clear();
    }
};
using dxVertexShaderCache = dxShaderCache<dxVSCacheObj>;
using dxPixelShaderCache = dxShaderCache<dxPSCacheObj>;

class dxMHVSCache : public CMasterHandle<dxVSCacheObj> {
public:
    dxMHVSCache() = default;
    dxMHVSCache(const CMasterHandle<dxVSCacheObj>& other) : CMasterHandle(other) {}  // NOLINT

    static dxMHVSCache Find(uint32_t number);
    // The live shader of that number, or a new one made from the text.
    static dxMHVSCache Create(uint32_t number, std::string_view text, std::span<const uint32_t> declaration,
                              uint32_t usage);
    // Puts shader number slot into the slot (a slot holding it keeps it);
    // false above slot 7 or when no shader could be made.
    static bool SetSlot(uint32_t slot, std::string_view text, std::span<const uint32_t> declaration, uint32_t usage);
    static void ReleaseSlot(uint32_t slot);
    static void Clear();
    static void RemoveNumber(uint32_t number);
};
using dxHVSCache = CHandle<dxVSCacheObj>;

class dxMHPSCache : public CMasterHandle<dxPSCacheObj> {
public:
    dxMHPSCache() = default;
    dxMHPSCache(const CMasterHandle<dxPSCacheObj>& other) : CMasterHandle(other) {}  // NOLINT

    static dxMHPSCache Find(uint32_t number);
    static dxMHPSCache Create(uint32_t number, std::string_view text);
    static bool SetSlot(uint32_t slot, std::string_view text);
    static void ReleaseSlot(uint32_t slot);
    static void Clear();
    static void RemoveNumber(uint32_t number);
};
using dxHPSCache = CHandle<dxPSCacheObj>;

// Declarations of the fixed shader set (stream 0): rigid (position, normal,
// uv), blend (position, weights, bone indices, normal, uv), and both with a
// colour before the uv.
std::span<const uint32_t> RigidDeclaration();
std::span<const uint32_t> BlendDeclaration();
std::span<const uint32_t> RigidColorDeclaration();
std::span<const uint32_t> BlendColorDeclaration();
