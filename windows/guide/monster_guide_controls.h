#pragma once
// What the monster guide and its detail search build their controls with:
// a layout part's rectangle and code values, button images, statics, and
// level numbers as text and back.
#include <cstdint>
#include <string>
#include <utility>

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

// A drop list of the guide windows that a press elsewhere cancelled on its
// way to the control under it: when that press lands on the list's own row
// it closed the list and must not open it again. Marked by the cancel's
// answer, taken by the window's press, forgotten at the next frame.
class DropListPressCancel {
public:
    void Mark() { cancelled_ = true; }
    bool Take() { return std::exchange(cancelled_, false); }
    void NewFrame() { cancelled_ = false; }

private:
    bool cancelled_ = false;
};

}  // namespace guide_controls
