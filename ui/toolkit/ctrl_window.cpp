/*
 * Keeps the windows in one front-to-back list that hit testing walks from the front and drawing
 * from the back, with the desktop at its end. Input enters at CCtrlDesktop::OnMessage: keys and
 * the wheel go to the focused control, other mouse messages through RouteMouse to the holder of
 * the capture or else to the control under the pointer. Moving, sizing and pressed caption icons
 * run as captures whose data lies in the shared UIState, so one must be released before the next
 * can start. Changes of place or size end in OnSize, which lays out icons and children again.
 */
#include "ui/toolkit/ctrl_window.h"

#include <algorithm>
#include <cstdlib>

#include "core/thread/frame_timer.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/sound.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/typing_focus.h"

namespace vanta {

namespace {

std::vector<CCtrlBase*>& ZOrder() { return GetUIState().zOrder; }

bool IsTopmost(const CCtrlBase* w) { return (w->exStyle & kExStyleTopmost) != 0; }

void InsertAt(CCtrlBase* window, size_t index) {
    auto& list = ZOrder();
    // An index past the end appends.
    list.insert(list.begin() + static_cast<ptrdiff_t>(std::min(index, list.size())), window);
}

bool Contains(const Rect& r, int32_t x, int32_t y) { return r.Contains(Point{x, y}); }

constexpr int32_t kSoundHelp = 2020;
constexpr int32_t kSoundClose = 2021;
constexpr int32_t kSoundPassThrough = 2010;

}  // namespace

uint32_t AlphaColour(int32_t a) {
    // The value fills the alpha byte and the three colour bytes alike: 192 gives 0xC0C0C0C0, and
    // 300 is clamped and gives 0xFFFFFFFF.
    auto byte = static_cast<uint32_t>(std::clamp(a, 0, 255));
    return byte << 24 | byte << 16 | byte << 8 | byte;
}

void SetWindowAlphas(int32_t inactive, int32_t active, int32_t special, int32_t specialWindowId) {
    UIState& ui = GetUIState();
    ui.windowAlpha = WindowAlphaValues{inactive, active, special};
    ui.specialWindowId = specialWindowId;
}

void SetSpecialWindow(int32_t windowId) { GetUIState().specialWindowId = windowId; }

void SetCaptionIconImageIds(int32_t frameType, const std::array<int32_t, kCaptionIconImages>& ids) {
    // Frame type 1 has its own slot; other types share slot 0.
    GetUIState().captionIconIds[frameType == 1 ? 1 : 0] = ids;
}

// Z-order list

void InsertWindowZOrder(CCtrlBase* window, int32_t where) {
    auto& list = ZOrder();
    if (window->kind == kKindDesktop) {
        list.push_back(window);
        return;
    }
    // The index of the last entry, normally the desktop: inserting here pushes it back by one and
    // puts the window just in front of it.
    const size_t back = list.empty() ? 0 : list.size() - 1;
    if (where == 1) {
        InsertAt(window, back);
        return;
    }
    if (window->modal) {
        InsertAt(window, 0);
        return;
    }
    // The list runs modal windows, topmost windows, plain windows, desktop, and a new window goes
    // to the front of its group. With M, T, P, D a topmost window enters at 1, before T, and a
    // plain one at 2, before P. If the entries are all modal, i stays at back.
    size_t i = back;
    for (size_t k = 0; k < list.size(); ++k) {
        if (!list[k]->modal) {
            i = k;
            break;
        }
    }
    if (IsTopmost(window)) {
        InsertAt(window, i);
        return;
    }
    while (i < list.size() && IsTopmost(list[i])) ++i;
    // When the topmost run reaches the end of the list there is no plain entry to stand before, so
    // back is used instead.
    InsertAt(window, i < list.size() ? i : back);
}

void RemoveWindowZOrder(CCtrlBase* window) {
    auto& list = ZOrder();
    // Removes repeated entries too, and does nothing for a window that is not listed.
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

int32_t SetWindowZOrder(CCtrlBase* window, int32_t flag, intptr_t where) {
    if (window->kind == kKindDesktop) return 1;
    // Taken out first, so the window cannot be listed twice and the insertion index is worked out
    // without it.
    RemoveWindowZOrder(window);
    // The values of where follow Win32: -1 makes the window topmost, -2 takes that away, and 1
    // takes it away and sends the window behind the others. For other values, or another flag, it
    // comes to the front of its group with its topmost bit unchanged.
    if (flag == 1) {
        if (where == -1) {
            window->exStyle |= kExStyleTopmost;
        } else if (where == 1) {
            window->exStyle &= ~kExStyleTopmost;
            InsertWindowZOrder(window, 1);
            return 1;
        } else if (where == -2) {
            window->exStyle &= ~kExStyleTopmost;
        }
    }
    InsertWindowZOrder(window, 0);
    return 1;
}

CCtrlBase* FindWindowById(int32_t id) {
    // If an id occurs twice, the window nearer the front is returned.
    for (CCtrlBase* w : ZOrder()) {
        if (w->id == id) return w;
    }
    return nullptr;
}

CCtrlBase* FindFocusableWindow() {
    // The desktop is listed too, as the last candidate.
    for (CCtrlBase* w : ZOrder()) {
        if (w->IsVisible() && w->IsEnabled() && w->IsFocusable()) return w;
    }
    return nullptr;
}

// Hit testing

CCtrlBase* ChildWindowFromPoint(CCtrlBase* window, int32_t x, int32_t y, int32_t focusableOnly) {
    // Runs from the last child back, the reverse of PaintChildren, so that of two overlapping
    // children the one painted later takes the point. Child windows are skipped, because
    // WindowFromPoint takes windows from the z-order list.
    for (CCtrlBase* child = window->lastChild; child; child = child->prevSibling) {
        if (child->IsWindow() || !child->IsVisible() || !child->IsEnabled()) continue;
        if (focusableOnly && !child->IsFocusable()) continue;
        Rect screen;
        child->GetScreenRect(&screen);
        if (!Contains(screen, x, y)) continue;
        // The deepest match wins. A grandchild that sticks out of its parent is not found there,
        // since the parent's rectangle is tested first.
        CCtrlBase* deeper = ChildWindowFromPoint(child, x, y, focusableOnly);
        return deeper ? deeper : child;
    }
    return nullptr;
}

CCtrlBase* WindowFromPoint(int32_t x, int32_t y, int32_t focusableOnly) {
    // The windows of the upper draw layer stand over the others on the
    // screen, so they take the point first, as they are drawn.
    for (const bool upper : {true, false}) {
        for (CCtrlBase* w : ZOrder()) {
            const auto* window = dynamic_cast<const CCtrlWindow*>(w);
            if ((window != nullptr && window->layer != 0) != upper) continue;
            if (!w->IsVisible() || !w->IsEnabled() || (focusableOnly && !w->IsFocusable())) continue;
            Rect screen;
            w->GetScreenRect(&screen);
            if (!Contains(screen, x, y)) continue;
            // Children are asked before the pass-through test, so the controls of a pass-through
            // window still take the mouse.
            if (CCtrlBase* child = ChildWindowFromPoint(w, x, y, focusableOnly)) return child;
            if (!w->passThrough) return w;
            // A pass-through window lets its client area and caption fall through to the windows
            // behind; other hit codes, such as the grip, still belong to it.
            int32_t code = w->HitTest(x, y);
            if (code != kHitClient && code != kHitCaption) return w;
        }
    }
    return nullptr;
}

int32_t IsInputAllowed(const CCtrlBase* c) {
    // Only a modal active window restricts input. It then allows itself, its direct children and
    // other modal windows; a control nested deeper is refused. In that state c must not be null,
    // as its parent is read.
    const CCtrlBase* m = GetUIState().activeWindow;
    if (!m || !m->IsModal()) return 1;
    if (c == m || c->parent == m || c->IsModal()) return 1;
    return 0;
}

// Capture

int32_t SetCtrlCapture(CCtrlBase* ctrl, const DragData* drag, int32_t mode) {
    UIState& ui = GetUIState();
    // One capture at a time: a second request gets 0 and leaves the running one untouched.
    // OnNcMouse relies on this answer before it reports the start of a move.
    if (ui.captureMode != kCaptureNone) return 0;
    ui.captureMode = mode;
    ui.captureCtrl = ctrl ? ctrl : ui.desktop;
    if (drag) {
        ui.drag = *drag;
    } else {
        // Only the picture and its layers are cleared. Offsets and the pressed icon keep their
        // earlier values, so check captureMode before using them.
        ui.drag.picture = nullptr;
        ui.drag.layers = {};
    }
    // The system capture keeps mouse messages coming after the pointer has left the main window.
    platform::GetWindowSystem().SetCapture(platform::WindowHandle{ui.mainWindow});
    return 1;
}

void ReleaseCtrlCapture() {
    UIState& ui = GetUIState();
    // The state is cleared before the system call, so whatever that call sets off finds no
    // capture.
    ui.captureMode = kCaptureNone;
    ui.captureCtrl = nullptr;
    ui.drag.picture = nullptr;
    ui.drag.layers = {};
    platform::GetWindowSystem().ReleaseCapture();
}

CCtrlBase* GetCaptureCtrl() {
    UIState& ui = GetUIState();
    if (ui.captureMode == kCaptureNone) return nullptr;
    // A capture whose control has been destroyed is dropped here rather than at the time of
    // destruction. The object itself must still exist, since IsCreated is called on it.
    if (!ui.captureCtrl || !ui.captureCtrl->IsCreated()) {
        ReleaseCtrlCapture();
        return nullptr;
    }
    return ui.captureCtrl;
}

int32_t IsCtrlCaptureActive() { return GetUIState().captureMode != kCaptureNone ? 1 : 0; }

// Snapping

namespace {

bool Overlaps(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh) {
    return (bLow < aHigh && aHigh < bHigh) || (bLow < aLow && aLow < bHigh) || (aLow < bLow && bHigh < aHigh);
}

void ShiftVertical(Rect* r, int32_t dy) { r->Offset(0, dy); }
void ShiftHorizontal(Rect* r, int32_t dx) { r->Offset(dx, 0); }

}  // namespace

int32_t SnapWindowRect(const Rect& p, Rect* out, int32_t d) {
    CCtrlDesktop* desktop = GetUIState().desktop;
    Rect s = p;
    bool moved = false;
    // Shifts the whole rectangle, so its size stays the same. With a distance of 10, an edge at 7
    // and a target at 2 move it by -5; a gap of exactly 10 does not snap.
    auto snapTo = [&](int32_t target, int32_t edge, void (*shift)(Rect*, int32_t)) {
        if (std::abs(target - edge) >= d) return false;
        shift(&s, target - edge);
        moved = true;
        return true;
    };
    if (desktop) {
        Rect area = desktop->GetAbsRect();
        // Windows come to rest 2 pixels inside the desktop. On each axis the far edge is tried
        // only if the near one did not snap.
        Rect inner{area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
        if (!snapTo(inner.top, p.top, ShiftVertical)) snapTo(inner.bottom, p.bottom, ShiftVertical);
        if (!snapTo(inner.left, p.left, ShiftHorizontal)) snapTo(inner.right, p.right, ShiftHorizontal);
    }
    for (CCtrlBase* w : ZOrder()) {
        if (!w->IsVisible() || !w->IsWindow() || w == desktop || !w->snap) continue;
        Rect wr;
        w->GetWindowRect(&wr);
        // Works on the rectangle as snapped so far, so a window later in the list can shift it
        // again. Facing edges are joined: bottom to top, top to bottom, and the same across.
        if (Overlaps(s.left, s.right, wr.left, wr.right)) {
            if (!snapTo(wr.top, s.bottom, ShiftVertical)) snapTo(wr.bottom, s.top, ShiftVertical);
        }
        if (Overlaps(s.top, s.bottom, wr.top, wr.bottom)) {
            if (!snapTo(wr.left, s.right, ShiftHorizontal)) snapTo(wr.right, s.left, ShiftHorizontal);
        }
    }
    *out = s;
    return moved ? 1 : 0;
}

void PushWindowsOutOfRect(const Rect& r, CCtrlBase* spare) {
    // Walks a copy, because OnSize is virtual and a handler may change the z-order list meanwhile.
    for (CCtrlBase* w : std::vector<CCtrlBase*>(ZOrder())) {
        if (w == GetUIState().desktop || w == spare || !w->IsWindow()) continue;
        Rect abs = w->GetAbsRect();
        Rect overlap{std::max(abs.left, r.left), std::max(abs.top, r.top), std::min(abs.right, r.right),
                     std::min(abs.bottom, r.bottom)};
        if (overlap.left >= overlap.right || overlap.top >= overlap.bottom) continue;
        // Moves up by the height of the overlap: a window from 500 to 620 over a rectangle that
        // starts at 600 overlaps by 20 and ends up at 480 to 600.
        w->rect.Offset(0, -overlap.Height());
        w->OnSize(0, w->Width(), w->Height());
    }
}

// CCtrlWindow

CCtrlWindow::CCtrlWindow() {
    backColour = 0xC0C0C0C0;
    snap = 1;
    // The shared frame sets are pointed to, not owned, so they must outlive the window.
    frameSet = &GetDefaultWindowFrameSet();
    altFrameSet = &GetAltWindowFrameSet();
}

int32_t CCtrlWindow::Create(uint32_t newExStyle, int32_t newKind, const char16_t* text, uint32_t newStyle,
                            const Rect& newRect, CCtrlBase* newParent, int32_t newId,
                            const WindowCreateParams* params) {
    if (IsCreated()) return 0;
    // Read before the base class creates the window, because the modal flag has to be in the style
    // by then. Skin and centring wait until creation has succeeded.
    if (params) {
        modal = params->modal;
        ownerTaskId = params->ownerTaskId;
        ownerTaskTag = params->ownerTaskTag;
    }
    if (modal) newStyle |= kStyleModal;
    if (!CCtrlBase::Create(newExStyle, newKind, text, newStyle, newRect, newParent, newId, params)) return 0;
    if (params) SetSkin(params->skinId);
    if (style & kStyleCentred) CenterWindow();
    return 1;
}

void CCtrlWindow::ShowWindow(int32_t show) {
    // Hidden first, so that the search below passes over this window and finds another one to
    // activate.
    CCtrlBase::ShowWindow(show);
    if (!show && GetActiveWindow() == this) {
        if (CCtrlBase* next = FindFocusableWindow()) next->Activate();
    }
}

void CCtrlWindow::SetFrameType(int32_t type) {
    CCtrlBase::SetFrameType(type);
    // Size and spacing of the caption icons depend on the frame type.
    LayoutBtnIcons();
}

void CCtrlWindow::OnSetFocus(CCtrlBase*) {
    // Focus given to the window goes on to the control that was last current in it.
    if (currentCtrl) currentCtrl->SetFocus();
}

void CCtrlWindow::OnSize(int32_t type, int32_t, int32_t) {
    if (type == 1) return;
    SetSkin(skinId);
    RecalcLayout(0);
}

void CCtrlWindow::OnActivate(int32_t activeFlag, CCtrlBase*, CCtrlBase*) {
    active = activeFlag;
    if (activeFlag) {
        if (currentCtrl) {
            // The control is told only if this window really is the active one at this moment.
            if (GetActiveWindow() == this) currentCtrl->OnCurrent(1, currentCtrl, currentCtrl);
        } else if (!GetUIState().autoFocusSuspended && !IsTypingInAnotherWindow(this)) {
            // With no current control the window takes the focus itself, unless that is suspended
            // or someone is typing in another window, whose input would be cut off.
            SetFocus();
        }
    } else if (currentCtrl) {
        // currentCtrl is kept, so the next activation returns to the same control.
        currentCtrl->OnCurrent(0, nullptr, currentCtrl);
    }
}

void CCtrlWindow::SetCurrentCtrl(CCtrlBase* ctrl, int32_t notify) {
    if (currentCtrl == ctrl) return;
    CCtrlBase* old = currentCtrl;
    // Cleared while the old control is told. If its handler makes another control current, that
    // choice stands and this call stops at the check below.
    currentCtrl = nullptr;
    if (old) old->OnCurrent(0, ctrl, old);
    if (currentCtrl) return;
    currentCtrl = ctrl;
    if (notify && ctrl) ctrl->OnCurrent(1, ctrl, old);
}

CCtrlBase* CCtrlWindow::Detach() {
    UIState& ui = GetUIState();
    // A capture held by this window or by a destroyed control must not outlast the window, or new
    // captures would be refused.
    if (ui.captureMode != kCaptureNone && (!ui.captureCtrl || !ui.captureCtrl->IsCreated())) ReleaseCtrlCapture();
    if (ui.captureCtrl == this) ReleaseCtrlCapture();
    // Noted before the base class detaches the window, as that step may change the active window.
    bool wasActive = ui.activeWindow == this;
    if (currentCtrl && !currentCtrl->IsCreated()) currentCtrl = nullptr;
    CCtrlBase* former = CCtrlBase::Detach();
    currentCtrl = nullptr;
    if (wasActive) {
        ui.focus = nullptr;
        ui.activeWindow = nullptr;
        ui.lastActivated = nullptr;
        // Activation passes to the desktop, except when the desktop is missing, already destroyed
        // or the very window being detached.
        if (ui.desktop && ui.desktop->IsCreated() && ui.desktop != this) ui.desktop->Activate();
    }
    return former;
}

int32_t CCtrlWindow::OnButtonIcon(int32_t type) {
    switch (type) {
        case kIconTypeHelp:
            // The press counts as used even when help is not opened because a modal window blocks
            // it or the help icon is absent.
            if (IsInputAllowed(this) && GetButtonIconIndex(kStyleHelpIcon) >= 0) {
                PlayToolkitSound(kSoundHelp);
                if (GetUIState().helpCallback) GetUIState().helpCallback();
            }
            return 1;
        case kIconTypeClose:
            PlayToolkitSound(kSoundClose);
            // Comes last: after this the window is no longer created, so nothing here may touch
            // it.
            Destroy();
            return 1;
        case kIconTypePassThrough:
            PlayToolkitSound(kSoundPassThrough);
            SetPassThrough(passThrough ? 0 : 1);
            return 1;
        default:
            return 0;
    }
}

void CCtrlWindow::KeepCaptionOnDesktop(int32_t* left, int32_t* top) const {
    // How much of the caption strip stays on the desktop across: enough to
    // take a press beside the caption icons.
    constexpr int32_t kCaptionGrip = 48;
    const CCtrlDesktop* desktop = GetUIState().desktop;
    if (desktop == nullptr || desktop == this) return;
    Rect area;
    desktop->GetScreenRect(&area);
    Rect moved;
    GetScreenRect(&moved);
    // The proposed place in screen coordinates. The corrections below are differences, so they can
    // be added directly to left and top, which are in the parent's coordinates.
    moved.Offset(*left - rect.left, *top - rect.top);
    // The strip HitTest answers as caption.
    const int32_t strip = std::min(captionHeight + captionOffset + 16, moved.Height());
    const int32_t grip = std::min(kCaptionGrip, moved.Width());
    // The top edge is checked first, so the caption cannot slip above the desktop. With a desktop
    // bottom of 600 and a strip of 40, a top of 590 comes back by 30 to 560.
    if (moved.top < area.top) {
        *top += area.top - moved.top;
    } else if (moved.top + strip > area.bottom) {
        *top -= moved.top + strip - area.bottom;
    }
    // With the desktop's left at 0 and a grip of 48, a window whose right edge has reached 20 is
    // pushed back by 28.
    if (moved.right < area.left + grip) {
        *left += area.left + grip - moved.right;
    } else if (moved.left > area.right - grip) {
        *left -= moved.left - (area.right - grip);
    }
}

int32_t CCtrlWindow::OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t hitCode) {
    UIState& ui = GetUIState();
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        // Icons are tried before the hit code, because they lie within the caption strip and a
        // press on one would otherwise start a move.
        if (CtrlButtonIcon* icon = BtnIconFromPoint(x, y)) {
            icon->SetState(1);
            DragData drag;
            drag.pressedIcon = icon;
            drag.offsetX = -x;
            drag.offsetY = -y;
            SetCtrlCapture(this, &drag, kCaptureIcon);
        } else if (hitCode == kHitCaption) {
            DragData drag;
            drag.offsetX = -x;
            drag.offsetY = -y;
            if (SetCtrlCapture(this, &drag, kCaptureMove)) OnMoveStart();
        } else if (hitCode == kHitGrip) {
            Rect a = GetAlignedRect();
            DragData drag;
            // Keeps the distance from the press to the lower right corner, so the corner does not
            // jump to the pointer at the first move.
            drag.offsetX = a.right - x;
            drag.offsetY = a.bottom - y;
            SetCtrlCapture(this, &drag, kCaptureResize);
        }
        return 1;
    }
    if (message == platform::WM_MOUSEMOVE) {
        const Rect r = GetAbsRect();
        if (ui.captureMode == kCaptureMove) {
            // The point is local to the window, which moves along, so this is the distance still
            // to go. A press at 30 followed by a pointer at 42 gives 12, and after the move the
            // pointer is at 30 again. While a snap holds the window back the distance adds up,
            // until the window breaks free.
            const int32_t dx = x + ui.drag.offsetX, dy = y + ui.drag.offsetY;
            int32_t left = rect.left + dx, top = rect.top + dy;
            Rect proposed;
            GetWindowRect(&proposed);
            proposed.Offset(dx, dy);
            Rect snapped;
            if (ui.snapEnabledCallback && ui.snapEnabledCallback() && snap == 1 &&
                SnapWindowRect(proposed, &snapped, 10)) {
                // Only the shift is carried over, since the snapped rectangle and rect may be in
                // different coordinates.
                left += snapped.left - proposed.left;
                top += snapped.top - proposed.top;
            }
            // Runs after snapping, so the desktop's limits have the last word.
            KeepCaptionOnDesktop(&left, &top);
            const int32_t w = Width(), h = Height();
            rect = Rect{left, top, left + w, top + h};
            OnSize(0, w, h);
        } else if (ui.captureMode == kCaptureResize) {
            int32_t w = x - r.left + ui.drag.offsetX;
            int32_t h = y - r.top + ui.drag.offsetY;
            // An override may change the size, but the minimum of 100 by 40 is applied afterwards:
            // a width of 80 becomes 100.
            OnSizing(&w, &h);
            w = std::max(w, 100);
            h = std::max(h, 40);
            rect.right = rect.left + w;
            rect.bottom = rect.top + h;
            OnSize(0, w, h);
        }
        return 1;
    }
    if (message == platform::WM_LBUTTONUP) {
        if (CtrlButtonIcon* pressed = ui.drag.pressedIcon; pressed && ui.captureMode == kCaptureIcon) {
            pressed->SetState(0);
            ui.drag.pressedIcon = nullptr;
            // Worked out before the capture is released. The icon acts only if the button comes up
            // over the icon it went down on, and the action comes last because closing destroys
            // the window.
            bool same = BtnIconFromPoint(x, y) == pressed;
            int32_t type = pressed->type;
            ReleaseCtrlCapture();
            if (same) OnButtonIcon(type);
            return 1;
        }
        // Called while the capture still stands, so the handler can still see the drag.
        if (ui.captureMode == kCaptureMove) OnMoveEnd();
        ReleaseCtrlCapture();
    }
    return 1;
}

int32_t CCtrlWindow::GetToolTip(int32_t key, void* request, int32_t) {
    // Key -2 is the one LayoutBtnIcons registers for the grip. The text returned points into the
    // shared state and holds only until that string changes.
    if (key != -2 || !(style & kStyleSizable) || !request) return 0;
    static_cast<ToolTipRequest*>(request)->text = GetUIState().gripToolTipText.c_str();
    return 1;
}

void CCtrlWindow::RecalcLayout(int32_t) {
    // OnSize, called below and again by child layouts, leads back here; the guard ends that
    // recursion.
    if (layoutGuard) return;
    layoutGuard = 1;
    if (IsCreated() && kind != kKindDesktop && parent) {
        Rect area = parent->GetAlignedRect();
        int32_t pw = area.Width(), ph = area.Height();
        Rect a = GetAlignedRect();
        // Shrunk by 8 on each side, so a window showing only a sliver in the parent's area counts
        // as lost.
        Rect shrunk{a.left + 8, a.top + 8, a.right - 8, a.bottom - 8};
        bool intersects = shrunk.left < pw && shrunk.right > 0 && shrunk.top < ph && shrunk.bottom > 0 &&
                          shrunk.left < shrunk.right && shrunk.top < shrunk.bottom;
        if (!intersects) {
            int32_t w = Width(), h = Height();
            int32_t dx = 0, dy = 0;
            // A lost window is brought fully back. In an area 800 wide, a window 150 wide at 900
            // gets 800 - 150 - 900 = -250 and lands at 650; one at -200 gets 200 and lands at 0.
            if (a.left < 0) {
                dx = -a.left;
            } else if (a.right > pw) {
                dx = pw - w - a.left;
            }
            if (a.top < 0) {
                dy = -a.top;
            } else if (a.bottom > ph) {
                dy = ph - h - a.top;
            }
            rect.Offset(dx, dy);
            OnSize(0, w, h);
        }
    }
    LayoutBtnIcons();
    for (CCtrlBase* child = firstChild; child; child = child->nextSibling) child->OnParentLayout();
    layoutGuard = 0;
}

void CCtrlWindow::LayoutBtnIcons() {
    int32_t count = BtnIconCount();
    if (count == 0) return;
    const bool slim = frameType == 1;
    const int32_t iconW = slim ? 14 : 24, iconH = slim ? 14 : 24, step = slim ? 16 : 25;
    const int32_t w = Width();
    // Negative, since the caption lies above the window's own rectangle: a caption height of 20
    // and icons of 14 give 11 - 20 = -9.
    const int32_t top = (captionHeight - iconH + 16) / 2 - captionHeight;
    for (int32_t i = 0; i < count; ++i) {
        // Counts from the right edge: with width 200 and two slim icons, the last starts at 200 -
        // 16 - 3 = 181 and the first at 165.
        int32_t left = w - step - 3 - (count - 1 - i) * step;
        BtnIcon(i)->rect = Rect{left, top, left + iconW, top + iconH};
    }
    if (CCtrlDesktop* desktop = GetDesktop(); desktop && desktop->ToolTip() && (style & kStyleSizable)) {
        // The same 16-pixel square that Update tests for hovering. It is registered at each layout
        // because it moves with the lower right corner.
        Rect grip{w - 16, Height() - 16, w, Height()};
        desktop->ToolTip()->AddTool(this, nullptr, &grip, -2);
    }
}

int32_t CCtrlWindow::Update() {
    // Answers 1 even when hidden, because 0 would make UpdateTree skip the siblings that follow.
    if (!IsVisible()) return 1;
    Point cursor = GetCursorClientPos();
    ClientToLocal(&cursor);
    for (int32_t i = 0; i < BtnIconCount(); ++i) {
        CtrlButtonIcon* icon = BtnIcon(i);
        // A pressed icon keeps its picture; the others switch between the resting and the hover
        // image.
        if (icon->state != 0) continue;
        icon->current = icon->rect.Contains(cursor) ? &icon->images[1] : &icon->images[0];
    }
    if ((style & kStyleSizable) && GetUIState().gripHoverCallback &&
        Rect{Width() - 16, Height() - 16, Width(), Height()}.Contains(cursor)) {
        GetUIState().gripHoverCallback(0);
    }
    return 1;
}

void CCtrlWindow::DrawWith(bool alternate) {
    const UIState& ui = GetUIState();
    const WindowAlphaValues& alpha = ui.windowAlpha;
    // The special window uses its own alpha whether active or not. Id 0 is excluded, so a special
    // id of 0 selects no window.
    if (id != 0 && id == ui.specialWindowId) {
        backColour = activeColour = AlphaColour(alpha.miniMap);
    } else {
        // Both colours are written anew at each draw, so a value set from outside lasts only until
        // the next one.
        backColour = AlphaColour(activeLook ? alpha.activeWindow : alpha.inactiveWindow);
        activeColour = AlphaColour(alpha.activeWindow);
    }
    // A pass-through window keeps the background colour even while active.
    uint32_t frame = passThrough ? backColour : (active ? activeColour : backColour);
    if (HasCaption()) {
        if (skinId == -1) {
            if (frameSet) DrawWindowFrame(frameSet, frame, 1);
        } else {
            DrawImageQuad(skinQuad, 0.0f);
        }
        // The caption is drawn over the skin or the frame, and alternate drawing does not use the
        // type 1 caption set.
        const CaptionImageSet& caption = GetCaptionImageSet(!alternate && frameType == 1);
        uint32_t colour = solidFrame ? 0xFFFFFFFF : frameColour;
        DrawFrame(this, caption, colour, colour, (style & kStyleCaption) != 0, 0xFFFFFFFF, 1);
        return;
    }
    if (skinId != -1) {
        DrawImageQuad(skinQuad, 0.0f);
    } else if (frameSet) {
        DrawWindowFrame(frameSet, solidFrame ? 0xFFFFFFFF : (active ? activeColour : backColour), 1);
    }
}

void CCtrlWindow::Draw() { DrawWith(false); }
void CCtrlWindow::DrawAlt() { DrawWith(true); }

void CCtrlWindow::Paint() {
    if (altDraw) {
        DrawAlt();
    } else {
        Draw();
    }
    // The children come after the window and in list order, so later ones lie on top. Windows
    // among them are painted through their own entries in the z-order list.
    PaintChildren(firstChild);
}

void CCtrlWindow::PaintChildren(CCtrlBase* first) {
    for (CCtrlBase* c = first; c; c = c->nextSibling) {
        if (c->IsVisible() && !c->IsWindow()) c->Draw();
    }
}

void CCtrlWindow::DrawWindowFrame(const FrameImageSet* set, uint32_t colour, int32_t tile) {
    Rect abs = GetAbsRect();
    DrawFrameImages(this, abs.left, abs.top, abs.right, abs.bottom, *set, colour, (style & kStyleSizable) != 0,
                    tile);
}

// CCtrlDesktop

CCtrlDesktop::CCtrlDesktop() : toolTip_(std::make_unique<CToolTip>()) {}

CCtrlDesktop::~CCtrlDesktop() {
    // Done in the destructor body, while the desktop's own members still exist.
    if (IsCreated()) DestroyCtrl();
    // Clears the shared pointer only if it still names this object, so a newer desktop is not
    // lost.
    if (GetUIState().desktop == this) GetUIState().desktop = nullptr;
}

void CCtrlDesktop::ShowWindow(int32_t show) {
    // With the focus on the desktop, OnMessage passes keys on to the main window instead of to a
    // hidden control.
    if (!show) SetFocus();
    // The desktop itself stays up: its own parts must still take the click
    // that shows the windows again.
    for (CCtrlBase* child = firstChild; child; child = child->nextSibling) {
        if (child->id != 11) child->ShowWindow(show);
    }
}

void CCtrlDesktop::OnSize(int32_t type, int32_t w, int32_t h) {
    if (type == 1) return;
    // Set before the children are handled, as they measure themselves against the desktop.
    rect = Rect{0, 0, w, h};
    for (CCtrlBase* child = firstChild; child; child = child->nextSibling) {
        // The masked bits must match the centred style as a whole, so a style with further bits of
        // this group set is not centred. Other children get their own size again, which lets their
        // layout bring them back into view.
        if ((child->style & 0x01C00000) == kStyleCentred) {
            child->CenterWindow();
        } else {
            child->OnSize(0, child->Width(), child->Height());
        }
    }
    SetSkin(skinId);
    RecalcLayout(0);
}

void CCtrlDesktop::UpdateAll() {
    if (IsCreated()) clock_ += GetFrameDeltaTime();
    if (Update()) UpdateTree(firstChild);
    // The tip is updated even when Update has answered 0 and the windows were skipped.
    toolTip_->Update();
}

void CCtrlDesktop::UpdateTree(CCtrlBase* node) {
    for (; node; node = node->nextSibling) {
        // A 0 stops this node's subtree and the siblings after it; the walk goes on one level up.
        if (!node->Update()) return;
        UpdateTree(node->firstChild);
    }
}

void CCtrlDesktop::DrawWindows(int32_t drawLayer) {
    if (drawLayer == 0 || drawLayer == 1) {
        // A copy, so painting may reorder the windows without breaking the iteration. It is walked
        // backwards to paint the front window last.
        auto list = ZOrder();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            // Needs the listed entries to be of class CCtrlWindow, as nothing checks the cast.
            // Pass 0 paints layer 0, pass 1 the windows of other layers.
            auto* w = static_cast<CCtrlWindow*>(*it);
            if (!w->IsVisible() || (drawLayer == 0) != (w->layer == 0)) continue;
            w->Paint();
        }
    }
    toolTip_->Draw();
}

