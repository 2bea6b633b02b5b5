/*
 * Keeps and switches the stage camera's view, and starts the stage's two own skills. SetViewMode
 * stores the view being left in g_saved, then loads the new one into g_protect or straight into
 * the main camera. Panning and turning change g_protect, which ApplyCamera copies to the camera.
 * LeaveStageView undoes a stage view on the way out.
 */
#include "game/partner_protect.h"

#include <algorithm>

#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "field/camera.h"
#include "field/map_env_record.h"
#include "game/player_actions.h"
#include "game/skill_use.h"
#include "services/desktop_view.h"
#include "ui/toolkit/ctrl_window.h"

namespace {
bool g_running = false;
}

bool IsPartnerProtectStageRunning() { return g_running; }
void SetPartnerProtectStageRunning(bool running) { g_running = running; }

namespace {
struct ProtectCamera {
    int32_t state = 0;
    float distance = 2000.0f;
    float point[3] = {0.0f, 0.0f, 0.0f};
    float yaw = 0.0f;
    float pitch = 0.34906587f;
    float turnEnd = 0.0f;
};
ProtectCamera g_protect;
}  // namespace

bool CPartnerProtectMng::IsInStage() {
    return (g_protect.state == 2 || g_protect.state == 3) &&
           GetCharaWorld().GetMapKind() == partner_protect_rooms::kStageMapKind;
}
int32_t CPartnerProtectMng::GetState() { return g_protect.state; }
void CPartnerProtectMng::SetState(int32_t state) { g_protect.state = state; }
float CPartnerProtectMng::GetCameraDistance() { return g_protect.distance; }
const float* CPartnerProtectMng::GetCameraPoint() { return g_protect.point; }
void CPartnerProtectMng::SetTurnEnd(float radians) { g_protect.turnEnd = radians; }
float CPartnerProtectMng::GetTurnEnd() { return g_protect.turnEnd; }

namespace {
constexpr int32_t kStageCameraMode = 24;
// About 89 degrees in radians, just short of looking straight down.
constexpr float kTopPitch = 1.553343f;
constexpr float kOverviewZoom = 10000.0f;
// The normal set serves states 0 and 1 together, the free set state 2. The overview saves nothing
// and starts at the origin each time.
struct SavedViews {
    float normalYaw = 0.0f, normalPitch = 0.0f, normalZoom = 1.0f;
    float freeX = 0.0f, freeZ = 0.0f, freeYaw = 0.0f, freeZoom = 0.5f;
    uint8_t fogOn = 0;  // the map's fog switch while a free view has it off
};
SavedViews g_saved;

// The free view and the overview hide the interface; the windows that matter
// on the stage show themselves again (IsInStage).
void ShowStageInterface(bool show) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    // In screenshot mode hiding still goes through but showing does not, so leaving a free view
    // then keeps the interface hidden.
    if (show && ScreenshotMode != 0) return;
    desktop->ShowWindow(show ? 1 : 0);
}
}  // namespace

void CPartnerProtectMng::SetViewMode(int32_t mode) {
    CCamera& camera = GetMainCamera();
    if (camera.GetMode() != kStageCameraMode) return;
    mode = std::clamp(mode, 0, 3);
    const int32_t old = g_protect.state;
    // Going 1, 2, 3, 0 stores the fog switch at the first step only. The step from 2 to 3 must not
    // store it, or the 0 set for the free view would replace the map's own value.
    if (old == 0 || old == 1) {
        g_saved.normalYaw = camera.GetYaw();
        g_saved.normalPitch = camera.GetPitch();
        g_saved.normalZoom = camera.GetZoom();
        g_saved.fogOn = MapEnvRecord::Instance().GetFogBlock().fogOn;
    } else if (old == 2) {
        g_saved.freeX = g_protect.point[0];
        g_saved.freeZ = g_protect.point[2];
        g_saved.freeYaw = g_protect.yaw;
        // Read before the switch, while the camera still has the free view's zoom and not the
        // overview's.
        g_saved.freeZoom = camera.GetZoom();
    }
    g_protect.state = mode;
    const Vector3& target = camera.GetTargetPtr();
    if (mode == 0 || mode == 1) {
        camera.SetYaw(g_saved.normalYaw);
        camera.SetPitch(g_saved.normalPitch);
        camera.SetZoom(g_saved.normalZoom);
        MapEnvRecord::Instance().SetFogSwitch(g_saved.fogOn);
        if (old == 2 || old == 3) ShowStageInterface(true);
    } else if (mode == 2) {
        g_protect.point[0] = g_saved.freeX;
        // The height comes from the current target, since the free view moves only in x and z.
        g_protect.point[1] = target.y;
        g_protect.point[2] = g_saved.freeZ;
        g_protect.yaw = g_saved.freeYaw;
        g_protect.pitch = kTopPitch;
        camera.SetZoom(g_saved.freeZoom);
    } else {
        g_protect.point[0] = 0.0f;
        g_protect.point[1] = target.y;
        g_protect.point[2] = 0.0f;
        g_protect.yaw = 0.0f;
        g_protect.pitch = kTopPitch;
        g_protect.distance = kOverviewZoom;
    }
    if (mode == 2 || mode == 3) {
        MapEnvRecord::Instance().SetFogSwitch(0);
        ShowStageInterface(false);
    }
}

