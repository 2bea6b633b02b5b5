#include "field/field_tasks.h"

#include "core/thread/frame_timer.h"
#include "app/ingame_utils.h"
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

// The map's share of each frame: the map objects and free display objects
// are culled and animated while the own player exists, and the scene
// scripts run on with the frame time.
int32_t MapTaskExec(TaskNode*) {
    CFieldMap& field = CFieldMap::Instance();
    // While the loading job fills the map the objects are not the main thread's.
    const MapObjectView view = GameMapObjectView();
    if (view.hasReference && field.IsDataLoaded()) {
        int32_t x = 0, y = 0;
        field.GroundAttr().WorldToCell(view.reference, &x, &y);
        field.MapObjects().centreX = x;
        field.MapObjects().centreY = y;
        field.MapObjects().Update(GetFrameDeltaTime(), view);
        field.FreeDisplay().Update(GetFrameDeltaTime(), view, GetRenderRange(2));
    }
    HscScriptList::Instance().Tick(GetFrameDeltaTime());
    return 0;
}

// The scripts' and the map objects' models let their device resources go
// before the device does.
void MapTaskKill(TaskNode*) {
    HscScriptList::Instance().Clear();
    CFieldMap& field = CFieldMap::Instance();
    field.FreeDisplay().ClearAll();
    field.MapObjects().RemoveAll();
}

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