void CCtrlDesktop::DrawOverlay() {
    if (IsCreated()) DrawDesktop();
}

Point CCtrlDesktop::ClampCapturedPoint(Point screen) const {
    Rect abs = GetAbsRect();
    Point client = ScreenToClient(screen);
    // On a desktop 800 wide x is held between 4 and 795, so a dragged window stays within reach.
    // The inner max keeps the bounds in order on a desktop too small for both margins.
    client.x = std::clamp(client.x, abs.left + 4, std::max(abs.left + 4, abs.right - 5));
    client.y = std::clamp(client.y, abs.top + 4, std::max(abs.top + 4, abs.bottom - 5));
    return ClientToScreen(client);
}

namespace {

// Signed, because points left of or above the origin are negative: 0xFFFE means -2.
int16_t HighWord(uint64_t value) { return static_cast<int16_t>((value >> 16) & 0xFFFF); }
int16_t LowWord(uint64_t value) { return static_cast<int16_t>(value & 0xFFFF); }

bool IsButtonDown(uint32_t message) {
    return message == platform::WM_LBUTTONDOWN || message == platform::WM_RBUTTONDOWN ||
           message == platform::WM_MBUTTONDOWN;
}

bool IsDoubleClick(uint32_t message) {
    return message == platform::WM_LBUTTONDBLCLK || message == platform::WM_RBUTTONDBLCLK ||
           message == platform::WM_MBUTTONDBLCLK;
}

}  // namespace

