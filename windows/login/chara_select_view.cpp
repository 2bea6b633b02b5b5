#include "windows/login/chara_select_view.h"

#include <algorithm>
#include <cmath>

#include "engine3d/camera.h"
#include "chara/chara_load_parser.h"
#include "effect/effect_manager.h"
#include "engine3d/game_model.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/image_draw.h"
#include "engine3d/texture_file.h"
#include "field/camera.h"
#include "platform/gfx/d3d_constants.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/scene_images.h"

namespace {

constexpr const char* kRoomModel = "C_SEL_ROOM.TXT";
constexpr int32_t kRoomLodVariant = 1;
constexpr float kPi = 3.14159265358979f;
constexpr float kVerticalFieldOfView = kPi / 4.0f;
constexpr uint32_t kAmbientColour = 0xFF4C4C4C;
constexpr uint32_t kWhite = 0xFFFFFFFF;

Vector3 Normalised(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? Vector3{v.x / length, v.y / length, v.z / length} : v;
}

vanta::Rect DesktopRect() {
    const vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    return desktop != nullptr ? desktop->rect : vanta::Rect{0, 0, 640, 480};
}

// Viewport and lens from the desktop's size, then the matrices.
void FitCamera(dxCamera& camera) {
    const vanta::Rect d = DesktopRect();
    camera.viewport = dxCameraViewport{0, 0, std::max(d.Width(), 1), std::max(d.Height(), 1)};
    camera.aspect = static_cast<float>(camera.viewport.height) / static_cast<float>(camera.viewport.width);
    camera.verticalAngle = kVerticalFieldOfView;
    camera.focal = camera.aspect / std::tan(kVerticalFieldOfView / 2.0f);
    camera.fieldOfView = 2.0f * std::atan(1.0f / camera.focal);
    camera.UpdateMatrices();
}

platform::gfx::Light DefaultMapLight() {
    platform::gfx::Light light;
    light.type = platform::gfx::D3DLIGHT_DIRECTIONAL;
    light.diffuse = {0.65f, 0.65f, 0.65f, 1.0f};
    light.specular = {1.0f, 1.0f, 1.0f, 1.0f};
    light.ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    const Vector3 d = Normalised(Vector3{0.5f, -0.5f, 1.0f});
    light.direction = {d.x, d.y, d.z};
    return light;
}

}  // namespace

bool LoadSelectionRoom(CShadowedModel& room) {
    if (!CCharaLoadParser::Client().LoadModel(&room, kRoomModel, kRoomLodVariant, 0, 0, 0)) return false;
    room.channels[0].flags = dxMotionChannel::kPlaying | dxMotionChannel::kLoop;
    room.Update(0.0f, true, false);
    return true;
}

Quaternion SceneCameraOrientation(const Vector3& eye) {
    const Vector3 v = Normalised(eye);
    const float s = std::sin(v.y / 2.0f);
    const float c = std::cos(v.y / 2.0f);
    Quaternion q{-v.z * s, 0.0f, v.x * s, c};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quaternion{q.x / length, q.y / length, q.z / length, q.w / length};
}

void SetUpSceneView() {
    dxCamera& camera = CCamera::CurrentSlot();
    camera.position = kSceneCameraEye;
    camera.orientation = SceneCameraOrientation(kSceneCameraEye);
    camera.nearZ = kSceneCameraNear;
    camera.farZ = kSceneCameraFar;
    FitCamera(camera);
}

void UpdateSceneCamera() {
    FitCamera(CCamera::CurrentSlot());
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (wrapper != nullptr && wrapper->device) ApplyCamera(CCamera::CurrentSlot());
}

Vector3 SceneCameraEye() { return CCamera::CurrentSlot().position; }

dxRay SceneRay(int32_t x, int32_t y) { return CCamera::CurrentSlot().ScreenToRay(x, y, true); }

void ApplySceneLight() {
    dxDeviceWrapper* wrapper = GetDeviceWrapper();
    if (wrapper == nullptr || !wrapper->device) return;
    wrapper->device->SetLight(0, DefaultMapLight());
    wrapper->device->LightEnable(0, true);
    SetRenderStateCached(platform::gfx::D3DRS_AMBIENT, kAmbientColour);
}

void DrawSceneOutline(const CTextureFile* outline) {
    if (outline == nullptr || !outline->IsLoaded() || outline->Width() <= 0) return;
    const vanta::Rect d = DesktopRect();
    const int32_t w = outline->Width();
    const float bottom = static_cast<float>(d.Height() - outline->Height());
    for (int32_t x = 0; x < d.Width(); x += w) {
        const float fx = static_cast<float>(x);
        DrawImagePartsAt(outline->PartCount(), outline->Parts().data(), fx, 0.0f, 0.0f, kWhite, 0.0f, false, false);
        DrawImagePartsAt(outline->PartCount(), outline->Parts().data(), fx, bottom, 0.0f, kWhite, 0.0f, false, false);
    }
}

void DrawSceneEffects() {
    ApplySceneLight();
    DrawEffectLists(kScenePassEffects);
}
