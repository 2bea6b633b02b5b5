/*
 * Keeps the tree of controls and windows: its links, teardown, focus and activation, placement,
 * caption icons and skins. Create appends a control to its parent's children and DestroyCtrl takes
 * it out again, children first. Positions are stored relative to the parent and resolved by
 * walking up the tree, while wheel and key input a control does not take climbs the same links as
 * far as its window. The focus and the active window live in the shared UI state, and each window
 * also holds one current control; CCtrl keeps that one in step with the focus.
 */
#include "ui/toolkit/ctrl_base.h"

#include <cmath>
#include <string>

#include "core/ui/ui_sprite.h"
#include "platform/os/message_box.h"
#include "platform/window/window_system.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/imm_wnd.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/typing_focus.h"

namespace vanta {

namespace {

// Caption icons in the order they are built: style bit, icon type, image.
struct IconSlot {
    uint32_t styleBit;
    int32_t type;
    int32_t image;
};
// The order here is the order of btnIcons_. CreateBtnIcons fills by it and GetButtonIconIndex
// counts by it, so both must go on walking this one table.
constexpr IconSlot kIconOrder[] = {
    {kStyleHelpIcon, kIconTypeHelp, kIconHelp},   {kStyleHelpIcon2, kIconTypeHelp, kIconHelp2},
    {kStylePassThroughIcon, kIconTypePassThrough, kIconPassOff},
    {kStyleIcon8, 8, kIconType8},                 {kStyleIcon9, 9, kIconType9},
    {kStyleIcon4, 4, kIconType4},                 {kStyleCloseIcon, kIconTypeClose, kIconClose},
};

// Frame type 1 has its own set of images; the other types share set 0.
int32_t CaptionIconId(int32_t frameType, int32_t image) {
    return GetUIState().captionIconIds[frameType == 1 ? 1 : 0][static_cast<size_t>(image)];
}

platform::WindowHandle MainWindow() { return platform::WindowHandle{GetUIState().mainWindow}; }

}  // namespace

// Fills out whether or not the sprite was found, so callers must go by the return value.
int32_t LookupUiSpriteImage(int32_t spriteId, ImageRecord* out) {
    UiSprite sprite{};
    const int32_t found = LookupUiSprite(spriteId, sprite);
    *out = ImageRecord{sprite.texture, Rect{sprite.source.left, sprite.source.top, sprite.source.right,
                                            sprite.source.bottom},
                       sprite.width, sprite.height};
    return found;
}

// Returns 0 and leaves out untouched when there is no image or no texture, so a quad laid out
// earlier stays as it was. The last two arguments are ignored.
int32_t LayoutImageQuad(int32_t imageId, ImageQuad* out, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        float factor, uint32_t colour, int32_t, int32_t) {
    ImageRecord record;
    if (imageId == -1 || !GetImage(imageId, &record) || !record.texture) return 0;
    *out = ImageQuad{record.texture, Rect{left, top, right, bottom}, record.source, record.width, record.height,
                     factor, colour};
    return 1;
}

// Loads four images with consecutive ids and shows the first. A slot is cleared before its lookup,
// so a failed one keeps nothing of the former icon. The state field is not reset.
void CtrlButtonIcon::Set(int32_t iconType, const Rect& iconRect, int32_t firstImageId) {
    type = iconType;
    rect = iconRect;
    for (int32_t i = 0; i < 4; ++i) {
        images[i] = ImageRecord{};
        GetImage(firstImageId + i, &images[i]);
    }
    current = &images[0];
}

// Only states 0 and 1 pick an image, the first and the third; another value is stored and the
// shown image stays.
void CtrlButtonIcon::SetState(int32_t newState) {
    state = newState;
    if (newState == 0) current = &images[0];
    if (newState == 1) current = &images[2];
}

Point ClientToScreen(Point point) {
    platform::GetWindowSystem().ClientToScreen(MainWindow(), point);
    return point;
}

Point ScreenToClient(Point point) {
    platform::GetWindowSystem().ScreenToClient(MainWindow(), point);
    return point;
}

// Stores the rule that ApplyColorOption applies: with flag 1, a text colour equal to first or
// second becomes replacement.
void SetColourSubstitution(int32_t flag, uint32_t first, uint32_t second, uint32_t replacement) {
    UIState& ui = GetUIState();
    ui.colourSubstitution = flag;
    ui.substitutionColours = {first, second, replacement};
}

void SetMainWindow(uint32_t window) { GetUIState().mainWindow = window; }

Point GetCursorClientPos() { return ScreenToClient(platform::GetWindowSystem().GetCursorPos()); }

void SuspendAutoFocus() { GetUIState().autoFocusSuspended = 1; }
void ResumeAutoFocus() { GetUIState().autoFocusSuspended = 0; }
void SetHelpCallback(void (*callback)()) { GetUIState().helpCallback = callback; }
void SetSnapEnabledCallback(bool (*callback)()) { GetUIState().snapEnabledCallback = callback; }
void SetGripHoverCallback(void (*callback)(int32_t)) { GetUIState().gripHoverCallback = callback; }
void SetGripToolTipText(const std::u16string& text) { GetUIState().gripToolTipText = text; }

// The UI state is made before the first control is finished, so it outlives
// every control: a window kept in a function static is destroyed at exit
// before the state it unlinks itself from.
CCtrlBase::CCtrlBase() { GetUIState(); }

// Virtual calls made from here reach the CCtrlBase versions only, so a derived OnClose or
// OnDestroy does not run. Detach therefore clears the windows' current control itself.
CCtrlBase::~CCtrlBase() {
    // A control destroyed while still in the tree leaves no dangling links.
    if (IsCreated()) DestroyCtrl();
}

// Refuses a control that already exists, returning 0, since linking it twice would break the
// sibling chain. A new control becomes its parent's last child.
int32_t CCtrlBase::Create(uint32_t newExStyle, int32_t newKind, const char16_t* text, uint32_t newStyle,
                          const Rect& newRect, CCtrlBase* newParent, int32_t newId, const WindowCreateParams*) {
    if (IsCreated()) return 0;
    parent = newParent;
    prevSibling = nextSibling = nullptr;
    if (parent) {
        prevSibling = parent->lastChild;
        if (parent->lastChild) parent->lastChild->nextSibling = this;
        if (!parent->firstChild) parent->firstChild = this;
        parent->lastChild = this;
    }
    kind = newKind;
    style = newStyle;
    exStyle = newExStyle;
    rect = newRect;
    id = newId;
    font = GetTexFont(2);
    captionFont = GetTexFont(3);
    forceHidden = 0;
    btnIcons_.clear();
    CreateBtnIcons();
    // Comes after the fields are filled in: SetText drops the text while the control does not
    // count as created.
    SetText(text);
    if (IsWindow()) InsertWindowZOrder(this, 0);
    OnSize(0, Width(), Height());
    // A new control takes the focus by itself only when that is not suspended, it can hold the
    // focus, and nobody is composing text in another window.
    if (!GetUIState().autoFocusSuspended && IsVisible() && IsFocusable() && !IsTypingInAnotherWindow(this)) {
        SetFocus();
    }
    return 1;
}

// True only when the focused control is also the input method's target and lies in a different
// window than ctrl. A modal window is exempt, so its controls may take the focus even then.
bool IsTypingInAnotherWindow(CCtrlBase* ctrl) {
    CCtrlBase* focus = GetUIState().focus;
    if (focus == nullptr || ctrl == nullptr || focus == ctrl || CIMMWnd::GetTargetCtrl() != focus) return false;
    CCtrlBase* window = ctrl->WindowOf();
    if (window != nullptr && window->modal) return false;
    return focus->WindowOf() != window;
}

// Null text and empty text differ: null leaves hasText_ false, an empty string sets it.
int32_t CCtrlBase::SetText(const char16_t* text) {
    if (!IsCreated() || !text) {
        text_.clear();
        hasText_ = false;
        return 1;
    }
    text_ = text;
    hasText_ = true;
    return 1;
}

int32_t CCtrlBase::Destroy() {
    text_.clear();
    hasText_ = false;
    if (IsCreated()) DestroyCtrl();
    return 1;
}

// Tears down in a fixed order. The children go while this control is still linked, OnClose runs
// while the parent chain can still be walked (CCtrl::OnClose looks up its window there), Detach
// cuts the links, and OnDestroy sees a control without a parent.
int32_t CCtrlBase::DestroyCtrl() {
    if (firstChild) {
        DestroySubtree(firstChild->firstChild);
        DestroySubtree(firstChild->nextSibling);
        firstChild->Destroy();
    }
    OnClose();
    if (IsWindow()) RemoveWindowZOrder(this);
    Detach();
    OnDestroy();
    return 1;
}

// Destroys children, then later siblings, then the node, so both links are read before Destroy
// clears them. Siblings A, B, C go in the order C, B, A. The recursion deepens with each sibling
// as well as with each level.
void CCtrlBase::DestroySubtree(CCtrlBase* node) {
    if (!node) return;
    DestroySubtree(node->firstChild);
    DestroySubtree(node->nextSibling);
    node->Destroy();
}

CCtrlBase* CCtrlBase::Detach() {
    btnIcons_.clear();
    // A control that goes leaves no window holding it as its current one
    // (member controls go before their window's own teardown runs).
    for (CCtrlBase* node = parent; node; node = node->parent) {
        if (auto* window = dynamic_cast<CCtrlWindow*>(node); window && window->currentCtrl == this)
            window->currentCtrl = nullptr;
    }
    if (CCtrlDesktop* desktop = GetDesktop()) {
        if (CToolTip* tip = desktop->ToolTip()) tip->DelAllTools(this);
    }
    // The neighbours and the parent's end pointers are joined around this control before its own
    // links are cleared below; the other order would lose the rest of the chain.
    if (prevSibling) prevSibling->nextSibling = nextSibling;
    if (nextSibling) nextSibling->prevSibling = prevSibling;
    if (parent) {
        if (parent->firstChild == this) parent->firstChild = nextSibling;
        if (parent->lastChild == this) parent->lastChild = prevSibling;
    }
    CCtrlBase* former = parent;
    parent = prevSibling = nextSibling = nullptr;
    kind = kKindNone;
    UIState& ui = GetUIState();
    // The focus is dropped without a call to OnKillFocus.
    if (ui.focus == this) ui.focus = nullptr;
    return former;
}

// Counts the control itself when it is a window; GetParentWindow starts at the parent and so finds
// the window around it.
CCtrlBase* CCtrlBase::WindowOf() {
    if (IsWindow()) return this;
    for (CCtrlBase* node = parent; node; node = node->parent) {
        if (node->IsWindow()) return node;
    }
    return nullptr;
}

// Gives the control the focus, activating its window first. Returns the former holder; null means
// either that nobody held it or that the focus was refused, and CCtrl::SetFocus treats both alike.
CCtrlBase* CCtrlBase::SetFocus() {
    UIState& ui = GetUIState();
    if (ui.focus == this) {
        // The focus stays with a control when a window opened later takes the
        // activation without it; a press on the control brings its window back.
        CCtrlBase* own = WindowOf();
        if (own && ui.activeWindow != own) own->Activate();
        return this;
    }
    CCtrlBase* window = WindowOf();
    if (!window) return nullptr;
    if (ui.activeWindow != window) {
        window->Activate();
        // Activation can be refused, or a handler it runs can activate another window; the focus
        // then stays where it is.
        if (ui.activeWindow != window) return nullptr;
    }
    // Read only after the activation, whose handlers may have moved the focus.
    CCtrlBase* previous = ui.focus;
    if (previous) previous->OnKillFocus(this);
    ui.focus = this;
    OnSetFocus(previous);
    return previous;
}

// Sets the whole subtree to one state. A child's own earlier state is not remembered, so enabling
// a window also enables children that were disabled separately. The return value covers this
// control alone.
int32_t CCtrlBase::EnableWindow(int32_t enable) {
    int32_t wasEnabled = IsEnabled() ? 1 : 0;
    if (enable) {
        style &= ~kStyleDisabled;
    } else {
        style |= kStyleDisabled;
    }
    for (CCtrlBase* child = firstChild; child; child = child->nextSibling) child->EnableWindow(enable);
    return wasEnabled;
}

// A pinned control ignores both showing and hiding; forceHidden blocks only showing.
void CCtrlBase::ShowWindow(int32_t show) {
    if (pinned) return;
    if (!show) {
        style &= ~kStyleVisible;
    } else if (!forceHidden) {
        style |= kStyleVisible;
    }
}

// The state is stored even without the icon, and CreateBtnIcons reads it when the icon is built
// later. An existing icon keeps its type and rectangle and changes only its images.
void CCtrlBase::SetPassThrough(int32_t state) {
    passThrough = state;
    int32_t index = GetButtonIconIndex(kStylePassThroughIcon);
    if (index < 0) return;
    CtrlButtonIcon& icon = btnIcons_[static_cast<size_t>(index)];
    icon.Set(icon.type, icon.rect, CaptionIconId(frameType, state ? kIconPassOn : kIconPassOff));
}

// Centres on the desktop's size; a window also moves to the front and is activated. A 300 x 200
// window on a 1024 x 768 desktop lands at (362, 284).
void CCtrlBase::CenterWindow() {
    CCtrlBase* desktop = GetDesktop();
    Rect area = desktop ? desktop->GetAlignedRect() : Rect{};
    if (IsWindow()) {
        RemoveWindowZOrder(this);
        InsertWindowZOrder(this, 0);
        if (GetActiveWindow() != this) Activate();
    }
    int32_t w = Width(), h = Height();
    rect = Rect{(area.Width() - w) / 2, (area.Height() - h) / 2, 0, 0};
    rect.right = rect.left + w;
    rect.bottom = rect.top + h;
    OnSize(0, w, h);
}

// The icons are rebuilt because their images depend on the frame type. They come back with empty
// rectangles and have to be placed again.
void CCtrlBase::SetFrameType(int32_t type) {
    frameType = type;
    captionHeight = type == 1 ? 0 : 17;
    btnIcons_.clear();
    CreateBtnIcons();
}

// Null clears only the texture; the other fields of the old record stay.
void CCtrlBase::SetIcon(const ImageRecord* icon) {
    if (icon) {
        captionIcon = *icon;
    } else {
        captionIcon.texture = nullptr;
    }
}

int32_t CCtrlBase::GetWindowRect(Rect* out) const {
    *out = GetAbsRect();
    if (HasCaption()) out->top -= captionHeight;
    return 1;
}

// The bevel is placed afresh at each draw, but skinQuad holds the position of the last SetSkin. A
// skinned control that has moved needs OnSize or SetSkin before it draws in the new place.
void CCtrlBase::Draw() {
    if (skinId == -1) {
        DrawBevelRect(GetAbsRect(), 1.0f, fillColour, lightColour, shadowColour, 1);
    } else {
        DrawImageQuad(skinQuad, 0.0f);
    }
}

void CCtrlBase::OnSize(int32_t type, int32_t, int32_t) {
    if (type != 1) SetSkin(skinId);
}

// With an alignment flag, rect's left or top is an offset from the aligned place. A control 100
// wide with left 10 in an area 400 wide gets 10 + 200 - 50 = 160 when centred and 10 + 300 = 310
// when right-aligned. Centring wins if both flags are set, and the size never changes.
Rect CCtrlBase::GetAlignedRect() const {
    Rect out = rect;
    const CCtrlBase* reference = LayoutChainNext();
    if (!reference) return out;
    Rect area = reference->GetAlignedRect();
    int32_t pw = area.Width(), ph = area.Height(), w = Width(), h = Height();
    if (align & kAlignCentreX) {
        out.left += pw / 2 - w / 2;
    } else if (align & kAlignRight) {
        out.left += pw - w;
    }
    if (align & kAlignCentreY) {
        out.top += ph / 2 - h / 2;
    } else if (align & kAlignBottom) {
        out.top += ph - h;
    }
    out.right = out.left + w;
    out.bottom = out.top + h;
    return out;
}

// The aligned rectangle is still relative to the parent, so the corners of all ancestors are
// added.
Rect CCtrlBase::GetAbsRect() const {
    Rect out = GetAlignedRect();
    for (const CCtrlBase* node = parent; node; node = node->parent) {
        Rect r = node->GetAlignedRect();
        out.Offset(r.left, r.top);
    }
    return out;
}

// The reverse of GetAbsRect's sum: the control's own corner is taken off too, so its top left
// becomes (0, 0).
void CCtrlBase::ClientToLocal(Point* point) const {
    for (const CCtrlBase* node = this; node; node = node->parent) {
        Rect r = node->GetAlignedRect();
        point->x -= r.left;
        point->y -= r.top;
    }
}

int32_t CCtrlBase::GetScreenRect(Rect* out) const {
    Rect abs = GetAbsRect();
    Point a = ClientToScreen(Point{abs.left, abs.top});
    Point b = ClientToScreen(Point{abs.right, abs.bottom});
    *out = Rect{a.x, a.y, b.x, b.y};
    return 1;
}

CCtrlBase* CCtrlBase::GetOwnerWindow() {
    for (CCtrlBase* node = this; node; node = node->parent) {
        if (node->style & kStyleWindow) return node;
    }
    return nullptr;
}

CCtrlBase* CCtrlBase::GetParentWindow() const {
    for (CCtrlBase* node = parent; node; node = node->parent) {
        if (node->IsWindow()) return node;
    }
    return nullptr;
}

// A control hands what it does not take to its parent; a window keeps it,
// so input never leaves the window that holds the focus.
int32_t CCtrlBase::OnMouseWheel(uint32_t keys, int32_t delta, int32_t screenX, int32_t screenY) {
    if (IsWindow() || !parent) return 1;
    return parent->OnMouseWheel(keys, delta, screenX, screenY);
}

int32_t CCtrlBase::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (IsWindow() || !parent) return 0;
    return parent->OnKeyDown(key, repeat, flags);
}