int32_t CCtrlDesktop::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t*) {
    // Reset for each message; it is set again only where a control or the desktop has used the
    // input.
    handled = 0;
    CCtrlBase* focus = GetFocus();
    if (message == platform::WM_KEYDOWN || message == platform::WM_SYSKEYDOWN || message == platform::WM_KEYUP ||
        message == platform::WM_MOUSEWHEEL) {
        // The desktop holding the focus itself means no control has it: the
        // keys go on to the main window (Alt+F4, the game's keys).
        if (!focus || focus == this || !focus->IsEnabled()) return 0;
        const auto flags = static_cast<uint64_t>(lParam);
        if (message == platform::WM_KEYUP) {
            // As in Win32, the low word holds the repeat count and the high word the key flags.
            focus->OnKeyUp(static_cast<uint32_t>(wParam), flags & 0xFFFF, (flags >> 16) & 0xFFFF);
            return 1;
        }
        if (message == platform::WM_MOUSEWHEEL) {
            // The wheel's point arrives on the screen; the controls compare it
            // with their places on the desktop.
            Point p = ScreenToClient(Point{LowWord(flags), HighWord(flags)});
            // The low word is a key mask and is kept unsigned; the high word is the signed wheel
            // distance. The message is consumed either way, and handled tells whether the control
            // used it.
            if (focus->OnMouseWheel(static_cast<uint16_t>(LowWord(wParam)), HighWord(wParam), p.x, p.y)) handled = 1;
            return 1;
        }
        const bool ctrlDown = platform::GetWindowSystem().GetKeyState(platform::VK_CONTROL) < 0;
        // Tab moves the focus, unless Ctrl is down or the control has no owner window; then it
        // goes to the control like other keys. A negative key state means the key is held.
        if (wParam == platform::VK_TAB && focus->GetOwnerWindow() && !ctrlDown) {
            if (platform::GetWindowSystem().GetKeyState(platform::VK_SHIFT) < 0) {
                focus->FocusPrevTabStop();
            } else {
                focus->FocusNextTabStop();
            }
            handled = 1;
            return 1;
        }
        const int32_t took = focus->OnKeyDown(static_cast<uint32_t>(wParam), flags & 0xFFFF, (flags >> 16) & 0xFFFF);
        // A system key the control does not use (Alt+F4, Alt+Space) goes on to the main window.
        if (message == platform::WM_SYSKEYDOWN && !took) return 0;
        return 1;
    }
    // The wheel lies within this range too, but has already been dealt with above.
    if (message < platform::WM_MOUSEMOVE || message > 0x020D) return 0;
    return RouteMouse(message, wParam, lParam);
}

