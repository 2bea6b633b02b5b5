/*
 * Shows a small panel in the desktop's bottom-right corner with the strongest element of two
 * CElementWin rows. OpenAttributeConfirmWnd creates the one static window, and its OnCreate loads
 * the images and buttons and then lets RefreshElements pick the elements and lay the buttons out.
 * Whether the panel is expanded or folded is held in the client settings rather than in the
 * window, so layout, anchoring and drawing read it afresh each time. The change button flips that
 * setting, and Update then moves the window to the corner of the new form.
 */
#include "windows/status/attribute_confirm_wnd.h"

#include "core/task/task.h"
#include "services/settings/client_settings.h"
#include "services/window_registry.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/frame.h"
#include "windows/status/element_win.h"
#include "windows/status/equip_places.h"
#include "windows/status/status_windows.h"

namespace {

constexpr int32_t kAttributeLayout = 129;
constexpr int32_t kAttributeWinTypeOption = 16;  // "AttriWinType"
constexpr intptr_t kAttributeTopmost = -1;

// Returns a reference into the settings block, so assigning to the result changes the stored
// setting itself. 0 means expanded and other values mean folded.
int32_t& AttributeWinType() { return GetClientSettings().block.OptionValues[kAttributeWinTypeOption]; }

// Turns a layout box of position and size into edges: px 10 with cx 30 gives left 10 and right 40.
vanta::Rect AttributePart(const char16_t* part) {
    const LayoutBox b = GetLayoutBox(kAttributeLayout, part);
    return vanta::Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

// Without a desktop the rectangle stays all zero.
vanta::Rect AttributeDesktopRect() {
    vanta::Rect d{};
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) desktop->GetRect(&d);
    return d;
}

}  // namespace

CAttributeConfirmWnd& CAttributeConfirmWnd::Instance() {
    static CAttributeConfirmWnd window;
    return window;
}

// The static window may be destroyed without ever having been opened, so each button is checked
// first.
CAttributeConfirmWnd::~CAttributeConfirmWnd() {
    if (changeButton_.IsCreated()) changeButton_.Destroy();
    if (detailButton_.IsCreated()) detailButton_.Destroy();
}

bool CAttributeConfirmWnd::Expanded() { return AttributeWinType() == 0; }

// px and py count back from the desktop's right and bottom edges to the panel's top-left corner.
// With a desktop right of 1000, px 150 and cx 140, the panel runs from 850 to 990.
vanta::Rect CAttributeConfirmWnd::AnchoredRect(const vanta::Rect& d) const {
    const LayoutBox& b = Expanded() ? baseBox_ : minBox_;
    return vanta::Rect{d.right - b.px, d.bottom - b.py, d.right - b.px + b.cx, d.bottom - b.py + b.cy};
}

int32_t CAttributeConfirmWnd::OnCreate() {
    // Each record is cleared before its lookup so that no image from an earlier opening can
    // remain; Draw skips records without a texture.
    backImage_ = ImageRecord{};
    vanta::LookupUiSpriteImage(2686, &backImage_);
    for (size_t i = 0; i < elementImages_.size(); ++i) {
        elementImages_[i] = ImageRecord{};
        // Sprites 2689 to 2695 in element order. Draw uses the result of LargestElementIndex
        // directly as an index here, so that result must stay within 0 to 6.
        vanta::LookupUiSpriteImage(2689 + static_cast<int32_t>(i), &elementImages_[i]);
    }
    for (size_t i = 0; i < markImages_.size(); ++i) {
        markImages_[i] = ImageRecord{};
        vanta::LookupUiSpriteImage(2687 + static_cast<int32_t>(i), &markImages_[i]);
    }
    detailButton_.Create(vanta::kStyleVisible, AttributePart(u"BTN_DETAIL"), this, kAttributeDetailButtonId);
    detailButton_.SetImages(213, 215, 214);
    detailButton_.SetFocusAndDisabledImages(213, -1);
    detailButton_.AddToolTip();
    // Kept because folding moves the button to the panel's origin, and RefreshElements needs this
    // rectangle to put it back.
    changeRect_ = AttributePart(u"BTN_CHANGE");
    changeButton_.Create(vanta::kStyleVisible, changeRect_, this, kAttributeChangeButtonId);
    changeButton_.SetImages(2660, 2660, 2660);
    changeButton_.SetFocusAndDisabledImages(2660, -1);
    strongest_ = {0, 0};
    baseBox_ = GetLayoutBox(kAttributeLayout, u"BASE");
    minBox_ = GetLayoutBox(kAttributeLayout, u"BASE_MIN");
    const vanta::Rect d = AttributeDesktopRect();
    // Starts at the expanded size in either form; when the setting says folded, Update corrects
    // the place and size as soon as it finds a different corner.
    SetWindowPos(kAttributeTopmost, d.right - baseBox_.px, d.bottom - baseBox_.py, baseBox_.cx, baseBox_.cy, 0);
    // Has to follow the creation of both buttons and the setting of changeRect_, since it places
    // the buttons from them.
    RefreshElements();
    SetPassThrough(1);
    return CCtrlDialog::OnCreate();
}