int32_t CCtrlBase::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) {
    if (IsWindow() || !parent) return 0;
    return parent->OnKeyUp(key, repeat, flags);
}

// The order settles overlaps: a caption icon wins over the grip, and the grip over the caption.
// Icons are tested in local coordinates, the grip and the caption in screen ones.
int32_t CCtrlBase::HitTest(int32_t screenX, int32_t screenY) {
    Rect screen;
    GetScreenRect(&screen);
    if (!screen.Contains(Point{screenX, screenY})) return kHitNowhere;
    Point local = ScreenToClient(Point{screenX, screenY});
    ClientToLocal(&local);
    if (CtrlButtonIcon* icon = BtnIconFromPoint(local.x, local.y)) return icon->type;
    if ((style & kStyleSizable) &&
        Rect{screen.right - 16, screen.bottom - 16, screen.right, screen.bottom}.Contains(Point{screenX, screenY})) {
        return kHitGrip;
    }
    if (!HasCaption()) return kHitClient;
    // With a caption height of 17 and no offset, the top 33 pixels count as caption.
    return screenY < screen.top + captionHeight + captionOffset + 16 ? kHitCaption : kHitClient;
}

void CCtrlBase::CreateBtnIcons() {
    int32_t count = 0;
    for (const IconSlot& slot : kIconOrder) count += (style & slot.styleBit) ? 1 : 0;
    if (count == 0) return;
    // More than five icons only raises a message box; they are all built regardless.
    if (count > 5) {
        std::string digits = std::to_string(count);
        platform::MessageBox(u"error", u"m_nBtnIcon -" + std::u16string(digits.begin(), digits.end()) + u"-", 0);
    }
    // The full number of slots is made before the first Set, so no icon moves once its current
    // pointer aims into its own images.
    btnIcons_.assign(static_cast<size_t>(count), CtrlButtonIcon{});
    size_t next = 0;
    for (const IconSlot& slot : kIconOrder) {
        if (!(style & slot.styleBit)) continue;
        int32_t image = slot.image;
        if (slot.styleBit == kStylePassThroughIcon && passThrough) image = kIconPassOn;
        btnIcons_[next++].Set(slot.type, Rect{}, CaptionIconId(frameType, image));
    }
}

