/*
 * Turns mouse and key input into a slider position and a selected tab, and draws both controls. In
 * the slider, a changed position is clamped first, then the thumb is rebuilt, and the window is
 * told last, so its handler meets finished geometry. The tab control stores an index and a vector
 * of tabs, and computes tab rectangles on demand for hit testing, tool tips and drawing alike.
 * Image ids come from shared settings read while a control is set up, so they must be set before
 * that.
 */
#include "ui/toolkit/ctrl_slider.h"

#include <algorithm>

#include "platform/window/messages.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tooltip.h"

namespace vanta {

namespace {

struct ImageIds {
    int32_t sliderBase = 0;
    int32_t tabPage = -1;
};
// A function-local static is built at the first call, so the setters work even during the start-up
// of other static objects.
ImageIds& Ids() {
    static ImageIds ids;
    return ids;
}

}  // namespace

void SetSliderImageBase(int32_t base) { Ids().sliderBase = base; }
void SetTabPageImageId(int32_t id) { Ids().tabPage = id; }

// CSlider

int32_t CSlider::Create(uint32_t newStyle, const Rect& newRect, CCtrlBase* newParent, int32_t newId) {
    if (!CCtrl::Create(0, kKindSlider, nullptr, newStyle, newRect, newParent, newId)) return 0;
    // Three ids in a row, in the order Draw indexes them: with a base of 500, 500 is the resting
    // thumb, 501 the dragged thumb and 502 the track.
    for (int32_t i = 0; i < 3; ++i) {
        images[i] = ImageRecord{};
        GetImage(Ids().sliderBase + i, &images[i]);
    }
    UpdateThumb();
    return 1;
}

void CSlider::InitDefaults() {
    position = 50;
    min = 0;
    max = 100;
    dragging = false;
}

// A range without extent keeps the thumb at the left end.
void CSlider::UpdateThumb() {
    // The thumb is a square as wide as the control is high, so its left edge travels w - h. With
    // width 120, height 20, range 0 to 100 and position 50, thumbX is 100 * 50 / 100 = 50 and the
    // thumb spans 50 to 70.
    const int32_t h = Height(), w = Width();
    thumbX = max > min ? static_cast<int32_t>(static_cast<float>(w - h) * static_cast<float>(position - min) /
                                              static_cast<float>(max - min))
                       : 0;
    thumb = Rect{thumbX, 0, thumbX + h, h};
}

// The thumb is tested separately because it sticks out of a control that is narrower than it is
// high.
bool CSlider::HitTestSlider(int32_t x, int32_t y) const {
    return Rect{0, 0, Width(), Height()}.Contains(Point{x, y}) || thumb.Contains(Point{x, y});
}

// The cast requires the parent window to be a CCtrlWindow. Clicks, keys and drags pass flag 1,
// SetRange passes 0.
void CSlider::NotifyWindow(int32_t flag) {
    if (auto* window = static_cast<CCtrlWindow*>(GetParentWindow())) window->OnScroll(id, position, flag);
}

void CSlider::SetRange(int32_t newMin, int32_t newMax) {
    min = newMin;
    max = newMax;
    // std::clamp needs its lower bound not above the upper one; the inner max keeps that true for
    // a reversed range, where 10 to 5 pins the position to 10.
    const int32_t limited = std::clamp(position, min, std::max(min, max));
    if (limited == position) return;
    position = limited;
    UpdateThumb();
    NotifyWindow(0);
}

void CSlider::SetPos(int32_t value, int32_t flag) {
    value = std::clamp(value, min, std::max(min, max));
    // An unchanged value ends here without a notification, so a window that sets the same position
    // again from OnScroll does not loop.
    if (value == position) return;
    position = value;
    UpdateThumb();
    NotifyWindow(flag);
}

int32_t CSlider::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t, int64_t) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        // The grab area is wider than the picture: a thumb from 50 to 70 can be taken from 45 to
        // 75.
        const Rect grab{thumb.left - 5, thumb.top - 2, thumb.right + 5, thumb.bottom + 2};
        if (grab.Contains(Point{x, y})) {
            dragging = true;
            SetCtrlCapture(this, nullptr, kCaptureControl);
            pressX = x;
            // Remembers where on the thumb the press fell: thumb at 50, press at 58 gives -8, so a
            // move to 68 puts the left edge at 60 without a jump.
            grabOffset = thumbX - x;
            SetFocus();
        } else if (Rect{0, 0, Width(), Height()}.Contains(Point{x, y})) {
            if (x > thumbX) {
                SetPos(position + 1, 1);
            } else if (x < thumbX) {
                SetPos(position - 1, 1);
            }
        }
    } else if (message == platform::WM_LBUTTONUP && dragging) {
        dragging = false;
        // Another control's capture is left alone. The notification that follows is sent even if
        // the position has not changed since the last move, and dragging is already false when the
        // window gets it.
        if (GetUIState().captureCtrl == this) ReleaseCtrlCapture();
        NotifyWindow(1);
    }
    return 1;
}

