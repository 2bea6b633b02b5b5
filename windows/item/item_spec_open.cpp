/*
 * Lets the player pick one item from the set the manager holds and sends its serial back. The list
 * window turns the manager's items into rows, and its OK button follows the row selection.
 * Confirming either sends the choice at once or, when the manager asks for it, hands the item to a
 * second window that sends it. Cancelling sends -1 instead. The items must be in the manager
 * before the list window opens, because the rows are filled once, right after creation.
 */
#include "windows/item/item_spec_open.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr int32_t kSpecScrollId = 11180;
constexpr uint32_t kSpecRowColour = 0xFF86411F;
constexpr int32_t kSpecCancelChoice = -1;

}  // namespace

// ---- the manager ----

CItemSpecOpenManager& CItemSpecOpenManager::Instance() {
    static CItemSpecOpenManager manager;
    return manager;
}

void CItemSpecOpenManager::AddItem(uint32_t serial) {
    // Stores a copy of the record as it is now. A serial that is not found adds nothing, and a
    // serial added twice gives two rows.
    if (const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial))) items_.push_back(*r);
}

// ---- the list ----

void CSpecIconListBox::FollowSelection() {
    if (okButton != nullptr && okButton->IsCreated()) {
        okButton->EnableWindow(selected >= 0 && selected < GetCount() ? 1 : 0);
    }
}

int32_t CSpecIconListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The base class handles the event first, so FollowSelection sees the selection as the event
    // left it.
    const int32_t result = CIconListBox::OnMouse(message, x, y, wParam, lParam);
    FollowSelection();
    return result;
}

int32_t CSpecIconListBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    const int32_t result = CIconListBox::OnKeyDown(key, repeat, flags);
    FollowSelection();
    return result;
}

// ---- the list window ----

CItemSpecOpenWnd& CItemSpecOpenWnd::Instance() {
    static CItemSpecOpenWnd window;
    return window;
}

int32_t CItemSpecOpenWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height();
    // At 260 by 240 the list covers 4,20 to 236,206 and the scroll bar 240,20 to 256,206, which
    // leaves the bottom 34 pixels to the buttons.
    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{4, 20, w - 24, h - 34}, this, kItemSpecOpenListId);
    list_.SetFrameImage(1082);
    list_.textRight = w - 28;
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    list_.okButton = &ok_;
    CreateOkCancelButtons(ok_, cancel_, this, ItemLayoutBox(u"UI_SPECOPEN_WND", u"BTN_OK", Rect{40, h - 30, 120, h - 6}),
                          ItemLayoutBox(u"UI_SPECOPEN_WND", u"BTN_CANCEL", Rect{140, h - 30, 220, h - 6}));
    ok_.EnableWindow(0);
    bar_.Create(vanta::kStyleVisible, Rect{w - 20, 20, w - 4, h - 34}, this, kSpecScrollId);
    bar_.SetImages(97);
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CItemSpecOpenWnd::Fill() {
    if (!IsCreated()) return;
    list_.ResetContent();
    for (const ItemRecord& r : CItemSpecOpenManager::Instance().Items()) {
        list_.AddEntry(IconListEntry::kItem, static_cast<int32_t>(r.ItemId), kSpecRowColour, static_cast<int32_t>(r.Serial),
                       static_cast<int32_t>(r.Value1), 0);
    }
    list_.SetCurSel(-1);
    // The page is at least 1, even when the list reports no visible rows.
    bar_.page = std::max(list_.visibleRows, 1);
    bar_.SetRange(0, list_.GetCount());
    bar_.SetPos(0);
    // SetCurSel does not pass through the mouse and key handlers that call FollowSelection, so OK
    // is disabled here by hand.
    ok_.EnableWindow(0);
}

int32_t CItemSpecOpenWnd::OnCommand(int32_t command) {
    if (command == kItemSpecOpenListId) {
        // The list's own command counts as OK, but only while the button is enabled, that is, with
        // a valid row selected.
        if (ok_.IsEnabled()) OnOK();
        return 1;
    }
    return 0;
}