// The indices are updated even while the window is closed; the buttons are touched only when it
// exists.
void CAttributeConfirmWnd::RefreshElements() {
    const CElementWin& elements = CElementWin::Instance();
    for (int32_t row = 0; row < 2; ++row) strongest_[static_cast<size_t>(row)] = LargestElementIndex(elements.Row(row));
    if (!IsCreated()) return;
    const int32_t image = Expanded() ? 2660 : 2658;
    changeButton_.SetImages(image, image, image);
    changeButton_.SetFocusAndDisabledImages(image, -1);
    if (Expanded()) {
        detailButton_.ShowWindow(1);
        changeButton_.SetWindowPos(0, changeRect_.left, changeRect_.top, changeRect_.Width(), changeRect_.Height(),
                                   vanta::kPlaceOnly);
    } else {
        detailButton_.ShowWindow(0);
        // Folded, the button sits at the panel's origin with its size unchanged, and it is the
        // only part still visible.
        changeButton_.SetWindowPos(0, 0, 0, changeRect_.Width(), changeRect_.Height(),
                                   vanta::kPlaceOnly);
    }
}

int32_t CAttributeConfirmWnd::OnCommand(int32_t id) {
    if (id == kAttributeDetailButtonId) {
        RunWindowAction("ToggleElementWin");
        return 1;
    }
    if (id == kAttributeChangeButtonId) {
        // Any nonzero value goes back to 0, so a stored value other than 0 or 1 unfolds the panel
        // at the first click.
        AttributeWinType() = AttributeWinType() == 0 ? 1 : 0;
        RefreshElements();
        return 1;
    }
    return CCtrlDialog::OnCommand(id);
}

// Compares the wanted corner with the current one at each call, which lets the panel follow both a
// resized desktop and a changed form without being told. SetWindowPos runs only when the corner
// differs.
int32_t CAttributeConfirmWnd::Update() {
    const vanta::Rect want = AnchoredRect(AttributeDesktopRect());
    vanta::Rect r{};
    GetRect(&r);
    if (r.left != want.left || r.top != want.top) {
        SetWindowPos(kAttributeTopmost, want.left, want.top, want.Width(), want.Height(), vanta::kNoActivate);
    }
    return CCtrlDialog::Update();
}

void CAttributeConfirmWnd::Draw() {
    if (!Expanded()) return;  // the buttons are drawn as children
    const vanta::Rect r = GetAbsRect();
    const int32_t x = r.left, y = r.top;
    const auto draw = [](const ImageRecord& image, int32_t l, int32_t t, int32_t rr, int32_t b) {
        if (image.texture) vanta::DrawImageStretched(image, l, t, rr, b, 1.0f, 0xFFFFFFFF);
    };
    draw(backImage_, r.left, r.top, r.right, r.bottom);
    // Offsets are fixed pixels from the panel's top-left corner: the elements fill 40 by 40
    // squares (53 to 93 across), the marks 20 by 20.
    draw(elementImages_[static_cast<size_t>(strongest_[0])], x + 53, y + 61, x + 93, y + 101);
    draw(elementImages_[static_cast<size_t>(strongest_[1])], x + 92, y + 28, x + 132, y + 68);
    draw(markImages_[0], x + 32, y + 83, x + 52, y + 103);
    draw(markImages_[1], x + 116, y + 6, x + 136, y + 26);
}

void OpenAttributeConfirmWnd() {
    CAttributeConfirmWnd& window = CAttributeConfirmWnd::Instance();
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (window.IsCreated() || desktop == nullptr) return;
    const vanta::Rect d = AttributeDesktopRect();
    // Read from the layout again because baseBox_ is not filled until OnCreate runs.
    const LayoutBox b = GetLayoutBox(kAttributeLayout, u"BASE");
    vanta::WindowCreateParams params;
    params.ownerTaskId = 7;
    params.ownerTaskTag = kTagSirk;
    params.skinId = -1;
    params.modal = 0;
    window.Create(u"", vanta::kStyleVisible,
                  vanta::Rect{d.right - b.px, d.bottom - b.py, d.right - b.px + b.cx, d.bottom - b.py + b.cy}, desktop,
                  kAttributeConfirmWndId, &params);
}

void CloseAttributeConfirmWnd() {
    if (CAttributeConfirmWnd::Instance().IsCreated()) CAttributeConfirmWnd::Instance().Destroy();
}

bool IsAttributeConfirmWndOpen() { return CAttributeConfirmWnd::Instance().IsCreated(); }

void RegisterAttributeConfirmWnd() {
    GameWindowEntry entry;
    entry.name = "AttributeConfirmWnd";
    entry.close = CloseAttributeConfirmWnd;
    entry.isOpen = IsAttributeConfirmWndOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = 100;
    RegisterGameWindow(std::move(entry));
    RegisterWindowAction("OpenAttributeConfirmWnd", OpenAttributeConfirmWnd);
    RegisterWindowAction("CloseAttributeConfirmWnd", CloseAttributeConfirmWnd);
}
