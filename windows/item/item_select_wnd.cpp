/*
 * Shows the item selection manager's entries as a scrolling list and sends the picked item, or a
 * cancel, to the server. A fixed set of row controls is refilled by ShowRows; scroll_ is the entry
 * in the top row. A press sets selected_, an entry index that scrolling leaves alone, and OK then
 * sends the choice or first opens the confirmation window. The manager has to hold the title and
 * entries before the window opens, because opening fills the rows once and opening again only
 * activates it.
 */
#include "windows/item/item_select_wnd.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/try_on.h"
#include "windows/shop/try_on_preview.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/item_select_manager.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/motion_try_wnd.h"

using vanta::Rect;

namespace {

constexpr int32_t kSelectIconSize = 36;
constexpr int32_t kSelectConfirmIconId = 17601;
constexpr int32_t kSelectScrollId = 17600;
constexpr int32_t kSelectTryOnRequester = 7;
constexpr uint32_t kSelectNameColour = 0xFF86411F;
constexpr uint32_t kSelectSelectedFill = 0xC0AAAAFF;
// Sent in place of an item id when the offer is cancelled.
constexpr int32_t kSelectCancelChoice = -1;

// The five images come in the order the two setters take them: three for SetImages, then focus and
// disabled.
void SelectButtonImages(vanta::CButton& b, const std::array<int32_t, 5>& images) {
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// Null covers an index out of range, including the -1 of no selection, and an entry without a
// record, so callers need one check. The pointer leads into the manager's vector and must not be
// kept across changes to the entries.
const ItemSelectEntry* SelectEntryOf(int32_t index) {
    const std::vector<ItemSelectEntry>& entries = CItemSelectManager::Instance().Entries();
    if (index < 0 || index >= static_cast<int32_t>(entries.size())) return nullptr;
    const ItemSelectEntry& e = entries[static_cast<size_t>(index)];
    return e.master != nullptr ? &e : nullptr;
}

}  // namespace

namespace item_select_rows {

// Kind 0 has no preview and gets no images. The numbers are out of sequence because of the
// setters' order: for kind 1, 1030, 1033 and 1031 go to SetImages, 1032 is focus and 1034
// disabled.
std::array<int32_t, 5> TryOnImages(int32_t kind) {
    if (kind == 0) return {-1, -1, -1, -1, -1};
    if (kind == 1 || kind == 2) return {1030, 1033, 1031, 1032, 1034};
    return {1035, 1038, 1036, 1037, 1039};
}

// Gaps between rows hit nothing. With firstTop 24, addy 44, rowHeight 36 and scroll 2, y 30 lies
// in row 0 and gives entry 2 if there are at least three entries, while y 62 falls between 60 and
// 68 and gives -1.
int32_t EntryAt(int32_t y, int32_t firstTop, int32_t addy, int32_t rowHeight, int32_t scroll, int32_t entries) {
    for (int32_t row = 0; row < kItemSelectRows; ++row) {
        const int32_t top = firstTop + addy * row;
        const int32_t entry = scroll + row;
        if (y >= top && y < top + rowHeight && entry < entries) return entry;
    }
    return -1;
}

}  // namespace item_select_rows

using namespace item_select_rows;

// ---- row icons ----

int32_t CItemSelectIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN || message == platform::WM_LBUTTONDBLCLK) {
        // The window sees the press at the same point.
        return parent != nullptr ? parent->OnMouse(message, x + rect.left, y + rect.top, wParam, lParam) : 1;
    }
    return CItemIcon::OnMouse(message, x, y, wParam, lParam);
}

// ---- the window ----

CItemSelectWnd& CItemSelectWnd::Instance() {
    static CItemSelectWnd window;
    return window;
}

