#include "field/map_render.h"

#include "chara/chara_manager.h"
#include "chara/chara_pass_hooks.h"
#include "core/thread/frame_timer.h"
#include "effect/lens_flare.h"
#include "field/camera.h"
#include "field/field_map.h"
#include "field/ground_model.h"
#include "services/ingame_utils.h"
#include "field/ingame_view.h"
#include "services/loading_state.h"
#include "media/field_theater.h"
#include "media/theater_screen.h"

namespace {

// The field draws only with its ground model.
CGroundModelForCli* Ground() { return CFieldMap::Instance().GetGroundModel(); }

}  // namespace

void RenderFieldShadowMap() {
    if (CCharaMngForCli* characters = CCharaMngForCli::Get()) characters->RenderShadowMap(TerrainShadowTarget(), nullptr);
}

void RenderWindowPreviewShadows() {
    if (CCharaMngForCli* characters = CCharaMngForCli::Get()) characters->RenderWindowPreviewShadows();
}

void DrawMapEffectsLayer(int32_t) {
    CGroundModelForCli* ground = Ground();
    if (ground == nullptr) return;
    ground->GetOctree().occlusionEnabled = CFieldMap::Instance().GetOcclusionSwitch();
    ground->DrawTranslucent();
}

void DrawMapTerrain() {
    CFieldMap& field = CFieldMap::Instance();
    CGroundModelForCli* ground = Ground();
    if (ground == nullptr) return;
    if (field.GetSkyFlag()) field.GetSky().Draw();
    // The lens flare's ground layer: the elements of pass 1 lie under the
    // ground and the characters, the glare comes with the effects (pass 0).
    DrawLensFlare(1);
    RenderFieldShadowMap();
    ground->GetOctree().occlusionEnabled = field.GetOcclusionSwitch();
    ground->Draw();
    field.NaviMesh().DrawHighlights();
    field.DrawCellOverlay();
    field.MarkTransportAreas();  // drawn with the next frame's highlights
    field.DrawDebugOverlays();
    // The previews share the shadow texture: they overwrite the field's only
    // once the ground has taken it.
    RenderWindowPreviewShadows();
}

void DrawMapObjects() {
    CFieldMap& field = CFieldMap::Instance();
    if (Ground() == nullptr) return;
    // Map objects stand on the ground grid's cells and are drawn around the
    // own player; free display objects stand anywhere. The loading job fills
    // both: they wait for its end.
    if (field.IsDataLoaded()) {
        if (!field.GroundAttr().IsEmpty()) {
            field.MapObjects().renderRange = GetRenderRange(2);
            if (CCharaMngForCli::GetMyPlayer() != nullptr) {
                field.MapObjects().SetOcclusion(field.GetOcclusionSwitch());
                field.MapObjects().Draw();
            }
        }
        field.FreeDisplay().SetOcclusion(field.GetOcclusionSwitch());
        field.FreeDisplay().Draw();
    }
    // The theater screen shows the movie the server opened on it.
    if (CTheaterScreen* theater = GetFieldTheaterScreen()) theater->UpdateScreen();
}

void DrawMapObjectsTranslucent() {
    CFieldMap& field = CFieldMap::Instance();
    if (!field.IsDataLoaded()) return;
    field.MapObjects().DrawTranslucent();
    field.FreeDisplay().DrawTranslucent();
}
// The map objects' labels and balloons over the 3D picture.
void DrawMapObjectIcons() {
    CFieldMap& field = CFieldMap::Instance();
    if (!field.IsDataLoaded()) return;
    const MapObjectView view = GameMapObjectView();
    field.MapObjects().DrawLabels(view);
    field.MapObjects().DrawBalloons(view);
}

namespace {

// The loading job sets the bump up: it is drawn only once the map is loaded.
bool ScreenBumpReady() { return IsLoadingComplete() && CFieldMap::Instance().IsDataLoaded(); }

}  // namespace

void CaptureScreenBump() {
    if (ScreenBumpReady()) CFieldMap::Instance().GetScreenBump().Capture();
}

void DrawScreenBump() {
    if (ScreenBumpReady()) CFieldMap::Instance().GetScreenBump().Draw();
}