void CPartnerProtectMng::LeaveStageView() {
    const int32_t old = g_protect.state;
    // In state 0 there is no stage view to undo. SetViewMode filled the normal set when it left
    // state 0. Unlike SetViewMode, this does not ask for camera mode 24, so it also works once the
    // camera mode has changed.
    if (old == 0) return;
    if (old == 2) {
        g_saved.freeX = g_protect.point[0];
        g_saved.freeZ = g_protect.point[2];
        g_saved.freeYaw = g_protect.yaw;
    }
    g_protect.state = 0;
    CCamera& camera = GetMainCamera();
    camera.SetYaw(g_saved.normalYaw);
    camera.SetPitch(g_saved.normalPitch);
    camera.SetZoom(g_saved.normalZoom);
    // The interface hidden by the free view comes back with the map change.
    if (old == 2 || old == 3) ShowStageInterface(true);
}

void CPartnerProtectMng::ResetSavedFreeView() {
    g_saved.freeX = 0.0f;
    g_saved.freeZ = 0.0f;
    g_saved.freeYaw = 0.0f;
    // Taken from a fresh SavedViews, so the 0.5 default stands in one place.
    g_saved.freeZoom = SavedViews{}.freeZoom;
}

// The wrap is needed here because SetViewMode clamps: a 4 would stay at 3.
void CPartnerProtectMng::NextViewMode() { SetViewMode(g_protect.state == 3 ? 0 : g_protect.state + 1); }

void CPartnerProtectMng::ApplyCamera() {
    if (g_protect.state == 0) return;
    CCamera& camera = GetMainCamera();
    camera.SetTarget(g_protect.point[0], g_protect.point[1], g_protect.point[2]);
    camera.SetYaw(g_protect.yaw);
    camera.SetPitch(g_protect.pitch);
    if (g_protect.state == 3) camera.SetZoom(1.0f);
}

void CPartnerProtectMng::PanFreeView(float dx, float dz) { SetFreeViewTarget(g_protect.point[0] + dx, g_protect.point[2] + dz); }

// Panning passes through here too: x at 2000 moved by 100 stops at 2048.
void CPartnerProtectMng::SetFreeViewTarget(float x, float z) {
    constexpr float kLimit = 2048.0f;
    g_protect.point[0] = std::clamp(x, -kLimit, kLimit);
    g_protect.point[2] = std::clamp(z, -kLimit, kLimit);
}

void CPartnerProtectMng::TurnFreeView(float angle) { g_protect.yaw += angle; }
float CPartnerProtectMng::GetFreeViewYaw() { return g_protect.yaw; }

namespace {

constexpr int32_t kStageGroundSkill = 5600;
constexpr int32_t kStageTargetSkill = 5601;

// The result comes from use alone, which runs after TryUseSkill. The reserved action and the
// action mode are put back whether or not it started, but are left alone when there is no player
// character.
template <class Use>
bool UseStageSkill(int32_t skill, Use use) {
    CCharaMngForCli* m = CCharaMngForCli::Get();
    if (m == nullptr || m->GetMyPlayerChara() == nullptr) return false;
    TryUseSkill(skill, 1);
    const bool started = use();
    SetReservedAction(kReserveNone);
    SetActionMode(kModeNormal);
    return started;
}

}  // namespace

bool CPartnerProtectMng::UseStageGroundSkill(int32_t x, int32_t y) {
    return UseStageSkill(kStageGroundSkill, [&] { return UseSkillOnGround(x, y); });
}

bool CPartnerProtectMng::UseStageTargetSkill(int32_t charaId) {
    return UseStageSkill(kStageTargetSkill, [&] { return UseSkillOnCharacter(charaId); });
}
