/*
 * Passes the engine's model effect calls on to the effect manager, with instance ids as the only
 * link between them. Each call looks its effect up again, so an id whose effect is gone is ignored
 * or reported as false.
 */
#include "effect/model_effects.h"

#include "effect/effect_manager.h"

int32_t CModelEffects::PlayModelEffect(int32_t number, int32_t owner, int32_t target, uint32_t kindFlags, float scale,
                                       const Vector3& position) {
    CEffectManager& manager = CEffectManager::Instance();
    const int32_t id = manager.PlayEffectWithTarget(number, &position, owner, target, static_cast<int32_t>(kindFlags),
                                                    -1.0f, false, nullptr);
    // A scale of 0 or less leaves the effect at the size it started with.
    if (CEffect* e = scale > 0.0f ? manager.FindEffect(id) : nullptr) e->SetScale({scale, scale, scale});
    return id;
}

void CModelEffects::StopInstance(int32_t instance) { CEffectManager::Instance().StopEffect(instance); }

void CModelEffects::SetInstanceVisible(int32_t instance, bool visible) {
    if (CEffect* e = CEffectManager::Instance().FindEffect(instance)) e->SetVisible(visible);
}

// Under the manager's lock: a loading job gives its new models' effects
// their code while the frame may be drawing.
void CModelEffects::SetInstanceShowCode(int32_t instance, int32_t code) {
    CEffectManager& manager = CEffectManager::Instance();
    // Covers the lookup as well as the write, so the effect found is still the one written to.
    vanta::vntScopedLock guard(manager.Lock());
    if (CEffect* e = manager.FindEffect(instance)) e->layer = code;
}

bool CModelEffects::FindNode(int32_t instance, const std::string& name, dxEffectNodeState* out) {
    CEffect* e = CEffectManager::Instance().FindEffect(instance);
    EffectNode* node = e != nullptr && !e->IsDead() ? e->FindNode(name) : nullptr;
    // On failure the output is left untouched. A node without a texture record still succeeds,
    // with a null texture.
    if (node == nullptr) return false;
    const dxTexture* record = e->GetNodeTextureRecord(*node);
    out->texture = record != nullptr ? record->GetTexture() : nullptr;
    out->scrollU = node->uOffset;
    out->scrollV = node->vOffset;
    return true;
}

void InstallModelEffects(bool on) {
    // Static because the engine keeps the slot's address after this call returns.
    static CModelEffects effects;
    static dxEffectManagerSlot slot{&effects};
    SetEffectManagerSlot(on ? &slot : nullptr);
}
