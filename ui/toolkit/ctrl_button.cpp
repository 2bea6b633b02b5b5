/*
 * Runs three controls of the tree: buttons, static texts and picture boxes. A button turns mouse,
 * key and cursor input into a state, picks an image id for it and keeps that image laid out; a
 * completed click goes to its parent as message 0 with the button's id. A static text derives a
 * display string from its stored text, font, mode and margins, then a starting point from that
 * string, and drawing reads these results. A picture box keeps one laid-out image, or fills its
 * rectangle with its tint when it has none.
 */
#include "ui/toolkit/ctrl_button.h"

#include <algorithm>

#include "platform/window/messages.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/sound.h"
#include "ui/toolkit/tex_font.h"

namespace vanta {

namespace {

constexpr uint32_t kKeySpace = 32, kKeyEscape = 27, kRepeatBit = 0x4000;
// Static text format: right-aligned, centred vertically.
constexpr uint32_t kTextRightAligned = 0x80;

struct StaticDefaults {
    std::u16string ellipsis = u"...";
    uint32_t textColour = 0xFFFFFFFF;
};
// A function-local static is built on first use, so the setters below work even during static
// initialisation.
StaticDefaults& Defaults() {
    static StaticDefaults defaults;
    return defaults;
}

}  // namespace

// A static already cut with the old ellipsis keeps it until its BuildDisplayText runs again.
void SetStaticEllipsis(const std::u16string& text) { Defaults().ellipsis = text.substr(0, 3); }
void SetDefaultStaticTextColour(uint32_t colour) { Defaults().textColour = colour; }
uint32_t DefaultStaticTextColour() { return Defaults().textColour; }

// CButton

int32_t CButton::Create(uint32_t newStyle, const Rect& newRect, CCtrlBase* newParent, int32_t newId) {
    if (IsCreated()) return 0;
    InitDefaults();
    // The type is the low three bits of the style: 0x10000002 (visible, 2) gives a toggle.
    buttonType = static_cast<int32_t>(newStyle & 7);
    // InitDefaults runs again inside the control's Create; the type is kept across it.
    const int32_t type = buttonType;
    if (!CCtrl::Create(0, kKindButton, nullptr, newStyle, newRect, newParent, newId)) return 0;
    buttonType = type;
    return 1;
}

void CButton::InitDefaults() {
    shownImage = normalImage = pressedImage = hoverImage = focusImage = disabledImage = -1;
    focusOffset = 2;
    state = 0;
    hover = 0;
    keysEnabled = 1;
    held = 0;
    clickSound = kDefaultClickSound;
    image = ImageQuad{};
    multiLine = 1;
}

void CButton::LayoutShown() { LayoutImage(shownImage, &image, 0.9f, 0xFFFFFFFF, 0, 0); }

void CButton::ShowImage(int32_t imageId) {
    // An unchanged id costs no layout. A new rectangle therefore needs LayoutShown itself, which
    // OnSize and OnParentLayout call directly.
    if (imageId == shownImage) return;
    shownImage = imageId;
    LayoutShown();
}

// An id of -1 for pressed or hover falls back to the normal image: (10, -1, 12) stores 10, 10 and
// 12.
void CButton::SetImages(int32_t normal, int32_t pressed, int32_t hoverId) {
    normalImage = normal;
    pressedImage = pressed == -1 ? normal : pressed;
    hoverImage = hoverId == -1 ? normal : hoverId;
    shownImage = normal;
    LayoutShown();
}

void CButton::SetFocusAndDisabledImages(int32_t focus, int32_t disabled) {
    focusImage = focus;
    RefreshImage();
    disabledImage = disabled;
    // With no disabled image the picture stays as RefreshImage left it.
    if (disabled == -1) return;
    if (!IsEnabled()) {
        ShowImage(disabled);
    } else {
        UpdateHover();
    }
}

// Focus variants are found by offset: with normal image 10 and focusOffset 2, a focused button in
// state 0 shows 12. Here focusImage only tells whether such variants exist. A state outside 0 to 2
// is stored without touching the picture.
void CButton::SetImageState(int32_t newState) {
    if (newState >= 0 && newState <= 2) {
        if (focusImage != -1 && GetFocus() == this) {
            ShowImage(focusOffset + ImageOfState(newState));
        } else {
            ShowImage(ImageOfState(newState));
        }
    }
    state = newState;
}

// Does nothing for a disabled button or one without focus images. Other types than push redo the
// picture of their state; a push button shows focusImage itself while it is its window's current
// control, which is not the same test as GetFocus.
void CButton::RefreshImage() {
    if (!IsEnabled() || focusImage == -1) return;
    if (buttonType != kButtonPush) {
        SetImageState(state);
        return;
    }
    auto* window = static_cast<CCtrlWindow*>(GetParentWindow());
    ShowImage(window && window->GetCurrentCtrl() == this ? focusImage : normalImage);
}

bool CButton::CursorInside() const { return GetAbsRect().Contains(GetCursorClientPos()); }

void CButton::UpdateHover() {
    state = 0;
    hover = CursorInside() ? 1 : 0;
    if (hover) {
        state = 2;
        ShowImage(hoverImage);
    } else if (focusImage != -1) {
        RefreshImage();
    } else {
        ShowImage(normalImage);
    }
}

int32_t CButton::Update() {
    if (!IsEnabled()) return 1;
    hover = CursorInside() ? 1 : 0;
    // A push button in state 1 is left alone, so its pressed picture stays until the release.
    // Other types only have hover recorded here, because their state must not follow the cursor.
    if (buttonType == kButtonPush && state != 1) {
        if (hover) {
            state = 2;
            ShowImage(hoverImage);
        } else {
            state = 0;
            // Without focus variants the normal image comes back as the
            // cursor leaves (RefreshImage keeps the shown one then).
            if (focusImage != -1) {
                RefreshImage();
            } else {
                ShowImage(normalImage);
            }
        }
    }
    return 1;
}

// Only a push button reacts to the press; a toggle changes in OnClicked, so an abandoned press
// leaves it as it was.
void CButton::OnPress() {
    if (buttonType != kButtonPush) return;
    state = 1;
    ShowImage(pressedImage);
}

void CButton::OnClicked() {
    if (clickSound != 0) PlayToolkitSound(clickSound);
    if (buttonType == kButtonPush) {
        UpdateHover();
    } else if (buttonType == kButtonToggle) {
        state = state == 0 ? 1 : 0;
        int32_t shown = state == 1 ? pressedImage : normalImage;
        if (focusImage != -1 && GetFocus() == this) shown += focusOffset;
        ShowImage(shown);
    }
    // The parent is told last, so its handler already reads the new state through GetCheck. The id
    // is widened without its sign: -1 arrives as 0xFFFFFFFF.
    if (parent) {
        int64_t result = 0;
        parent->OnMessage(0, static_cast<uint64_t>(static_cast<uint32_t>(id)), 0, &result);
    }
}

int32_t CButton::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    // Windows sends the double-click message in place of the second button-down, so without it the
    // second of two quick clicks would be lost.
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        held = 1;
        OnPress();
        SetCtrlCapture(this, nullptr, kCaptureControl);
    } else if (message == platform::WM_LBUTTONUP && held) {
        // Only a release that follows a press on this button gets here. It counts as a click if
        // the button is still the control under the cursor; otherwise a push button drops its
        // pressed look and the parent hears nothing.
        held = 0;
        Point screen = ClientToScreen(GetCursorClientPos());
        if (WindowFromPoint(screen.x, screen.y, 1) == this) {
            OnClicked();
        } else if (buttonType == kButtonPush) {
            UpdateHover();
        }
        ReleaseCtrlCapture();
    }
    return 1;
}

