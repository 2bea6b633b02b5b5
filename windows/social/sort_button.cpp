/*
 * Draws a button from three-piece image sets, with an optional icon and a centred caption, and can
 * set itself up as a disabled column header. SetParts loads the pieces, and Draw picks one set of
 * three by the marked flag and the button state.
 */
#include "windows/social/sort_button.h"

#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {
constexpr float kPartOpacity = 0.9f;
constexpr uint32_t kCentred = 0x20;
constexpr int32_t kIconInset = 4;
}  // namespace

void CSortButton::CreateColumnHeader(vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                                     std::u16string caption, CdxTexFont* font) {
    Create(0x30000000, r, parent, id);
    SetText(caption.c_str());
    SetFont(font);
    textColour = 0xFFFFFFFF;
    SetParts(1431);
    EnableWindow(0);
}

void CSortButton::SetParts(int32_t firstSpriteId, int32_t iconId) {
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i] = ImageRecord{};
        vanta::LookupUiSpriteImage(firstSpriteId + static_cast<int32_t>(i), &parts[i]);
    }
    icon = ImageRecord{};
    if (iconId > 0) vanta::LookupUiSpriteImage(iconId, &icon);
    // Loading new parts drops the mark, so a caller has to set it after this call.
    marked = false;
}

// The left and right pieces at their own width, the middle stretched between
// them; then the column icon and the caption.
void CSortButton::Draw() {
    if (!IsVisible()) return;
    const vanta::Rect r = GetAbsRect();
    // Index of the set's left piece, followed by middle and right: a marked button in state 1 uses
    // parts 9, 10 and 11.
    const size_t set = marked ? (state == 1 ? 9 : 6) : (state == 1 ? 3 : 0);
    const ImageRecord& left = parts[set];
    const ImageRecord& middle = parts[set + 1];
    const ImageRecord& right = parts[set + 2];
    const int32_t lw = left.source.Width();
    const int32_t rw = right.source.Width();
    if (left.texture) vanta::DrawImageStretched(left, r.left, r.top, r.left + lw, r.bottom, kPartOpacity, 0xFFFFFFFF);
    if (middle.texture) {
        // With end pieces 8 wide on a 100 wide button, the middle covers 8 to 92.
        vanta::DrawImageStretched(middle, r.left + lw, r.top, r.right - rw, r.bottom, kPartOpacity, 0xFFFFFFFF);
    }
    if (right.texture) vanta::DrawImageStretched(right, r.right - rw, r.top, r.right, r.bottom, kPartOpacity, 0xFFFFFFFF);
    if (icon.texture) vanta::DrawImageAt(icon, r.left + kIconInset, r.top + kIconInset, 1.0f, 0xFFFFFFFF);
    const char16_t* text = GetText();
    if (font != nullptr && text != nullptr && *text != 0) font->DrawTextRect(&r, 1.0f, textColour, text, kCentred);
}
