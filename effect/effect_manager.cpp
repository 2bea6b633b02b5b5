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
    int32_t owner = -1;
    int32_t uiDraws = 0;
};
std::map<int32_t, RunningEffect>& RunningEffects() {
    static std::map<int32_t, RunningEffect> effects;
    return effects;
}
int32_t g_nextEffectHandle = 0;

// The running effect of a handle, null when it runs none.
RunningEffect* FindRunning(int32_t handle) {
    auto it = RunningEffects().find(handle);
    return it == RunningEffects().end() ? nullptr : &it->second;
}
}  // namespace

int32_t StartEffect(int32_t number, float x, float y, float z, float, bool) {
    const int32_t handle = g_nextEffectHandle++;
    RunningEffects()[handle] = RunningEffect{number, 0, x, y, z, 0};
    return handle;
}

void StopEffect(int32_t handle) { RunningEffects().erase(handle); }

void SetEffectFlags(int32_t handle, uint32_t flags) {
    if (RunningEffect* e = FindRunning(handle)) e->flags |= flags;
}

void MoveEffect(int32_t handle, float x, float y, float z) {
    RunningEffect* e = FindRunning(handle);
    if (!e) return;
    e->x = x;
    e->y = y;
    e->z = z;
}

int32_t GetRunningEffectNumber(int32_t handle) {
    const RunningEffect* e = FindRunning(handle);
    return e ? e->number : -1;
}

CEffectManager& CEffectManager::Instance() {
    static CEffectManager manager;
    return manager;
}

int32_t CEffectManager::PlayEffectWithTarget(int32_t effect, const Vector3& position, int32_t owner, int32_t,
                                             uint32_t kindFlags, float, bool, const void*) {
    if (effect == 0) return -1;
    if (g_nextEffectHandle <= 0) g_nextEffectHandle = 1;  // instance ids are above 0
    const int32_t handle = g_nextEffectHandle++;
    RunningEffects()[handle] = RunningEffect{effect, kindFlags, position.x, position.y, position.z, owner};
    return handle;
}

void CEffectManager::StopEffect(int32_t instance) {
    if (instance > 0) RunningEffects().erase(instance);
}

int32_t CEffectManager::GetOwner(int32_t instance) const {
    auto it = RunningEffects().find(instance);
    return it == RunningEffects().end() ? -1 : it->second.owner;
}

bool DrawEffectToUiList(int32_t handle) {
    RunningEffect* e = FindRunning(handle);
    if (!e) return false;
    ++e->uiDraws;
    return true;
}

int32_t GetEffectUiDraws(int32_t handle) {
    const RunningEffect* e = FindRunning(handle);
    return e ? e->uiDraws : 0;
}

bool GetEffectPosition(int32_t handle, float* x, float* y, float* z) {
    const RunningEffect* e = FindRunning(handle);
    if (!e) return false;
    *x = e->x;
    *y = e->y;
    *z = e->z;
    return true;
}

uint32_t GetEffectFlags(int32_t handle) {
    const RunningEffect* e = FindRunning(handle);
    return e ? e->flags : 0;
}

void RemoveAllEffects() { RunningEffects().clear(); }
