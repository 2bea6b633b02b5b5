/*
 * Reads render contexts from attribute text, keeps them by name and puts them on the device. A
 * context is a fixed set of passes, each holding render states, texture stage states, shaders and
 * a vertex format. Parsing resets the passes, reads the groups Pass0, Pass1 and so on, and fills
 * in a default for each known state the text left out. Apply sends a pass to the device, and
 * CanDrawLod decides whether a mesh level fits it. The cache builds a context on first request and
 * then shares it under its normalised name.
 */
#include "engine3d/render_context.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/memory/cl_buffer.h"
#include "engine3d/attribute_file.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model.h"
#include "engine3d/vertex_declaration_text.h"

namespace {

struct Word {
    const char* text;
    uint32_t value;
};
using Words = std::span<const Word>;

// The numbers in these tables are Direct3D's own constants and go to the device unchanged.
constexpr Word kCull[] = {{"NONE", 1}, {"CW", 2}, {"CCW", 3}};
constexpr Word kCompare[] = {{"NEVER", 1},   {"LESS", 2},     {"EQUAL", 3},        {"LESSEQUAL", 4},
                             {"GREATER", 5}, {"NOTEQUAL", 6}, {"GREATEREQUAL", 7}, {"ALWAYS", 8}};
constexpr Word kBlend[] = {{"ZERO", 1},          {"ONE", 2},          {"SRCCOLOR", 3},    {"INVSRCCOLOR", 4},
                           {"SRCALPHA", 5},      {"INVSRCALPHA", 6},  {"DESTALPHA", 7},   {"INVDESTALPHA", 8},
                           {"DESTCOLOR", 9},     {"INVDESTCOLOR", 10}, {"SRCALPHASAT", 11}, {"BOTHSRCALPHA", 12},
                           {"BOTHINVSRCALPHA", 13}};
constexpr Word kBlendOp[] = {{"ADD", 1}, {"SUBTRACT", 2}, {"REVSUBTRACT", 3}, {"MIN", 4}, {"MAX", 5}};
constexpr Word kArgument[] = {{"DIFFUSE", 0}, {"CURRENT", 1},  {"TEXTURE", 2},
                              {"TFACTOR", 3}, {"SPECULAR", 4}, {"TEMP", 5}};
constexpr Word kOperation[] = {{"DISABLE", 1},
                               {"SELECTARG1", 2},
                               {"SELECTARG2", 3},
                               {"MODULATE", 4},
                               {"MODULATE2X", 5},
                               {"MODULATE4X", 6},
                               {"ADD", 7},
                               {"ADDSIGNED", 8},
                               {"ADDSIGNED2X", 9},
                               {"SUBTRACT", 10},
                               {"ADDSMOOTH", 11},
                               {"BLENDDIFFUSEALPHA", 12},
                               {"BLENDTEXTUREALPHA", 13},
                               {"BLENDFACTORALPHA", 14},
                               {"BLENDTEXTUREALPHAPM", 15},
                               {"BLENDCURRENTALPHA", 16},
                               {"PREMODULATE", 17},
                               {"MODULATEALPHA_ADDCOLOR", 18},
                               {"MODULATECOLOR_ADDALPHA", 19},
                               {"MODULATEINVALPHA_ADDCOLOR", 20},
                               {"MODULATEINVCOLOR_ADDALPHA", 21},
                               {"BUMPENVMAP", 22},
                               {"BUMPENVMAPLUMINANCE", 23},
                               {"DOTPRODUCT3", 24},
                               {"MULTIPLYADD", 25},
                               {"LERP", 26}};
constexpr Word kFilter[] = {{"NONE", 0},       {"POINT", 1},      {"LINEAR", 2},
                            {"ANISOTROPIC", 3}, {"FLATCUBIC", 4}, {"GAUSSIANCUBIC", 5}};
constexpr Word kAddress[] = {{"WRAP", 1}, {"MIRROR", 2}, {"CLAMP", 3}, {"BORDER", 4}, {"MIRRORONCE", 5}};
constexpr Word kTexIndex[] = {{"PASSTHRU", 0}, {"CS_NORMAL", 0x10000}, {"CS_POSITION", 0x20000}, {"CS_REFLECT", 0x30000}};
constexpr Word kTransformFlags[] = {{"DISABLE", 0}, {"COUNT1", 1}, {"COUNT2", 2}, {"COUNT3", 3}, {"COUNT4", 4}};

// One state the text may set. Its name follows RS_ or TSSn_ in the key, so CullMode is read from
// RS_CullMode. Without a word table only an integer is accepted.
struct StateKey {
    const char* name;
    uint32_t state;
    Words words;  // empty: integers only
    uint32_t defaultValue;
    uint32_t laterStageDefault = 0;  // stages 1-3
};

// Each state listed here ends up in a filled pass, from the text or by its default, so a pass does
// not inherit it from the one applied before.
const StateKey kRenderStates[] = {
    {"AlphaBlendEnable", 27, {}, 0}, {"AlphaFunc", 25, kCompare, 8},   {"AlphaRef", 24, {}, 0},
    {"AlphaTestEnable", 15, {}, 0},  {"BlendOp", 171, kBlendOp, 1},     {"CullMode", 22, kCull, 3},
    {"DestBlend", 20, kBlend, 1},    {"Lighting", 137, {}, 1},          {"SrcBlend", 19, kBlend, 2},
    {"TFactor", 60, {}, 0},          {"ZEnable", 7, {}, 1},             {"ZFunc", 23, kCompare, 4},
    {"ZWriteEnable", 14, {}, 1},     {"SpecularEnable", 29, {}, 0},     {"ColorWriteEnable", 168, {}, 15},
};

constexpr uint32_t kTexCoordIndex = 11;
constexpr uint32_t kTexTransformFlags = 24;

// The last two numbers are the defaults for stage 0 and for the later stages. Stage 0 starts by
// modulating (4) texture with current colour, while later stages start with operation 1, disabled,
// until the text turns them on.
const StateKey kStageStates[] = {
    {"ColorOp", 1, kOperation, 4, 1},   {"ColorArg1", 2, kArgument, 2, 2},   {"ColorArg2", 3, kArgument, 1, 1},
    {"AlphaOp", 4, kOperation, 4, 1},   {"AlphaArg1", 5, kArgument, 2, 2},   {"AlphaArg2", 6, kArgument, 1, 1},
    {"MagFilter", 16, kFilter, 2, 1},   {"MinFilter", 17, kFilter, 2, 1},    {"MipFilter", 18, kFilter, 0, 0},
    {"TexCoordIndex", kTexCoordIndex, kTexIndex, 0, 0},
    {"TexTransformFlags", kTexTransformFlags, kTransformFlags, 0, 0},
    {"AddressU", 13, kAddress, 1, 1},   {"AddressV", 14, kAddress, 1, 1},
};

constexpr uint32_t kSoftwareVertexProcessingState = 153;
// Shader version 1.1: the high word marks a vertex shader, the low bytes are the major and minor
// version.
constexpr uint32_t kVertexShaderVersion11 = 0xFFFE0101;

std::optional<uint32_t> ExactWord(Words words, std::string_view text) {
    for (const Word& w : words) {
        if (text == w.text) return w.value;
    }
    return std::nullopt;
}

// The first table entry found anywhere in the text wins, so flags may stand beside the word. Table
// order decides when two words occur: "COUNT2|COUNT1" gives COUNT1.
std::optional<uint32_t> ContainedWord(Words words, std::string_view text) {
    for (const Word& w : words) {
        if (text.find(w.text) != std::string_view::npos) return w.value;
    }
    return std::nullopt;
}

// "CS_NORMAL|1": a texture-index word before the bar ORed with the number after it.
std::optional<uint32_t> TexCoordIndexValue(std::string_view text) {
    const size_t bar = text.find('|');
    // A word without a bar gives no value, so "CS_NORMAL" alone leaves the state to its default.
    if (bar == std::string_view::npos || bar == 0 || bar > 127) return std::nullopt;
    const auto word = ContainedWord(kTexIndex, text.substr(0, bar));
    if (!word) return std::nullopt;
    const std::string number(text.substr(bar + 1));
    // The table values use only the high half, leaving the low bits for the coordinate set:
    // "CS_NORMAL|1" gives 0x10000 | 1 = 0x10001. Text without digits after the bar counts as 0.
    return *word | static_cast<uint32_t>(std::strtol(number.c_str(), nullptr, 10));
}

std::optional<uint32_t> TransformFlagsValue(std::string_view text) {
    const auto word = ContainedWord(kTransformFlags, text);
    if (!word) return std::nullopt;
    // 256 is the projection flag, added on top of the count: "COUNT3|PROJECTED" gives 3 + 256 =
    // 259.
    return *word + (text.find("PROJECTED") != std::string_view::npos ? 256u : 0u);
}

// An unquoted value that does not start like a number is a word here
// ("RS_SrcBlend = SRCALPHA"), though the document reads it as the integer 0.
bool IsBareWord(const dxAttribute& a) {
    const std::string& text = a.GetSourceText();
    return a.GetKind() == dxAttribute::Kind::Int && !text.empty() && text[0] != '+' && text[0] != '-' &&
           (text[0] < '0' || text[0] > '9');
}

// The value a key gives a state: an integer as it stands, a word by its table.
std::optional<uint32_t> ParsedStateValue(const dxAttribute& a, const StateKey& key) {
    const bool bare = IsBareWord(a);
    if (a.GetKind() == dxAttribute::Kind::Int && !bare) return static_cast<uint32_t>(a.GetInt());
    if (a.GetKind() != dxAttribute::Kind::String && !bare) return std::nullopt;
    const std::string& text = bare ? a.GetSourceText() : a.GetString();
    // The table is compared as well as the number because render and stage states are numbered
    // separately: AlphaRef is render state 24, the same number as kTexTransformFlags.
    if (key.state == kTexCoordIndex && key.words.data() == kTexIndex) return TexCoordIndexValue(text);
    if (key.state == kTexTransformFlags && key.words.data() == kTransformFlags) return TransformFlagsValue(text);
    return ExactWord(key.words, text);
}

const dxAttribute* FindOfKind(const dxAttributeGroup& group, std::string_view key, dxAttribute::Kind kind) {
    const dxAttribute* a = group.FindAttribute(key);
    return a && a->GetKind() == kind ? a : nullptr;
}

bool FindPair(const dxContextPass::StateList& list, uint32_t key, uint32_t* value) {
    for (const auto& [k, v] : list) {
        if (k == key) {
            if (value) *value = v;
            return true;
        }
    }
    return false;
}

// Overwriting in place keeps one entry per state and leaves the order in which Apply sends them
// unchanged.
void SetPair(dxContextPass::StateList& list, uint32_t key, uint32_t value) {
    for (auto& [k, v] : list) {
        if (k == key) {
            v = value;
            return;
        }
    }
    list.emplace_back(key, value);
}

bool NeedsSoftwareVertexProcessing(const dxDeviceWrapper& wrapper) {
    return UsesSoftwareVertexProcessing() || wrapper.caps.vertexShaderVersion < kVertexShaderVersion11;
}

}  // namespace