int32_t CItemSelectWnd::OnCreate() {
    // Paired with the resume near the end; a return added between them would leave auto focus
    // suspended.
    vanta::SuspendAutoFocus();
    const int32_t w = Width(), h = Height();
    const WindowParamId layout = WindowParamDoc::FindWindowId(u"UI_ITEMSELECT_WND");
    const Rect icon = ItemLayoutBox(u"UI_ITEMSELECT_WND", u"ICON", Rect{18, 24, 54, 60});
    const Rect name = ItemLayoutBox(u"UI_ITEMSELECT_WND", u"STC_NAME", Rect{60, 34, 210, 50});
    const Rect tryOn = ItemLayoutBox(u"UI_ITEMSELECT_WND", u"BTN_TRY", Rect{220, 32, 260, 52});
    int32_t addy = 0;
    // A missing, zero or negative row distance falls back to 44, since zero would stack all rows
    // on one spot.
    addy_ = GetWindowParamInt(&addy, layout, u"ICON/CODE[@KEY='addy']") && addy > 0 ? addy : 44;
    iconTop_ = icon.top;
    CdxTexFont* small = vanta::GetTexFont(1);
    for (int32_t row = 0; row < kItemSelectRows; ++row) {
        const int32_t dy = addy_ * row;
        CItemSelectIcon& i = icons_[static_cast<size_t>(row)];
        i.Create(vanta::kStyleVisible, Rect{icon.left, icon.top + dy, icon.right, icon.bottom + dy}, this, 16);
        i.SetSkin(1082);
        i.RegisterToolTip();
        vanta::CStatic& n = names_[static_cast<size_t>(row)];
        n.Create(vanta::kStyleVisible, u"", Rect{name.left, name.top + dy, name.right, name.bottom + dy}, this, 16);
        if (small) n.SetFont(small);
        n.textColour = kSelectNameColour;
        vanta::CButton& t = tries_[static_cast<size_t>(row)];
        // The id carries the row, which OnCommand gets back by subtracting the first id. The
        // images set here are only a start; ShowRows picks them by item.
        t.Create(vanta::kStyleVisible, Rect{tryOn.left, tryOn.top + dy, tryOn.right, tryOn.bottom + dy}, this,
                 kItemSelectTryFirstId + row);
        SelectButtonImages(t, TryOnImages(1));
    }
    CreateOkCancelButtons(ok_, cancel_, this, ItemLayoutBox(u"UI_ITEMSELECT_WND", u"BTN_OK", Rect{50, h - 30, 130, h - 6}),
             ItemLayoutBox(u"UI_ITEMSELECT_WND", u"BTN_CANCEL", Rect{160, h - 30, 240, h - 6}));
    // Stays disabled until SelectAt hits an entry.
    ok_.EnableWindow(0);
    bar_.Create(vanta::kStyleVisible, Rect{w - 20, 20, w - 4, h - 34}, this, kSelectScrollId);
    bar_.SetImages(97);
    bar_.page = kItemSelectRows;
    bar_.SetPos(0);
    // The window object is static and outlives its closing, so the place and selection of the
    // previous offer are cleared here.
    scroll_ = 0;
    selected_ = -1;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CItemSelectWnd::ShowRows() {
    if (!IsCreated()) return;
    const auto entries = static_cast<int32_t>(CItemSelectManager::Instance().Entries().size());
    bar_.SetRange(0, entries);
    for (int32_t row = 0; row < kItemSelectRows; ++row) {
        CItemSelectIcon& icon = icons_[static_cast<size_t>(row)];
        vanta::CStatic& name = names_[static_cast<size_t>(row)];
        vanta::CButton& tryOn = tries_[static_cast<size_t>(row)];
        const ItemSelectEntry* e = SelectEntryOf(scroll_ + row);
        if (e == nullptr) {
            // Rows past the last entry are emptied as well as hidden, so no icon keeps an item of
            // an earlier fill.
            icon.SetItem(0, nullptr, 0);
            icon.ShowWindow(0);
            name.ShowWindow(0);
            tryOn.ShowWindow(0);
            continue;
        }
        icon.SetItemId(0, e->master->id, 0);
        icon.badgeValue = e->count;
        icon.ShowWindow(1);
        name.SetText(e->master->name.c_str());
        name.ShowWindow(1);
        const int32_t kind = GetPreviewKind(e->master, 0);
        SelectButtonImages(tryOn, TryOnImages(kind));
        tryOn.ShowWindow(kind != 0 ? 1 : 0);
    }
    // From here scroll_ and lastScroll_ agree, which Update relies on to notice a moved bar.
    lastScroll_ = scroll_;
}

void CItemSelectWnd::Scroll(int32_t entries) {
    const auto count = static_cast<int32_t>(CItemSelectManager::Instance().Entries().size());
    // The last start position still fills every row. With fewer entries than rows the difference
    // is negative, and max lifts it to 0 because clamp needs an upper bound no lower than its
    // lower one.
    const int32_t next = std::clamp(scroll_ + entries, 0, std::max(count - kItemSelectRows, 0));
    if (next == scroll_) return;
    scroll_ = next;
    bar_.SetPos(scroll_);
    ShowRows();
}

void CItemSelectWnd::SelectAt(int32_t x, int32_t y) {
    const auto count = static_cast<int32_t>(CItemSelectManager::Instance().Entries().size());
    const int32_t entry =
        x >= 16 && x < Width() - 32 ? EntryAt(y, iconTop_, addy_, 36, scroll_, count) : -1;
    selected_ = entry;
    ok_.EnableWindow(entry >= 0 ? 1 : 0);
}

void CItemSelectWnd::TryOn(int32_t row) {
    if (const ItemSelectEntry* e = SelectEntryOf(scroll_ + row)) PreviewItem(e->master, kSelectTryOnRequester);
}

int32_t CItemSelectWnd::OnCommand(int32_t command) {
    if (command >= kItemSelectTryFirstId && command < kItemSelectTryFirstId + kItemSelectRows) {
        TryOn(command - kItemSelectTryFirstId);
        return 1;
    }
    return 0;
}

int32_t CItemSelectWnd::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    if (message == platform::WM_LBUTTONDOWN) {
        SelectAt(x, y);
    } else if (message == platform::WM_LBUTTONDBLCLK) {
        SelectAt(x, y);
        // The selection was just updated, so this confirms the row under the pointer; a double
        // click beside the rows only clears the selection.
        if (selected_ >= 0) OnOK();
        return 1;
    }
    return CCtrlDialog::OnMouse(message, x, y, wParam, lParam);
}

