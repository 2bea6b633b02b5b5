#pragma once
// The ramp texture of toon-shaded models, loaded at device restore.
#include <memory>

#include "platform/gfx/direct3d.h"

// Holds the texture; returns whether one is now held.
bool SetToonTexture(std::shared_ptr<platform::gfx::Texture> texture);
void ReleaseToonTexture();
platform::gfx::Texture* GetToonTexture();
// The held texture shared, for binding it (null when none).
std::shared_ptr<platform::gfx::Texture> GetToonTextureShared();
