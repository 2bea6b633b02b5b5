/*
 * Shows the manager's items as a list, lets the player pick one and sends its serial with
 * SendItemChoice. The manager has to be filled before the window opens, because the title is read
 * at creation and the rows are built by Fill right after it. Each row carries a serial, so OnOK
 * looks the owned item up again before going on. With the confirm flag set, the pick goes through
 * the second window, whose OK does the sending. Sending a pick leaves the list window open, while
 * Cancel closes it.
 */
#include "windows/item/item_unlock.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/toolkit/tex_font.h"

using vanta::Rect;

namespace {

constexpr int32_t kUnlockScrollId = 11180;
constexpr uint32_t kUnlockRowColour = 0xFF86411F;
constexpr int32_t kUnlockCancelChoice = -1;

}  // namespace

// ---- the manager ----

CItemUnlockManager& CItemUnlockManager::Instance() {
    static CItemUnlockManager manager;
    return manager;
}

void CItemUnlockManager::AddItem(uint32_t serial) {
    // The record is copied, so a later change to the owned item does not reach the list. A serial
    // added twice gives two rows.
    if (const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial))) items_.push_back(*r);
}

// ---- the list ----

void CUnlockIconListBox::FollowSelection() {
    // OnCreate builds the list before its OK button, so the button may not exist yet. A selection
    // of -1, or one past the last row, disables OK.
    if (okButton != nullptr && okButton->IsCreated()) {
        okButton->EnableWindow(selected >= 0 && selected < GetCount() ? 1 : 0);
    }
}

int32_t CUnlockIconListBox::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The base class goes first, so that FollowSelection sees the selection as it stands after the
    // message.
    const int32_t result = CIconListBox::OnMouse(message, x, y, wParam, lParam);
    FollowSelection();
    return result;
}

int32_t CUnlockIconListBox::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
    const int32_t result = CIconListBox::OnKeyDown(key, repeat, flags);
    FollowSelection();
    return result;
}

// ---- the list window ----

CItemUnlockWnd& CItemUnlockWnd::Instance() {
    static CItemUnlockWnd window;
    return window;
}

int32_t CItemUnlockWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height();
    list_.Create(vanta::kStyleVisible | vanta::kStyleTabStop, Rect{4, 20, w - 24, h - 34}, this, kItemUnlockListId);
    list_.SetFrameImage(1082);
    // The list's own width: in a window 260 wide it spans 4 to 236, which gives 232.
    list_.textRight = w - 28;
    if (CdxTexFont* f = vanta::GetTexFont(1)) list_.SetFont(f);
    list_.okButton = &ok_;
    CreateOkCancelButtons(ok_, cancel_, this, ItemLayoutBox(u"UI_SPECOPEN_WND", u"BTN_OK", Rect{40, h - 30, 120, h - 6}),
                          ItemLayoutBox(u"UI_SPECOPEN_WND", u"BTN_CANCEL", Rect{140, h - 30, 220, h - 6}));
    ok_.EnableWindow(0);
    bar_.Create(vanta::kStyleVisible, Rect{w - 20, 20, w - 4, h - 34}, this, kUnlockScrollId);
    bar_.SetImages(97);
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CItemUnlockWnd::Fill() {
    if (!IsCreated()) return;
    list_.ResetContent();
    for (const ItemRecord& r : CItemUnlockManager::Instance().Items()) {
        list_.AddEntry(IconListEntry::kItem, static_cast<int32_t>(r.ItemId), kUnlockRowColour, static_cast<int32_t>(r.Serial),
                       static_cast<int32_t>(r.Value1), 0);
    }
    // Setting the selection from code does not pass through FollowSelection, so OK is disabled
    // separately at the end.
    list_.SetCurSel(-1);
    // A page is at least one row, even when the list reports no visible rows.
    bar_.page = std::max(list_.visibleRows, 1);
    bar_.SetRange(0, list_.GetCount());
    bar_.SetPos(0);
    ok_.EnableWindow(0);
}

int32_t CItemUnlockWnd::OnCommand(int32_t command) {
    if (command == kItemUnlockListId) {
        // A command from the list counts as OK, but only while a row is selected. It is reported
        // as handled either way.
        if (ok_.IsEnabled()) OnOK();
        return 1;
    }
    return 0;
}

