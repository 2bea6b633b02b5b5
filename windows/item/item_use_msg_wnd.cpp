/*
 * Asks the player to accept an item's remaining time before the item is used or equipped. Open
 * stores the serial and builds the text before it creates the window, since OnCreate and Draw read
 * message_. OK finds the item again by its serial and, depending on its kind, requests its use,
 * reserves it or equips it; Cancel just closes. The answer is kept in accepted_, which Open, Reset
 * and an immediate equip set back to false.
 */
#include "windows/item/item_use_msg_wnd.h"

#include <cstdio>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

std::u16string T(const char* key) { return LookupTextF("%s", key); }

std::u16string Digits(const char* format, int32_t value) {
    // Any 32-bit value fits with the formats used here: at most eleven characters and the
    // terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

Rect UseMsgBox(const char16_t* part) {
    // Stays empty when the layout gives no box; the callers test the width or height and use their
    // own size then.
    Rect r{};
    GetLayoutRect(&r, WindowParamDoc::FindWindowId(u"UI_USEMSG_WND"), part);
    return r;
}

}  // namespace

std::u16string ItemUseTimeLine(const std::u16string& name, int32_t seconds) {
    const int32_t s = seconds > 0 ? seconds : 0;
    // Each unit is what remains after the larger one, and leftover seconds are dropped. For 93784
    // seconds that is 1 day, 2 hours and 3 minutes, with 4 seconds lost. Negative times count as
    // 0.
    const int32_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60;
    std::u16string line = name + T("GAME_ITEMWNDSTR") + u" ";
    // The day part is left out below 24 hours, while hours and minutes are written even when they
    // are 00.
    if (days > 0) line += Digits("%2d", days) + T("MISC_DAY");
    line += Digits("%02d", hours) + T("MISC_HOUR") + Digits("%02d", minutes) + T("MISC_MINUTE") + T("GAME_ITEMWNDSTR3");
    if (line.size() > 255) line.resize(255);
    return line;
}

std::u16string ItemUseMessage(const std::u16string& timeLine) {
    const std::u16string second = T("GAME_ITEMWNDSTR2");
    return FillTextArguments(T("GAME_ITEMUSEDMSG"), {TextArgument::Text(timeLine.c_str()), TextArgument::Text(second.c_str())},
                             255);
}

CItemUseMsgWnd& CItemUseMsgWnd::Instance() {
    static CItemUseMsgWnd window;
    return window;
}

void CItemUseMsgWnd::Reset() {
    if (IsCreated()) Destroy();
    serial_ = 0;
    accepted_ = false;
    message_.clear();
}

void CItemUseMsgWnd::Open(uint32_t serial) {
    // A question already on screen keeps its own serial and text; the new serial is ignored.
    if (IsCreated()) {
        Activate();
        return;
    }
    accepted_ = false;
    message_.clear();
    serial_ = serial;
    const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    // An item that is not found, or has no master record, still gets a question, with an empty
    // name; if it is not found, the time is zero.
    const std::u16string name = r != nullptr && r->Master != nullptr ? r->Master->name : u"";
    const std::u16string timeLine = ItemUseTimeLine(name, r != nullptr ? r->RemainSeconds : 0);
    message_ = ItemUseMessage(timeLine);
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    // Without a desktop no window appears, but the serial and the message are already set.
    if (desktop == nullptr || !desktop->IsCreated()) return;
    Rect size{};
    // The size is measured from the time line alone, not from the full message. The width is used
    // as it is; the height only serves when the layout has none, with 40 added.
    CalcMsgBoxRect(&size, timeLine.c_str(), kMsgBoxOkCancel, false);
    const Rect box = UseMsgBox(u"USEMSG");
    const int32_t height = box.Height() > 0 ? box.Height() : size.Height() + 40;
    if (!Create(u"", vanta::kStyleVisible | vanta::kStyleCentred, Rect{0, 0, size.Width(), height}, desktop,
                kItemUseMsgWndId)) {
        return;
    }
    CenterWindow();
}

// A question about another item stays open.
void CItemUseMsgWnd::CloseFor(uint32_t serial) {
    if (IsCreated() && serial_ == serial) Destroy();
}

int32_t CItemUseMsgWnd::OnCreate() {
    // The buttons are placed from this centre. With a width of 300 it is 150, so an OK box with px
    // 90 and cx 10 runs from 60 to 140, and a Cancel box with px 10 and cx 90 from 160 to 240.
    const int32_t c = Width() / 2;
    const Rect text = UseMsgBox(u"STATIC");
    const WindowParamId layout = WindowParamDoc::FindWindowId(u"UI_USEMSG_WND");
    const LayoutBox ok = GetLayoutBox(layout, u"OKBTN"), cancel = GetLayoutBox(layout, u"CANCELBTN");
    text_.Create(vanta::kStyleVisible, message_.c_str(),
                 text.Width() > 0 ? text : Rect{8, 8, Width() - 8, Height() - 30}, this, kItemUseMsgWndId);
    // The button boxes hold edges, not sizes: px and cx are offsets from the
    // window's centre (OK left of it, Cancel right of it), py and cy the top
    // and the bottom.
    ok_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{c - ok.px, ok.py, c - ok.cx, ok.cy}, this, kIdOk);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    cancel_.Create(vanta::kStyleVisible | vanta::kStyleTabStop,
                   Rect{c + cancel.px, cancel.py, c + cancel.cx, cancel.cy}, this, kIdCancel);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    // Cancel holds the focus at the start, so accepting takes a deliberate move to OK.
    cancel_.SetFocus();
    decorationFlags = 0;
    return CCtrlDialog::OnCreate();
}

void CItemUseMsgWnd::OnOK() {
    const auto serial = static_cast<int32_t>(serial_);
    // The item may be gone by the time the player answers; then the window closes and accepted_
    // stays false.
    const ItemRecord* r = CItemManager::Instance().FindItem(serial);
    if (r != nullptr) {
        accepted_ = true;
        const ItemMasterRecord* master = FindKnownItem(static_cast<int32_t>(r->ItemId));
        // Tested before the equip kind, so an item matching both is requested for use. An item of
        // neither kind only sets accepted_.
        if (IsUseRequestKind(master)) {
            if (GetItemSends().use) GetItemSends().use(r->Serial);  // used now, past the time question
        } else if (IsEquipKind(master)) {
            const ItemActionRules& rules = GetItemActionRules();
            // A busy player cannot equip now, so the item is reserved and accepted_ stays true.
            // With no busy check installed, the item is equipped at once.
            if (rules.ownPlayerBusy && rules.ownPlayerBusy()) {
                if (rules.reserveItem) rules.reserveItem(r->Serial);
            } else {
                CItemManager::Instance().EquipItemBySerial(serial);
                // Cleared only after the equip call, so anything reading the flag during that call
                // still sees true.
                accepted_ = false;
            }
        }
    }
    Destroy();
}

void CItemUseMsgWnd::OnCancel() { Destroy(); }

void CItemUseMsgWnd::Draw() {
    // The text is set again on each draw, so the control follows message_.
    text_.SetText(message_.c_str());
    text_.ShowWindow(1);
    CCtrlDialog::Draw();
}

void OpenItemUseMsgWnd(uint32_t serial) { CItemUseMsgWnd::Instance().Open(serial); }

void CloseItemUseMsgWnd() {
    CItemUseMsgWnd& w = CItemUseMsgWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}
