#pragma once
// What effect code shares without holding the manager: the effect context
// (manager, definitions, particle pool, ribbon store, sound control, the
// shared 3D draw list and its quad counter) and the module-wide settings
// (detail mode, view range, screen flash, listener position). Main thread.
#include <cstdint>

#include "core/math/vector_types.h"
#include "effect/camera_shake.h"

class CEffectManager;
class CEFIManager;
class EffectParticlePool;
class EffectRibbonStore;
class CCtrl_SndSE;
class dxDrawList3D;

struct EffectContext {
    CEffectManager* manager = nullptr;
    CEFIManager* efiManager = nullptr;
    EffectParticlePool* particles = nullptr;
    EffectRibbonStore* ribbons = nullptr;
    CCtrl_SndSE* soundControl = nullptr;
    int32_t quadCounter = 0;
    dxDrawList3D* drawList = nullptr;
};
EffectContext& GetEffectContext();

void SetEffectDetailMode(int32_t mode);
int32_t GetEffectDetailMode();
bool IsEffectDetailShown(int32_t level);
void SetEffectViewRange(int32_t cells);
int32_t GetEffectViewRange();
void SetScreenFlash(uint32_t colour, const Vector3& position, float range);
uint32_t GetScreenFlash();
void SetEffectListenerPosition(const Vector3& position);
Vector3 GetEffectListenerPosition();

// The effect code's random numbers (one generator, reseeded by tests).
int32_t EffectRand();
void SeedEffectRandom(uint32_t seed);
// A whole number drawn uniformly from [0, bound) (0 for a bound below 1);
// several draws are combined for bounds past 32767.
int64_t EffectRandOf(int64_t bound);
float RandomRange(float low, float high, float precision);
// value - ((rand() mod 256) mod 2n) x 0.001 with n = trunc(amount x 1000).
float JitterDown(float value, float amount);
