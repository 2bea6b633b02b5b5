#pragma once
// The effect manager as the shell uses it.
#include <cstdint>
#include <map>
#include <memory>

#include "effect/effect.h"

class CCtrl_SndSE;

// The effect manager's sound-effect controller, null while it has none.
CCtrl_SndSE* GetEffectMngSEControl();
void SetEffectMngSEControl(CCtrl_SndSE* control);

// The effect manager's reset at logout.
void ResetEffectManager();
int32_t GetEffectManagerResets();

// Running effect instances by id: ids are positive running numbers, never
// reused; -1 means not played.
class CEffectManager {
public:
    // Starts an instance of the effect at the position; its id.
    int32_t PlayEffectWithTargetAuto(int32_t effectNumber, const float position[3], uint32_t ownerId,
                                     uint32_t targetId, int32_t kindFlags, float scale, const void* playback);
    // Ends the instance (ids 0 or less are ignored).
    void StopEffect(int32_t id);
    // The running instance, or null once it ended.
    CEffect* FindEffect(int32_t id) const;
    void Clear();

private:
    int32_t nextId_ = 1;
    std::map<int32_t, std::unique_ptr<CEffect>> running_;
};
CEffectManager& GetEffectManager();
