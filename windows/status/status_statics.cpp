/*
 * Creates a visible static and gives it font, alignment, mode, colour and margins before its
 * display text is built and positioned, so a later change needs those last two steps again.
 */
#include "windows/status/status_statics.h"

#include "ui/toolkit/tex_font.h"

void CreateStatusStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const vanta::Rect& r, const char16_t* text,
                        int32_t id, int32_t fontSlot, uint32_t align, int32_t mode, uint32_t colour) {
    s.Create(vanta::kStyleVisible, text, r, parent, id);
    s.SetFont(vanta::GetTexFont(fontSlot));
    s.textFormat = align;
    s.mode = mode;
    if (colour != 0) s.textColour = colour;  // 0 keeps the toolkit's default
    if (mode != 1) s.SetMargins(0, 0);
    s.BuildDisplayText();
    s.UpdateTextPos();
}
