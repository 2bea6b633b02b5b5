/*
 * Sets up the camera and light of the login scenes and draws their room, effects and outline
 * strips. The view is held in the shared main camera: SetUpSceneView has to run first,
 * UpdateSceneCamera then refits it to the desktop, and the eye point and rays are read back from
 * it. The room is drawn by filling a render queue from that eye point and flushing it to the
 * device.
 */
#include "windows/login/chara_select_view.h"

#include <algorithm>
#include <cmath>

#include "chara/chara_load_parser.h"
#include "effect/effect_manager.h"
#include "engine3d/camera.h"
#include "engine3d/device_wrapper.h"
#include "engine3d/model_queries.h"
#include "engine3d/render_queue.h"
#include "field/model_blend.h"
#include "platform/gfx/d3d_constants.h"
#include "engine3d/game_model.h"
#include "engine3d/image_draw.h"
#include "engine3d/texture_file.h"
#include "field/camera.h"
#include "field/light.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/scene_images.h"

namespace {

constexpr const char* kRoomModel = "C_SEL_ROOM.TXT";
constexpr float kPi = 3.14159265358979f;
constexpr float kVerticalFieldOfView = kPi / 4.0f;
// The selection and creation scenes are lit by the map light (row 0 of the
// light table while no map is loaded), not by the previews' fixed light.
constexpr int32_t kSceneLightFromMap = 0;
constexpr uint32_t kWhite = 0xFFFFFFFF;

Vector3 Normalised(const Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector comes back unchanged, which avoids dividing by zero.
    return length > 0.0f ? Vector3{v.x / length, v.y / length, v.z / length} : v;
}

vanta::Rect DesktopRect() {
    const vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    return desktop != nullptr ? desktop->rect : vanta::Rect{0, 0, 640, 480};
}

// The desktop's size as the viewport, with the lens keeping its vertical
// angle (the camera takes the angle across).
void FitToDesktop(CCamera& camera) {
    const vanta::Rect d = DesktopRect();
    // At least one pixel each way, so the aspect below never divides by zero.
    const int32_t width = std::max(d.Width(), 1);
    const int32_t height = std::max(d.Height(), 1);
    camera.SetViewport(width, height);
    const float aspect = static_cast<float>(height) / static_cast<float>(width);
    // Turns the fixed 45 degrees of height into the angle across. At 640x480 the aspect is 0.75,
    // and 2 * atan(0.414 / 0.75) gives about 57.8 degrees.
    camera.SetFov(2.0f * std::atan(std::tan(kVerticalFieldOfView / 2.0f) / aspect));
}

}  // namespace

bool LoadSelectionRoom(CShadowedModel& room) {
    if (!CCharaLoadParser::Client().LoadModel(&room, kRoomModel, true, 0, 0, false)) return false;
    room.channels[0].flags = dxMotionChannel::kPlaying | dxMotionChannel::kLoop;
    room.Update(0.0f, true, false);
    return true;
}

Quaternion SceneCameraOrientation(const Vector3& eye) {
    const Vector3 v = Normalised(eye);
    // The unit vector's y is the sine of the elevation and is used as the angle itself. For the
    // scene's eye it is 0.260 against a true 0.263 radians, and q becomes roughly (0.125, 0, 0,
    // 0.992).
    const float s = std::sin(v.y / 2.0f);
    const float c = std::cos(v.y / 2.0f);
    Quaternion q{-v.z * s, 0.0f, v.x * s, c};
    // The axis (-z, 0, x) is shorter than one unless the eye is level, so the quaternion has to be
    // normalised again.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quaternion{q.x / length, q.y / length, q.z / length, q.w / length};
}

void SetUpSceneView() {
    GetLight().SetDefault();
    CCamera& camera = GetMainCamera();
    camera.PushSlot();
    camera.SetMode(kCameraModeManual);
    camera.SetTarget(kSceneCameraTarget);
    camera.SetEyePosition(kSceneCameraEye);
    camera.SetNear(kSceneCameraNear);
    camera.SetFar(kSceneCameraFar);
    FitToDesktop(camera);
    camera.SetOrientation(SceneCameraOrientation(kSceneCameraEye));
    camera.Update();
}

void UpdateSceneCamera() {
    CCamera& camera = GetMainCamera();
    FitToDesktop(camera);
    camera.Update();
}

Vector3 SceneCameraEye() { return GetMainCamera().GetViewRecord().position; }

dxRay SceneRay(int32_t x, int32_t y) { return GetMainCamera().MakeRay(x, y, true); }

void ApplySceneLight() { GetLight().Apply(kSceneLightFromMap); }

void DrawSceneOutline(const CTextureFile* outline) {
    // The width test also guards the loop, whose step is the width and would never advance at
    // zero.
    if (outline == nullptr || !outline->IsLoaded() || outline->Width() <= 0) return;
    const vanta::Rect d = DesktopRect();
    const int32_t w = outline->Width();
    const float bottom = static_cast<float>(d.Height() - outline->Height());
    // The last tile may run past the right edge: a picture 256 wide on a desktop of 640 is drawn
    // at 0, 256 and 512.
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

void DrawSceneRoom(dxRenderQueue& queue, CShadowedModel& room) {
    queue.Clear();
    AddLodPartsToDrawList(queue, SceneCameraEye(), room, true);
    // Without a device the parts stay queued until the next call clears them.
    if (GetDeviceWrapper() == nullptr || !GetDeviceWrapper()->device) return;
    SetRenderStateCached(platform::gfx::D3DRS_MULTISAMPLEANTIALIAS, 0);
    SetRenderStateCached(platform::gfx::D3DRS_DITHERENABLE, 0);
    SetModelBlendFlag(false);
    queue.callback = StandardModelDrawCallback;
    queue.Flush(nullptr);
}
