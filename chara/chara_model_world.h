#pragma once
// What the game model classes use of the characters and the field: ring
// emblem and map-object textures and the shadow option. The character task
// installs it while it lives.
#include "engine3d/game_model.h"

class CCharaModelWorld final : public dxModelWorld {
public:
    // Emblem images are not kept yet: no texture.
    std::shared_ptr<platform::gfx::Texture> RingEmblemTexture(int32_t owner) override;
    // Map objects have no texture variations yet: no texture.
    std::shared_ptr<platform::gfx::Texture> MapObjectTexture(int32_t owner) override;
    // On while the character manager draws shadow maps (shadow type 2).
    bool ShadowOptionOn() override;
};

// Sets (on) or clears the engine's model world.
void InstallCharaModelWorld(bool on);
