/*
 * Runs a 3D preview inside a window: an off-screen target, a camera and a row of buttons that move
 * and zoom it. Open makes the target and sets the camera to its start view, Update turns the
 * buttons held at that moment into camera steps, and Draw puts the target's picture on screen. The
 * free functions take the camera or character as an argument, so they also work without a panel.
 * Dragging takes the control capture, and Close ends a drag still running before it releases the
 * target.
 */
#include "ui/framework/window_preview_panel.h"

#include "ui/toolkit/frame.h"

#include <bit>

#include "chara/chara_furniture_looks.h"
#include "chara/chara_manager.h"
#include "chara/preview_target_scope.h"
#include "chara/client_chara.h"
#include "engine3d/image_draw.h"
#include "game/game_input_task.h"
#include "ui/toolkit/ctrl_window.h"

namespace {

// Move and zoom speeds are per second and get multiplied by the elapsed time, so a held button
// moves the camera equally far at any frame rate.
constexpr float kPreviewMoveSpeed = 300.0f;
constexpr float kPreviewMoveBound = 500.0f;
constexpr float kPreviewZoomSpeed = 3.0f;
constexpr float kPreviewWheelSpeed = 5.0f;
constexpr int32_t kPreviewCamImageFirst = 2927;
constexpr int32_t kPreviewCamCaptureMode = 2;

}  // namespace

// The bound is tested before the step, so the target can pass it by one step: at 0.02 s a step is
// 6, and a target at 500 goes to 506 and then moves only back. Opposite buttons held together
// cancel out inside the bounds.
void StepPreviewCamera(CCamera& camera, const PreviewCamHeld& held, float seconds) {
    Vector3 target = camera.GetTargetPtr();
    const float step = kPreviewMoveSpeed * seconds;
    if (held[kCamMoveLeft] && target.x >= -kPreviewMoveBound) target.x -= step;
    if (held[kCamMoveRight] && target.x <= kPreviewMoveBound) target.x += step;
    if (held[kCamMoveUp] && target.y <= kPreviewMoveBound) target.y += step;
    if (held[kCamMoveDown] && target.y >= -kPreviewMoveBound) target.y -= step;
    camera.SetTarget(target);
    if (held[kCamZoomIn]) camera.SetZoom(camera.GetZoom() - kPreviewZoomSpeed * seconds);
    if (held[kCamZoomOut]) camera.SetZoom(camera.GetZoom() + kPreviewZoomSpeed * seconds);
}

// The integer division drops partial notches: a delta of 240 counts as 2 and gives 0.2 at 0.02 s,
// while 60 gives 0.
float PreviewWheelZoom(int32_t delta, float seconds) {
    return kPreviewWheelSpeed * seconds * static_cast<float>(delta / 120);
}

// yawSpeed is added whole on each call, not scaled by time, so the turn depends on how often this
// is called.
void TurnPreviewCameraByDrag(CCamera& camera) {
    if (camera.dragActive != 0) camera.SetYaw(camera.GetYaw() + camera.yawSpeed);
}

void ResetPreviewCamera(CCamera& camera) {
    camera.SetZoom(0.4f);
    camera.SetYaw(0.0f);
    camera.SetPitch(0.0f);
    // The bit pattern is the next float above 120, kept exact.
    camera.SetTarget(0.0f, std::bit_cast<float>(0x42F00001u), 0.0f);
}

// Returns false for an unknown picture, but the character is still fully set up, with picture id
// 0. A scale of zero or less becomes 1.
bool DressPreviewChara(CClientBaseChara& chara, int32_t pictureId, float scale, int32_t weaponGraphic) {
    chara.Release();
    chara.SetLive(true);
    chara.SetDead(false);
    chara.SetBlankLook();
    const bool known = FurnitureLookTables::ApplyPicture(chara, pictureId);
    if (!known) chara.SetCurrentPictureId(0);
    chara.SetRightWeaponGraphic(0, weaponGraphic);
    const float s = scale > 0.0f ? scale : 1.0f;
    chara.StartScaleChange(s, 0.0f);
    chara.SetScaleVec(s, s, s);
    chara.RefreshPictEffect(true);
    chara.ReloadModel(0xFFFFFFFFu);
    return known;
}

