#include "field/field_tasks.h"

#include "core/thread/frame_timer.h"
#include "field/field_map.h"
#include "field/scene_script.h"

namespace {

struct FieldState {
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

// The map's share of each frame: its scene scripts run on with the frame time.
int32_t MapTaskExec(TaskNode*) {
    HscScriptList::Instance().Tick(GetFrameDeltaTime());
    return 0;
}

// The scripts' models let their device resources go before the device does.
void MapTaskKill(TaskNode*) { HscScriptList::Instance().Clear(); }

}  // namespace

TaskNode* CreateMapTask(TaskNode* parent) {
    const TaskDesc desc{.parent = parent, .tag = kTagPeld, .id = kMapTaskId, .init = MapTaskInit, .exec = MapTaskExec,
                        .kill = MapTaskKill};
    return Task_CreateStarted(desc);
}


void ResetCameraWorkBand() { ++State().cameraWorkBandResets; }
int32_t GetCameraWorkBandResets() { return State().cameraWorkBandResets; }
void ResetFieldMap() {
    HscScriptList::Instance().Clear();
    ++State().mapResets;
}
int32_t GetFieldMapResets() { return State().mapResets; }
