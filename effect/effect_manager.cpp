#include "effect/effect_manager.h"

namespace {
CCtrl_SndSE* g_effectSEControl = nullptr;
}  // namespace

CCtrl_SndSE* GetEffectMngSEControl() { return g_effectSEControl; }
void SetEffectMngSEControl(CCtrl_SndSE* control) { g_effectSEControl = control; }

namespace {
int32_t g_effectResets = 0;
}  // namespace

void ResetEffectManager() { ++g_effectResets; }
int32_t GetEffectManagerResets() { return g_effectResets; }
