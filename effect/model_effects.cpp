#include "effect/model_effects.h"

#include "effect/effect_manager.h"

int32_t CModelEffects::PlayModelEffect(int32_t number, int32_t, int32_t, uint32_t, float scale,
                                       const Vector3& position) {
    return StartEffect(number, position.x, position.y, position.z, scale, true);
}

void CModelEffects::StopInstance(int32_t instance) { StopEffect(instance); }

void CModelEffects::SetInstanceVisible(int32_t, bool) {}

bool CModelEffects::FindNode(int32_t, const std::string&, dxEffectNodeState*) { return false; }

void InstallModelEffects(bool on) {
    static CModelEffects effects;
    static dxEffectManagerSlot slot{&effects};
    SetEffectManagerSlot(on ? &slot : nullptr);
}