// Leaves the state lists empty rather than at their defaults, because FillDefaults takes an absent
// entry as one the text did not set. The pass is complete only after FillDefaults has run.
void dxContextPass::Reset() {
    enabled = false;
    vertexShaderEnabled = false;
    pixelShaderEnabled = false;
    SetFvf(kDefaultContextFvf);
    declaration.fill(0);
    vertexShader.Release();
    pixelShader.Release();
    renderStates.clear();
    for (auto& list : stageStates) list.clear();
    stageMatrices.fill(platform::gfx::Matrix::Identity());
}

// Changes the format and its size together. CanDrawLod compares that size with the mesh's stride,
// so fvf must not be assigned alone.
void dxContextPass::SetFvf(uint32_t code) {
    fvf = code;
    vertexSize = platform::gfx::GetFvfVertexSize(code);
}

// Adds only what is missing, so values already read survive and a second call changes nothing.
void dxContextPass::FillDefaults() {
    if (!vertexShader.Get() && fvf == 0) SetFvf(kDefaultContextFvf);
    for (const StateKey& k : kRenderStates) {
        if (!FindPair(renderStates, k.state, nullptr)) renderStates.emplace_back(k.state, k.defaultValue);
    }
    for (uint32_t stage = 0; stage < kContextStages; ++stage) {
        StateList& list = stageStates[stage];
        for (const StateKey& k : kStageStates) {
            // The coordinate index is held back here and set to the stage's own number below, so
            // stage 2 reads coordinate set 2 instead of the table's 0.
            if (stage > 0 && k.state == kTexCoordIndex) continue;
            if (!FindPair(list, k.state, nullptr)) list.emplace_back(k.state, stage == 0 ? k.defaultValue : k.laterStageDefault);
        }
        if (stage > 0 && !FindPair(list, kTexCoordIndex, nullptr)) list.emplace_back(kTexCoordIndex, stage);
    }
}

