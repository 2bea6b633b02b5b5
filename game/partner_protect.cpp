#include "game/partner_protect.h"

#include <algorithm>

#include "chara/chara_manager.h"
#include "field/camera.h"
#include "game/player_actions.h"
#include "game/skill_use.h"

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

bool CPartnerProtectMng::IsInStage() { return g_running && (g_protect.state == 2 || g_protect.state == 3); }
int32_t CPartnerProtectMng::GetState() { return g_protect.state; }
void CPartnerProtectMng::SetState(int32_t state) { g_protect.state = state; }
float CPartnerProtectMng::GetCameraDistance() { return g_protect.distance; }
const float* CPartnerProtectMng::GetCameraPoint() { return g_protect.point; }
void CPartnerProtectMng::SetTurnEnd(float radians) { g_protect.turnEnd = radians; }
float CPartnerProtectMng::GetTurnEnd() { return g_protect.turnEnd; }

void CPartnerProtectMng::ApplyCamera() {
    if (g_protect.state == 0) return;
    CCamera& camera = GetMainCamera();
    camera.SetTarget(g_protect.point[0], g_protect.point[1], g_protect.point[2]);
    camera.SetYaw(g_protect.yaw);
    camera.SetPitch(g_protect.pitch);
    if (g_protect.state == 3) camera.SetZoom(1.0f);
}

void CPartnerProtectMng::PanFreeView(float dx, float dz) {
    constexpr float kLimit = 2048.0f;
    g_protect.point[0] = std::clamp(g_protect.point[0] + dx, -kLimit, kLimit);
    g_protect.point[2] = std::clamp(g_protect.point[2] + dz, -kLimit, kLimit);
}

void CPartnerProtectMng::TurnFreeView(float angle) { g_protect.yaw += angle; }
float CPartnerProtectMng::GetFreeViewYaw() { return g_protect.yaw; }

namespace {

constexpr int32_t kStageGroundSkill = 5600;
constexpr int32_t kStageTargetSkill = 5601;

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
