#include "field/camera.h"

#include <array>

namespace {
std::array<float, 16> g_view{};
int32_t g_mode = 0;
}  // namespace

int32_t CCamera::GetMode() { return g_mode; }
void CCamera::SetMode(int32_t mode) { g_mode = mode; }

void CCamera::Init() { g_view.fill(0.0f); }
const float* CCamera::GetViewRecord() { return g_view.data(); }
void CCamera::SetEyePosition(float x, float y, float z) {
    g_view[0] = x;
    g_view[1] = y;
    g_view[2] = z;
}