// Enter works for each button, Space only with the style bit, and Escape only for the button whose
// id is 2.
bool CButton::AcceptsKey(uint32_t key) const {
    return key == platform::VK_RETURN || (key == kKeySpace && (style & kButtonSpaceKey)) ||
           (key == kKeyEscape && id == 2);
}

int32_t CButton::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    // A key the button has no use for goes on to its window (the arrows).
    if (!keysEnabled || !AcceptsKey(key)) return CCtrl::OnKeyDown(key, repeat, flags);
    // Auto-repeat of a held key is dropped, so a long press gives one OnPress and, on release, one
    // click.
    if (flags & kRepeatBit) return 0;
    OnPress();
    held = 1;
    return 1;
}

int32_t CButton::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) {
    // Without a press taken here first, the release belongs to another control and is handed on
    // like other unused keys.
    if (!held) return CCtrl::OnKeyUp(key, repeat, flags);
    held = 0;
    if (!AcceptsKey(key)) return 0;
    OnClicked();
    return 1;
}

void CButton::OnSetFocus(CCtrlBase* previous) {
    CCtrl::OnSetFocus(previous);
    RefreshImage();
}

// For a toggle the result hangs on GetFocus at this moment: the focus variant goes away only if
// the focus has already moved on.
void CButton::OnKillFocus(CCtrlBase*) { RefreshImage(); }

