#pragma once
// What the monster guide and its detail search build their controls with:
// a layout part's rectangle and code values, button images, statics, and
// level numbers as text and back.
#include <cstdint>
#include <string>

#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"

namespace guide_controls {

// The part's rectangle of a layout, moved by (dx, dy).
vanta::Rect PartRect(WindowParamId layout, const char16_t* part, int32_t dx = 0, int32_t dy = 0);
// The part's "CODE[@KEY='key']" value (0 when absent).
int32_t PartCode(WindowParamId layout, const char16_t* part, const char16_t* key);
void ButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus = -1,
                  int32_t disabled = -1);
// A visible, empty static in a font slot and colour.
void MakeStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const vanta::Rect& r, int32_t font, uint32_t colour,
                int32_t id);
std::u16string NumberText(int64_t n);
// The leading digits of a text (0 without any; at most five digits' worth).
int32_t NumberOf(const char16_t* text);

}  // namespace guide_controls
