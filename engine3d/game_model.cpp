/*
 * Wraps the drawing of a model in game-specific device state: effect textures and scrolling,
 * texture swaps, tint, shadows and toon outlines. BeginPass lays overrides on top of a pass and
 * EndPass takes back the tint and depth bias, with the derived class calling the base first so
 * that its own textures win. The effect manager slot, the world, the shadow camera and the toon
 * settings are shared by all models, so they have to be set before the draws that rely on them.
 * Shadow and toon code also write the same vertex shader register, so whichever uploads last
 * decides what a shader reads there.
 */
#include "engine3d/game_model.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/math3d.h"
#include "engine3d/model_draw.h"
#include "engine3d/shadow_texture.h"

using platform::gfx::ColorValue;
using platform::gfx::Material;
using platform::gfx::Matrix;
using platform::gfx::Texture;
using platform::gfx::D3DBLEND_SRCCOLOR;
using platform::gfx::D3DBLEND_ZERO;
using platform::gfx::D3DCMP_GREATER;
using platform::gfx::D3DCULL_CCW;
using platform::gfx::D3DRS_ALPHABLENDENABLE;
using platform::gfx::D3DRS_ALPHAFUNC;
using platform::gfx::D3DRS_ALPHAREF;
using platform::gfx::D3DRS_ALPHATESTENABLE;
using platform::gfx::D3DRS_CULLMODE;
using platform::gfx::D3DRS_DESTBLEND;
using platform::gfx::D3DRS_SRCBLEND;
using platform::gfx::D3DRS_TEXTUREFACTOR;
using platform::gfx::D3DRS_ZBIAS;
using platform::gfx::D3DRS_ZENABLE;
using platform::gfx::D3DRS_ZWRITEENABLE;
using platform::gfx::D3DTADDRESS_CLAMP;
using platform::gfx::D3DTA_CURRENT;
using platform::gfx::D3DTA_TEXTURE;
using platform::gfx::D3DTA_TFACTOR;
using platform::gfx::D3DTEXF_LINEAR;
using platform::gfx::D3DTOP_DISABLE;
using platform::gfx::D3DTOP_MODULATE;
using platform::gfx::D3DTOP_SELECTARG1;
using platform::gfx::D3DTSS_ADDRESSU;
using platform::gfx::D3DTSS_ADDRESSV;
using platform::gfx::D3DTSS_ALPHAARG1;
using platform::gfx::D3DTSS_ALPHAARG2;
using platform::gfx::D3DTSS_ALPHAOP;
using platform::gfx::D3DTSS_COLORARG1;
using platform::gfx::D3DTSS_COLORARG2;
using platform::gfx::D3DTSS_COLOROP;
using platform::gfx::D3DTSS_MAGFILTER;
using platform::gfx::D3DTSS_MINFILTER;
using platform::gfx::D3DTSS_TEXCOORDINDEX;