// Counts the icons whose style bits come earlier in the table: with help, pass-through and close
// set, pass-through is 1. The result fits btnIcons_ only while the icons were built from the
// present style, which SetStyle without a rebuild does not ensure.
int32_t CCtrlBase::GetButtonIconIndex(uint32_t styleBit) const {
    if (!(style & styleBit)) return -1;
    int32_t index = 0;
    for (const IconSlot& slot : kIconOrder) {
        if (slot.styleBit == styleBit) return index;
        if (style & slot.styleBit) ++index;
    }
    return -1;
}

// Both help slots share a type, so the first one built answers for it. On 0, out is untouched.
int32_t CCtrlBase::GetBtnIconRect(int32_t type, Rect* out) const {
    for (const CtrlButtonIcon& icon : btnIcons_) {
        if (icon.type == type) {
            *out = icon.rect;
            return 1;
        }
    }
    return 0;
}

CtrlButtonIcon* CCtrlBase::BtnIconFromPoint(int32_t x, int32_t y) {
    for (CtrlButtonIcon& icon : btnIcons_) {
        if (icon.rect.Contains(Point{x, y})) return &icon;
    }
    return nullptr;
}

// Fixes the skin to the control's present absolute place, below the first 16 pixels when there is
// a caption. -1 means no skin and makes Draw fall back to the bevel.
void CCtrlBase::SetSkin(int32_t imageId) {
    skinId = imageId;
    if (imageId == -1) return;
    Rect abs = GetAbsRect();
    if (HasCaption()) abs.top += 16;
    LayoutImageQuad(imageId, &skinQuad, abs.left, abs.top, abs.right, abs.bottom, 1.0f, backColour, 0, 0);
}

