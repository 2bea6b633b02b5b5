/*
 * Gathers the steps the mannequin windows share: creating the window, setting up and finishing
 * preview figures, passing mouse and wheel to a group of previews, and drawing frames. The
 * functions keep no state of their own; the caller owns the previews, controls and figures passed
 * in.
 */
#include "windows/appearance/mannequin_shared.h"

#include <utility>

#include "chara/player.h"
#include "core/text/text_table.h"
#include "services/window_registry.h"
#include "ui/toolkit/frame.h"

namespace {

constexpr uint32_t kMannequinWindowStyle = 0x12C00000;  // visible, caption, close icon
constexpr int32_t kMannequinCameraMode = 9;

}  // namespace

void SetUpMannequinPreview(WindowPreview& preview, int32_t slot, vanta::CCtrlBase* owner, const vanta::Rect& box) {
    preview.Attach(slot, owner, box);
    CCamera& camera = preview.Camera();
    camera.SetMode(kMannequinCameraMode);
    camera.SetZoom(0.3f);
    camera.SetYaw(0.0f);
    camera.SetPitch(0.17453292f);
    camera.SetTarget(0.0f, 112.0f, 0.0f);
    preview.CreateChara();
}

// Stops at the first preview that takes the message, so the ones after it don't see it.
bool MannequinPreviewsTakeMouse(std::span<WindowPreview> previews, uint32_t message, int32_t x, int32_t y) {
    for (WindowPreview& preview : previews) {
        if (preview.OnMouse(message, x, y)) return true;
    }
    return false;
}

void MannequinPreviewsPollWheel(std::span<WindowPreview> previews) {
    for (WindowPreview& preview : previews) preview.PollWheel(false);
}

// The control's rectangle is relative to the owner, so the owner's absolute corner is added. An
// owner at left 300 with a control from 20 to 80 gets a frame from 318 to 382.
void DrawMannequinFrame(const vanta::CCtrlBase& owner, const vanta::CCtrlBase& control, int32_t set) {
    if (!control.IsVisible()) return;
    const vanta::FrameImageSet* images = vanta::GetFrameImageSet(set);
    if (images == nullptr) return;
    const vanta::Rect abs = owner.GetAbsRect();
    vanta::Rect r;
    control.GetRect(&r);
    vanta::DrawPanelFrame(abs.left + r.left - 2, abs.top + r.top - 2, abs.left + r.right + 2, abs.top + r.bottom + 2,
                          *images, false, 0xFFFFFFFF);
}

// The creation parameters carry just the modal flag, so a window that isn't modal is created
// without them.
bool CreateCentredMannequinWindow(CCtrlDialog& window, WindowParamId layout, const char* titleKey, int32_t command,
                                  bool modal) {
    const LayoutBox base = GetLayoutBox(layout, u"BASE");
    vanta::WindowCreateParams params;
    params.modal = modal ? 1 : 0;
    if (!window.Create(LookupTextF("%s", titleKey).c_str(), kMannequinWindowStyle, vanta::Rect{0, 0, base.cx, base.cy},
                       vanta::CCtrlBase::GetDesktop(), command, modal ? &params : nullptr)) {
        return false;
    }
    window.CenterWindow();
    return true;
}

// A CPlayer has its own call that takes riding into account; other figures play the action
// directly.
void PlayMannequinPose(CClientBaseChara& figure, int32_t motion) {
    if (auto* player = dynamic_cast<CPlayer*>(&figure)) {
        player->PlayActionWithRide(motion, 1, true, false);
    } else {
        figure.PlayAction(motion, 1, true, false, false);
    }
}

// The scale is read after FinishPreviewLook and written to the three axes, so the order of these
// calls matters.
void FinishMannequinPreview(CClientBaseChara& figure) {
    FinishPreviewLook(figure);
    const float scale = figure.GetCurrentScale();
    figure.SetScaleVec(scale, scale, scale);
}

void RegisterMannequinFamilyWindow(const char* name, void (*close)(), bool (*isOpen)(), int32_t closeOrder) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = close;
    entry.isOpen = isOpen;
    entry.closeOrder = closeOrder;
    RegisterGameWindow(std::move(entry));
}

// Row t belongs to tab t, so the rows must stand in the order of the tabs.
void SetMannequinTabImages(CTabCtrl2& strip, std::span<const int32_t[3]> images) {
    for (size_t t = 0; t < images.size(); ++t) {
        vanta::CTabCtrl::Tab tab;
        vanta::LookupUiSpriteImage(images[t][0], &tab.normal);
        vanta::LookupUiSpriteImage(images[t][1], &tab.selected);
        vanta::LookupUiSpriteImage(images[t][2], &tab.disabled);
        strip.SetTabImages(static_cast<int32_t>(t), tab);
    }
}
