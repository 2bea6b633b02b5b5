#pragma once
// The game's model classes. CBaseModel ties a model to the game: an owner
// object id, an effect instance that follows the model, effect-driven
// textures per part, saved materials for fades, a depth bias for
// translucent passes and a handle into the scene octree. CVyrBaseModel adds
// a tint and per-part texture swaps; CShadowedModel receives the shadow map,
// CToonModel draws toon and outline passes and queues its motion events,
// CTexAnimModel shows a texture supplied from outside on stage 0.
//
// What the classes need of the effects, the characters and the field comes
// through two interfaces the game installs at start-up.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/model.h"
#include "engine3d/octree.h"
#include "engine3d/texture.h"
#include "platform/gfx/direct3d.h"

// One node of an effect instance as the models see it.
struct dxEffectNodeState {
    std::shared_ptr<platform::gfx::Texture> texture;  // null while it shows none
    float scrollU = 0.0f;
    float scrollV = 0.0f;
};

// What the models use of the effect manager.
class dxModelEffects {
public:
    virtual ~dxModelEffects() = default;
    // Whether this is the game's own effect manager (the only one that plays
    // model effects).
    virtual bool IsGameEffectManager() const = 0;
    // The new instance's id, or -1.
    virtual int32_t PlayModelEffect(int32_t number, int32_t owner, int32_t target, uint32_t kindFlags, float scale,
                                    const Vector3& position) = 0;
    virtual void StopInstance(int32_t instance) = 0;
    virtual void SetInstanceVisible(int32_t instance, bool visible) = 0;
    // The show code of an instance: the draw layer that shows it (0 the
    // field, others a window's preview).
    virtual void SetInstanceShowCode(int32_t /*instance*/, int32_t /*code*/) {}
    // False when the instance or its node of that name does not exist.
    virtual bool FindNode(int32_t instance, const std::string& node, dxEffectNodeState* out) = 0;
};

// The slot through which the models reach the effect manager; the effects
// task sets it.
struct dxEffectManagerSlot {
    dxModelEffects* manager = nullptr;
};
void SetEffectManagerSlot(dxEffectManagerSlot* slot);
dxEffectManagerSlot* GetEffectManagerSlot();
dxModelEffects* GetEffectManager();

// What the models use of the characters and the field.
class dxModelWorld {
public:
    virtual ~dxModelWorld() = default;
    // The emblem of the owner's ring; null without a ring or while the
    // emblem is not ready.
    virtual std::shared_ptr<platform::gfx::Texture> RingEmblemTexture(int32_t owner) = 0;
    // The texture of the owner map object's kind and current variation, or null.
    virtual std::shared_ptr<platform::gfx::Texture> MapObjectTexture(int32_t owner) = 0;
    virtual bool ShadowOptionOn() = 0;
};
void SetModelWorld(dxModelWorld* world);
dxModelWorld* GetModelWorld();

// Turned on by the map-object and display-object passes around their drawing.
void SetModelDepthBiasEnabled(bool enabled);
bool ModelDepthBiasEnabled();

class CBaseModel : public dxModel {
public:
    struct EffectTexture {
        uint32_t stage = 0;
        const dxModelPart* part = nullptr;  // one of this model's parts, as key
        std::string nodeName;
    };
    struct TextureSwap {
        std::string partName;
        std::string kind;
        uint32_t stage = 0;
    };

    CBaseModel() = default;
    ~CBaseModel() override = default;

    void Clear() override;
    void BeginPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                   uint32_t passIndex) override;
    void EndPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                 uint32_t passIndex) override;
    void SetVertexShaderConstants(uint32_t shader, const dxModelLod& lod, const dxLodMaterial& material) override;
    virtual void DetachEffect();
    virtual void AttachModelEffect() {}

    // Takes everything of other, its effect instance included; other is left
    // empty. False for itself.
    bool TakeFrom(CBaseModel& other);
    void SetEffectTexture(const dxModelPart* part, const char* nodeName);
    const EffectTexture* FindEffectTexture(const dxModelPart* part) const;
    // An empty kind removes the entry of that part and stage.
    void SetTextureSwap(const char* partName, uint32_t stage, const char* kind);
    void SetTextureSwap(const dxModelLod& lod, uint32_t stage, const char* kind);
    void SaveMaterials();
    // mask -1: the whole material; else bit 0 Diffuse, bit 1 Ambient.
    void RestoreMaterials(int32_t mask);
    void SetAllMaterials(const platform::gfx::Material& material, int32_t mask);
    void ScaleAmbient(float a, float r, float g, float b);
    void SetEffectVisible(bool visible);
    bool HasMotionEventText(const std::string& text) const;

    int32_t ownerId = -1;
    int32_t effectInstanceId = -1;
    int32_t effectNumber = 0;
    std::vector<EffectTexture> effectTextures;
    std::vector<TextureSwap> textureSwaps;
    bool depthBiasApplied = false;
    dxHGOctObject octreeObject;
    std::vector<platform::gfx::Material> savedMaterials;
};

class CVyrBaseModel : public CBaseModel {
public:
    void BeginPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                   uint32_t passIndex) override;
    void EndPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                 uint32_t passIndex) override;
    void AttachModelEffect() override;
    // The world bounds of every collision box; the cube -12800 .. 12800
    // without boxes.
    void GetBoxesBounds(Vector3* min, Vector3* max) const;

    uint32_t tint = 0;  // ARGB, 0: none
};

class CShadowedModel : public CVyrBaseModel {
public:
    static void SetShadowViewMatrix(const Matrix4& m);
    static void SetShadowProjMatrix(const Matrix4& m);
    static void SetShadowEnabled(uint32_t value);
    static void SetShadowTexture(dxTexture* texture);  // not owned
    // Pass set-ups of the ground's draw passes.
    static void ApplyShadowReceiverStates(const dxContextPass& pass);
    static void ApplyShadowProjectorStates(const dxContextPass& pass);
    // False only when the box (world space) certainly lies outside the
    // square the shadow projector lays its texture on.
    static bool IsBoxUnderShadowProjector(const Vector3& min, const Vector3& max);
};

class CToonModel : public CVyrBaseModel {
public:
    struct Event {
        float time = 0.0f;
        std::string text;
    };
    struct ToonState {
        float outlineWidth = 0.7f;
        uint32_t outlineColour = 0xFFA0A0A0;
        uint32_t passColour = 0x10303030;
        dxMHTexCache ramp;
    };

    void OnMotionEvent(float time, const std::string& text) override;
    bool PopMotionEvent(Event* out);
    // Mode 2 with no outline width draws nothing (true).
    virtual bool DrawMode(int32_t mode);

    static ToonState& Toon();
    static void SetToonConstants(int32_t mode);
    static void ApplyOutlineStates();
    static bool SetToonRampTexture(const dxMHTexCache& handle);
    static void ReleaseToonRampTexture();

    int32_t drawMode = 1;
    std::deque<Event> events;
};

class CTexAnimModel : public CVyrBaseModel {
public:
    void BeginPass(const dxModelLod& lod, dxLodMaterial& material, const dxContextPasses& passes,
                   uint32_t passIndex) override;

    std::shared_ptr<platform::gfx::Texture> texture;  // the owner's current frame
};
