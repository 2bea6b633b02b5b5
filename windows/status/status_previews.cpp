/*
 * Keeps the status windows' preview views, registers them with the frame's preview passes and
 * gives the windows shared drawing, zoom and drag helpers. Each view is a function-local static,
 * created at its first use and shared by the registered callbacks and the windows.
 * RegisterStatusPreviews hands over callbacks, so view and camera are fetched only when a callback
 * runs.
 */
#include "windows/status/status_previews.h"

#include <array>

#include "platform/window/messages.h"
#include "ui/framework/window_preview_panel.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "windows/status/trans_migration_wnd.h"

WindowPreviewView& EquipWindowPreviewView(int32_t index) {
    static std::array<WindowPreviewView, 2> views{WindowPreviewView(16), WindowPreviewView(17)};
    // Only the lowest bit counts, so an index outside 0 and 1 still lands on one of the two views.
    return views[static_cast<size_t>(index & 1)];
}

WindowPreviewView& MigrationPreviewView() {
    static WindowPreviewView view(8);
    return view;
}

CCamera& CTransMigrationViewWnd::GetPreviewCamera() { return MigrationPreviewView().camera; }

void RegisterStatusPreviews() {
    WindowPreviewEntry migration;
    migration.view = [](int32_t) -> WindowPreviewView& { return MigrationPreviewView(); };
    migration.camera = [](int32_t) -> CCamera& { return MigrationPreviewView().camera; };
    migration.charaId = 320006;
    migration.shadow = PreviewShadow::Character;
    migration.floor = CGroundModelForCli::Stage::TryOn;
    RegisterWindowPreview(migration);
    // Both entries use the same callbacks and differ only in slot and character id.
    for (int32_t i = 0; i < 2; ++i) {
        WindowPreviewEntry equip;
        equip.view = EquipWindowPreviewView;
        equip.camera = [](int32_t slot) -> CCamera& { return EquipWindowPreviewView(slot).camera; };
        equip.slot = i;
        equip.charaId = 320015 + i;
        equip.shadow = PreviewShadow::Character;
        equip.floor = CGroundModelForCli::Stage::Equip;
        RegisterWindowPreview(equip);
    }
}

void DrawWindowPreview(const WindowPreviewView& view, const vanta::Rect& dest) {
    constexpr uint32_t kPreviewPlate = 0xFF101010;
    // The figure stands on a dark plate until the target exists: the
    // window's translucent body would show the field through it otherwise.
    vanta::FillRect(dest, 1.0f, kPreviewPlate);
    vanta::DrawRenderTargetPicture(view.Target(), dest, 1.0f);
}

void StepPreviewZoomButtons(CCamera& camera, const vanta::CButton& zoomIn, const vanta::CButton& zoomOut,
                            float seconds) {
    // Scaling by the elapsed time keeps the speed independent of the frame rate: a frame of 0.02
    // seconds moves the zoom by 0.06.
    const float step = seconds * 3.0f;
    if (zoomIn.GetCheck() == 1) camera.SetZoom(camera.GetZoom() - step);
    if (zoomOut.GetCheck() == 1) camera.SetZoom(camera.GetZoom() + step);
}

// The flag belongs to the caller and must last between messages. A release counts only after a
// press seen here, so one whose press went elsewhere leaves the camera alone.
void TrackPreviewRightDrag(vanta::CCtrlBase* window, CCamera& camera, uint32_t message, bool* dragging) {
    if (message == platform::WM_RBUTTONDOWN) {
        BeginPreviewCameraDrag(window, camera);
        *dragging = true;
    } else if (message == platform::WM_RBUTTONUP && *dragging) {
        EndPreviewCameraDrag(camera);
        *dragging = false;
    }
}

// The drag is tracked before the dialog handles the message, and the result is 1 whatever the
// dialog returns.
int32_t CPreviewDragDialog::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    TrackPreviewRightDrag(this, DragCamera(), message, &dragging_);
    CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
    return 1;
}

void CPreviewDragDialog::EndPreviewDrag() {
    // Without a drag this does nothing, so a closing window can call it unconditionally.
    if (!dragging_) return;
    EndPreviewCameraDrag(DragCamera());
    dragging_ = false;
}
