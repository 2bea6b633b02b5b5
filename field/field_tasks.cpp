#include "field/field_tasks.h"

#include "services/loading_state.h"
#include "chara/chara_manager.h"
#include "core/thread/frame_timer.h"
#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "field/camera_work.h"
#include "field/castle_models.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "field/map_env_record.h"
#include "field/scene_script.h"
#include "field/sun_visibility.h"
#include "media/field_theater.h"
#include "media/theater_screen.h"

namespace {

struct FieldState {
    int32_t mapResets = 0;
};

FieldState& State() {
    static FieldState state;
    return state;
}

}  // namespace

namespace {

// The field's start: its managers and the per-map tables, before any map;
// the lens flare's sun hides behind its ground and objects from now on.
int32_t MapTaskInit(TaskNode*) {
    InstallFieldSunVisibility();
    return CFieldMap::Instance().Create();
}

// The field's share of each frame, once the map is loaded: the ground, the
// sky, the map objects and free display objects round the own player, the
// environment and the scene scripts; the screen bump scrolls on without a
// player too.
int32_t MapTaskExec(TaskNode*) {
    CFieldMap& field = CFieldMap::Instance();
    const float dt = GetFrameDeltaTime();
    // While the loading job fills the map, the map is not the main thread's.
    if (!IsLoadingComplete() || !field.IsDataLoaded()) return 0;
    field.GetScreenBump().UpdateScroll(dt);
    // The movie sources queue their events without telling a window: the
    // theater screen takes them once a frame (a delayed play, the end).
    if (CTheaterScreen* theater = GetFieldTheaterScreen()) OnTheaterGraphEvent(*theater);
    if (CGroundModelForCli* ground = field.GetGroundModel()) ground->Update(dt);
    if (CCharaMngForCli::GetMyPlayer() != nullptr) {
        if (field.GetSkyFlag()) field.GetSky().Update(dt);
        const MapObjectView view = GameMapObjectView();
        if (view.hasReference) {
            int32_t x = 0, y = 0;
            field.GroundAttr().WorldToCell(view.reference, &x, &y);
            field.MapObjects().centreX = x;
            field.MapObjects().centreY = y;
            field.MapObjects().Update(dt, view);
            field.FreeDisplay().Update(dt, view, GetRenderRange(2));
        }
        field.EnvEffects().Update();
        MapEnvRecord::Instance().Tick(dt);
        HscScriptList::Instance().Tick(dt);
    }
    return 0;
}

// The sky and the picking octree go with the task; the scripts' and the map
// objects' models let their device resources go before the device does.
void MapTaskKill(TaskNode*) {
    CFieldMap& field = CFieldMap::Instance();
    field.GetSky().Clear();
    field.ClearPickOctree();
    HscScriptList::Instance().Clear();
    field.FreeDisplay().ClearAll();
    field.MapObjects().RemoveAll();
}

}  // namespace

TaskNode* CreateMapTask(TaskNode* parent) {
    const TaskDesc desc{.parent = parent, .tag = kTagPeld, .id = kMapTaskId, .init = MapTaskInit, .exec = MapTaskExec,
                        .kill = MapTaskKill};
    return Task_CreateStarted(desc);
}


void ResetCameraWorkBand() { CameraWorkPlayer::Stop(); }
void ResetFieldMap() {
    // The server's walls, cell areas and block bits belong to the game
    // scene: their effects stop and nothing of them outlives it.
    CGroundAttrForCli& ground = CFieldMap::Instance().GroundAttr();
    ground.ClearWalls();
    ground.ClearCellAreas();
    ground.ClearDynamicBits();
    CFieldMap::Instance().Unload();
    // The game scene ends: the castle's trigger areas (their effects went
    // with the castle's release) and the garden's notice start over.
    if (CCastleModelSet* castle = GetCastleModels()) castle->ClearTriggerAreas();
    if (CGardenModelSet* garden = GetGardenModels()) garden->ClearHideNoticeShown();
    ++State().mapResets;
}
int32_t GetFieldMapResets() { return State().mapResets; }
