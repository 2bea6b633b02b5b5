#pragma once
// Render contexts: up to four passes, each with a vertex format or vertex
// shader, a pixel shader, render states, the states of texture stages 0-3 and
// a texture transform per stage. Contexts are read from description texts
// (groups "Pass0".."Pass3") or made with default passes, and cached by name.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine3d/resource_cache.h"
#include "engine3d/shader_cache.h"
#include "platform/gfx/direct3d.h"

class dxAttributeGroup;
class dxModelLod;
struct dxLodMaterial;
struct dxModel;

inline constexpr uint32_t kContextPasses = 4;
inline constexpr uint32_t kContextStages = 4;
inline constexpr uint32_t kContextDeclarationWords = 20;
inline constexpr uint32_t kDefaultContextFvf = 0x112;  // position, normal, one texture

struct dxContextPass {
    using StateList = std::vector<std::pair<uint32_t, uint32_t>>;

    dxContextPass() { Reset(); }

    // Disabled, shaders let go, fvf 0x112, lists emptied, identity transforms.
    void Reset();
    // Adds every known state missing from the lists with its default.
    void FillDefaults();
    // Reads the pass's keys from its group, then fills the defaults.
    void ReadGroup(const dxAttributeGroup& group);
    // Sets the pass on the engine's device; a disabled pass does nothing.
    void Apply() const;
    // After Apply, before a level of detail is drawn with this pass: whether
    // the level's vertices fit the pass. With a vertex shader, its
    // declaration must read the level's stride and the model then sets its
    // shader constants; otherwise the pass's vertex size must be the stride
    // and the material goes to the device. usesVertexShader tells which.
    bool CanDrawLod(const dxLodMaterial& material, dxModel& model, const dxModelLod& lod,
                    bool* usesVertexShader) const;

    // Keeps the vertex size equal to the fvf's.
    void SetFvf(uint32_t code);
    bool FindRenderState(uint32_t state, uint32_t* value) const;
    bool FindStageState(uint32_t stage, uint32_t type, uint32_t* value) const;
    void SetRenderState(uint32_t state, uint32_t value);
    void SetStageState(uint32_t stage, uint32_t type, uint32_t value);

    bool enabled = false;
    uint32_t fvf = kDefaultContextFvf;
    uint32_t vertexSize = 0;
    std::array<uint32_t, kContextDeclarationWords> declaration{};
    bool vertexShaderEnabled = false;
    bool pixelShaderEnabled = false;
    dxMHVSCache vertexShader;
    dxMHPSCache pixelShader;
    StateList renderStates;
    std::array<StateList, kContextStages> stageStates;
    std::array<platform::gfx::Matrix, kContextStages> stageMatrices;
};

struct dxContextCacheObj {
    // Reads a context text; false (passes unchanged) when it does not parse.
    bool ParseText(const char* text, size_t size);
    // Reads the file through the device wrapper's file reader.
    bool LoadFile(const std::string& name);
    // Default passes, pass 0 enabled.
    void SetDefault();
    // The theatre screen and others keep pass arrays of their own.
    static void SetDefault(std::array<dxContextPass, kContextPasses>& passes);

    std::string name;
    std::array<dxContextPass, kContextPasses> passes;
};

using dxMHContextCache = CMasterHandle<dxContextCacheObj>;
using dxHContextCache = CHandle<dxContextCacheObj>;

inline constexpr const char* kDefaultContextName = "mem:DefaultContext";

// The cache holds an owning handle of each context; keys are normalised names.
class dxContextCache {
public:
    explicit dxContextCache(uint32_t lockMask) : lockMask_(lockMask) {}
    dxContextCache(const dxContextCache&) = delete;
    dxContextCache& operator=(const dxContextCache&) = delete;

    // Empty when absent (or no longer alive).
    dxHContextCache Find(const std::string& name) const;
    // A live context under the name is returned as it is; otherwise the text
    // is read, and on failure nothing is cached and the handle is empty.
    dxHContextCache LoadFromMemory(const std::string& name, const char* text, size_t size);
    dxHContextCache LoadFromFile(const std::string& name);
    // Reads the file again into a live context (every holder sees it); a
    // failed read leaves it as it was.
    dxHContextCache ReloadFromFile(const std::string& name);
    dxHContextCache GetDefault();
    void Clear();
    size_t Size() const;

private:
    template <typename Fill>
    dxHContextCache Load(const std::string& name, Fill&& fill);

    uint32_t lockMask_;
    std::unordered_map<std::string, dxMHContextCache> map_;
};
