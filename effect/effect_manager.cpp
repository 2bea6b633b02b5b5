#include "effect/effect_manager.h"

namespace {
CCtrl_SndSE* g_effectSEControl = nullptr;
}  // namespace

CCtrl_SndSE* GetEffectMngSEControl() { return g_effectSEControl; }
void SetEffectMngSEControl(CCtrl_SndSE* control) { g_effectSEControl = control; }

namespace {
int32_t g_effectResets = 0;
}  // namespace

void ResetEffectManager() {
    ++g_effectResets;
    GetEffectManager().Clear();
}
int32_t GetEffectManagerResets() { return g_effectResets; }

int32_t CEffectManager::PlayEffectWithTargetAuto(int32_t, const float position[3], uint32_t, uint32_t, int32_t, float,
                                                 const void*) {
    auto effect = std::make_unique<CEffect>();
    if (position != nullptr) effect->SetPosition(position[0], position[1], position[2]);
    const int32_t id = nextId_++;
    running_[id] = std::move(effect);
    return id;
}

void CEffectManager::StopEffect(int32_t id) {
    if (id > 0) running_.erase(id);
}

CEffect* CEffectManager::FindEffect(int32_t id) const {
    const auto it = running_.find(id);
    return it != running_.end() ? it->second.get() : nullptr;
}

void CEffectManager::Clear() { running_.clear(); }

CEffectManager& GetEffectManager() {
    static CEffectManager manager;
    return manager;
}