int32_t CItemSelectWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    // The wheel reaches the window through its focus; it scrolls the rows
    // only with the pointer over the window.
    if (!GetAbsRect().Contains(vanta::Point{x, y})) return 0;
    // One notch is 120: turning up gives -1 and moves one entry back, turning down gives 1.
    // Smaller deltas divide to 0 and do nothing, though the message still counts as handled.
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) Scroll(delta / -120);
    return 1;
}

int32_t CItemSelectWnd::Update() {
    // Scroll sets the bar and scroll_ together, so a position differing from both values means the
    // bar itself was moved, and the rows must follow.
    if (IsVisible() && bar_.position != lastScroll_ && bar_.position != scroll_) {
        scroll_ = std::max(bar_.position, 0);
        ShowRows();
    }
    return CCtrlDialog::Update();
}

void CItemSelectWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    vanta::FrameImageSet* set = vanta::GetFrameImageSet(1);
    for (int32_t row = 0; row < kItemSelectRows; ++row) {
        if (SelectEntryOf(scroll_ + row) == nullptr) continue;
        // The frame reaches 2 above and 38 below the row's top, 40 in all, which leaves 4 between
        // frames at the default distance of 44.
        const Rect r{abs.left + 12, abs.top + RowTop(row) - 2, abs.left + Width() - 24, abs.top + RowTop(row) + 38};
        // The comparison uses the entry index, so the highlight moves with its entry and
        // disappears once that is scrolled out of view. It is filled before the frame so that the
        // frame stays on top.
        if (scroll_ + row == selected_) vanta::FillRect(r, 1.0f, kSelectSelectedFill);
        if (set != nullptr) vanta::DrawPanelFrame(r.left, r.top, r.right, r.bottom, *set, false, 0xFFFFFFFF);
    }
}

