#include "field/map_services.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {

struct FieldMapState {
    std::mutex mutex;  // guards kinds
    std::map<int32_t, int32_t> kinds;
    std::atomic<int32_t> currentMap{0};
    std::atomic<bool> dataLoaded{false};
};

FieldMapState& State() {
    static FieldMapState state;
    return state;
}

}  // namespace

int32_t GetCurrentMapId() { return State().currentMap.load(); }

int32_t GetMapKind(int32_t mapId) {
    std::lock_guard<std::mutex> lock(State().mutex);
    auto it = State().kinds.find(mapId);
    return it == State().kinds.end() ? 0 : it->second;
}

void SetMapKind(int32_t mapId, int32_t kind) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().kinds[mapId] = kind;
}

void RequestMapLoad(int32_t mapId, int32_t, int32_t, int32_t) {
    State().currentMap.store(mapId);
    State().dataLoaded.store(false);
}

void LoadMapData() { State().dataLoaded.store(true); }
void ReleaseMapData() { State().dataLoaded.store(false); }
bool IsMapDataLoaded() { return State().dataLoaded.load(); }

namespace {
const dxOctree* g_groundPickOctree = nullptr;
}  // namespace

const dxOctree* GetGroundPickOctree() { return g_groundPickOctree; }
void SetGroundPickOctree(const dxOctree* octree) { g_groundPickOctree = octree; }

// The map name table comes with the map names; until then no map has a
// display map of its own.
int32_t GetDisplayMapId(int32_t) { return 0; }
