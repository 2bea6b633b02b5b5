#pragma once
// The window side of a character preview, shared by the try-on, hair
// try-on, face change and binder windows: the render target sized for the
// preview rectangle, the camera set up for it, the centre of the target
// drawn 1:1 into the rectangle, the zoom buttons, the drag spin and the
// wheel zoom, and the right-button capture that lets the input turn the
// camera. Main thread only.
#include <array>
#include <cstdint>

#include "engine3d/render_target.h"
#include "field/camera.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_dialog.h"

// The layout of a window by name, or its known id when the document lacks it.
WindowParamId PreviewLayout(const char16_t* name, WindowParamId knownId);
// A part of the layout as a window-relative rectangle.
vanta::Rect PreviewLayoutPart(WindowParamId layout, const char16_t* part);
// A visible button at the rectangle with its images: normal, pressed,
// hover, focus, disabled (-1: none).
void CreatePreviewButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                         const std::array<int32_t, 5>& images);

// How a window's preview camera starts.
struct PreviewCameraSetup {
    int32_t mode = 9;
    float zoom = 0.3f;
    float yaw = 0.0f;
    float pitch = 0.17453292f;  // 10 degrees
    Vector3 target{0.0f, 112.0f, 0.0f};
};

// Creates the target for a preview rectangle (each side raised to a power
// of two; nothing without a device) and sets the camera up with the
// target's size as its viewport.
void BuildPreview(dxRenderTarget& target, CCamera& camera, const vanta::Rect& preview, const PreviewCameraSetup& setup);
void SetUpPreviewCamera(CCamera& camera, int32_t width, int32_t height, const PreviewCameraSetup& setup);

// Draws the target's centre into the preview rectangle moved by the
// window's screen position; a dark well when the target does not exist.
void DrawPreviewTarget(const dxRenderTarget& target, const vanta::Rect& preview, const vanta::Rect& windowAbs);
// Stretches a UI sprite into a rectangle moved by the window's position.
void DrawPreviewSprite(int32_t spriteId, const vanta::Rect& area, const vanta::Rect& windowAbs);

// The zoom change of a frame of seconds t with the wheel moved by delta
// (whole notches of 120 only).
float PreviewWheelZoom(float t, int32_t wheelDelta);

// Per frame: held zoom buttons (3.0 per second), the drag spin and, while
// the window is active and the cursor is on the window itself, the wheel.
void UpdatePreviewCamera(CCamera& camera, const vanta::CButton* zoomIn, const vanta::CButton* zoomOut,
                         vanta::CCtrlBase& window);

// The right-button capture of a preview window: down takes the UI capture
// and names the window the owner of the camera's drag; up lets both go and
// stops the spin.
class PreviewDrag {
public:
    void OnMouse(uint32_t message, vanta::CCtrlBase& window, CCamera& camera);
    // On closing: the capture let go when this window holds it.
    void Release(CCamera& camera);
    bool Active() const { return active_; }

private:
    bool active_ = false;
};
