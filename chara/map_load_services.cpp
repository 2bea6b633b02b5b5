#include "chara/map_load_services.h"

#include <atomic>

#include "chara/chara_manager.h"

namespace {

std::atomic<int32_t> g_loadedNpcMap{0};
std::atomic<int32_t> g_refusals{0};

}  // namespace

bool CharaMngLoadNpcs(int32_t mapId) {
    int32_t refusals = g_refusals.load();
    while (refusals > 0) {
        if (g_refusals.compare_exchange_weak(refusals, refusals - 1)) return false;
    }
    g_loadedNpcMap.store(mapId);
    return true;
}

bool NpcLoadingBuilt() { return false; }

bool LoadMonsterModelCache() { return false; }

void CharaMngMapChangeReset(int32_t serverChange) {
    g_loadedNpcMap.store(0);
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->MapChangeReset(serverChange);
}

int32_t GetLoadedNpcMap() { return g_loadedNpcMap.load(); }
void SetNpcLoadRefusals(int32_t count) { g_refusals.store(count); }
int32_t GetNpcLoadRefusals() { return g_refusals.load(); }
