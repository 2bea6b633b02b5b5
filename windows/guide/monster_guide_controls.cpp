/*
 * Small stateless helpers turn layout entries into rectangles and code values, set up buttons and
 * statics, and convert numbers to UTF-16 text and back.
 */
#include "windows/guide/monster_guide_controls.h"

#include "ui/toolkit/tex_font.h"

namespace guide_controls {

vanta::Rect PartRect(WindowParamId layout, const char16_t* part, int32_t dx, int32_t dy) {
    const LayoutBox b = GetLayoutBox(layout, part);
    // The box holds position and size, the rectangle edges: px 10, cx 50, dx 5 give left 15, right
    // 65.
    return vanta::Rect{b.px + dx, b.py + dy, b.px + b.cx + dx, b.py + b.cy + dy};
}

int32_t PartCode(WindowParamId layout, const char16_t* part, const char16_t* key) {
    int32_t value = 0;
    // The key goes in unescaped, so it must not contain an apostrophe.
    const std::u16string path = std::u16string(part) + u"/CODE[@KEY='" + key + u"']";
    GetWindowParamInt(&value, layout, path.c_str());
    return value;
}

void ButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus, int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

void MakeStatic(vanta::CStatic& s, vanta::CCtrlBase* owner, const vanta::Rect& r, int32_t font, uint32_t colour,
                int32_t id) {
    s.Create(vanta::kStyleVisible, u"", r, owner, id);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
}

std::u16string NumberText(int64_t n) {
    const std::string s = std::to_string(n);
    // Widening char by char works because the digits and minus sign are ASCII.
    return std::u16string(s.begin(), s.end());
}

int32_t NumberOf(const char16_t* text) {
    int64_t n = 0;
    // The bound is tested before each digit is added, so n never passes 999999 and fits the cast;
    // "12a" gives 12, null gives 0.
    for (const char16_t* c = text; c != nullptr && *c >= u'0' && *c <= u'9' && n < 100000; ++c) n = n * 10 + (*c - u'0');
    return static_cast<int32_t>(n);
}

}  // namespace guide_controls
