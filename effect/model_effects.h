#pragma once
// What the game model classes use of the effect manager: model effects
// started, stopped, shown and looked up by node through the manager's
// instances. The effect task installs it in the engine's effect manager slot.
#include "engine3d/game_model.h"

class CModelEffects final : public dxModelEffects {
public:
    bool IsGameEffectManager() const override { return true; }
    int32_t PlayModelEffect(int32_t number, int32_t owner, int32_t target, uint32_t kindFlags, float scale,
                            const Vector3& position) override;
    void StopInstance(int32_t instance) override;
    void SetInstanceVisible(int32_t instance, bool visible) override;
    void SetInstanceShowCode(int32_t instance, int32_t code) override;
    // The node's current texture and texture scroll.
    bool FindNode(int32_t instance, const std::string& node, dxEffectNodeState* out) override;
};

// Sets (on) or clears the engine's effect manager slot.
void InstallModelEffects(bool on);
