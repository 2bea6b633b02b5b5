#pragma once
// The effect manager as the shell uses it.
#include <cstdint>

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