int32_t CCtrlDesktop::RouteMouse(uint32_t message, uint64_t wParam, int64_t lParam) {
    const auto bits = static_cast<uint64_t>(lParam);
    // Hit testing works on the screen, while the message carries client coordinates.
    Point screen = ClientToScreen(Point{LowWord(bits), HighWord(bits)});
    UIState& ui = GetUIState();
    if (CCtrlBase* c = GetCaptureCtrl()) {
        // The desktop's own captures (its corner icons) and a pressed caption
        // icon take the point as it is (the release must find the icon where
        // it was pressed, also beside the desktop's corner icons); a window's
        // or a control's is held on the desktop.
        const bool ownCapture = c == this && ui.captureMode != kCaptureControl;
        const bool asItIs = ownCapture || ui.captureMode == kCaptureIcon;
        Point local = ScreenToClient(asItIs ? screen : ClampCapturedPoint(screen));
        c->ClientToLocal(&local);
        if (ui.captureMode == kCaptureControl) {
            if (message == platform::WM_MOUSEMOVE) {
                c->OnMouseMove(static_cast<uint32_t>(wParam), local.x, local.y);
                // Moves are reported as unused, so they can be processed further.
                return 0;
            }
            // A press or release during a control's capture is dropped if nothing has the focus.
            if (!GetFocus()) return 0;
            if (c->OnMouse(message, local.x, local.y, wParam, lParam)) {
                handled = 1;
                return 1;
            }
            return 0;
        }
        if (c == this) {
            OnDesktopCapture(message, local.x, local.y);
        } else {
            // Hit code 0, because the capture mode and not the place under the pointer decides
            // what OnNcMouse does.
            c->OnNcMouse(message, local.x, local.y, 0);
        }
        handled = 1;
        return 1;
    }
    toolTip_->OnMouseButton(message, screen.x, screen.y);
    CCtrlBase* target = WindowFromPoint(screen.x, screen.y, 1);
    if (!target) return 0;
    // The desktop may claim a press before the window under it, and does so ahead of the modal
    // check.
    if ((IsButtonDown(message) || IsDoubleClick(message)) && OnButtonDownFirst(message, screen)) {
        handled = 1;
        return 1;
    }
    CCtrlBase* active = ui.activeWindow;
    if (active && active->IsCreated() && active->modal) {
        // A control is judged by the window that holds it, so the controls of the modal window
        // still work while other windows get nothing.
        CCtrlBase* window = target->IsWindow() ? target : target->GetParentWindow();
        if (window != active) return 0;
    }
    Point local = ScreenToClient(screen);
    target->ClientToLocal(&local);
    if (message == platform::WM_MOUSEMOVE) {
        target->OnMouseMove(static_cast<uint32_t>(wParam), local.x, local.y);
        return 0;
    }
    // Only a press whose target accepts the focus can reach the caption, icons or grip. HitTest
    // wants the screen point, OnNcMouse the local one. Double clicks do not pass here and go
    // straight to OnMouse.
    if (IsButtonDown(message) && target->SetFocus()) {
        int32_t code = target->HitTest(screen.x, screen.y);
        if (code != kHitNowhere && code != kHitClient) {
            target->OnNcMouse(message, local.x, local.y, code);
            handled = 1;
            return 1;
        }
    }
    if (target->OnMouse(message, local.x, local.y, wParam, lParam)) {
        handled = 1;
        return 1;
    }
    return 0;
}

