/*
 * Builds the statics, buttons and sprites that farm and fishing windows are made of, and runs the
 * category menu of their guide books. Layout boxes and steps come from the window parameter
 * document and are turned into control rectangles here. The menu keeps its own open flag and
 * entries: a press on the title toggles it, and a later choice passes through TakeChoice, which
 * closes it before the book is told the index. The book passes in its request state, which decides
 * whether a press or choice takes effect.
 */
#include "windows/castle/farm_window_parts.h"

#include <algorithm>

#include "core/fs/client_log.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"

// The key is widened byte by byte, so it has to be plain ASCII and hold no single quote, which
// would end the quoted part of the path early.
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
    // Only the position shifts, the size stays: px 20 with dx 3 gives left 19.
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
    // The open list is checked first because the other two tests dereference the pointer, which
    // may belong to a box already gone. A box with answering set is left alone.
    if (FarmBoxIsOpen(box) && box->IsCreated() && !box->answering) box->Destroy();
}

void FarmLogKey(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

bool OpenGuideBookWindow(CCtrlDialog& w, const char16_t* layout, const char* titleKey, int32_t id, int32_t width,
                         int32_t height) {
    // A window that already exists skips creation and is only centred and activated again.
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return false;
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(layout), u"BASE");
        // Width and height fall back separately: a BASE of 0 by 400 with a given 300 by 350 makes
        // 300 by 400.
        const int32_t cx = base.cx > 0 ? base.cx : width, cy = base.cy > 0 ? base.cy : height;
        if (w.Create(LookupTextF("%s", titleKey).c_str(), 0x12C00000u, vanta::Rect{0, 0, cx, cy}, desktop, id) == 0) {
            return false;
        }
    }
    w.CenterWindow();
    w.Activate();
    return true;
}

void RegisterFarmWindowEntry(const char* name, void (*close)(), bool (*isOpen)()) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = close;
    entry.isOpen = isOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = window_order::kItemDetail + 8;
    RegisterGameWindow(std::move(entry));
}

void GuideBookStatic(vanta::CStatic& s, vanta::CCtrlBase* parent, vanta::Rect r, int32_t font, uint32_t align,
                     uint32_t colour, int32_t id, const char16_t* text) {
    r.Offset(-4, -4);
    s.Create(vanta::kStyleVisible, text, r, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(font)) s.SetFont(f);
    s.SetMargins(0, 0);
    s.textColour = colour;
    s.textFormat = align;
}

void GuideBookButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                     const int32_t (&images)[5]) {
    b.Create(0x30000000u, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void GuideBookLogDebug(const char* format, const std::u16string& category) {
    std::u16string line = FillTextArguments(std::u16string(format, format + std::char_traits<char>::length(format)).c_str(),
                                            {TextArgument::Text(category.c_str())});
    // The cut comes before narrowing, where each UTF-16 unit becomes one byte, so the logged text
    // also stays within 63 bytes. Units outside ASCII become '?'.
    if (line.size() > 63) line.resize(63);
    std::string narrow;
    for (char16_t c : line) narrow += c < 0x80 ? static_cast<char>(c) : '?';
    WriteClientLogF(1, 0, "%s", narrow.c_str());
}

std::u16string GuideBookNumber(int32_t value) { return FillTextArguments(u"%d", {TextArgument::Number(value)}); }

void GuideBookMenu::Open(const std::vector<std::u16string>& categories, const vanta::Rect& titleAbs,
                         vanta::CCtrlBase* owner, vanta::CCtrlBase* target) {
    // The entries point into these strings, so the copy is complete before the loop and must not
    // change while the popup uses it.
    texts_ = categories;
    items_.clear();
    for (size_t i = 0; i < texts_.size(); ++i) items_.push_back({texts_[i].c_str(), 82, static_cast<int32_t>(i) + 1});
    // No count is passed to the popup, so this empty entry marks the end of the list.
    items_.push_back({});
    open_ = ShowPopupMenuWithTarget(titleAbs.left + 10, titleAbs.bottom + 15, items_.data(), owner, target, kMenuId, -1);
}

void GuideBookMenu::Close(vanta::CCtrlBase& title) {
    // The flag is cleared before the focus moves and the popup closes, so code reached from those
    // calls already sees the menu closed. The entries are freed last because the popup was given
    // pointers to them.
    const bool wasOpen = open_;
    open_ = false;
    title.SetFocus();
    if (wasOpen) ClosePopupMenus();
    items_.clear();
    texts_.clear();
}

void GuideBookMenu::Toggle(const std::vector<std::u16string>& categories, vanta::CStatic& title, vanta::CCtrlBase* owner,
                           vanta::CCtrlBase* target) {
    if (open_) {
        Close(title);
    } else {
        Open(categories, title.GetAbsRect(), owner, target);
    }
}

bool GuideBookMenu::TakeLeftPress(const std::vector<std::u16string>& categories, vanta::CStatic& title,
                                  vanta::CCtrlBase* owner, vanta::CCtrlBase* target, int32_t x, int32_t y,
                                  bool requestInFlight) {
    vanta::Rect t = title.rect;
    // Undoes the (-4, -4) shift of GuideBookStatic: a title laid out at left 30 is stored at 26
    // and tested from 30. The right and bottom edges are outside.
    t.Offset(4, 4);
    if (x >= t.left && x < t.right && y >= t.top && y < t.bottom) {
        // With a request in flight an open menu can still be closed, but a closed one stays
        // closed; the press is taken either way.
        if (!requestInFlight || open_) Toggle(categories, title, owner, target);
        return true;
    }
    // Only the flag drops here; the entries stay until the next Open or Close, and a late choice
    // gets -1 from TakeChoice.
    open_ = false;
    title.SetFocus();
    return false;
}

void GuideBookMenu::TakeCategoryChoice(int32_t value, int32_t categories, bool requestInFlight, vanta::CStatic& title,
                                       const std::function<void(int32_t index)>& show) {
    const int32_t chosen = TakeChoice(value, categories, requestInFlight, title);
    if (chosen < 0) return;
    show(chosen);
    // Close already focused the title, but show runs after that and may move the focus.
    title.SetFocus();
}

int32_t GuideBookMenu::TakeChoice(int32_t value, int32_t categories, bool requestInFlight, vanta::CStatic& title) {
    if (!open_) return -1;
    // Decided before closing, so a refused value still closes the menu. With 3 categories, value 3
    // gives index 2, while 0 and 4 give -1.
    const bool choose = value >= 1 && value <= categories && !requestInFlight;
    Close(title);
    return choose ? value - 1 : -1;
}
