#pragma once
// A window's 3D preview panel: the window character that the frame draws
// through the panel's camera into one of its preview render targets, shown
// at 1:1 from the target's centre in an area of the window. The seven
// camera buttons act while held (the target moves, the zoom changes), the
// reset button puts the camera back, a right drag in the area turns the
// camera (through the input's camera drag) and the wheel zooms by whole
// notches. Main thread only.
#include <array>
#include <cstdint>

#include "chara/window_preview_view.h"
#include "platform/window/geometry.h"
#include "ui/toolkit/ctrl_button.h"

class CClientBaseChara;

inline constexpr int32_t kPreviewCamButtonFirst = 10328;
inline constexpr int32_t kPreviewCamButtonCount = 7;
inline constexpr int32_t kPreviewCamResetButton = 10334;

// The buttons in their id order.
enum PreviewCamButton : int32_t { kCamMoveLeft, kCamMoveRight, kCamMoveUp, kCamMoveDown, kCamZoomIn, kCamZoomOut, kCamReset };

using PreviewCamHeld = std::array<bool, kPreviewCamButtonCount>;

// One frame of held camera buttons: left and right move the target's x,
// up and down its y, 300 units a second each, a step taken only while the
// coordinate is still within -500..500; zoom in and out change the zoom by
// 3 a second (the camera clamps it).
void StepPreviewCamera(CCamera& camera, const PreviewCamHeld& held, float seconds);
// The wheel's zoom change: 5 a second for each whole notch (a partial
// notch does nothing).
float PreviewWheelZoom(int32_t delta, float seconds);
// One frame of a right-button turn: while the camera is dragged its yaw
// grows by the yaw step the input gathered from the mouse (the inertial
// drag type only gathers the step; the owner turns the camera by it).
void TurnPreviewCameraByDrag(CCamera& camera);
// The preview camera's rest: zoom 0.4, no yaw or pitch, looking at
// (0, 120, 0) (the float just above 120).
void ResetPreviewCamera(CCamera& camera);

// Dresses a window character as a picture of the picture table: its models
// and links let go, no player look, the picture's parts, the right weapon
// graphic, a uniform scale (set at once), the picture's effect; the model
// reload queued. False (the character left without a model) when the
// picture is unknown.
bool DressPreviewChara(CClientBaseChara& chara, int32_t pictureId, float scale, int32_t weaponGraphic);

// The right-button turn of a window's preview: down captures the mouse for
// the owner, names it the camera's drag owner and raises the input's
// preview-drag flag, so the input turns this camera (not the field's) while
// the owner is the active window. The end lets all of it go and stops the
// camera's spin.
void BeginPreviewCameraDrag(vanta::CCtrlBase* owner, CCamera& camera);
void EndPreviewCameraDrag(CCamera& camera);

class CWindowPreviewPanel {
public:
    explicit CWindowPreviewPanel(WindowPreviewView& view) : view_(view) {}

    // The render target for an area of width x height, the camera set up in
    // the mode with the target's viewport, then reset. False without a
    // device (the preview stays empty, the window works on).
    bool Open(int32_t width, int32_t height, int32_t cameraMode);
    // The target released and any drag ended.
    void Close();
    bool HasTarget() const;

    // The seven buttons (ids 10328..10334) in the owner at their
    // rectangles, hidden; their images from 2927, four a button.
    void CreateButtons(vanta::CCtrlBase* owner, const std::array<platform::Rect, kPreviewCamButtonCount>& rects);
    // zoom: the zoom and reset buttons; move: the four move buttons.
    void ShowButtons(bool zoom, bool move);
    void MoveButtons(const std::array<platform::Rect, kPreviewCamButtonCount>& rects);
    PreviewCamHeld HeldButtons() const;

    // Held buttons, once a frame.
    void Update(float seconds);
    void Wheel(int32_t delta, float seconds);
    // Right button down in the area: the owner captures the mouse and the
    // input turns this camera while the owner is active; up: released.
    void BeginDrag(vanta::CCtrlBase* owner);
    void EndDrag();
    bool Dragging() const { return dragging_; }

    // The target's centre drawn at 1:1 into the screen rectangle; nothing
    // without a target.
    void Draw(const platform::Rect& screen) const;

    CCamera& Camera() { return view_.camera; }
    WindowPreviewView& View() { return view_; }
    std::array<vanta::CButton, kPreviewCamButtonCount> buttons;

private:
    WindowPreviewView& view_;
    bool dragging_ = false;
};
