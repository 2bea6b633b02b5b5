/*
 * Runs a preview picture on a render target and a camera that the caller passes in. BuildPreview
 * makes the target and fits the camera to it, UpdatePreviewCamera changes zoom and yaw once per
 * call, and DrawPreviewTarget puts the result on screen. PreviewDrag starts and ends the camera
 * drag, whose dragActive and yawSpeed the update reads. Layout rectangles are window-relative, so
 * the drawing functions add the window's position.
 */
#include "windows/shop/preview_pane.h"

#include "chara/chara_manager.h"
#include "chara/window_preview_view.h"
#include "core/thread/frame_timer.h"
#include "engine3d/image_draw.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "ui/framework/window_preview_panel.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"

namespace {

constexpr uint32_t kPreviewWell = 0xFF101010;
constexpr float kPreviewZoomPerSecond = 3.0f;
constexpr float kPreviewWheelPerNotch = 5.0f;
constexpr int32_t kWheelNotch = 120;

FloatRect PreviewFloatRect(const vanta::Rect& r) {
    return FloatRect{static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right),
                     static_cast<float>(r.bottom)};
}

}  // namespace

WindowParamId PreviewLayout(const char16_t* name, WindowParamId knownId) {
    const WindowParamId id = WindowParamDoc::FindWindowId(name);
    // A negative id means the name was not found; 0 is a valid id.
    return id >= 0 ? id : knownId;
}

vanta::Rect PreviewLayoutPart(WindowParamId layout, const char16_t* part) {
    vanta::Rect r;
    GetLayoutRect(&r, layout, part);
    return r;
}

void CreatePreviewButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                         const std::array<int32_t, 5>& images) {
    constexpr uint32_t kVisible = 0x10000000;
    b.Create(kVisible, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void SetUpPreviewCamera(CCamera& camera, int32_t width, int32_t height, const PreviewCameraSetup& setup) {
    camera.Init();
    camera.SetMode(setup.mode);
    camera.SetViewport(width, height);
    camera.SetZoom(setup.zoom);
    camera.SetYaw(setup.yaw);
    camera.SetPitch(setup.pitch);
    camera.SetTarget(setup.target);
}

void BuildPreview(dxRenderTarget& target, CCamera& camera, const vanta::Rect& preview, const PreviewCameraSetup& setup) {
    CreatePreviewTarget(target, preview.Width(), preview.Height());
    // The viewport takes the target's enlarged sides; the preview's own width and height would
    // leave the camera out of step with the target.
    SetUpPreviewCamera(camera, static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(preview.Width())),
                       static_cast<int32_t>(CCharaMngForCli::PreviewTargetSide(preview.Height())), setup);
}

void DrawPreviewTarget(const dxRenderTarget& target, const vanta::Rect& preview, const vanta::Rect& windowAbs) {
    vanta::Rect dest = preview;
    dest.Offset(windowAbs.left, windowAbs.top);
    if (!target.IsCreated()) {
        vanta::FillRect(dest, 1.0f, kPreviewWell);
        return;
    }
    // In the window's own drawing order and opaque, so the figure shows over
    // the window's body.
    vanta::DrawRenderTargetPicture(target, dest, 1.0f);
}

void DrawPreviewSprite(int32_t spriteId, const vanta::Rect& area, const vanta::Rect& windowAbs) {
    ImageRecord image{};
    // A sprite that cannot be found or has no texture leaves the area undrawn.
    if (vanta::GetImage(spriteId, &image) == 0 || image.texture == nullptr) return;
    vanta::Rect dest = area;
    dest.Offset(windowAbs.left, windowAbs.top);
    DrawImageStretched(image, PreviewFloatRect(dest), 0.0f, 0xFFFFFFFF, 0.0f, false, false);
}

float PreviewWheelZoom(float t, int32_t wheelDelta) {
    // The integer division drops part notches: a delta of 119 gives 0. A delta of 240 is 2
    // notches, so at t = 0.02 the result is 5 * 0.02 * 2 = 0.2.
    return kPreviewWheelPerNotch * t * static_cast<float>(wheelDelta / kWheelNotch);
}

void UpdatePreviewCamera(CCamera& camera, const vanta::CButton* zoomIn, const vanta::CButton* zoomOut,
                         vanta::CCtrlBase& window) {
    const float t = GetFrameDeltaTime();
    // Zooming in lowers the zoom value. Scaling by t makes the speed independent of the frame
    // rate: at t = 0.02 a held button moves it by 0.06.
    if (zoomIn != nullptr && zoomIn->IsCreated() && zoomIn->GetCheck() == 1)
        camera.SetZoom(camera.GetZoom() - kPreviewZoomPerSecond * t);
    if (zoomOut != nullptr && zoomOut->IsCreated() && zoomOut->GetCheck() == 1)
        camera.SetZoom(camera.GetZoom() + kPreviewZoomPerSecond * t);
    // The spin is added once per call and is not scaled by t.
    if (camera.dragActive != 0) camera.SetYaw(camera.GetYaw() + camera.yawSpeed);
    // This return and the next guard the wheel alone; the buttons and the spin above also work
    // while another window is active.
    if (vanta::CCtrlBase::GetActiveWindow() != &window) return;
    // The snapshot keeps the pointer on the desktop; the hit test takes screen points.
    platform::Point cursor{};
    GetMousePos(&cursor);
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{cursor.x, cursor.y});
    if (vanta::WindowFromPoint(screen.x, screen.y, 1) != &window) return;
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel != 0) camera.SetZoom(camera.GetZoom() + PreviewWheelZoom(t, wheel));
}

void PreviewDrag::OnMouse(uint32_t message, vanta::CCtrlBase& window, CCamera& camera) {
    if (message == platform::WM_RBUTTONDOWN) {
        BeginPreviewCameraDrag(&window, camera);
        // Remembers that the drag began here, so that a button-up without a matching down is
        // ignored.
        active_ = true;
    } else if (message == platform::WM_RBUTTONUP && active_) {
        Release(camera);
    }
}

void PreviewDrag::Release(CCamera& camera) {
    // Lets a closing window call this with no drag running.
    if (!active_) return;
    EndPreviewCameraDrag(camera);
    active_ = false;
}