int32_t CButton::EnableWindow(int32_t enable) {
    CCtrl::EnableWindow(enable);
    // Without a disabled image, enabling and disabling leave the picture as it is.
    if (disabledImage != -1) {
        if (!IsEnabled()) {
            ShowImage(disabledImage);
        } else {
            UpdateHover();
        }
    }
    return 1;
}

void CButton::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrl::OnSize(type, width, height);
    LayoutShown();
}

void CButton::OnParentLayout() {
    CCtrl::OnParentLayout();
    LayoutShown();
}

void CButton::Draw() {
    ApplyColorOption();
    // A button without a normal image draws nothing, its caption included.
    if (normalImage == -1) return;
    if (image.texture) DrawImageQuad(image, GetWorldRotation());
    const char16_t* text = GetText();
    if (!text || !*text || !font) return;
    const Rect abs = GetAbsRect();
    const platform::Size size = font->GetTextExtent(text);
    // Centres the caption: a 40 wide text in a 100 wide button starts 30 from the left edge.
    font->DrawText(static_cast<float>(abs.left + (abs.Width() - size.cx) / 2),
                   static_cast<float>(abs.top + (abs.Height() - size.cy) / 2), 1.0f, textColour, text, 0);
}

// CStatic

int32_t CStatic::Create(uint32_t newStyle, const char16_t* text, const Rect& newRect, CCtrlBase* newParent,
                        int32_t newId) {
    if (IsCreated()) return 0;
    InitDefaults();
    return CCtrl::Create(0, kKindStatic, text, newStyle, newRect, newParent, newId);
}

void CStatic::InitDefaults() {
    textFormat = 0x20;
    textX = textY = 0;
    mode = 1;
    frameStyle = 0;
    topLine = visibleLines = totalLines = 0;
    marginX = marginY = 4;
    edged = false;
    // The default is copied when this runs, so a later SetDefaultStaticTextColour does not
    // recolour existing statics.
    textColour = Defaults().textColour;
}

void CStatic::ResetDefaults() {
    display_.clear();
    attributes_.clear();
    hasBuffer_ = false;
}

void CStatic::RebuildBuffers() {
    display_.clear();
    attributes_.clear();
    hasBuffer_ = false;
    const char16_t* text = CCtrl::GetText();
    if (!text || !IsCreated()) return;
    // Four entries more than the text has characters: "abc" gets 7. All start at zero, so bits set
    // by SetCharAttr do not outlive a new text or font.
    const size_t capacity = std::u16string_view(text).size() + 4;
    attributes_.assign(capacity, 0);
    hasBuffer_ = true;
    BuildDisplayText();
    // BuildDisplayText returns early when there is no font; this call places the text in that case
    // too.
    UpdateTextPos();
}

int32_t CStatic::SetText(const char16_t* text) {
    CCtrl::SetText(text);
    RebuildBuffers();
    return 1;
}

void CStatic::SetFont(CdxTexFont* f) {
    CCtrl::SetFont(f);
    RebuildBuffers();
}

void CStatic::SetMargins(int32_t x, int32_t y) {
    marginX = x;
    marginY = y;
    UpdateTextPos();
}

void CStatic::SetTopLine(int32_t n) {
    topLine = n;
    BuildDisplayText();
    UpdateTextPos();
}

int32_t CStatic::SetCharAttr(int32_t first, int32_t count, uint32_t bits, bool on) {
    int32_t changed = 0;
    // Only the start is clipped, the end stays first + count: first -2 with count 5 touches
    // entries 0 to 2 and returns 3. The result counts the entries visited, including those that
    // already had the bits.
    for (int32_t i = std::max(first, 0); i < first + count && i < static_cast<int32_t>(attributes_.size()); ++i) {
        attributes_[static_cast<size_t>(i)] = on ? (attributes_[static_cast<size_t>(i)] | bits)
                                                 : (attributes_[static_cast<size_t>(i)] & ~bits);
        ++changed;
    }
    return changed;
}

Rect CStatic::InnerRect() const {
    Rect abs = GetAbsRect();
    return Rect{abs.left + marginX, abs.top + marginY, abs.right - marginX, abs.bottom - marginY};
}

