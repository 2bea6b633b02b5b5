#pragma once
// The effect manager as the shell uses it.
#include <cstdint>

#include "core/math/vector_types.h"

class CCtrl_SndSE;

// The effect manager's sound-effect controller, null while it has none.
CCtrl_SndSE* GetEffectMngSEControl();
void SetEffectMngSEControl(CCtrl_SndSE* control);

// The effect manager's reset at logout.
void ResetEffectManager();
int32_t GetEffectManagerResets();

// The area the manager keeps effects for: a position and a range (-1: none).
struct EffectArea {
    float x = 0, y = 0, z = 0;
    float range = -1.0f;
};
void SetEffectArea(const EffectArea& area);
const EffectArea& GetEffectArea();
// Back to position zero and no range (the end of every loading).
void ResetEffectArea();

// Stops and releases the effects of the map being left, and the effect
// definitions no longer used (map change teardown).
void ReleaseMapEffects();
int32_t GetLiveMapEffects();
void AddMapEffect();

// Drops the effect instances that have ended and the definitions nothing
// uses any more (the in-game start-up). Returns how many went.
int32_t CleanUpFinishedEffects();

// Draws the manager's draw lists (passes 0 and 6).
void DrawEffectLists(int32_t pass);

// Effect instances the shell starts by number: the handle of the started
// effect, or -1. scale -1 keeps the definition's scale.
int32_t StartEffect(int32_t number, float x, float y, float z, float scale, bool loop);
void StopEffect(int32_t handle);
void SetEffectFlags(int32_t handle, uint32_t flags);
void MoveEffect(int32_t handle, float x, float y, float z);
// The number of a running effect, or -1 when the handle runs none.
int32_t GetRunningEffectNumber(int32_t handle);

// The effect manager's instances as the field's objects start them.
class CEffectManager {
public:
    static CEffectManager& Instance();
    // A new instance of the effect at the position for the owner and target
    // object ids: its id (above 0), or -1 for effect 0. scale -1 keeps the
    // definition's scale.
    int32_t PlayEffectWithTarget(int32_t effect, const Vector3& position, int32_t owner, int32_t target,
                                 uint32_t kindFlags, float scale, bool loadNow, const void* playback);
    // Stops the instance; ids of 0 or less are ignored.
    void StopEffect(int32_t instance);
    // The owner object id of a running instance, or -1.
    int32_t GetOwner(int32_t instance) const;
};
// An effect marked for the interface: drawn into the 2D draw list by the
// window that shows it, not by the field's passes.
constexpr uint32_t kEffectFlagDraw2D = 0x40;
// Draws a running effect into the interface's 2D draw list at its position
// (MoveEffect); false when the handle runs none. Effects are drawn from
// their effect files, which come with the effect subsystem; until then a
// drawn effect shows nothing and is only counted.
bool DrawEffectToUiList(int32_t handle);
int32_t GetEffectUiDraws(int32_t handle);
bool GetEffectPosition(int32_t handle, float* x, float* y, float* z);
uint32_t GetEffectFlags(int32_t handle);
// Stops every running effect (a scene that starts afresh).
void RemoveAllEffects();
