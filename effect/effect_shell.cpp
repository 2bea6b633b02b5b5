// The shell's handle-based effect calls, served by the effect manager: a
// handle is an instance id.
#include <map>

#include "effect/effect_context.h"
#include "effect/effect_manager.h"
#include "effect/effect_tasks.h"
#include "engine3d/draw_list.h"

namespace {

// What the shell remembers about a handle beside the effect instance itself. An entry can outlast
// its instance, because only stopping by handle, the cleanup and the two clear-all calls drop it;
// the getters therefore ask Live() as well.
struct ShellMarks {
    uint32_t flags = 0;
    int32_t uiDraws = 0;
};

std::map<int32_t, ShellMarks>& Marks() {
    static std::map<int32_t, ShellMarks> marks;
    return marks;
}

int32_t g_resets = 0;
EffectArea g_area;

// Turns a handle into an instance that may still be changed or drawn. Dead instances can stay in
// the manager until the next sweep, so finding one is not enough; zero and negative handles give
// null without a lookup.
CEffect* Live(int32_t handle) {
    CEffect* e = handle > 0 ? CEffectManager::Instance().FindEffect(handle) : nullptr;
    return e != nullptr && !e->IsDead() ? e : nullptr;
}

}  // namespace

CCtrl_SndSE* GetEffectMngSEControl() { return GetEffectContext().soundControl; }
void SetEffectMngSEControl(CCtrl_SndSE* control) { GetEffectContext().soundControl = control; }

void ResetEffectManager() {
    ++g_resets;
    CEffectManager::Instance().ClearAll();
    Marks().clear();
}
int32_t GetEffectManagerResets() { return g_resets; }

void SetEffectArea(const EffectArea& area) { g_area = area; }
const EffectArea& GetEffectArea() { return g_area; }
void ResetEffectArea() { g_area = EffectArea{}; }

// The marks are left alone here: CleanUpFinishedEffects drops them once their instances are gone.
void ReleaseMapEffects() {
    CEffectManager& m = CEffectManager::Instance();
    m.StopFieldEffects();
    m.StopEffectsOfKind(0);
    m.ClearParticles();
}

void ReleaseMapGroupEffects() { CEffectManager::Instance().StopGroupEffects(); }

int32_t CleanUpFinishedEffects() {
    CEffectManager& m = CEffectManager::Instance();
    const size_t before = m.InstanceCount();
    m.SweepDeadEffects();
    // Runs after the sweep, so a handle the manager no longer finds is finished. erase() returns
    // the next entry, which keeps the iterator valid while entries go.
    for (auto it = Marks().begin(); it != Marks().end();) it = m.FindEffect(it->first) ? std::next(it) : Marks().erase(it);
    return static_cast<int32_t>(before - m.InstanceCount());
}

void DrawEffectLists(int32_t pass) { DrawEffectPass(pass); }

// Returns the instance id as the handle. A scale of 0 or less leaves the scale as the manager set
// it up.
int32_t StartEffect(int32_t number, float x, float y, float z, float scale, bool loop) {
    const Vector3 p{x, y, z};
    PlaybackBlock block;
    block.repeat = loop ? 1 : 0;
    CEffectManager& m = CEffectManager::Instance();
    const int32_t id = m.PlayEffect(number, &p, -1.0f, false, &block);
    if (CEffect* e = scale > 0.0f ? m.FindEffect(id) : nullptr) e->SetScale({scale, scale, scale});
    return id;
}

void StopEffect(int32_t handle) {
    CEffectManager::Instance().StopEffect(handle);
    Marks().erase(handle);
}

// Interface effects draw into their window's 2D list: they keep to a layer
// that no scene pass draws.
constexpr int32_t kInterfaceLayer = 2;

void SetEffectFlags(int32_t handle, uint32_t flags) {
    CEffect* e = Live(handle);
    if (e == nullptr) return;
    // Flags are only added, so a later call with fewer flags takes nothing back, and neither does
    // it restore the layer.
    Marks()[handle].flags |= flags;
    if ((flags & kEffectFlagDraw2D) != 0) e->layer = kInterfaceLayer;
}

void MoveEffect(int32_t handle, float x, float y, float z) {
    if (CEffect* e = Live(handle)) e->SetPosition(x, y, z);
}

int32_t GetRunningEffectNumber(int32_t handle) {
    const CEffect* e = Live(handle);
    return e ? e->effectId : -1;
}

bool DrawEffectToUiList(int32_t handle) {
    CEffect* e = Live(handle);
    if (e == nullptr) return false;
    // Counted before the load check: an effect still loading returns true and raises the count
    // although nothing is drawn yet.
    ++Marks()[handle].uiDraws;
    if (!e->IsLoaded()) return true;
    e->SetScreenPosition(e->position);
    dxDrawList2D& list = GetDrawList2D();
    e->DrawToList(list, nullptr);
    CEffectManager::Instance().Particles().DrawInstanceParticles(list, e);
    return true;
}

int32_t GetEffectUiDraws(int32_t handle) {
    auto it = Marks().find(handle);
    return it == Marks().end() || !Live(handle) ? 0 : it->second.uiDraws;
}

bool GetEffectPosition(int32_t handle, float* x, float* y, float* z) {
    const CEffect* e = Live(handle);
    if (e == nullptr) return false;
    e->GetPosition(x, y, z);
    return true;
}

uint32_t GetEffectFlags(int32_t handle) {
    auto it = Marks().find(handle);
    return it == Marks().end() || !Live(handle) ? 0 : it->second.flags;
}

void RemoveAllEffects() {
    CEffectManager::Instance().StopAllEffects();
    Marks().clear();
}
