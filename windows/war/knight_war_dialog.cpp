/*
 * Gives the knight war windows a common base for placement, click handling and drawing. The draw
 * helpers take points relative to the window and add its absolute rectangle themselves, so callers
 * pass no screen positions. CreateKnightWarDialog reads the kept place and opens the window there,
 * and OnClose stores the place again unless the teardown at exit has switched that off.
 */
#include "windows/war/knight_war_dialog.h"

#include "core/text/text_table.h"
#include "ui/framework/number_image.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/war/knight_war.h"

namespace {
constexpr uint32_t kLeftButtonDown = 0x201;
constexpr int32_t kDigitAdvance = 6;
}  // namespace

// A derived window's own part is already destroyed here, so virtual calls made during the teardown
// reach this class's overrides.
CKnightWarDialog::~CKnightWarDialog() { DestroyAtExit(); }

void CKnightWarDialog::DestroyAtExit() {
    // Cleared before DestroyCtrl so that an OnClose during the teardown does not write the place.
    keepPlace_ = false;
    if (IsCreated()) DestroyCtrl();
}

int32_t CKnightWarDialog::OnMouse(uint32_t message, int32_t, int32_t, uint64_t, int64_t) {
    return message == kLeftButtonDown ? 1 : 0;
}

void CKnightWarDialog::OnClose() {
    if (keepPlace_) place_.Remember(rect.left, rect.top);
    CCtrlDialog::OnClose();
}

void CKnightWarDialog::DrawImageAt(const ImageRecord& image, int32_t x, int32_t y) const {
    DrawImageInto(image, x, y, x + image.width, y + image.height);
}

void CKnightWarDialog::DrawImageInto(const ImageRecord& image, int32_t left, int32_t top, int32_t right,
                                     int32_t bottom) const {
    // An image without a width draws nothing; DrawImageAt relies on this check too.
    if (image.width <= 0) return;
    const vanta::Rect abs = GetAbsRect();
    vanta::DrawImageStretched(image, abs.left + left, abs.top + top, abs.left + right, abs.top + bottom, 1.0f,
                              0xFFFFFFFF);
}

void CKnightWarDialog::DrawFrameAround(const vanta::CStatic& field) {
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        vanta::DrawClientFrameImages(this, field.rect, *frames, frameColour);
    }
}

void CKnightWarDialog::DrawDigits(int32_t x, int32_t y, int64_t value, int32_t digits, int32_t glyphSet) const {
    const vanta::Rect abs = GetAbsRect();
    UINumberImage::DrawNumberEx(abs.left + x, abs.top + y, value, digits, glyphSet, 0, false);
}

void CKnightWarDialog::DrawClockMinutes(int32_t x, int32_t textX, int32_t y, int32_t seconds) {
    // The digits are light: a field behind them keeps them readable on the
    // window's light body.
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        // Three digits of 6 pixels take 18, so with x = 10 the frame runs from 7 to 31, 3 pixels
        // beyond the digits on both sides.
        vanta::DrawClientFrameImages(this, vanta::Rect{x - 3, y - 2, x + 3 * kDigitAdvance + 3, y + 14}, *frames,
                                     frameColour);
    }
    DrawDigits(x, y, KnightWarClockMinutes(seconds), 3);
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        const vanta::Rect abs = GetAbsRect();
        font->DrawText(static_cast<float>(abs.left + textX), static_cast<float>(abs.top + y), 1.0f, kValueColour,
                       LookupTextF("GAME_SMSG_KNIGHTWAR_MINUTE").c_str(), 0);
    }
}

void MakeKnightWarLabel(vanta::CStatic& s, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id, uint32_t colour,
                        uint32_t align, const std::u16string& text) {
    s.Create(vanta::kStyleVisible, text.c_str(), r, parent, id);
    s.SetFont(vanta::GetTexFont(1));
    s.SetMargins(0, 0);
    s.textColour = colour;
    s.textFormat = align;
}

std::u16string KnightWarLabelText(const vanta::CStatic& s) {
    const char16_t* t = s.GetText();
    // A null text becomes an empty string, since a string must not be built from a null pointer.
    return t != nullptr ? t : u"";
}

bool CreateKnightWarDialog(CKnightWarDialog& window, const LayoutBox& base, const std::u16string& title,
                           uint32_t style, int32_t id) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return false;
    // Forget comes before OpenRect so that the place is read again and not taken from the last
    // opening.
    window.Place().Forget();
    const platform::Rect r = window.Place().OpenRect(base);
    return window.Create(title.c_str(), style, vanta::Rect{r.left, r.top, r.right, r.bottom}, desktop, id) != 0;
}
