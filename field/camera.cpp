#include "field/camera.h"

#include <array>

namespace {
std::array<float, 16> g_view{};
int32_t g_mode = 0;
float g_yaw = 0;
std::array<float, 3> g_target{};
std::array<float, 3> g_lookAt{};
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
std::array<dxCamera, CCamera::kSlots> g_slots;
int32_t g_currentSlot = 0;
}  // namespace

dxCamera& CCamera::Slot(int32_t index) {
    return g_slots[static_cast<size_t>(index >= 0 && index < kSlots ? index : 0)];
}
dxCamera& CCamera::CurrentSlot() { return Slot(g_currentSlot); }
void CCamera::SetCurrentSlot(int32_t index) { g_currentSlot = index >= 0 && index < kSlots ? index : 0; }

bool CCamera::IsBoxInFrustum(const Vector3& min, const Vector3& max) {
    const dxCamera& slot = CurrentSlot();
    return !IsBoxOutsidePlanes(FrustumToWorld(slot.frustum, slot.view), dxAABox{min, max});
}

bool CCamera::IsOrientedBoxInFrustum(const std::array<dxPlane, 6>& planes, const dxOrientedBox& box) {
    return !IsOrientedBoxOutsidePlanes(planes, box);
}

float CCamera::GetYaw() { return g_yaw; }
void CCamera::SetYaw(float radians) { g_yaw = radians; }
void CCamera::TurnToDirection(float degrees) { g_yaw = degrees * kDegreesToRadians; }
void CCamera::SetTarget(float x, float y, float z) { g_target = {x, y, z}; }
const float* CCamera::GetTarget() { return g_target.data(); }
void CCamera::LookAt(float x, float y, float z) { g_lookAt = {x, y, z}; }
const float* CCamera::GetLookAt() { return g_lookAt.data(); }

int32_t CCamera::GetMode() { return g_mode; }
void CCamera::SetMode(int32_t mode) { g_mode = mode; }

void CCamera::Init() { g_view.fill(0.0f); }
const float* CCamera::GetViewRecord() { return g_view.data(); }
void CCamera::SetEyePosition(float x, float y, float z) {
    g_view[0] = x;
    g_view[1] = y;
    g_view[2] = z;
}