// Only attributes present in the group are written, so ParseText resets the pass first. A state
// value that cannot be read is dropped, and the closing FillDefaults supplies the default.
void dxContextPass::ReadGroup(const dxAttributeGroup& group) {
    using Kind = dxAttribute::Kind;
    if (const dxAttribute* a = FindOfKind(group, "Enable", Kind::Int)) enabled = a->GetInt() != 0;
    if (const dxAttribute* a = FindOfKind(group, "VSDecl", Kind::String)) {
        std::vector<uint32_t> words;
        uint32_t code = 0;
        // VSDecl may hold either form, and the stream declaration is tried first. Clearing the
        // array removes the tail of a longer earlier declaration; words beyond the array's size
        // are cut.
        if (ParseStreamDeclaration(a->GetString(), &words)) {
            declaration.fill(0);
            std::copy_n(words.begin(), std::min<size_t>(words.size(), declaration.size()), declaration.begin());
        } else if (ParseFvfText(a->GetString(), &code)) {
            SetFvf(code);
        }
    }
    if (const dxAttribute* a = FindOfKind(group, "VSEnable", Kind::Int)) vertexShaderEnabled = a->GetInt() != 0;
    if (const dxAttribute* a = FindOfKind(group, "VertexShader", Kind::Int)) {
        // -1 stands for no shader; any other number is the key looked up in the shader cache.
        vertexShader = a->GetInt() == -1 ? dxMHVSCache() : dxMHVSCache::Find(static_cast<uint32_t>(a->GetInt()));
    }
    if (const dxAttribute* a = FindOfKind(group, "PSEnable", Kind::Int)) pixelShaderEnabled = a->GetInt() != 0;
    if (const dxAttribute* a = FindOfKind(group, "PixelShader", Kind::Int)) {
        pixelShader = a->GetInt() == -1 ? dxMHPSCache() : dxMHPSCache::Find(static_cast<uint32_t>(a->GetInt()));
    }
    for (const StateKey& k : kRenderStates) {
        const dxAttribute* a = group.FindAttribute(std::string("RS_") + k.name);
        if (!a) continue;
        if (auto value = ParsedStateValue(*a, k)) SetRenderState(k.state, *value);
    }
    char key[64];
    for (uint32_t stage = 0; stage < kContextStages; ++stage) {
        for (const StateKey& k : kStageStates) {
            std::snprintf(key, sizeof key, "TSS%u_%s", stage, k.name);
            const dxAttribute* a = group.FindAttribute(key);
            if (!a) continue;
            if (auto value = ParsedStateValue(*a, k)) SetStageState(stage, k.state, *value);
        }
        std::snprintf(key, sizeof key, "TSS%u_Matrix", stage);
        if (const dxAttribute* a = FindOfKind(group, key, Kind::Matrix)) {
            std::copy_n(a->GetMatrix().begin(), 16, &stageMatrices[stage].m[0][0]);
        }
    }
    FillDefaults();
}