int32_t CItemSpecOpenWnd::Update() {
    // The bar drives the list, and only when its position has changed since the last update.
    if (IsVisible() && bar_.position != lastBar_) {
        lastBar_ = bar_.position;
        list_.SetTopIndex(bar_.position);
    }
    return CCtrlDialog::Update();
}

void CItemSpecOpenWnd::OnOK() {
    const int32_t row = list_.GetCurSel();
    const IconListEntry* entry = row >= 0 && row < list_.GetCount() ? list_.GetEntry(row) : nullptr;
    if (entry == nullptr) return;
    // The row keeps only the serial, so the item is looked up afresh; it may have gone since Fill.
    const ItemRecord* r = CItemManager::Instance().FindItem(entry->serial);
    if (r == nullptr) return;  // no longer owned: nothing goes out
    if (CItemSpecOpenManager::Instance().Confirm()) {
        OpenItemSpecOpenConfirmWnd(*r);
    } else {
        SendItemChoice(static_cast<int32_t>(r->Serial), 0);
    }
}

void CItemSpecOpenWnd::OnCancel() {
    SendItemChoice(kSpecCancelChoice, 0);
    CloseItemSpecOpenWnd();
}

void CItemSpecOpenWnd::OnClose() {
    // The confirmation belongs to this list's choice and must not outlive it.
    CloseItemSpecOpenConfirmWnd();
    CCtrlDialog::OnClose();
}

// ---- the confirmation ----

CItemSpecOpenConfirmWnd& CItemSpecOpenConfirmWnd::Instance() {
    static CItemSpecOpenConfirmWnd window;
    return window;
}

int32_t CItemSpecOpenConfirmWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    controls_.Create(*this, u"UI_SPECOPEN_CONFIRM", kItemSpecOpenConfirmId);
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CItemSpecOpenConfirmWnd::Show(const ItemRecord& item) {
    // The copy is stored even without a created window, since OnOK takes the serial from it.
    item_ = item;
    if (!IsCreated()) return;
    controls_.icon.SetItem(static_cast<int32_t>(item.Serial), item.Master, static_cast<int32_t>(item.Value1));
    controls_.name.SetText(item.Master != nullptr ? item.Master->name.c_str() : u"");
    controls_.message.SetText(CItemSpecOpenManager::Instance().Message().c_str());
}

void CItemSpecOpenConfirmWnd::OnOK() {
    SendItemChoice(static_cast<int32_t>(item_.Serial), 0);
    CloseItemSpecOpenConfirmWnd();
}

// ---- openers ----

void OpenItemSpecOpenWnd() {
    CItemSpecOpenWnd& w = CItemSpecOpenWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    if (!CreateCentredItemWindow(w, u"UI_SPECOPEN_WND", CItemSpecOpenManager::Instance().Title(), kItemSpecOpenWndId, 260, 240)) {
        return;
    }
    w.Fill();
}

void CloseItemSpecOpenWnd() {
    CItemSpecOpenWnd& w = CItemSpecOpenWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemSpecOpenWndOpen() { return CItemSpecOpenWnd::Instance().IsCreated(); }

void OpenItemSpecOpenConfirmWnd(const ItemRecord& item) {
    CItemSpecOpenConfirmWnd& w = CItemSpecOpenConfirmWnd::Instance();
    if (w.IsCreated()) {
        w.Show(item);
        w.Activate();
        return;
    }
    if (!CreateCentredItemWindow(w, u"UI_SPECOPEN_CONFIRM", LookupTextF("%s", "GAME_SPECOPEN_CONFIRM"), kItemSpecOpenConfirmId,
                       280, 140)) {
        return;
    }
    // The controls exist only after creation, so the item is shown last.
    w.Show(item);
}

void CloseItemSpecOpenConfirmWnd() {
    CItemSpecOpenConfirmWnd& w = CItemSpecOpenConfirmWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemSpecOpenConfirmWndOpen() { return CItemSpecOpenConfirmWnd::Instance().IsCreated(); }
