#include "windows/social/sort_button.h"

#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

namespace {
constexpr float kPartOpacity = 0.9f;
constexpr uint32_t kCentred = 0x20;
}  // namespace

void CSortButton::SetParts(int32_t firstSpriteId) {
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i] = ImageRecord{};
        vanta::LookupUiSpriteImage(firstSpriteId + static_cast<int32_t>(i), &parts[i]);
    }
}

// Set 0 for the normal and hover states, 1 pressed: left part, the middle
// stretched to the right part, the right part; then the caption centred.
void CSortButton::Draw() {
    const vanta::Rect r = GetAbsRect();
    const size_t set = state == 1 ? 3 : 0;
    const ImageRecord& left = parts[set];
    const ImageRecord& middle = parts[set + 1];
    const ImageRecord& right = parts[set + 2];
    const int32_t lw = left.source.Width();
    const int32_t rw = right.source.Width();
    if (left.texture) vanta::DrawImageStretched(left, r.left, r.top, r.left + lw, r.bottom, kPartOpacity, 0xFFFFFFFF);
    if (middle.texture) {
        vanta::DrawImageStretched(middle, r.left + lw, r.top, r.right - rw, r.bottom, kPartOpacity, 0xFFFFFFFF);
    }
    if (right.texture) vanta::DrawImageStretched(right, r.right - rw, r.top, r.right, r.bottom, kPartOpacity, 0xFFFFFFFF);
    const char16_t* text = GetText();
    if (font != nullptr && text != nullptr) font->DrawTextRect(&r, 1.0f, textColour, text, kCentred);
}