bool dxContextPass::FindRenderState(uint32_t state, uint32_t* value) const { return FindPair(renderStates, state, value); }

bool dxContextPass::FindStageState(uint32_t stage, uint32_t type, uint32_t* value) const {
    return stage < kContextStages && FindPair(stageStates[stage], type, value);
}

void dxContextPass::SetRenderState(uint32_t state, uint32_t value) { SetPair(renderStates, state, value); }

void dxContextPass::SetStageState(uint32_t stage, uint32_t type, uint32_t value) {
    if (stage < kContextStages) SetPair(stageStates[stage], type, value);
}

void dxContextPass::Apply() const {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    platform::gfx::Device* device = GetEngineDevice();
    if (!enabled || !wrapper || !device) return;
    if (vertexShaderEnabled && vertexShader.Get()) {
        if (NeedsSoftwareVertexProcessing(*wrapper)) SetRenderStateCached(kSoftwareVertexProcessingState, 1);
        SetVertexShaderCached(vertexShader.Get()->handle);
    } else {
        // Without a shader the vertex format code is set in the shader's place, which selects the
        // fixed-function pipeline; the 0 below does the same for pixels.
        SetVertexShaderCached(fvf);
    }
    SetPixelShaderCached(pixelShaderEnabled && pixelShader.Get() ? pixelShader.Get()->handle : 0);
    // The lists go to the device directly, past the value cache.
    for (const auto& [state, value] : renderStates) device->SetRenderState(state, value);
    for (uint32_t stage = 0; stage < kContextStages; ++stage) {
        for (const auto& [type, value] : stageStates[stage]) device->SetTextureStageState(stage, type, value);
    }
    for (uint32_t stage = 0; stage < kContextStages; ++stage) {
        uint32_t flags = 0;
        // The low three bits are the coordinate count, so the matrix is sent for 259 (count 3,
        // projected) but not for 0 or 256.
        if (FindPair(stageStates[stage], kTexTransformFlags, &flags) && (flags & 7) != 0) {
            device->SetTransform(platform::gfx::D3DTS_TEXTURE0 + stage, stageMatrices[stage]);
        }
    }
}