// The camera is set up even when the target could not be made; the result reports only the target.
// The viewport uses the side lengths from PreviewTargetSide, not the raw width and height.
bool CWindowPreviewPanel::Open(int32_t width, int32_t height, int32_t cameraMode) {
    dxRenderTarget& target = view_.Target();
    const bool made = CreatePreviewTarget(target, width, height);
    CCamera& camera = view_.camera;
    camera.Init();
    camera.SetMode(cameraMode);
    camera.SetViewport(static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(width)),
                       static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(height)));
    ResetPreviewCamera(camera);
    return made;
}

void CWindowPreviewPanel::Close() {
    EndDrag();
    view_.Target().Release();
}

bool CWindowPreviewPanel::HasTarget() const { return view_.Target().IsCreated(); }

void CWindowPreviewPanel::CreateButtons(vanta::CCtrlBase* owner,
                                        const std::array<platform::Rect, kPreviewCamButtonCount>& rects) {
    for (int32_t i = 0; i < kPreviewCamButtonCount; ++i) {
        vanta::CButton& b = buttons[static_cast<size_t>(i)];
        b.Create(0, rects[static_cast<size_t>(i)], owner, kPreviewCamButtonFirst + i);
        // Each button owns four consecutive images: button 2 starts at 2935 and uses 2935 to 2938.
        const int32_t base = kPreviewCamImageFirst + 4 * i;
        b.SetImages(base, base + 3, base + 1);
        b.SetFocusAndDisabledImages(base + 2, -1);
        // Buttons start hidden until ShowButtons is called.
        b.ShowWindow(0);
    }
}

void CWindowPreviewPanel::ShowButtons(bool zoom, bool move) {
    for (int32_t i = 0; i < kPreviewCamButtonCount; ++i) {
        vanta::CButton& b = buttons[static_cast<size_t>(i)];
        // Relies on the button order: indexes up to kCamMoveDown move, the later ones zoom.
        if (b.IsCreated()) b.ShowWindow((i <= kCamMoveDown ? move : zoom) ? 1 : 0);
    }
}

void CWindowPreviewPanel::MoveButtons(const std::array<platform::Rect, kPreviewCamButtonCount>& rects) {
    for (int32_t i = 0; i < kPreviewCamButtonCount; ++i) {
        vanta::CButton& b = buttons[static_cast<size_t>(i)];
        const platform::Rect& r = rects[static_cast<size_t>(i)];
        if (b.IsCreated()) b.SetWindowPos(0, r.left, r.top, r.Width(), r.Height(), vanta::kPlaceOnly);
    }
}

PreviewCamHeld CWindowPreviewPanel::HeldButtons() const {
    PreviewCamHeld held{};
    for (int32_t i = 0; i < kPreviewCamButtonCount; ++i) {
        const vanta::CButton& b = buttons[static_cast<size_t>(i)];
        // A hidden button never counts as held, even if its check state is still 1.
        held[static_cast<size_t>(i)] = b.IsCreated() && b.IsVisible() && b.GetCheck() == 1;
    }
    return held;
}

void CWindowPreviewPanel::Update(float seconds) { StepPreviewCamera(view_.camera, HeldButtons(), seconds); }

void CWindowPreviewPanel::Wheel(int32_t delta, float seconds) {
    CCamera& camera = view_.camera;
    camera.SetZoom(camera.GetZoom() + PreviewWheelZoom(delta, seconds));
}

void BeginPreviewCameraDrag(vanta::CCtrlBase* owner, CCamera& camera) {
    vanta::SetCtrlCapture(owner, nullptr, kPreviewCamCaptureMode);
    SetPreviewDragOwner(camera, owner);
    SetWindowModelDragging(1);
}

void EndPreviewCameraDrag(CCamera& camera) {
    vanta::ReleaseCtrlCapture();
    SetWindowModelDragging(0);
    ClearPreviewDragOwner(camera);
    camera.dragActive = 0;
    // Clearing the speed keeps the last turn from carrying over into the next drag.
    camera.yawSpeed = 0.0f;
}

void CWindowPreviewPanel::BeginDrag(vanta::CCtrlBase* owner) {
    BeginPreviewCameraDrag(owner, view_.camera);
    dragging_ = true;
}

void CWindowPreviewPanel::EndDrag() {
    // Without a drag of its own the panel leaves the capture alone, so Close can call this at any
    // time.
    if (!dragging_) return;
    dragging_ = false;
    EndPreviewCameraDrag(view_.camera);
}

void CWindowPreviewPanel::Draw(const platform::Rect& screen) const {
    vanta::DrawRenderTargetPicture(view_.Target(), screen, 1.0f);
}