void CCtrlBase::SetAlign(uint32_t flags) {
    align = flags;
    OnSize(0, Width(), Height());
}

// Without rebuild only the bits change; icons and skin stay as they were. A caller that adds or
// removes an icon bit needs the rebuild.
void CCtrlBase::SetStyle(uint32_t newStyle, int32_t rebuild) {
    if (!rebuild) {
        style = newStyle;
        return;
    }
    btnIcons_.clear();
    style = newStyle;
    CreateBtnIcons();
    OnSize(0, Width(), Height());
}

void CCtrlBase::AddToolTip() {
    if (CCtrlDesktop* desktop = GetDesktop(); desktop && desktop->ToolTip()) {
        desktop->ToolTip()->AddToolByTextId(this, id, nullptr, 0);
    }
}

// Pinning shows the control at once, even one that is forceHidden. Unpinning leaves it visible
// until ShowWindow hides it.
void CCtrlBase::SetPinned(int32_t flag) {
    pinned = flag;
    if (flag) style |= kStyleVisible;
}

namespace {

bool IsTabCandidate(const CCtrlBase* c) {
    return c->IsVisible() && c->IsEnabled() && c->IsFocusable() && (c->style & kStyleTabStop);
}

}  // namespace

// Searches the later siblings, then wraps to the first child and stops after this control. Among
// A, B, C, D, starting at C tries D, A, B and finally C itself. Works only for direct children of
// a window.
void CCtrlBase::FocusNextTabStop() {
    if (!parent || !(parent->style & kStyleWindow)) return;
    for (CCtrlBase* c = nextSibling; c; c = c->nextSibling) {
        if (IsTabCandidate(c)) {
            c->SetFocus();
            return;
        }
    }
    for (CCtrlBase* c = parent->firstChild; c; c = c->nextSibling) {
        if (IsTabCandidate(c)) {
            c->SetFocus();
            return;
        }
        if (c == this) return;
    }
}