void CSlider::OnMouseMove(uint32_t, int32_t x, int32_t) {
    if (!dragging) return;
    // The inverse of UpdateThumb, with 0.5 added for rounding. For a travel of 100 and a range of
    // 0 to 10 the scale is 0.1, so a left edge at 37 gives 4.2, hence 4, and the thumb settles at
    // 40. Without travel the scale is 0, which avoids the division.
    const int32_t span = Width() - Height();
    const float scale = span > 0 ? static_cast<float>(max - min) / static_cast<float>(span) : 0.0f;
    const int32_t value = std::clamp(
        static_cast<int32_t>(scale * static_cast<float>(x + grabOffset) + static_cast<float>(min) + 0.5f), min,
        std::max(min, max));
    if (value == position) return;
    position = value;
    UpdateThumb();
    NotifyWindow(1);
}

int32_t CSlider::OnKeyDown(uint32_t key, uint32_t, uint32_t) {
    switch (key) {
        case platform::VK_PRIOR:
        case platform::VK_LEFT:
        case platform::VK_UP: SetPos(position - 1, 1); break;
        case platform::VK_NEXT:
        case platform::VK_RIGHT:
        case platform::VK_DOWN: SetPos(position + 1, 1); break;
        case platform::VK_END: SetPos(max, 1); break;
        case platform::VK_HOME: SetPos(min, 1); break;
        default: break;
    }
    // Zero even for a key used above. The desktop reads this answer only for system keys, which
    // therefore also go on to the main window.
    return 0;
}

void CSlider::OnParentLayout() {
    CCtrl::OnParentLayout();
    // Follows the base handler, so the thumb is measured from the size that handler leaves.
    UpdateThumb();
}

void CSlider::Draw() {
    ApplyColorOption();
    const Rect abs = GetAbsRect();
    // The track stops half a thumb short of the right edge; at the highest position the thumb,
    // drawn afterwards, covers that end.
    DrawImageStretched(images[2], abs.left, abs.top, abs.right - thumb.Width() / 2, abs.bottom, 0.9f, 0xFFFFFFFF);
    Rect t = thumb;
    t.Offset(abs.left, abs.top);
    DrawImageStretched(images[dragging ? 1 : 0], t.left, t.top, t.right, t.bottom, 0.9f, 0xFFFFFFFF);
}

// CTabCtrl

int32_t CTabCtrl::Create(uint32_t newStyle, const Rect& newRect, CCtrlBase* newParent, int32_t newId) {
    return CCtrl::Create(0, kKindTab, u"", newStyle, newRect, newParent, newId);
}

void CTabCtrl::InitDefaults() {
    pageImage = ImageRecord{};
    GetImage(Ids().tabPage, &pageImage);
}

Rect CTabCtrl::TabRect(int32_t index) const {
    // With the default sizes tab 2 starts at 10 + 2 * 43 = 96 and ends at 136. The 3 pixels
    // between tabs belong to neither.
    const int32_t left = leftOffset + index * (tabWidth + gap);
    return Rect{left, 0, left + tabWidth, tabHeight};
}

void CTabCtrl::SetTabCount(int32_t n) {
    if (n < 1 || n > kMaxTabs || n == GetTabCount()) return;
    // A selection that would fall off the end returns to the first tab before the vector shrinks,
    // and the parent gets no message about it.
    if (selected >= n) selected = 0;
    tabs_.resize(static_cast<size_t>(n));
}

void CTabCtrl::SetTabImages(int32_t index, const Tab& tab) {
    if (index < 0 || index >= GetTabCount()) return;
    tabs_[static_cast<size_t>(index)] = tab;
    if (CCtrlDesktop* desktop = GetDesktop(); desktop && desktop->ToolTip()) {
        // The tip area uses the present tab width, gap and offset, so set those before the images.
        Rect r = TabRect(index);
        desktop->ToolTip()->AddTool(this, nullptr, &r, index);
    }
}