// SetWindowPos lives with the windows: it orders, moves, sizes and shows.
int32_t CCtrlBase::SetWindowPos(intptr_t insertAfter, int32_t x, int32_t y, int32_t cx, int32_t cy,
                                uint32_t flags) {
    if (IsWindow()) {
        if (flags & kNoActivate) {
            // Without activation the order changes just as insertAfter asks.
            if (!(flags & kNoZOrder)) SetWindowZOrder(this, 1, insertAfter);
        } else {
            bool wasActive = GetActiveWindow() == this;
            if (!(flags & kNoZOrder)) {
                if (insertAfter == -1 || insertAfter == -2 || wasActive) {
                    SetWindowZOrder(this, 0, 0);
                } else {
                    SetWindowZOrder(this, 1, insertAfter);
                }
            }
            if (!wasActive) Activate();
        }
    }
    int32_t w = (flags & kNoSize) ? Width() : cx;
    int32_t h = (flags & kNoSize) ? Height() : cy;
    int32_t left = (flags & kNoMove) ? rect.left : x;
    int32_t top = (flags & kNoMove) ? rect.top : y;
    // Stored before OnSize, so its handler sees the new place. OnSize is called even if nothing
    // has changed, and a size or position excluded by the flags is taken from the present
    // rectangle.
    rect = Rect{left, top, left + w, top + h};
    OnSize(0, w, h);
    // Comes last, so the window appears already in place. If both flags are set, showing wins.
    if (flags & kShowWindow) {
        ShowWindow(1);
    } else if (flags & kHideWindow) {
        ShowWindow(0);
    }
    return 1;
}

}  // namespace vanta