// The mirror of FocusNextTabStop: from B among A, B, C, D it tries A, D, C, B.
void CCtrlBase::FocusPrevTabStop() {
    if (!parent || !(parent->style & kStyleWindow)) return;
    for (CCtrlBase* c = prevSibling; c; c = c->prevSibling) {
        if (IsTabCandidate(c)) {
            c->SetFocus();
            return;
        }
    }
    for (CCtrlBase* c = parent->lastChild; c; c = c->prevSibling) {
        if (IsTabCandidate(c)) {
            c->SetFocus();
            return;
        }
        if (c == this) return;
    }
}

// Makes this the current control of its window. Returns the former one, or null when input is not
// allowed or there is no window around it.
CCtrlBase* CCtrlBase::MakeCurrent() {
    if (!IsInputAllowed(this)) return nullptr;
    CCtrlBase* window = GetParentWindow();
    if (!window) return nullptr;
    auto* owner = static_cast<CCtrlWindow*>(window);
    UIState& ui = GetUIState();
    if (owner->currentCtrl == this) {
        if (ui.focus != this && parent && ui.focus == parent) OnCurrent(1, this, this);
        return this;
    }
    CCtrlBase* old = owner->currentCtrl;
    // Cleared before the old control is told, so that its handler may choose a successor; if it
    // does, that choice stands and this control is not made current.
    owner->currentCtrl = nullptr;
    if (old) old->OnCurrent(0, this, old);
    if (!owner->currentCtrl) {
        // Set before the notice: CCtrl::OnCurrent takes the focus, and OnSetFocus would call
        // MakeCurrent again if this were not current yet.
        owner->currentCtrl = this;
        OnCurrent(1, this, old);
    }
    return old;
}