int32_t CItemUnlockWnd::Update() {
    // lastBar_ starts at -1, so the first visible update applies position 0 too. After that the
    // list moves only when the bar has moved, for example from 0 to 3, which makes row 3 the top
    // row.
    if (IsVisible() && bar_.position != lastBar_) {
        lastBar_ = bar_.position;
        list_.SetTopIndex(bar_.position);
    }
    return CCtrlDialog::Update();
}

void CItemUnlockWnd::OnOK() {
    const int32_t row = list_.GetCurSel();
    const IconListEntry* entry = row >= 0 && row < list_.GetCount() ? list_.GetEntry(row) : nullptr;
    if (entry == nullptr) return;
    // The rows come from copies, so the item may have left the inventory since Fill.
    const ItemRecord* r = CItemManager::Instance().FindItem(entry->serial);
    if (r == nullptr) return;  // no longer owned: nothing goes out
    if (CItemUnlockManager::Instance().Confirm()) {
        OpenItemUnlockConfirmWnd(*r);
    } else {
        SendItemChoice(static_cast<int32_t>(r->Serial), 0);
    }
}

void CItemUnlockWnd::OnCancel() {
    // The server is told before the window goes, with -1 in place of a serial.
    SendItemChoice(kUnlockCancelChoice, 0);
    CloseItemUnlockWnd();
}

void CItemUnlockWnd::OnClose() {
    // The confirmation belongs to a pick in this list, so it must not outlast it.
    CloseItemUnlockConfirmWnd();
    CCtrlDialog::OnClose();
}

// ---- the confirmation ----

CItemUnlockConfirmWnd& CItemUnlockConfirmWnd::Instance() {
    static CItemUnlockConfirmWnd window;
    return window;
}

int32_t CItemUnlockConfirmWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    controls_.Create(*this, u"UI_SPECOPEN_CONFIRM", kItemUnlockConfirmId);
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CItemUnlockConfirmWnd::Show(const ItemRecord& item) {
    // The copy is kept because OnOK sends its serial later, when the caller's reference may no
    // longer be valid. It is stored even when the window does not exist.
    item_ = item;
    if (!IsCreated()) return;
    controls_.icon.SetItem(static_cast<int32_t>(item.Serial), item.Master, static_cast<int32_t>(item.Value1));
    controls_.name.SetText(item.Master != nullptr ? item.Master->name.c_str() : u"");
    controls_.message.SetText(CItemUnlockManager::Instance().Message().c_str());
}

void CItemUnlockConfirmWnd::OnOK() {
    SendItemChoice(static_cast<int32_t>(item_.Serial), 0);
    CloseItemUnlockConfirmWnd();
}

// ---- openers ----

void OpenItemUnlockWnd() {
    CItemUnlockWnd& w = CItemUnlockWnd::Instance();
    // An open window is only brought to the front; its title and rows stay as they were.
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    if (!CreateCentredItemWindow(w, u"UI_SPECOPEN_WND", CItemUnlockManager::Instance().Title(), kItemUnlockWndId, 260, 240)) {
        return;
    }
    w.Fill();
}

void CloseItemUnlockWnd() {
    CItemUnlockWnd& w = CItemUnlockWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemUnlockWndOpen() { return CItemUnlockWnd::Instance().IsCreated(); }

void OpenItemUnlockConfirmWnd(const ItemRecord& item) {
    CItemUnlockConfirmWnd& w = CItemUnlockConfirmWnd::Instance();
    // Unlike the list window, an open confirmation is refilled, so its OK applies to the latest
    // pick.
    if (w.IsCreated()) {
        w.Show(item);
        w.Activate();
        return;
    }
    if (!CreateCentredItemWindow(w, u"UI_SPECOPEN_CONFIRM", LookupTextF("%s", "GAME_SPECOPEN_CONFIRM"), kItemUnlockConfirmId,
                       280, 140)) {
        return;
    }
    w.Show(item);
}

void CloseItemUnlockConfirmWnd() {
    CItemUnlockConfirmWnd& w = CItemUnlockConfirmWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemUnlockConfirmWndOpen() { return CItemUnlockConfirmWnd::Instance().IsCreated(); }
