/*
 * Runs an icon as a child control: drawing, press, drag, release and double click. A left press on
 * an icon with content and a picture hands a DragData to the UI capture; OnNcMouse handles the
 * release, finds the control under the cursor and calls the virtual OnDrop, where a subclass can
 * answer with SendDrop. The capture and the desktop tooltip both refer to the icon by pointer, so
 * the destructor undoes both.
 */
#include "ui/framework/icon_ctrl.h"

#include "platform/window/messages.h"
#include "ui/framework/number_image.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"

namespace {

constexpr int32_t kBadgeDigits = 4;
constexpr int32_t kBadgeRise = 12;

vanta::CToolTip* DesktopToolTip() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop ? desktop->ToolTip() : nullptr;
}

}  // namespace

CIconCtrl::~CIconCtrl() {
    EndOwnCapture();
    RemoveToolTip();
}

int32_t CIconCtrl::Create(uint32_t style, const vanta::Rect& rect, vanta::CCtrlBase* parent, int32_t id,
                          const vanta::WindowCreateParams* params) {
    return vanta::CCtrl::Create(0, vanta::kKindTab, nullptr, style, rect, parent, id, params);
}

void CIconCtrl::OnDrop(int32_t, int32_t, vanta::CCtrlBase*) {}

void CIconCtrl::SendDrop(vanta::CCtrlBase* target, int64_t payload) const {
    if (!target) return;
    int64_t result = 0;
    target->OnMessage(kIconDropMessage, static_cast<uint64_t>(id), payload, &result);
}

int32_t CIconCtrl::AnswerToolTip(void* request, const std::u16string& text) {
    auto* r = static_cast<vanta::ToolTipRequest*>(request);
    if (!r || text.empty()) return 0;
    // The string outlives this call, one per thread, and the pointer handed out holds until the
    // next non-empty answer on that thread.
    thread_local std::u16string answer;
    answer = text;
    r->text = answer.c_str();
    return 1;
}

void CIconCtrl::RegisterToolTip() {
    if (vanta::CToolTip* tip = DesktopToolTip()) tip->AddTool(this, nullptr, nullptr, 0);
}

void CIconCtrl::RemoveToolTip() {
    if (vanta::CToolTip* tip = DesktopToolTip()) tip->DelTool(this, 0);
}

void CIconCtrl::EndOwnCapture() {
    vanta::UIState& ui = vanta::GetUIState();
    if (ui.captureMode != vanta::kCaptureNone && ui.captureCtrl == this) vanta::ReleaseCtrlCapture();
}

void CIconCtrl::DrawBadge(const vanta::Rect& r) {
    // Counts of 1 or less show no digits; a larger one is placed 12 pixels above the bottom edge,
    // at y 28 for a bottom of 40.
    if (badgeValue <= 1) return;
    UINumberImage::DrawNumberEx(r.left, r.bottom - kBadgeRise, badgeValue, kBadgeDigits, 0, 0, false);
}

void CIconCtrl::Draw() {
    if (drawBackground) vanta::CCtrlBase::Draw();
    const vanta::Rect abs = GetAbsRect();
    if (HasPicture()) {
        DrawPicture(abs);
        DrawBadge(abs);
    }
    // The cover is painted last, over picture and badge, and also on an icon without a picture.
    if (coverColor != 0) vanta::FillRect(abs, 1.0f, coverColor);
}

void CIconCtrl::StartDrag(int32_t x, int32_t y) {
    OnDragStart(x, y);
    // The drag data holds bare texture record pointers, so the manager first takes its own handle
    // to layer 0's texture.
    CIconManager::Instance().KeepDragPicture(*this);
    vanta::DragData drag;
    if (const dxTexture* picture = Layer(0).Record()) {
        drag.picture = picture;
        drag.pictureWidth = static_cast<int32_t>(picture->width);
        drag.pictureHeight = static_cast<int32_t>(picture->height);
        drag.source = vanta::Rect{0, 0, drag.pictureWidth, drag.pictureHeight};
        // A 32 by 32 picture gets offsets of -16, which centres it on the cursor.
        drag.offsetX = -static_cast<int32_t>(picture->width >> 1);
        drag.offsetY = -static_cast<int32_t>(picture->height >> 1);
    }
    // Layer 4 is not carried; slot 3 of the drag takes layer 5.
    constexpr int32_t kDragLayers[] = {1, 2, 3, 5};
    if (DragCarriesOverlays()) {
        for (size_t i = 0; i < drag.layers.size(); ++i) drag.layers[i] = Layer(kDragLayers[i]).Record();
    }
    vanta::SetCtrlCapture(this, &drag, vanta::kCaptureIcon);
}

int32_t CIconCtrl::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (!hasContent) return 1;
    if (message == platform::WM_LBUTTONDOWN) {
        if (dragEnabled && HasPicture()) StartDrag(x, y);
    } else if (message == platform::WM_LBUTTONDBLCLK) {
        Use();
    }
    return 1;
}

int32_t CIconCtrl::OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t) {
    if (message != platform::WM_LBUTTONUP) return 1;
    vanta::ReleaseCtrlCapture();
    const vanta::Rect abs = GetAbsRect();
    // x and y are relative to the icon: with abs.left 100, an x of 5 is client x 105 before the
    // change to screen coordinates.
    const vanta::Point screen = vanta::ClientToScreen(vanta::Point{abs.left + x, abs.top + y});
    vanta::CCtrlBase* target = vanta::WindowFromPoint(screen.x, screen.y, 1);
    if (target && hasContent && (target != this || DropsOnItself())) OnDrop(screen.x, screen.y, target);
    return 1;
}

void CIconCtrl::OnClose() {
    EndOwnCapture();
    dragEnabled = 1;
    hasContent = 0;
    kindCode = kIconKindPlain;
    dimmed = 0;
    Clear();
    vanta::CCtrl::OnClose();
}
