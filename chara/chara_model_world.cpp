#include "chara/chara_model_world.h"

#include "chara/chara_manager.h"
#include "field/map_object_manager.h"

std::shared_ptr<platform::gfx::Texture> CCharaModelWorld::RingEmblemTexture(int32_t) { return nullptr; }

std::shared_ptr<platform::gfx::Texture> CCharaModelWorld::MapObjectTexture(int32_t owner) {
    return MapObjectSwapTexture(owner);
}

bool CCharaModelWorld::ShadowOptionOn() {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    // Blobs and silhouettes both reach the ground through the shadow texture.
    return manager != nullptr && manager->GetShadowType() != 0;
}

void InstallCharaModelWorld(bool on) {
    static CCharaModelWorld world;
    SetModelWorld(on ? &world : nullptr);
}
