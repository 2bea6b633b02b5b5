#include "effect/effect_manager.h"

#include <map>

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

namespace {
EffectArea g_effectArea;
int32_t g_mapEffects = 0;
}  // namespace

void SetEffectArea(const EffectArea& area) { g_effectArea = area; }
const EffectArea& GetEffectArea() { return g_effectArea; }
void ResetEffectArea() { g_effectArea = EffectArea{}; }

void ReleaseMapEffects() { g_mapEffects = 0; }

// The effects started here run until they are stopped and hold no
// definitions of their own, so there is nothing that ends by itself yet.
int32_t CleanUpFinishedEffects() { return 0; }
int32_t GetLiveMapEffects() { return g_mapEffects; }
void AddMapEffect() { ++g_mapEffects; }

// Effect instances join the draw lists with the effect files; until then the
// lists are empty.
void DrawEffectLists(int32_t) {}

namespace {
struct RunningEffect {
    int32_t number = -1;
    uint32_t flags = 0;
    float x = 0, y = 0, z = 0;
};
std::map<int32_t, RunningEffect>& RunningEffects() {
    static std::map<int32_t, RunningEffect> effects;
    return effects;
}
int32_t g_nextEffectHandle = 0;
}  // namespace

int32_t StartEffect(int32_t number, float x, float y, float z, float, bool) {
    const int32_t handle = g_nextEffectHandle++;
    RunningEffects()[handle] = RunningEffect{number, 0, x, y, z};
    return handle;
}

void StopEffect(int32_t handle) { RunningEffects().erase(handle); }

void SetEffectFlags(int32_t handle, uint32_t flags) {
    auto it = RunningEffects().find(handle);
    if (it != RunningEffects().end()) it->second.flags |= flags;
}

void MoveEffect(int32_t handle, float x, float y, float z) {
    auto it = RunningEffects().find(handle);
    if (it == RunningEffects().end()) return;
    it->second.x = x;
    it->second.y = y;
    it->second.z = z;
}

int32_t GetRunningEffectNumber(int32_t handle) {
    auto it = RunningEffects().find(handle);
    return it == RunningEffects().end() ? -1 : it->second.number;
}
