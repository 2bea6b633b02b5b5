#include "field/camera.h"

#include <array>

namespace {
std::array<float, 16> g_view{};
}  // namespace

void CCamera::Init() { g_view.fill(0.0f); }
const float* CCamera::GetViewRecord() { return g_view.data(); }
void CCamera::SetEyePosition(float x, float y, float z) {
    g_view[0] = x;
    g_view[1] = y;
    g_view[2] = z;
}
