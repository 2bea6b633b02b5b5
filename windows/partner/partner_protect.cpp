/*
 * Holds the stage's running flag and camera values in file-wide variables shared by the static
 * methods, and copies the stored point, yaw and pitch to the main camera when ApplyCamera is
 * called.
 */
#include "windows/partner/partner_protect.h"

#include "field/camera.h"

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

// Flag and state are set separately and both are needed here, while ApplyCamera goes by the state
// alone.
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
    // In states 1 and 2 the zoom stays as the camera has it.
    if (g_protect.state == 3) camera.SetZoom(1.0f);
}
