#include "field/field_tasks.h"

#include "field/field_map.h"

namespace {

struct FieldState {
    bool route = false;
    int32_t cameraWorkBandResets = 0;
    int32_t mapResets = 0;
};

FieldState& State() {
    static FieldState state;
    return state;
}

}  // namespace

namespace {

// The field's start: the per-map tables are read once, before any map.
int32_t MapTaskInit(TaskNode*) {
    CFieldMap::Instance().LoadMapTables();
    return 0;
}

}  // namespace

TaskNode* CreateMapTask(TaskNode* parent) {
    return Task_CreateStarted(TaskDesc{.parent = parent, .tag = kTagPeld, .id = kMapTaskId, .init = MapTaskInit});
}

void CWorldNodeManager::ClearRoute() { State().route = false; }
bool CWorldNodeManager::HasRoute() { return State().route; }
void CWorldNodeManager::SetRoute(bool present) { State().route = present; }

void ResetCameraWorkBand() { ++State().cameraWorkBandResets; }
int32_t GetCameraWorkBandResets() { return State().cameraWorkBandResets; }
void ResetFieldMap() { ++State().mapResets; }
int32_t GetFieldMapResets() { return State().mapResets; }
