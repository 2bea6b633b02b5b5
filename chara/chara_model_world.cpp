#include "chara/chara_model_world.h"

#include "chara/chara_manager.h"
#include "chara/player.h"
#include "field/map_object_manager.h"

// The owner's ring emblem once its file is loaded; nothing for a character
// that is no player, has no ring, or whose emblem is still on its way.
std::shared_ptr<platform::gfx::Texture> CCharaModelWorld::RingEmblemTexture(int32_t owner) {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    const CPlayer* player = manager != nullptr ? manager->FindPlayer(owner) : nullptr;
    if (player == nullptr || player->GetRingId() <= 0) return nullptr;
    const RingEmblemEntry* emblem = manager->GetRingEmblem(player->GetRingId());
    return emblem != nullptr && emblem->state == 1 ? emblem->texture.GetTexture() : nullptr;
}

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
