/*
 * Reads and writes the render ranges directly in the client settings and lets the main camera's
 * mode override some of the reads. Cursor requests and point projection are handed on to the
 * cursor, the device and the camera. Nothing is cached here, so a change of settings or camera
 * mode shows at the next call.
 */
#include "field/ingame_view.h"

#include <algorithm>

#include "engine3d/device_wrapper.h"
#include "engine3d/math3d.h"
#include "field/camera.h"
#include "field/field_tasks.h"
#include "services/settings/client_settings.h"

namespace {

// The three ranges are the settings "RenderRangeChara", "RenderRangeShadow"
// and "RenderRangeMapObj".
int32_t& StoredRenderRange(int32_t kind) {
    SettingsBlock& block = GetClientSettings().block;
    // Any kind other than 0 or 1 lands on the map object range, so callers check the kind first.
    return kind == 0 ? block.RenderRangeChara : (kind == 1 ? block.RenderRangeShadow : block.RenderRangeMapObj);
}

bool IsWideCameraMode() {
    const int32_t mode = GetMainCamera().GetMode();
    return mode == 14 || mode == 24;
}

}  // namespace

int32_t GetRenderRange(int32_t kind) {
    if ((kind == 0 || kind == 2) && IsWideCameraMode()) return 128;
    if (kind < 0 || kind > 2) return 120;
    // Clamped on reading too, since the settings block can be written without going through
    // SetRenderRange.
    return std::max(StoredRenderRange(kind), 1);
}

void SetRenderRange(int32_t kind, int32_t value) {
    if (kind < 0 || kind > 2) return;
    // Stores even in a wide camera mode, where kinds 0 and 2 keep reading 128 until the mode
    // changes.
    StoredRenderRange(kind) = std::max(value, 1);
}

int32_t GetEffectRenderRange() {
    if (IsWideCameraMode()) return 128;
    // The shorter range wins: 80 for characters and 60 for map objects give 60.
    return std::min(GetRenderRange(0), GetRenderRange(2));
}

void SetMouseCursorKind(int32_t kind) {
    if (CMouseCursor* cursor = GetMouseCursor()) cursor->RequestKind(kind);
}

Vector3 WorldToScreen(const Vector3& world) {
    platform::gfx::Device* device = GetEngineDevice();
    if (device == nullptr) return {};
    platform::gfx::Viewport deviceViewport;
    device->GetViewport(&deviceViewport);
    const CCamera& camera = GetMainCamera();
    // The size comes from the camera and only the depth range from the device.
    const dxViewportRect viewport{0.0f,
                                  0.0f,
                                  static_cast<float>(camera.GetViewportWidth()),
                                  static_cast<float>(camera.GetViewportHeight()),
                                  deviceViewport.minZ,
                                  deviceViewport.maxZ};
    return ProjectPoint(world, viewport, camera.GetProjMatrix(), camera.GetViewMatrix(), Matrix4{});
}