void CItemSelectWnd::OnOK() {
    const ItemSelectEntry* e = SelectEntryOf(selected_);
    if (e == nullptr) return;  // a selection past the entries sends nothing
    // When confirmation is wanted nothing is sent yet; the confirmation window keeps the item and
    // count and sends them from its own OK.
    if (CItemSelectManager::Instance().Confirm()) {
        OpenItemSelectConfirmWnd(e->master, e->count);
    } else {
        SendItemChoice(e->master->id, e->count);
    }
}

void CItemSelectWnd::OnCancel() {
    // The answer goes out before the window is destroyed, with a count of 0.
    SendItemChoice(kSelectCancelChoice, 0);
    CloseItemSelectWnd();
}

void CItemSelectWnd::OnClose() {
    // The confirmation and every preview a row's try-on may have opened.
    CloseItemSelectConfirmWnd();
    // Which kind of preview a row opened is not recorded, so each kind is closed.
    CPartTryOnWindow::Instance().Close();
    CloseFaceChangeViewWnd();
    CloseMotionTryWindow();
    CTryOnWindow::Instance().Close();
    CloseHairTryOnWindow();
    CCtrlDialog::OnClose();
}

// ---- the confirmation ----

CItemSelectConfirmWnd& CItemSelectConfirmWnd::Instance() {
    static CItemSelectConfirmWnd window;
    return window;
}

int32_t CItemSelectConfirmWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    controls_.Create(*this, u"UI_ITEMSELECT_CONFIRM_WND", kSelectConfirmIconId);
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CItemSelectConfirmWnd::Show(const ItemMasterRecord* master, int32_t count) {
    // Item and count are kept here, so OK sends what was passed in even if the manager's entries
    // change meanwhile. A null record leaves the controls as they were, and OK then sends nothing.
    master_ = master;
    count_ = count;
    if (!IsCreated() || master == nullptr) return;
    controls_.icon.SetItemId(0, master->id, 0);
    controls_.icon.badgeValue = count;
    controls_.name.SetText(master->name.c_str());
    controls_.message.SetText(CItemSelectManager::Instance().Message().c_str());
}

void CItemSelectConfirmWnd::OnOK() {
    if (master_ != nullptr) SendItemChoice(master_->id, count_);
    CloseItemSelectConfirmWnd();
}

// ---- openers ----

void OpenItemSelectWnd() {
    CItemSelectWnd& w = CItemSelectWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    if (!CreateCentredItemWindow(w, u"UI_ITEMSELECT_WND", CItemSelectManager::Instance().Title(), kItemSelectWndId, 300, 320)) {
        return;
    }
    // Has to follow creation: ShowRows returns at once without controls, and OnCreate leaves the
    // rows unfilled.
    w.ShowRows();
}

void CloseItemSelectWnd() {
    CItemSelectWnd& w = CItemSelectWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsItemSelectWndOpen() { return CItemSelectWnd::Instance().IsCreated(); }

void OpenItemSelectConfirmWnd(const ItemMasterRecord* master, int32_t count) {
    CItemSelectConfirmWnd& w = CItemSelectConfirmWnd::Instance();
    if (w.IsCreated()) {
        // Unlike the list window, an open confirmation takes over the new item and count.
        w.Show(master, count);
        w.Activate();
        return;
    }
    if (!CreateCentredItemWindow(w, u"UI_ITEMSELECT_CONFIRM_WND", LookupTextF("%s", "GAME_ITEMSELECT_CONFIRM"), kItemSelectWndId,
                       280, 140)) {
        return;
    }
    w.Show(master, count);
}

void CloseItemSelectConfirmWnd() {
    CItemSelectConfirmWnd& w = CItemSelectConfirmWnd::Instance();
    // Closing when nothing is open does nothing, so the list window's OnClose can call this
    // without asking first.
    if (w.IsCreated()) w.Destroy();
}

bool IsItemSelectConfirmWndOpen() { return CItemSelectConfirmWnd::Instance().IsCreated(); }