// Deactivates the old window with no window active, so a handler that activates another one is
// noticed and wins. The new window is recorded and raised before it is told.
void CCtrlBase::Activate() {
    CCtrlBase* window = WindowOf();
    UIState& ui = GetUIState();
    if (!window || !IsInputAllowed(window) || ui.activeWindow == window) return;
    CCtrlBase* old = ui.activeWindow;
    ui.activeWindow = nullptr;
    if (old) {
        old->OnActivate(0, old, window);
        if (ui.activeWindow) return;
    }
    ui.activeWindow = window;
    ui.lastActivated = window;
    SetWindowZOrder(window, 0, 0);
    window->OnActivate(1, window, window);
}

// Overwrites textColour itself, so turning the substitution off later does not bring the old
// colour back.
void CCtrlBase::ApplyColorOption() {
    const UIState& ui = GetUIState();
    if (ui.colourSubstitution != 1) return;
    if (textColour == ui.substitutionColours[0] || textColour == ui.substitutionColours[1]) {
        textColour = ui.substitutionColours[2];
    }
}

void CCtrlBase::InflateBy4(Rect* r) {
    r->left -= 4;
    r->top -= 4;
    r->right += 4;
    r->bottom += 4;
}

float CCtrlBase::GetWorldRotation() const {
    float sum = 0;
    for (const CCtrlBase* node = this; node; node = node->LayoutChainNext()) sum += node->rotation;
    return sum;
}