// Needs a font, which BuildDisplayText checks before calling. The cap is the text length plus 3,
// so a count within the text passes unchanged.
std::u16string CStatic::Fitting(const char16_t* text, int32_t width, int32_t height) const {
    const int32_t count = font->FitText(text, width, height, nullptr);
    const size_t capacity = attributes_.size();
    return std::u16string(text, std::min(static_cast<size_t>(count), capacity > 0 ? capacity - 1 : 0));
}

void CStatic::BuildDisplayText() {
    const char16_t* text = CCtrl::GetText();
    if (!IsCreated() || !hasBuffer_ || !text || !font) return;
    const Rect abs = GetAbsRect();
    const int32_t lineHeight = font->Size();
    display_.clear();
    // Except in mode 1, a control too low for one line between its margins shows no text: a 16
    // high line with marginY 4 needs a height of 24.
    if (mode != 1 && abs.Height() - marginY < lineHeight + marginY) {
        std::fill(attributes_.begin(), attributes_.end(), 0);
        UpdateTextPos();
        return;
    }
    const Rect inner = InnerRect();
    switch (mode) {
        case 2:
            display_ = Fitting(text, abs.Width() - 2 * marginY, abs.Height());
            break;
        case 3: {
            const std::u16string& ellipsis = Defaults().ellipsis;
            if (font->GetTextExtent(text).cx < abs.Width() - 2 * marginY) {
                display_ = text;
            } else {
                // With width 100, margins of 4 and a 12 wide ellipsis, a text of 92 or more is cut
                // to fit 80 and the ellipsis added. When no room is left, the ellipsis stands
                // alone.
                const int32_t room = abs.Width() - 2 * marginY - font->GetTextExtent(ellipsis.c_str()).cx;
                display_ = (room > 0 ? Fitting(text, room, lineHeight) : std::u16string()) + ellipsis;
            }
            break;
        }
        case 4:
        case 5: {
            // At least 1, since the line counts below divide by it.
            const int32_t lh = lineHeight > 0 ? lineHeight : 1;
            const char16_t* start = text;
            if (mode == 5) {
                // Skips topLine wrapped lines by fitting one line at a time. Each pass moves on by
                // at least one character, even if none fits, and steps over a newline that ended
                // the line.
                for (int32_t skipped = 0; skipped < topLine && *start; ++skipped) {
                    int32_t n = font->FitText(start, inner.Width(), lh, nullptr);
                    start += std::max(n, 1);
                    if (*start == u'\n') ++start;
                }
            }
            display_ = Fitting(start, inner.Width(), inner.Height());
            // Whole lines only, while totalLines rounds up: with 16 high lines, an inner height of
            // 50 shows 3, and a wrapped text 50 high counts as 4. The total is taken over the full
            // text, so scrolling does not change it.
            visibleLines = inner.Height() / lh;
            totalLines = (font->GetWrappedExtent(text, inner.Width()).cy + lh - 1) / lh;
            break;
        }
        default:
            display_ = text;
            break;
    }
    UpdateTextPos();
}

void CStatic::UpdateTextPos() {
    if (!IsCreated()) return;
    const int32_t width = rect.Width(), height = rect.Height();
    placedSize_ = platform::Size{width, height};
    // Centred and right-aligned texts start at the top-left corner where they
    // are not measured (no text, or the wrapped modes 4 and 5, which add the
    // margins as they draw); other texts start inside the margins.
    textX = textY = 0;
    if (!(textFormat & (kTextCentred | kTextRightAligned))) {
        textX = static_cast<float>(marginX);
        textY = static_cast<float>(marginY);
        return;
    }
    const char16_t* text = CCtrl::GetText();
    const bool measured = text && mode != 4 && mode != 5 && font;
    if (!measured) return;
    // Measures the string as shown, so a text cut with an ellipsis is placed by its cut width.
    const platform::Size size = font->GetTextExtent(hasBuffer_ ? display_.c_str() : text);
    if (textFormat & kTextCentred) {
        textX = static_cast<float>((width - size.cx) / 2);
        textY = static_cast<float>((height - size.cy) / 2);
    } else {
        // Width 100, marginX 4 and a 60 wide text give 100 - 2 - 60 = 38.
        textX = static_cast<float>(width - marginX / 2 - size.cx);
        textY = static_cast<float>((height - size.cy) / 2 + marginY);
    }
}

void CStatic::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrl::OnSize(type, width, height);
    UpdateTextPos();
}