namespace {

// Plain pointers without ownership: whoever sets them keeps the object alive and sets null before
// it goes. The release store and acquire load let a reader that sees the pointer also see what was
// written before it was published.
std::atomic<dxEffectManagerSlot*> g_effectSlot{nullptr};
std::atomic<dxModelWorld*> g_world{nullptr};
std::atomic<bool> g_depthBias{false};

// One light camera and texture for all shadowed models. The texture is a borrowed pointer and has
// to stay valid while it is set here.
struct ShadowState {
    Matrix4 view;
    Matrix4 projection;
    uint32_t enabled = 0;
    dxTexture* texture = nullptr;
};

// Built on first use, so it is ready even if called during static initialisation. Only the
// construction is synchronised; later reads and writes of the fields are plain.
ShadowState& Shadow() {
    static ShadowState state;
    return state;
}


void StageStates(uint32_t stage, std::initializer_list<std::pair<uint32_t, uint32_t>> states) {
    for (const auto& [type, value] : states) SetTextureStageStateCached(stage, type, value);
}

void DisableStage(uint32_t stage) {
    StageStates(stage, {{D3DTSS_COLOROP, D3DTOP_DISABLE}, {D3DTSS_ALPHAOP, D3DTOP_DISABLE}});
}

// c32..c35: the light's view x projection, transposed.
void UploadShadowMatrix() {
    // Vectors are rows here, so view comes before projection. The transpose puts one matrix column
    // in each register, which lets a shader form a clip component with a single dot product.
    const Matrix m = ToDeviceMatrix(Multiply(Shadow().view, Shadow().projection));
    Matrix t;
    Routines().matrixTranspose(&t, &m);
    SetVertexShaderConstantCached(model_register::kShadowOrToon, &t.m[0][0], 4);
}

// A pass without a vertex shader cannot read c32: stage 0 takes the view-space
// position through the shadow view and projection into the texture's
// [0, 1] square instead (divided by w for a perspective shadow camera).
void ProjectShadowFromViewSpace() {
    using namespace platform::gfx;
    Device* device = GetEngineDevice();
    if (device == nullptr) return;
    Matrix view = Matrix::Identity();
    device->GetTransform(D3DTS_VIEW, &view);
    Matrix4 viewToWorld;
    // A view matrix without an inverse leaves the stage 0 texture transform and coordinate source
    // as they were.
    if (!InvertMatrix(&viewToWorld, FromDeviceMatrix(view))) return;
    Matrix4 toTexture;
    // Maps clip x from [-w, w] to [0, w] and flips y, as texture v runs downwards. The 0.5 offsets
    // sit in row 3 so that they scale with w: x = 2 and w = 4 give 3, and the divide makes it
    // 0.75.
    toTexture.m[0][0] = 0.5f;
    toTexture.m[1][1] = -0.5f;
    toTexture.m[2][2] = 1.0f;
    toTexture.m[3][0] = 0.5f;
    toTexture.m[3][1] = 0.5f;
    toTexture.m[3][3] = 1.0f;
    const Matrix4 shadow = Multiply(Shadow().view, Shadow().projection);
    // Read left to right: view space back to world, world to the light's clip space, then clip
    // space to the texture square.
    device->SetTransform(D3DTS_TEXTURE0, ToDeviceMatrix(Multiply(Multiply(viewToWorld, shadow), toTexture)));
    SetTextureStageStateCached(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEPOSITION);
    // All four coordinates are needed because the projected flag divides by the last one, which is
    // w.
    SetTextureStageStateCached(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT4 | D3DTTFF_PROJECTED);
}

void UnbindShadowStage() {
    SetTextureCached(3, nullptr);
    SetTextureStageStateCached(3, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// Null when no shadow texture is set; the callers then bind an empty stage.
std::shared_ptr<Texture> ShadowTexture() {
    dxTexture* texture = Shadow().texture;
    return texture ? texture->GetTexture() : nullptr;
}

}  // namespace

void SetEffectManagerSlot(dxEffectManagerSlot* slot) { g_effectSlot.store(slot, std::memory_order_release); }
dxEffectManagerSlot* GetEffectManagerSlot() { return g_effectSlot.load(std::memory_order_acquire); }
// The extra step through the slot lets the manager be replaced without setting the slot again.
// Null means either no slot or an empty one, so callers test the result.
dxModelEffects* GetEffectManager() {
    dxEffectManagerSlot* slot = GetEffectManagerSlot();
    return slot ? slot->manager : nullptr;
}

void SetModelWorld(dxModelWorld* world) { g_world.store(world, std::memory_order_release); }
dxModelWorld* GetModelWorld() { return g_world.load(std::memory_order_acquire); }

void SetModelDepthBiasEnabled(bool enabled) { g_depthBias.store(enabled); }
bool ModelDepthBiasEnabled() { return g_depthBias.load(); }

// ---- CBaseModel ----

void CBaseModel::Clear() {
    // Runs while effectInstanceId still names the instance; once the id was reset there would be
    // no way to stop it.
    DetachEffect();
    effectNumber = 0;
    effectTextures.clear();
    textureSwaps.clear();
    savedMaterials.clear();
    // Comes last, so that no effectTextures entry still holds a raw part pointer when the base
    // class clears the model.
    dxModel::Clear();
}

// May be called repeatedly: -1 stands for no instance. Without a manager the id is just dropped.
void CBaseModel::DetachEffect() {
    dxModelEffects* effects = GetEffectManager();
    if (effectInstanceId >= 0 && effects != nullptr) effects->StopInstance(effectInstanceId);
    effectInstanceId = -1;
}

void CBaseModel::BeginPass(const dxModelLod& lod, dxLodMaterial&, const dxContextPasses& passes, uint32_t passIndex) {
    dxModelEffects* effects = GetEffectManager();
    const EffectTexture* entry = FindEffectTexture(lod.Part());
    dxEffectNodeState node;
    // Replaces the texture on the entry's stage with the one the effect node shows now. If the
    // node is not found or has no texture, the bound texture stays.
    if (effectInstanceId >= 0 && effects != nullptr && entry != nullptr &&
        effects->FindNode(effectInstanceId, entry->nodeName, &node) && node.texture)
        SetTextureCached(entry->stage, node.texture);

    const dxContextPass& pass = passes[passIndex];
    uint32_t z = 0, zWrite = 0;
    // Picks passes that test depth without writing it, and both states have to be listed in the
    // pass. The bias decides the depth comparison for surfaces lying on top of each other.
    if (ModelDepthBiasEnabled() && pass.enabled && pass.FindRenderState(D3DRS_ZENABLE, &z) &&
        pass.FindRenderState(D3DRS_ZWRITEENABLE, &zWrite) && z != 0 && zWrite == 0) {
        SetRenderStateCached(D3DRS_ZBIAS, 1);
        // Tells EndPass to put the bias back to 0, so that it does not carry over to later draws.
        depthBiasApplied = true;
    }
}

void CBaseModel::EndPass(const dxModelLod&, dxLodMaterial&, const dxContextPasses&, uint32_t) {
    if (depthBiasApplied) SetRenderStateCached(D3DRS_ZBIAS, 0);
}

void CBaseModel::SetVertexShaderConstants(uint32_t, const dxModelLod& lod, const dxLodMaterial& material) {
    SetMaterialShaderConstants(material);
    dxModelEffects* effects = GetEffectManager();
    const EffectTexture* entry = FindEffectTexture(lod.Part());
    dxEffectNodeState node;
    if (effectInstanceId >= 0 && effects != nullptr && entry != nullptr &&
        effects->FindNode(effectInstanceId, entry->nodeName, &node)) {
        UploadVertexConstant(model_register::kEffectTexture, node.scrollU, node.scrollV, 0.0f, 0.0f);
    } else {
        // Writes zeros rather than skipping the upload, because the register would otherwise keep
        // the scroll offset of the part drawn before.
        UploadVertexConstant(model_register::kEffectTexture, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Moves the content of other into this model and leaves other cleared. Handing a model to itself
// is refused, as the final Clear would wipe it.
bool CBaseModel::TakeFrom(CBaseModel& other) {
    if (&other == this) return false;
    other.flags = flags;  // this model keeps its own hidden state
    CopyFrom(other);
    ownerId = other.ownerId;
    effectInstanceId = other.effectInstanceId;
    effectNumber = other.effectNumber;
    effectTextures.clear();
    // Entries point at parts of the other model, so they are matched to this model's parts by
    // name. An entry whose part has no namesake here is dropped.
    for (const EffectTexture& entry : other.effectTextures) {
        if (entry.part == nullptr) continue;
        if (const dxModelPart* mine = FindPart(entry.part->name)) SetEffectTexture(mine, entry.nodeName.c_str());
    }
    textureSwaps.clear();
    for (const TextureSwap& swap : other.textureSwaps)
        SetTextureSwap(swap.partName.c_str(), swap.stage, swap.kind.c_str());
    savedMaterials = other.savedMaterials;
    // Must precede Clear, which calls DetachEffect and would stop the instance this model has just
    // taken over.
    other.effectInstanceId = -1;  // the instance now belongs to this model only
    other.Clear();
    return true;
}

// Keeps at most one entry a part. A null name empties the node name of an existing entry but adds
// no new one; new entries use stage 0.
void CBaseModel::SetEffectTexture(const dxModelPart* part, const char* nodeName) {
    if (part == nullptr) return;
    for (EffectTexture& entry : effectTextures) {
        if (entry.part == part) {
            entry.nodeName = nodeName ? nodeName : "";
            return;
        }
    }
    if (nodeName != nullptr) effectTextures.push_back({0, part, nodeName});
}

// The pointer leads into the effectTextures vector, so it is good only until entries are added or
// cleared.
const CBaseModel::EffectTexture* CBaseModel::FindEffectTexture(const dxModelPart* part) const {
    if (part == nullptr) return nullptr;
    for (const EffectTexture& entry : effectTextures)
        if (entry.part == part) return &entry;
    return nullptr;
}

// A part name and stage together identify a swap, so setting the pair again replaces its kind. An
// empty kind removes the swap, while a null argument changes nothing.
void CBaseModel::SetTextureSwap(const char* partName, uint32_t stage, const char* kind) {
    if (partName == nullptr || kind == nullptr) return;
    auto it = std::find_if(textureSwaps.begin(), textureSwaps.end(),
                           [&](const TextureSwap& s) { return s.partName == partName && s.stage == stage; });
    if (it != textureSwaps.end()) {
        if (*kind == '\0') {
            textureSwaps.erase(it);
        } else {
            it->kind = kind;
        }
        return;
    }
    if (*kind != '\0') textureSwaps.push_back({partName, kind, stage});
}

void CBaseModel::SetTextureSwap(const dxModelLod& lod, uint32_t stage, const char* kind) {
    if (lod.Part() != nullptr) SetTextureSwap(lod.Part()->name.c_str(), stage, kind);
}

// Saves one material a part, in the order of parts. A part without level 0 still gets a default
// entry, as skipping it would shift the later ones against RestoreMaterials, which pairs them by
// index.
void CBaseModel::SaveMaterials() {
    savedMaterials.clear();
    for (const auto& part : parts)
        savedMaterials.push_back(part->Lod(0) ? part->Lod(0)->material.material : DefaultLodMaterial());
}

namespace {

void RestoreInto(Material& target, const Material& saved, int32_t mask) {
    // Has to be tested first: -1 has all bits set and would otherwise copy just diffuse and
    // ambient. Mask 1 copies diffuse, 2 ambient and 3 both, leaving the other fields alone.
    if (mask == -1) {
        target = saved;
        return;
    }
    if (mask & 1) target.diffuse = saved.diffuse;
    if (mask & 2) target.ambient = saved.ambient;
}

}  // namespace

// Gives all levels of a part the material saved from its level 0. The parts must stand in the same
// order as when SaveMaterials ran. With nothing saved the call has no effect.
void CBaseModel::RestoreMaterials(int32_t mask) {
    if (savedMaterials.empty()) return;
    for (size_t i = 0; i < parts.size() && i < savedMaterials.size(); ++i)
        for (uint32_t l = 0; l < kModelLodSlots; ++l)
            if (dxModelLod* lod = parts[i]->Lod(l)) RestoreInto(lod->material.material, savedMaterials[i], mask);
}

// Leaves savedMaterials untouched, so RestoreMaterials can undo the change if SaveMaterials ran
// before it.
void CBaseModel::SetAllMaterials(const Material& material, int32_t mask) {
    for (const auto& part : parts)
        for (uint32_t l = 0; l < kModelLodSlots; ++l)
            if (dxModelLod* lod = part->Lod(l)) RestoreInto(lod->material.material, material, mask);
}

// Alpha comes first in the arguments but last in ColorValue. The product is stored back, so calls
// add up: 0.5 twice leaves a quarter. RestoreMaterials with mask 2 brings a saved ambient back.
void CBaseModel::ScaleAmbient(float a, float r, float g, float b) {
    for (const auto& part : parts) {
        for (uint32_t l = 0; l < kModelLodSlots; ++l) {
            dxModelLod* lod = part->Lod(l);
            if (lod == nullptr) continue;
            ColorValue& ambient = lod->material.material.ambient;
            ambient = {ambient.r * r, ambient.g * g, ambient.b * b, ambient.a * a};
        }
    }
}

void CBaseModel::SetEffectVisible(bool visible) {
    dxModelEffects* effects = GetEffectManager();
    if (effectInstanceId >= 0 && effects != nullptr) effects->SetInstanceVisible(effectInstanceId, visible);
}

// Looks at the motion on channel 0 alone and matches substrings, case included. An empty text
// matches as soon as the motion has one event.
bool CBaseModel::HasMotionEventText(const std::string& text) const {
    dxMotionCacheObj* motion = channels[0].motion.Get();
    if (motion == nullptr) return false;
    const std::vector<dxMotionEvent>& events = motion->motion.Events();
    return std::any_of(events.begin(), events.end(),
                       [&](const dxMotionEvent& e) { return e.name.find(text) != std::string::npos; });
}

// ---- CVyrBaseModel ----

void CVyrBaseModel::AttachModelEffect() {
    DetachEffect();
    dxModelEffects* effects = GetEffectManager();
    // On this return effectInstanceId is -1 from DetachEffect, so the effect code in the pass
    // hooks is skipped.
    if (effectNumber <= 0 || effects == nullptr || !effects->IsGameEffectManager()) return;
    effectInstanceId = effects->PlayModelEffect(effectNumber, ownerId, ownerId, 64, -1.0f, decomposed.position);
}

void CVyrBaseModel::BeginPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                              uint32_t passIndex) {
    CBaseModel::BeginPass(lod, material, passes, passIndex);
    // A tint of 0 means none. Otherwise stage 2 multiplies the colour so far by the tint, while
    // alpha is multiplied by the stage 2 texture's alpha and not by the tint's.
    if (tint != 0) {
        SetRenderStateCached(D3DRS_TEXTUREFACTOR, tint);
        StageStates(2, {{D3DTSS_COLOROP, D3DTOP_MODULATE},
                        {D3DTSS_COLORARG1, D3DTA_TFACTOR},
                        {D3DTSS_COLORARG2, D3DTA_CURRENT},
                        {D3DTSS_ALPHAOP, D3DTOP_MODULATE},
                        {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
                        {D3DTSS_ALPHAARG2, D3DTA_CURRENT}});
        // Ends the texture cascade after stage 2, so nothing on stage 3 reaches a tinted model.
        DisableStage(3);
    }
    const dxModelPart* part = lod.Part();
    dxModelWorld* world = GetModelWorld();
    // Placed after the tint, which needs neither a part nor a world.
    if (part == nullptr || world == nullptr) return;
    for (const TextureSwap& swap : textureSwaps) {
        if (swap.partName != part->name) continue;
        std::shared_ptr<Texture> texture;
        if (swap.kind == "RingEmblem") {
            texture = world->RingEmblemTexture(ownerId);
        } else if (swap.kind == "MapObjChgTex") {
            texture = world->MapObjectTexture(ownerId);
        }
        // An unknown kind, or a world without a texture for this owner, leaves the bound texture
        // in place.
        if (texture) SetTextureCached(swap.stage, texture);
    }
}

void CVyrBaseModel::EndPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                            uint32_t passIndex) {
    CBaseModel::EndPass(lod, material, passes, passIndex);
    // The tint must not change between BeginPass and EndPass: set to 0 in between, it would leave
    // the factor and stage 2 as BeginPass set them.
    if (tint == 0) return;
    SetRenderStateCached(D3DRS_TEXTUREFACTOR, 0);
    DisableStage(2);
    DisableStage(3);
}

void CVyrBaseModel::GetBoxesBounds(::Vector3* min, ::Vector3* max) const {
    // A model without boxes reports a large cube, 12800 units either way from the origin on each
    // axis, instead of an empty extent.
    if (collisionBoxes.empty()) {
        *min = {-12800, -12800, -12800};
        *max = {12800, 12800, 12800};
        return;
    }
    dxAABox all;
    // Starting from box 0 keeps the extent of a default dxAABox out of the union.
    GetCollisionBoxBounds(0, &all);
    for (uint32_t i = 1; i < CollisionBoxCount(); ++i) {
        dxAABox box;
        GetCollisionBoxBounds(i, &box);
        all.Merge(box);
    }
    *min = all.min;
    *max = all.max;
}

// ---- CShadowedModel ----

void CShadowedModel::SetShadowViewMatrix(const Matrix4& m) { Shadow().view = m; }
void CShadowedModel::SetShadowProjMatrix(const Matrix4& m) { Shadow().projection = m; }
void CShadowedModel::SetShadowEnabled(uint32_t value) { Shadow().enabled = value; }
// Stores the pointer alone; the caller keeps ownership and sets null before the texture goes.
void CShadowedModel::SetShadowTexture(dxTexture* texture) { Shadow().texture = texture; }
dxTexture* GetModelShadowTexture() { return Shadow().texture; }

void CShadowedModel::ApplyShadowReceiverStates(const dxContextPass& pass) {
    // Comes before the checks, so the matrix registers are filled even when the shadow stage is
    // then switched off.
    UploadShadowMatrix();
    dxModelWorld* world = GetModelWorld();
    uint32_t op = D3DTOP_DISABLE;
    // The pass itself opts in by giving stage 3 a colour operation other than disable. Without
    // such an entry op keeps its initial value and the part receives no shadow.
    const bool stageUsed = pass.FindStageState(3, D3DTSS_COLOROP, &op) && op != D3DTOP_DISABLE;
    if (Shadow().enabled == 0 || world == nullptr || !world->ShadowOptionOn() || !stageUsed) {
        UnbindShadowStage();
        return;
    }
    SetTextureCached(3, ShadowTexture());
    // Multiplies the shadow texture into the colour so far. Clamping repeats the edge texels
    // outside the [0, 1] square instead of tiling the shadow over the ground.
    StageStates(3, {{D3DTSS_COLOROP, D3DTOP_MODULATE},
                    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                    {D3DTSS_COLORARG2, D3DTA_CURRENT},
                    {D3DTSS_ALPHAOP, D3DTOP_DISABLE},
                    {D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
                    {D3DTSS_MINFILTER, D3DTEXF_LINEAR},
                    {D3DTSS_TEXCOORDINDEX, 3},
                    {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
                    {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP}});
}

void CShadowedModel::ApplyShadowProjectorStates(const dxContextPass& pass) {
    UploadShadowMatrix();
    // Without a usable vertex shader nothing would read the uploaded matrix, so the fixed pipeline
    // generates the coordinates.
    if (!pass.vertexShaderEnabled || pass.vertexShader.Get() == nullptr) ProjectShadowFromViewSpace();
    SetRenderStateCached(D3DRS_ALPHATESTENABLE, 1);
    SetRenderStateCached(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    // With the greater-than comparison a texel of alpha 32 is dropped and one of 33 is drawn.
    SetRenderStateCached(D3DRS_ALPHAREF, 32);
    SetRenderStateCached(D3DRS_ALPHABLENDENABLE, 1);
    // The result is the frame colour times the texture colour: a white texel leaves the frame as
    // it is, and one of 0.5 halves it.
    SetRenderStateCached(D3DRS_SRCBLEND, D3DBLEND_ZERO);
    SetRenderStateCached(D3DRS_DESTBLEND, D3DBLEND_SRCCOLOR);
    SetTextureCached(0, ShadowTexture());
    StageStates(0, {{D3DTSS_COLOROP, D3DTOP_SELECTARG1},
                    {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                    {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                    {D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
                    {D3DTSS_MAGFILTER, D3DTEXF_LINEAR},
                    {D3DTSS_MINFILTER, D3DTEXF_LINEAR},
                    {D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP},
                    {D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP}});
    SetTextureStageStateCached(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

// The texture lands where |x| <= w and |y| <= w in the projector's clip space
// (the lookup divides by w), whatever the depth: on the cone in front of a
// perspective projector and on the one behind it (w < 0), which throws the
// texture back through its eye; an orthographic one has w = 1 and no back
// cone. A box misses both only when, for each cone, all eight corners lie
// outside one of its planes.
bool CShadowedModel::IsBoxUnderShadowProjector(const Vector3& min, const Vector3& max) {
    const Matrix4 m = Multiply(Shadow().view, Shadow().projection);
    constexpr int kPlanes = 5;
    // Each flag means that all corners so far lie outside that plane. They start true, and one
    // corner on the inner side clears a flag for good.
    std::array<bool, kPlanes> frontOut, backOut;
    frontOut.fill(true);
    backOut.fill(true);
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of corner choose min or max on each axis: corner 5, binary 101, takes max.x,
        // min.y and max.z.
        const double p[3] = {(corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z};
        double clip[4];
        for (int c = 0; c < 4; ++c) clip[c] = p[0] * m.m[0][c] + p[1] * m.m[1][c] + p[2] * m.m[2][c] + m.m[3][c];
        const double x = clip[0], y = clip[1], w = clip[3];
        const std::array<double, kPlanes> front{w - x, w + x, w - y, w + y, w};
        // The front planes with w negated. With an orthographic projector w is 1, so the last
        // value is -1 at all corners and the back cone is ruled out.
        const std::array<double, kPlanes> back{-w - x, -w + x, -w - y, -w + y, -w};
        for (int i = 0; i < kPlanes; ++i) {
            // A value not below zero (a NaN too) keeps the box.
            frontOut[i] = frontOut[i] && front[i] < 0.0;
            backOut[i] = backOut[i] && back[i] < 0.0;
        }
    }
    const auto any = [](const std::array<bool, kPlanes>& out) { return std::find(out.begin(), out.end(), true) != out.end(); };
    // The test errs towards true: a box near a cone's edge may be kept though it misses, but false
    // means that a plane separates it from each cone.
    return !(any(frontOut) && any(backOut));
}

// ---- CToonModel ----

void CToonModel::OnMotionEvent(float time, const std::string& text) { events.push_back({time, text}); }

// Hands out events in the order OnMotionEvent queued them. It returns false, leaving the queue as
// it is, when there are none or out is null.
bool CToonModel::PopMotionEvent(Event* out) {
    if (events.empty() || out == nullptr) return false;
    *out = std::move(events.front());
    events.pop_front();
    return true;
}

bool CToonModel::DrawMode(int32_t mode) {
    // Stored before Draw, which takes no mode argument.
    drawMode = mode;
    // Nothing to draw counts as success. The negated comparison also catches a NaN width.
    if (mode == 2 && !(Toon().outlineWidth > 0.0f)) return true;
    return Draw(0.0f, nullptr);
}

// One set of toon settings for all toon models, built on first use.
CToonModel::ToonState& CToonModel::Toon() {
    static ToonState state;
    return state;
}

// Modes other than 0 and 1 leave the register as it is. It is also the first row of the shadow
// matrix, so each kind of draw has to upload its own value. In mode 1 a width of 2 gives 0.006 in
// x.
void CToonModel::SetToonConstants(int32_t mode) {
    if (mode == 0) {
        UploadVertexConstant(model_register::kShadowOrToon, 0.0f, 0.0f, 0.0f, 1.0f);
    } else if (mode == 1) {
        UploadVertexConstant(model_register::kShadowOrToon, Toon().outlineWidth * 0.003f, 0.7f, 0.7f, 1.0f);
        SetRenderStateCached(D3DRS_TEXTUREFACTOR, Toon().passColour);
    }
}

void CToonModel::ApplyOutlineStates() {
    SetRenderStateCached(D3DRS_CULLMODE, D3DCULL_CCW);
    SetRenderStateCached(D3DRS_TEXTUREFACTOR, Toon().outlineColour);
    // With blending and the alpha test off, the outline is opaque whatever alpha its colour has.
    SetRenderStateCached(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderStateCached(D3DRS_ALPHATESTENABLE, 0);
    // Takes both colour and alpha from the texture factor alone, so neither texture nor lighting
    // shows in the outline.
    StageStates(0, {{D3DTSS_COLOROP, D3DTOP_SELECTARG1},
                    {D3DTSS_COLORARG1, D3DTA_TFACTOR},
                    {D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
                    {D3DTSS_ALPHAARG1, D3DTA_TFACTOR}});
    SetTextureStageStateCached(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    UploadVertexConstant(model_register::kShadowOrToon, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Stores the handle even when it is empty; the result tells whether it holds a texture.
bool CToonModel::SetToonRampTexture(const dxMHTexCache& handle) {
    Toon().ramp = handle;
    return Toon().ramp.Get() != nullptr;
}

// The handle sits in static state, so without this call or a replacement it would be held until
// the process exits.
void CToonModel::ReleaseToonRampTexture() { Toon().ramp.Release(); }

// ---- CTexAnimModel ----

void CTexAnimModel::BeginPass(const dxModelLod&, dxLodMaterial&, const dxContextPasses&, uint32_t) {
    // CBaseModel::BeginPass is not called, so neither effect textures nor the depth bias apply.
    // Disabling stage 1 leaves the model's own texture on stage 0 as the last one in the cascade.
    SetTextureCached(0, texture);
    DisableStage(1);
}