void CCtrlBase::GetWorldScale(float* x, float* y) const {
    *x = 1.0f;
    *y = 1.0f;
    for (const CCtrlBase* node = this; node; node = node->LayoutChainNext()) {
        *x *= node->scaleX;
        *y *= node->scaleY;
    }
}

float CCtrlBase::GetWorldAlpha() const {
    float product = 1.0f;
    for (const CCtrlBase* node = this; node; node = node->LayoutChainNext()) product *= node->alpha;
    return product;
}

// Turns the point about (0, 0) by the summed rotation in radians. x and y are copied first, since
// both results need the old values. Fractions are cut toward zero: 9.7 becomes 9 and -9.7 becomes
// -9.
void CCtrlBase::RotatePoint(Point* point) const {
    double a = GetWorldRotation();
    double x = point->x, y = point->y;
    point->x = static_cast<int32_t>(std::trunc(std::cos(a) * x + std::sin(a) * y));
    point->y = static_cast<int32_t>(std::trunc(std::cos(a) * y - std::sin(a) * x));
}

// CCtrl

int32_t CCtrl::Create(uint32_t newExStyle, int32_t newKind, const char16_t* text, uint32_t newStyle,
                      const Rect& newRect, CCtrlBase* newParent, int32_t newId, const WindowCreateParams* params) {
    // Checked here as well as in the base, because InitDefaults would otherwise reset the fields
    // of a live control before the base refuses.
    if (IsCreated()) return 0;
    InitDefaults();
    return CCtrlBase::Create(newExStyle, newKind, text, newStyle, newRect, newParent, newId, params);
}

