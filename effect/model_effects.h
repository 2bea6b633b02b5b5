#pragma once
// What the game model classes use of the effect manager: model effects
// started, stopped and shown through the effect manager's instances. The
// effect task installs it in the engine's effect manager slot.
#include "engine3d/game_model.h"

class CModelEffects final : public dxModelEffects {
public:
    bool IsGameEffectManager() const override { return true; }
    int32_t PlayModelEffect(int32_t number, int32_t owner, int32_t target, uint32_t kindFlags, float scale,
                            const Vector3& position) override;
    void StopInstance(int32_t instance) override;
    // Effect instances have no show state yet: a hidden instance keeps running.
    void SetInstanceVisible(int32_t instance, bool visible) override;
    // Instances have no nodes yet: false.
    bool FindNode(int32_t instance, const std::string& node, dxEffectNodeState* out) override;
};

// Sets (on) or clears the engine's effect manager slot.
void InstallModelEffects(bool on);