void CTabCtrl::SetCurSel(int32_t index) {
    if (index < 0 || index >= GetTabCount()) {
        selected = -1;
        return;
    }
    if (index == selected || !tabs_[static_cast<size_t>(index)].enabled) return;
    // Stored before the parent is told, so its handler already reads the new selection. The id
    // passes through uint32_t to stop sign extension: -1 arrives as 0xFFFFFFFF.
    selected = index;
    if (parent) {
        int64_t result = 0;
        parent->OnMessage(kTabSelectionMessage, static_cast<uint64_t>(static_cast<uint32_t>(id)), index, &result);
    }
}

void CTabCtrl::EnableTab(int32_t index, bool enable) {
    if (enable) EnableWindow(1);
    // The flag changes before the search below, which moves the selection to another enabled tab;
    // if there is none, the whole control is disabled. Enabling a tab switches the control on
    // again first.
    if (index >= 0 && index < GetTabCount()) tabs_[static_cast<size_t>(index)].enabled = enable;
    if (enable) return;
    for (int32_t i = 0; i < GetTabCount(); ++i) {
        if (i != index && tabs_[static_cast<size_t>(i)].enabled) {
            SetCurSel(i);
            return;
        }
    }
    EnableWindow(0);
}

void CTabCtrl::SetImage(int32_t imageId) {
    pageImage = ImageRecord{};
    GetImage(imageId, &pageImage);
}

void CTabCtrl::GetPageRect(Rect* out) const {
    if (!out) return;
    *out = rect;
    out->top += tabHeight;
}

void CTabCtrl::OnClose() {
    tabs_.clear();
    selected = 0;
    CCtrl::OnClose();
}

int32_t CTabCtrl::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    const Rect aligned = GetAlignedRect();
    if (message == platform::WM_LBUTTONDOWN) {
        for (int32_t i = 0; i < GetTabCount(); ++i) {
            if (TabRect(i).Contains(Point{x, y})) {
                SetCurSel(i);
                return 1;
            }
        }
        // Adding the aligned corner turns the control's local point into the one the parent
        // expects.
        return parent ? parent->OnMouse(message, x + aligned.left, y + aligned.top, wParam, lParam) : 1;
    }
    // Presses off the tabs (the page under them) belong to the window holding the control.
    if (message == platform::WM_LBUTTONDBLCLK) {
        // A double click on a tab is swallowed here, since the first press has already selected
        // it; elsewhere it falls through to the parent.
        for (int32_t i = 0; i < GetTabCount(); ++i) {
            if (TabRect(i).Contains(Point{x, y})) return 1;
        }
    }
    if (message == platform::WM_RBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK ||
        message == platform::WM_RBUTTONDBLCLK) {
        return parent ? parent->OnMouse(message, x + aligned.left, y + aligned.top, wParam, lParam) : 1;
    }
    return 1;
}

const ImageRecord* CTabCtrl::TabImage(int32_t index) const {
    if (index < 0 || index >= GetTabCount()) return nullptr;
    const Tab& tab = tabs_[static_cast<size_t>(index)];
    if (!tab.enabled) return tab.disabled.texture ? &tab.disabled : &tab.normal;
    return index == selected && tab.selected.texture ? &tab.selected : &tab.normal;
}

void CTabCtrl::DrawTab(int32_t index, const Rect& r) {
    const ImageRecord* image = TabImage(index);
    if (image == nullptr) return;
    if (image->texture) {
        DrawImageStretched(*image, r.left, r.top, r.right, r.bottom, 0.9f, 0xFFFFFFFF);
    } else {
        DrawBevelRect(r, 1.0f, 0x80000000, 0xFFE0E0E0, 0xFF808080, 1);
    }
}

void CTabCtrl::Draw() {
    ApplyColorOption();
    const Rect a = GetAbsRect();
    auto tabAt = [&](int32_t i) {
        Rect r = TabRect(i);
        r.Offset(a.left, a.top);
        return r;
    };
    // Order matters: the other tabs first, then the page, which starts one pixel up under their
    // lower edge, and the selected tab last, so that it overlaps the page and looks joined to it.
    for (int32_t i = 0; i < GetTabCount(); ++i) {
        if (i != selected) DrawTab(i, tabAt(i));
    }
    if (pageImage.texture) {
        DrawImageStretched(pageImage, a.left, a.top + tabHeight - 1, a.right,
                           a.top + tabHeight - 1 + pageImage.height, 1.0f, 0xFFFFFFFF);
    }
    if (selected >= 0 && selected < GetTabCount()) DrawTab(selected, tabAt(selected));
}

}  // namespace vanta