void CStatic::OnParentLayout() {
    CCtrl::OnParentLayout();
    BuildDisplayText();
}

void CStatic::Draw() {
    ApplyColorOption();
    if (!font) return;
    const Rect abs = GetAbsRect();
    auto* window = static_cast<CCtrlWindow*>(GetParentWindow());
    // The frame goes down before the text and appears even when the text is empty. It needs a
    // parent window for its colour; styles 2 and 3 use image sets 1 and 2.
    if ((frameStyle == 2 || frameStyle == 3) && window) {
        const int32_t lh = font->Size();
        if (lh + 2 * marginY <= abs.Width() - 4 && lh <= abs.Height() - marginY) {
            DrawFrameImages(this, abs.left, abs.top, abs.right, abs.bottom, *GetFrameImageSet(frameStyle - 1),
                            window->activeColour, false, 1);
        }
    }
    if (display_.empty()) return;
    // A control whose rectangle was given a new size directly places its
    // text again; a moved one takes its text along.
    if (placedSize_ != platform::Size{abs.Width(), abs.Height()}) UpdateTextPos();
    const float x = static_cast<float>(abs.left) + textX, y = static_cast<float>(abs.top) + textY;
    if (mode <= 3) {
        font->DrawText(x, y, 1.0f, textColour, display_.c_str(), textFormat);
    } else if (mode == 4) {
        font->DrawText(x + static_cast<float>(marginX), y + static_cast<float>(marginY), 1.0f, textColour,
                       display_.c_str(), textFormat);
    } else {
        Rect inner = InnerRect();
        if (edged) {
            font->DrawTextRectEdged(&inner, 1.0f, textColour, display_.c_str(), textFormat);
        } else {
            font->DrawTextRect(&inner, 1.0f, textColour, display_.c_str(), textFormat);
        }
    }
}

// CPicBox

int32_t CPicBox::Create(uint32_t newStyle, const Rect& newRect, CCtrlBase* newParent, int32_t newId) {
    return CCtrl::Create(0, kKindPicture, u"", newStyle, newRect, newParent, newId);
}

void CPicBox::InitDefaults() {
    imageId = -1;
    image = ImageQuad{};
    // A tint of 0 has a zero alpha byte; it is also the fill colour used while there is no image.
    tint = 0;
}

void CPicBox::SetImage(int32_t id) {
    imageId = id;
    // A new image is laid out in opaque white, while the layouts in OnSize and OnParentLayout pass
    // image.colour on. For -1 the old quad stays, but Draw tests the id first and fills instead.
    if (id != -1) LayoutImage(id, &image, 0.9f, 0xFFFFFFFF, 0, 0);
}

void CPicBox::SetColor(uint32_t argb) {
    tint = argb;
    // The image takes its opacity from the layout chain, not from the top byte of argb: at 0.5,
    // 0xFF336699 becomes 0x7F336699. The tint keeps the full value for the plain fill.
    const auto a = static_cast<uint32_t>(GetWorldAlpha() * 255.0f);
    image.colour = std::min(a, 255u) << 24 | (argb & 0xFFFFFF);
}

void CPicBox::SetAlpha(float opacity) {
    // Stored first, because SetColor works out the image's opacity anew from it.
    alpha = opacity;
    SetColor(tint);
}

void CPicBox::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrl::OnSize(type, width, height);
    if (imageId != -1) LayoutImage(imageId, &image, 0.9f, image.colour, 0, 0);
}

void CPicBox::OnParentLayout() {
    CCtrl::OnParentLayout();
    if (imageId != -1) LayoutImage(imageId, &image, 0.9f, image.colour, 0, 0);
}

void CPicBox::Draw() {
    ApplyColorOption();
    const Rect abs = GetAbsRect();
    if (imageId == -1) {
        FillRect(abs, 1.0f, tint);
        return;
    }
    if (!image.texture) return;
    float sx = 1, sy = 1;
    GetWorldScale(&sx, &sy);
    // Scales a copy about the top left corner: width 100 at 1.5 becomes 150. Scaling the member
    // itself would add up from one draw to the next.
    ImageQuad scaled = image;
    const Rect& d = image.destination;
    scaled.destination = Rect{d.left, d.top, d.left + static_cast<int32_t>(static_cast<float>(d.Width()) * sx),
                              d.top + static_cast<int32_t>(static_cast<float>(d.Height()) * sy)};
    DrawImageQuad(scaled, GetWorldRotation());
}

}  // namespace vanta