// The passes are reset only once the document has parsed, so text that fails to parse leaves the
// context as it was. ReloadFromFile depends on this.
bool dxContextCacheObj::ParseText(const char* text, size_t size) {
    dxAttributeFile document;
    if (!document.Parse(text, size)) return false;
    for (dxContextPass& pass : passes) pass.Reset();
    char groupName[16];
    for (uint32_t i = 0; i < kContextPasses; ++i) {
        std::snprintf(groupName, sizeof groupName, "Pass%u", i);
        const dxAttributeGroup* group = document.FindGroup(groupName);
        if (!group) {
            // A pass without a group stays disabled but holds full defaults. That includes pass 0,
            // whose automatic enabling below needs a Pass0 group.
            passes[i].FillDefaults();
            continue;
        }
        passes[i].ReadGroup(*group);
        if (i == 0 && !group->FindAttribute("Enable")) passes[i].enabled = true;
    }
    return true;
}

bool dxContextCacheObj::LoadFile(const std::string& file) {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (!wrapper || !wrapper->fileReader) return false;
    cl::clBuffer buffer;
    // An empty file is left for the parser to judge; only missing storage behind a non-zero size
    // is refused here.
    if (!wrapper->fileReader(file, buffer) || (buffer.Size() > 0 && !buffer.Storage())) return false;
    return ParseText(reinterpret_cast<const char*>(buffer.Storage()), buffer.Size());
}

void dxContextCacheObj::SetDefault(std::array<dxContextPass, kContextPasses>& list) {
    for (dxContextPass& pass : list) {
        pass.Reset();
        pass.FillDefaults();
    }
    list[0].enabled = true;
}

void dxContextCacheObj::SetDefault() { SetDefault(passes); }

