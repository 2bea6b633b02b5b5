#include "windows/castle/farm_window_parts.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "services/log/log_lines.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

int32_t FarmLayout::Step(const char16_t* part, const char* key) const {
    std::u16string path(part);
    path += u"/CODE[@KEY='";
    for (const char* c = key; *c != '\0'; ++c) path += static_cast<char16_t>(*c);
    path += u"']";
    int32_t value = 0;
    GetWindowParamInt(&value, id, path.c_str());
    return value;
}

void FarmStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, const LayoutBox& box, int32_t dx, int32_t dy,
                int32_t font, uint32_t align, uint32_t colour, int32_t id, const std::u16string& text) {
    const int32_t left = box.px - 4 + dx, top = box.py - 4 + dy;
    s.Create(vanta::kStyleVisible, text.c_str(), vanta::Rect{left, top, left + box.cx, top + box.cy}, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.SetMargins(2, 0);
    s.textColour = colour;
    s.textFormat = align;
}

void FarmTextButton(CTextButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                    const std::u16string& text, int32_t frames) {
    b.Create(vanta::kStyleVisible | vanta::kStyleTabStop, r, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(1)) b.SetFont(f);
    b.SetFrameImages(frames, -1);
    b.SetTextColor(0xFFFFFFFF);
    b.textAlign = CTextButton::kAlignCentre;
    b.SetText(text.c_str());
}

void FarmDrawSprite(int32_t sprite, const vanta::Rect& to) {
    vanta::ImageRecord image{};
    if (vanta::LookupUiSpriteImage(sprite, &image) != 0 && image.texture != nullptr) {
        vanta::DrawImageStretched(image, to.left, to.top, to.right, to.bottom, 1.0f, 0xFFFFFFFF);
    }
}

bool FarmBoxIsOpen(const CBaseMsgBox* box) {
    if (box == nullptr) return false;
    const std::vector<CBaseMsgBox*>& open = GetOpenMsgBoxes();
    return std::find(open.begin(), open.end(), box) != open.end();
}

void FarmCloseBox(CBaseMsgBox* box) {
    if (FarmBoxIsOpen(box) && box->IsCreated() && !box->answering) box->Destroy();
}

void FarmLogKey(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }
