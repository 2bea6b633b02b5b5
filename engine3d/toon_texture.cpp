/*
 * Keeps one shared reference in a function-local static that starts empty; setting another texture
 * drops this reference to the previous one, and setting null empties it.
 */
#include "engine3d/toon_texture.h"

namespace {
std::shared_ptr<platform::gfx::Texture>& Toon() {
    static std::shared_ptr<platform::gfx::Texture> texture;
    return texture;
}
}  // namespace

bool SetToonTexture(std::shared_ptr<platform::gfx::Texture> texture) {
    Toon() = std::move(texture);
    return Toon() != nullptr;
}

void ReleaseToonTexture() { Toon().reset(); }

platform::gfx::Texture* GetToonTexture() { return Toon().get(); }

std::shared_ptr<platform::gfx::Texture> GetToonTextureShared() { return Toon(); }
