#include "chara/map_load_services.h"

#include <atomic>

#include "chara/chara_manager.h"
#include "core/thread/job_manager.h"

namespace {

std::atomic<int32_t> g_loadedNpcMap{0};
std::atomic<int32_t> g_refusals{0};

// The characters are the main thread's: work asked for from the loading
// job runs there (at once without a job manager or on the main thread).
template <typename Fn>
void RunOnMainThread(Fn fn, const char* name) {
    JobManager* jobs = JobManager::GetInstance();
    if (jobs == nullptr || jobs->IsMainThread()) {
        fn();
        return;
    }
    PostJob([fn](int32_t) { fn(); }, JobManager::JOB_TYPE_OTHER, nullptr, true, name);
}

}  // namespace

bool CharaMngLoadNpcs(int32_t mapId) {
    int32_t refusals = g_refusals.load();
    while (refusals > 0) {
        if (g_refusals.compare_exchange_weak(refusals, refusals - 1)) return false;
    }
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    if (manager != nullptr && manager->GetMapChangeCounter() == 2) {
        // A map change came while this one loaded: it goes on, and these
        // NPCs are not made.
        manager->CreateMapNpcs(mapId);
        return false;
    }
    g_loadedNpcMap.store(mapId);
    RunOnMainThread([mapId] {
        if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->CreateMapNpcs(mapId);
    }, "CreateMapNpcs");
    return true;
}

void LoadMonsterModelCache() {
    RunOnMainThread([] {
        if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->PrepareMonsterModelCache();
    }, "PrepareMonsterModelCache");
}

void LoadCombatNpcModelCache() {
    RunOnMainThread([] {
        if (CCharaMngForCli* m = CCharaMngForCli::Get()) m->PrepareCombatNpcModelCache();
    }, "PrepareCombatNpcModelCache");
}

void CharaMngMapChangeReset(int32_t serverChange) {
    g_loadedNpcMap.store(0);
    if (CCharaMngForCli* manager = CCharaMngForCli::Get()) manager->MapChangeReset(serverChange);
}

int32_t GetLoadedNpcMap() { return g_loadedNpcMap.load(); }
void SetNpcLoadRefusals(int32_t count) { g_refusals.store(count); }
int32_t GetNpcLoadRefusals() { return g_refusals.load(); }
