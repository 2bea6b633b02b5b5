#pragma once
// The previews of the status windows: the equipment window's two cameras
// (window characters 320015, the preview, and 320016, the form preview) and
// the transmigration view's (320006), each with its render target; the
// frame's preview passes draw them with their shadows and floors.
#include <cstdint>

#include "chara/window_preview_view.h"
#include "ui/toolkit/ctrl_base.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// index 0 or 1.
WindowPreviewView& EquipWindowPreviewView(int32_t index);
WindowPreviewView& MigrationPreviewView();
// Draws a preview's render target into the screen rectangle: the
// rectangle's size from the middle of the power-of-two texture, stretched
// over a dark plate (the plate alone while the target is missing).
void DrawWindowPreview(const WindowPreviewView& view, const vanta::Rect& dest);
// A preview window's camera controls: while the zoom buttons are held the
// zoom changes by 3 a second (in closes in); a right press in the window
// captures the mouse and hands the camera's turn to the window, the release
// of a drag lets both go.
void StepPreviewZoomButtons(CCamera& camera, const vanta::CButton& zoomIn, const vanta::CButton& zoomOut,
                            float seconds);
void TrackPreviewRightDrag(vanta::CCtrlBase* window, CCamera& camera, uint32_t message, bool* dragging);
// A window whose preview camera turns by a right-button drag
// (TrackPreviewRightDrag on every mouse message); its close ends a drag in
// progress.
class CPreviewDragDialog : public CCtrlDialog {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

protected:
    // The camera the drag turns.
    virtual CCamera& DragCamera() = 0;
    // A drag in progress lets the mouse and the camera go (the window closes).
    void EndPreviewDrag();

private:
    bool dragging_ = false;
};

// Gives the preview passes the transmigration view's and the equipment
// window's previews.
void RegisterStatusPreviews();