// When the base returns null, the control is at least made current in its window, and the result
// is then MakeCurrent's.
CCtrlBase* CCtrl::SetFocus() {
    CCtrlBase* previous = CCtrlBase::SetFocus();
    return previous ? previous : MakeCurrent();
}

void CCtrl::OnSetFocus(CCtrlBase*) {
    CCtrlBase* window = GetParentWindow();
    if (window && static_cast<CCtrlWindow*>(window)->currentCtrl != this) MakeCurrent();
}

void CCtrl::OnParentLayout() {
    if (skinId != -1) SetSkin(skinId);
}

// Hands the focus to the window while the parent link still exists. currentCtrl is cleared before
// OnCurrent, so the handler already sees the window without a current control.
void CCtrl::OnClose() {
    CCtrlBase* window = GetParentWindow();
    auto* owner = static_cast<CCtrlWindow*>(window);
    if (owner && owner->currentCtrl == this) {
        owner->currentCtrl = nullptr;
        OnCurrent(0, nullptr, this);
        owner->SetFocus();
    }
    ResetDefaults();
}

// Calls the base SetFocus on purpose: CCtrl's own would fall back to MakeCurrent, which is what
// led here.
void CCtrl::OnCurrent(int32_t flag, CCtrlBase*, CCtrlBase*) {
    if (flag == 1 && GetActiveWindow()) CCtrlBase::SetFocus();
}

// The answer is what OnMessage writes to result, 0 if it writes nothing; its return value is
// dropped.
int64_t CCtrl::SendMessage(uint32_t message, uint64_t wParam, int64_t lParam) {
    int64_t result = 0;
    OnMessage(message, wParam, lParam, &result);
    return result;
}

// Covers the control's whole absolute rectangle, without the caption inset that SetSkin applies.
int32_t CCtrl::LayoutImage(int32_t imageId, ImageQuad* out, float factor, uint32_t colour, int32_t flag1,
                           int32_t flag2) {
    Rect abs = GetAbsRect();
    return LayoutImageQuad(imageId, out, abs.left, abs.top, abs.right, abs.bottom, factor, colour, flag1, flag2);
}

}  // namespace vanta