// Returns the cached context or lets fill build one, with the lock held from the lookup to the
// insertion. When fill fails nothing is stored, so the next request tries again.
template <typename Fill>
dxHContextCache dxContextCache::Load(const std::string& name, Fill&& fill) {
    dxCacheLockKeeper lock(lockMask_);
    const std::string key = NormalizeResourceName(name);
    auto it = map_.find(key);
    // An entry whose handle is empty counts as absent, and insert_or_assign below replaces it.
    if (it != map_.end() && it->second.Get()) return dxHContextCache(it->second);
    auto context = std::make_unique<dxContextCacheObj>();
    if (!fill(*context)) return dxHContextCache();
    context->name = name;
    dxMHContextCache owner;
    owner.Reset(context.release());
    if (!owner.Get()) return dxHContextCache();
    map_.insert_or_assign(key, owner);
    return dxHContextCache(owner);
}

dxHContextCache dxContextCache::Find(const std::string& name) const {
    dxCacheLockKeeper lock(lockMask_);
    auto it = map_.find(NormalizeResourceName(name));
    return it == map_.end() || !it->second.Get() ? dxHContextCache() : dxHContextCache(it->second);
}

// The text is used only when the name is not cached yet; for a cached name it is ignored.
dxHContextCache dxContextCache::LoadFromMemory(const std::string& name, const char* text, size_t size) {
    return Load(name, [&](dxContextCacheObj& c) { return c.ParseText(text, size); });
}

dxHContextCache dxContextCache::LoadFromFile(const std::string& name) {
    return Load(name, [&](dxContextCacheObj& c) { return c.LoadFile(name); });
}

// Refills the cached object in place, so handles already given out see the new passes. If loading
// fails, the old passes and name stay and the handle is still returned. For an unknown name Load
// takes the lock again while it is held here, so the lock must allow nesting.
dxHContextCache dxContextCache::ReloadFromFile(const std::string& name) {
    dxCacheLockKeeper lock(lockMask_);
    auto it = map_.find(NormalizeResourceName(name));
    if (it != map_.end() && it->second.Get()) {
        if (it->second.Get()->LoadFile(name)) it->second.Get()->name = name;
        return dxHContextCache(it->second);
    }
    return LoadFromFile(name);
}

dxHContextCache dxContextCache::GetDefault() {
    return Load(kDefaultContextName, [](dxContextCacheObj& c) {
        c.SetDefault();
        return true;
    });
}

// The entries are moved out first and destroyed on return, still under the lock because emptied is
// declared after it. The map is thus already empty while the handles let go.
void dxContextCache::Clear() {
    dxCacheLockKeeper lock(lockMask_);
    std::unordered_map<std::string, dxMHContextCache> emptied;
    emptied.swap(map_);
    map_.reserve(8);
}

size_t dxContextCache::Size() const {
    dxCacheLockKeeper lock(lockMask_);
    return map_.size();
}

// More than a test: on success it has also set the shader constants or the device material, so it
// belongs before the draw. The level's first batch stands for all its batches. usesVertexShader
// can be true even when the answer is false.
bool dxContextPass::CanDrawLod(const dxLodMaterial& material, dxModel& model, const dxModelLod& lod,
                               bool* usesVertexShader) const {
    *usesVertexShader = false;
    const dxModelBatch* first = lod.Batch(0);
    const dxVBCacheObj* vertices = first ? first->VertexBuffer().Get() : nullptr;
    if (vertices == nullptr) return false;
    const uint32_t stride = vertices->main.stride;
    if (vertexShaderEnabled && vertexShader.Get() != nullptr) {
        *usesVertexShader = true;
        const uint32_t shader = vertexShader.Get()->handle;
        if (!VertexShaderStrideMatches(shader, stride)) return false;
        model.SetVertexShaderConstants(shader, lod, material);
        return true;
    }
    platform::gfx::Device* device = GetEngineDevice();
    // The fixed-function path needs an exact match: 36-byte vertices read as 32-byte ones would
    // drift by 4 bytes with each vertex.
    if (vertexSize != stride || device == nullptr) return false;
    device->SetMaterial(material.material);
    return true;
}
