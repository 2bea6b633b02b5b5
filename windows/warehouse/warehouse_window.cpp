/*
 * Runs the warehouse window: an icon grid over the warehouse manager's item list, a tab for each
 * warehouse, two sorts, and the deposit and withdrawal of money. The manager holds the items, the
 * balance and the pending move; the window keeps the layout, the scroll state and the current tab,
 * and Refresh rebuilds the grid from the manager. There are two separate waits: the manager's Busy
 * blocks item moves, while the window's own busy_, a timer of one second, blocks money and tab
 * actions. LayoutControls sets the rows and columns and so has to run before the grid is used.
 */
#include "windows/warehouse/warehouse_window.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "services/log/log_lines.h"
#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/item/quantity_dialog.h"
#include "windows/warehouse/warehouse_manager.h"
#include "windows/warehouse/warehouse_transport.h"

using vanta::Rect;

namespace {

constexpr const char* kWarehouseSection = "WarehouseWin";
constexpr int32_t kIconSize = 36;
constexpr int32_t kGridLeft = 14;
constexpr int32_t kGridTop = 51;
// Tab i sends command 620 + i, which OnCommand turns back into the index, so other commands have
// to stay out of that range.
constexpr int32_t kTabButtonFirst = 620;
constexpr int32_t kSortName = 603;
constexpr int32_t kSortKind = 604;
constexpr int32_t kDeposit = 611;
constexpr int32_t kWithdraw = 612;
constexpr int32_t kTransport = 616;
constexpr int32_t kCloseCommand = 591;
constexpr int32_t kScrollId = 593;
// How long money and tab actions stay blocked after one was started. The wait runs by the clock
// alone and does not look at the server's answer.
constexpr uint32_t kBusyMs = 1000;
constexpr uint32_t kLabelColour = 0xFF5A280F;
constexpr uint32_t kCountColour = 0xFF86411F;  // on the light count frame
constexpr uint32_t kWarehouseStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon |
                                     vanta::kStyleSizable;
constexpr uint32_t kMarkFlag = 0x2;
constexpr int32_t kInventoryOpenedId = 44;

// The warehouse's place and size under "WareHouseWin".
WindowPlacement& Remembered() {
    static WindowPlacement place(kWarehouseSection);
    return place;
}

// The order of the five images matters: the first three go to SetImages, the last two are the
// focus and disabled pictures. The rectangle is empty because LayoutControls places these buttons.
void Buttons(vanta::CButton& b, vanta::CCtrlBase* parent, int32_t id, std::array<int32_t, 5> images) {
    b.Create(vanta::kStyleVisible, Rect{}, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

// Puts an inventory item into the warehouse. A record whose TimerFlag is 1 is refused with a chat
// line, a stack asks for a quantity in dialog mode 4, and a single piece is requested at once.
void PutIn(const ItemRecord& r) {
    if (r.TimerFlag == 1) {
        AddLogMessage(0, LookupTextF("%s", "GAME_WARE_CHARGEITEM_NO_MOVE").c_str());
        return;
    }
    if (r.Count > 1) {
        OpenMoveItem(r.Serial, r.Master, r.Count, 4, 0, static_cast<int32_t>(r.Value1));
    } else {
        CWarehouseManager::Instance().RequestMove(1, r.Serial, kWarehousePutIn);
    }
}

// Serials are compared as signed numbers, the form in which the icons are given them. The pointer
// leads into the manager's list and is lost when that list changes, so it is looked up anew for
// each action and not kept.
const ItemRecord* WarehouseEntry(int32_t serial) {
    for (const ItemRecord& r : CWarehouseManager::Instance().Items()) {
        if (static_cast<int32_t>(r.Serial) == serial) return &r;
    }
    return nullptr;
}

}  // namespace

namespace warehouse_window {

// One row at the minimum height and one more for each full 36 pixels: 80 pixels above the minimum
// give 1 + 80 / 36 = 3 rows. Clamping first means that a smaller height still gives one row.
int32_t RowsForHeight(int32_t height) {
    return 1 + (std::clamp(height, kWarehouseMinHeight, kWarehouseMaxHeight) - kWarehouseMinHeight) / kIconSize;
}

std::u16string BalanceText(uint64_t money) {
    std::u16string digits;
    // The formatter takes a signed number, so a balance above INT64_MAX is capped instead of
    // turning negative.
    FormatGroupedNumber(static_cast<int64_t>(std::min<uint64_t>(money, INT64_MAX)), &digits);
    return digits + u" G";
}

// Limits the scroll row by the length of the list. With 60 entries, 10 columns and 3 rows,
// position 5 gives 5 + 3 = 8, which is more than 60 / 10 + 1 = 7, so the first row becomes 6 - 3 =
// 3. A short list can give a negative row, which ends as 0.
int32_t FirstRow(int32_t position, int32_t entries, int32_t columns, int32_t rows) {
    if (columns <= 0) return 0;
    int32_t p = position;
    if (p + rows > entries / columns + 1) p = entries / columns - rows;
    return std::max(p, 0);
}

}  // namespace warehouse_window

// ---- icons ----

int32_t CWarehouseIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != kIconDropMessage) return CItemIcon::OnMessage(message, wParam, lParam, result);
    // The low 16 bits of wParam carry the id of the dragged icon, and only inventory icons are
    // taken; lParam then names the item to look up.
    if (CWarehouseManager::Instance().Busy() || static_cast<int32_t>(wParam & 0xFFFF) != kInventoryIconId) return 0;
    const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(lParam));
    // The item is looked up at the moment of the drop, and only one whose place is kStoreBody goes
    // in.
    if (r == nullptr || r->Place != kStoreBody) return 0;
    PutIn(*r);
    return 0;
}

// The way out of the warehouse by dragging. It counts only when the target has the inventory's id,
// the warehouse window is the active one and the manager waits for nothing; otherwise the drop has
// no effect.
void CWarehouseIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    CWarehouseManager& ware = CWarehouseManager::Instance();
    if (ware.Busy() || target == nullptr || target->id != kInventoryOpenedId) return;
    if (vanta::CCtrlBase::GetActiveWindow() != &CWarehouseWnd::Instance()) return;
    const ItemRecord* entry = WarehouseEntry(serial);
    if (entry == nullptr) return;
    // The entry pointer is used again after this action, so the action must not change the
    // manager's item list.
    RunWindowAction("OpenItemWindow");
    // Mode 5 is the take-out counterpart of the mode 4 that PutIn uses.
    if (entry->Count > 1) {
        OpenMoveItem(entry->Serial, entry->Master, entry->Count, 5, 0, static_cast<int32_t>(entry->Value1));
    } else {
        ware.RequestMove(1, entry->Serial, kWarehouseTakeOut);
    }
}

// Takes the whole stack out at once, without the quantity dialog. Slots that Refresh marked as
// beyond the usable limit do not react.
void CWarehouseIcon::Use() {
    CWarehouseManager& ware = CWarehouseManager::Instance();
    if (ware.Busy() || beyondLimit || vanta::CCtrlBase::GetActiveWindow() != &CWarehouseWnd::Instance()) return;
    const ItemRecord* entry = WarehouseEntry(serial);
    if (entry == nullptr) return;
    RunWindowAction("OpenItemWindow");
    // A record with a count of 0 is still requested as one piece.
    ware.RequestMove(std::max<int32_t>(entry->Count, 1), entry->Serial, kWarehouseTakeOut);
}

int32_t CWarehouseIcon::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    return CWarehouseWnd::Instance().OnMouseWheel(keys, delta, x, y);
}

// ---- the window ----

CWarehouseWnd& CWarehouseWnd::Instance() {
    static CWarehouseWnd window;
    return window;
}

int32_t CWarehouseWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    for (int32_t i = 0; i < kWarehouseTabs; ++i) {
        vanta::CButton& tab = tabs_[static_cast<size_t>(i)];
        // The tabs stand side by side, 84 pixels each: tab 2 spans x 169 to 253. Each uses three
        // images in a row, so tab 2 starts at 3541 + 6 = 3547.
        tab.Create(vanta::kStyleVisible, Rect{1 + 84 * i, 24, 85 + 84 * i, 41}, this, kTabButtonFirst + i);
        tab.SetImages(3541 + 3 * i, 3542 + 3 * i, 3543 + 3 * i);
    }
    Buttons(sortName_, this, kSortName, {996, 999, 997, 998, 1000});
    Buttons(sortKind_, this, kSortKind, {1001, 1004, 1002, 1003, 1005});
    for (CWarehouseIcon& icon : icons_) {
        // Created without the visible style and all at the same spot; LayoutControls moves the
        // slots to their places and Refresh shows those inside the grid.
        icon.Create(0, Rect{0, 0, kIconSize, kIconSize}, this, kWarehouseIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    scrollBar_.Create(vanta::kStyleVisible, Rect{0, 0, 16, kIconSize}, this, kScrollId);
    bankLabel_.Create(vanta::kStyleVisible, LookupTextF("%s", "GAME_WARE_BANK_TAG").c_str(), Rect{}, this, 16);
    balance_.Create(vanta::kStyleVisible, u"0 G", Rect{}, this, 16);
    if (CdxTexFont* f = vanta::GetTexFont(1)) {
        bankLabel_.SetFont(f);
        balance_.SetFont(f);
    }
    bankLabel_.textColour = kLabelColour;
    money_.CreateDefault(Rect{}, this, 16);
    Buttons(deposit_, this, kDeposit, {3553, 3556, 3554, 3555, 3557});
    Buttons(withdraw_, this, kWithdraw, {3558, 3561, 3559, 3560, 3562});
    transport_.Create(vanta::kStyleVisible, Rect{340, 24, 395, 41}, this, kTransport);
    transport_.SetText(LookupTextF("%s", "GAME_WARE_TRANSPORT").c_str());
    if (CdxTexFont* f = vanta::GetTexFont(1)) transport_.SetFont(f);
    transport_.textColour = kLabelColour;
    transport_.textAlign = CTextButton::kAlignCentre;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CWarehouseWnd::LayoutControls() {
    const int32_t w = Width(), h = Height();
    rows_ = warehouse_window::RowsForHeight(h);
    // Columns are counted in steps of 36 from the standard width: 72 pixels less give 10 - 2 = 8.
    // The lower limit of 1 matters because Refresh divides by this number.
    columns_ = std::clamp((w - kWarehouseWidth) / kIconSize + 10, 1, 10);
    const uint32_t flags = vanta::kPlaceOnly;
    // The sort, balance and money controls hang from the bottom edge, so a taller window moves
    // them down and leaves room for more rows.
    sortName_.SetWindowPos(0, 13, h - 70, 67, 17, flags);
    sortKind_.SetWindowPos(0, 83, h - 70, 67, 17, flags);
    bankLabel_.SetWindowPos(0, 5, h - 50, 100, 16, flags);
    balance_.SetWindowPos(0, 100, h - 50, 100, 16, flags);
    money_.SetWindowPos(0, 10, h - 28, 135, 16, flags);
    deposit_.SetWindowPos(0, 150, h - 30, 113, 21, flags);
    withdraw_.SetWindowPos(0, 270, h - 30, 113, 21, flags);
    scrollBar_.SetWindowPos(0, w - 25, kGridTop, 16, rows_ * kIconSize, flags);
    for (int32_t i = 0; i < kWarehouseIcons; ++i) {
        // The icon array is laid out ten to a row whatever columns_ is; Refresh has to index it in
        // the same way.
        const int32_t r = i / 10, c = i % 10;
        icons_[static_cast<size_t>(i)].SetWindowPos(0, kGridLeft + kIconSize * c, kGridTop + kIconSize * r, kIconSize,
                                                    kIconSize, flags);
    }
    Refresh();
}

// Rebuilds the grid in three passes: clear the slots, fill them from the first visible row, then
// mark those beyond the usable limit. The limit comes last because it overrides the tint set while
// filling.
void CWarehouseWnd::Refresh() {
    if (!IsCreated()) return;
    CWarehouseManager& ware = CWarehouseManager::Instance();
    const std::vector<ItemRecord>& entries = ware.Items();
    const auto count = static_cast<int32_t>(entries.size());
    scrollBar_.page = rows_;
    // Rows are rounded up: 23 entries in 10 columns give (23 + 9) / 10 = 3.
    scrollBar_.SetRange(0, (count + columns_ - 1) / columns_);
    const int32_t first = warehouse_window::FirstRow(scrollBar_.position, count, columns_, rows_);
    const int32_t shown = rows_ * columns_;
    for (int32_t i = 0; i < kWarehouseIcons; ++i) {
        CWarehouseIcon& icon = icons_[static_cast<size_t>(i)];
        const bool visible = i / 10 < rows_ && i % 10 < columns_;
        icon.ShowWindow(visible ? 1 : 0);
        icon.SetItem(0, nullptr, 0);
        icon.badgeValue = 0;
        icon.beyondLimit = false;
    }
    size_t at = static_cast<size_t>(first * columns_);
    int32_t slot = 0;
    for (; at < entries.size() && slot < shown; ++at) {
        const ItemRecord& e = entries[at];
        // A record without a master is passed over without using up a slot, so the icons stay
        // packed.
        if (e.Master == nullptr) continue;
        // Converts the slot to the array's rows of ten: in a grid of 8 columns, slot 9 is column 1
        // of row 1, which is icon 11.
        CWarehouseIcon& icon = icons_[static_cast<size_t>(slot / columns_ * 10 + slot % columns_)];
        icon.SetItem(static_cast<int32_t>(e.Serial), e.Master, static_cast<int32_t>(e.Value1));
        icon.badgeValue = (e.Master->itemFlags & kItemFlagStackable) ? e.Count : 1;
        icon.halfTint = (e.ItemFlags & kMarkFlag) ? 1 : 0;
        ++slot;
    }
    const int32_t limit = ware.UsableLimit();
    for (int32_t i = 0; i < shown; ++i) {
        CWarehouseIcon& icon = icons_[static_cast<size_t>(i / columns_ * 10 + i % columns_)];
        // The limit counts positions, and -1 means that there is none. With 10 columns, first row
        // 1 and a limit of 20, slot 10 is position 20 and so the first one beyond.
        const bool beyond = limit != -1 && first * columns_ + i >= limit;
        icon.SetSkin(beyond ? 1083 : 1082);
        icon.beyondLimit = beyond;
        // The bit is cleared as well as set, because the same icon can stand for a usable position
        // after scrolling. The other mouse flags are kept.
        icon.mouseFlags = beyond ? icon.mouseFlags | 0x10u : icon.mouseFlags & ~0x10u;
        if (beyond) icon.halfTint = 1;
    }
    for (int32_t i = 0; i < kWarehouseTabs; ++i) {
        vanta::CButton& tab = tabs_[static_cast<size_t>(i)];
        tab.EnableWindow((ware.TabMask() >> i) & 1u ? 1 : 0);
        // The current tab follows the manager's warehouse id, so a change that did not come from
        // SelectTab shows here too. When no tab has that id, the old one stays.
        if (kWarehouseTabIds[static_cast<size_t>(i)] == ware.WarehouseId()) currentTab_ = i;
        tab.SetImageState(i == currentTab_ ? 1 : 0);
    }
    balance_.SetText(Balance().c_str());
    lastScroll_ = scrollBar_.position;
}

std::u16string CWarehouseWnd::Balance() const { return warehouse_window::BalanceText(CWarehouseManager::Instance().Money()); }

// Starts the window's timed wait, which Update ends. The money buttons are disabled for it; the
// tabs stay enabled, so SelectTab has to check busy_ itself.
void CWarehouseWnd::StartBusy() {
    busy_ = true;
    busySince_ = platform::TimeGetTime();
    deposit_.EnableWindow(0);
    withdraw_.EnableWindow(0);
}

void CWarehouseWnd::SetMoneyText(const std::u16string& digits) { money_.SetDigits(digits.c_str()); }

// With the entry back at 0, Deposit and Withdraw find no positive amount and send nothing until a
// new one is entered.
void CWarehouseWnd::ShowNewBalance() {
    balance_.SetText(Balance().c_str());
    money_.SetDigits(u"0");
}

void CWarehouseWnd::Deposit() {
    if (busy_) return;
    const int64_t amount = ParseMoneyText(money_.Digits().c_str());
    // Only a positive amount goes on; the cast to unsigned below relies on this check.
    if (amount <= 0) return;
    StartBusy();
    CWarehouseManager::Instance().Deposit(static_cast<uint64_t>(amount));
}

void CWarehouseWnd::Withdraw() {
    if (busy_) return;
    const int64_t amount = ParseMoneyText(money_.Digits().c_str());
    if (amount <= 0) return;
    StartBusy();
    CWarehouseManager::Instance().Withdraw(static_cast<uint64_t>(amount));
}

// Both sort buttons share one toggle. It starts as true, so the first press sorts names ascending;
// a kind sort pressed next finds it flipped and goes ascending.
void CWarehouseWnd::SortByName() {
    CWarehouseManager& ware = CWarehouseManager::Instance();
    ware.SortEntries(ware.SortToggle() ? CWarehouseManager::Sort::kNameAscending : CWarehouseManager::Sort::kNameDescending);
    ware.SetSortToggle(!ware.SortToggle());
    Refresh();
}

void CWarehouseWnd::SortByKind() {
    CWarehouseManager& ware = CWarehouseManager::Instance();
    // Sorting by name first settles the order within a kind. The descending kind sort keeps equal
    // entries in place, so two names of one kind stay A, B; the ascending one puts the later entry
    // first, so they become B, A.
    ware.SortEntries(CWarehouseManager::Sort::kNameAscending);
    ware.SortEntries(ware.SortToggle() ? CWarehouseManager::Sort::kKindDescending : CWarehouseManager::Sort::kKindAscending);
    ware.SetSortToggle(!ware.SortToggle());
    Refresh();
}

void CWarehouseWnd::SelectTab(int32_t index) {
    if (index < 0 || index >= kWarehouseTabs || index == currentTab_) return;
    CWarehouseManager& ware = CWarehouseManager::Instance();
    if (busy_ || !((ware.TabMask() >> index) & 1u)) return;  // the selection stays
    // Set before the request, so a second click on the same tab stops at the first check.
    currentTab_ = index;
    StartBusy();
    ware.SwitchTo(kWarehouseTabIds[static_cast<size_t>(index)]);
}

void CWarehouseWnd::ScrollRows(int32_t rows) {
    scrollBar_.SetPos(scrollBar_.position + rows);
    Refresh();
}

int32_t CWarehouseWnd::OnCommand(int32_t command) {
    switch (command) {
        case kCloseCommand: CloseWarehouseWnd(); return 1;
        case kSortName: SortByName(); return 1;
        case kSortKind: SortByKind(); return 1;
        case kDeposit: Deposit(); return 1;
        case kWithdraw: Withdraw(); return 1;
        case kTransport: OpenWarehouseMoveWnd(); return 1;
        case 613: case 614: return 1;
        default: break;
    }
    if (command >= kTabButtonFirst && command < kTabButtonFirst + kWarehouseTabs) {
        SelectTab(command - kTabButtonFirst);
        return 1;
    }
    return 0;
}

int32_t CWarehouseWnd::Update() {
    if (IsVisible()) {
        // The wait is checked only while the window is visible. Hidden time still counts, so the
        // buttons come back on the first visible update after it has run out.
        if (busy_ && platform::TimeGetTime() - busySince_ > kBusyMs) {
            busy_ = false;
            deposit_.EnableWindow(1);
            withdraw_.EnableWindow(1);
        }
        if (scrollBar_.position != lastScroll_) Refresh();
    }
    return CCtrlDialog::Update();
}

void CWarehouseWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    vanta::ImageRecord coin{};
    if (vanta::GetImage(641, &coin) && coin.texture != nullptr) {
        vanta::DrawImageAt(coin, abs.left + 200, abs.bottom - 68, 1.0f, 0xFFFFFFFF);
    }
    if (vanta::FrameImageSet* frames = vanta::GetFrameImageSet(1)) {
        vanta::DrawFrameImages(this, abs.left + 280, abs.bottom - 70, abs.left + 352, abs.bottom - 54, *frames,
                               0xFFFFFFFF, false, 0);
    }
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        CWarehouseManager& ware = CWarehouseManager::Instance();
        char text[32];
        // With 12 records and a capacity of 300 the text is "  12/ 300". The first number is the
        // size of the manager's list, so records that Refresh skips for want of a master are
        // counted as well.
        std::snprintf(text, sizeof text, " %3d/ %3d", static_cast<int>(ware.Items().size()), ware.Capacity());
        // The text holds only ASCII characters, so widening them one by one gives correct UTF-16.
        const std::u16string wide(text, text + std::char_traits<char>::length(text));
        const Rect inside{abs.left + 290, abs.bottom - 68, abs.left + 350, abs.bottom - 52};
        font->DrawTextRect(&inside, 1.0f, kCountColour, wide.c_str(), 0);
    }
}

// The width cannot be changed, which gives LayoutControls its full 10 columns; only the height
// follows the player, within its limits.
void CWarehouseWnd::OnSizing(int32_t* width, int32_t* height) {
    *width = kWarehouseWidth;
    *height = std::clamp(*height, kWarehouseMinHeight, kWarehouseMaxHeight);
}

void CWarehouseWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // Until the scroll bar exists the layout is skipped, so a size call that comes before OnCreate
    // has made it moves nothing.
    if (scrollBar_.IsCreated()) LayoutControls();
}

int32_t CWarehouseWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    // The wheel reaches the window through its focus; it scrolls the rows
    // only with the pointer over the window.
    if (!GetAbsRect().Contains(vanta::Point{x, y})) return 0;
    // Partial wheel steps are dropped. A delta of 240 gives 2, and the reversed sign scrolls the
    // list up by two rows.
    const int32_t rows = delta / 120;
    if (rows != 0) ScrollRows(-rows);
    return 1;
}

int32_t CWarehouseWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key == 0 && request != nullptr) {
        // The request receives only a pointer, so the text has to outlive this call. The next
        // request on the same thread overwrites it.
        thread_local std::u16string text;
        text = FillTextArguments(LookupTextF("%s", "GAME_WARE_HELP"),
                                 {TextArgument::Number(CWarehouseManager::Instance().Capacity())}, 255);
        if (text.empty()) return 0;
        static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

void CWarehouseWnd::OnCancel() { CloseWarehouseWnd(); }

// The caption's close icon closes the way the close command does: the place
// is kept, the server is told and the manager is reset.
int32_t CWarehouseWnd::OnButtonIcon(int32_t type) {
    if (type != vanta::kIconTypeClose) return CCtrlDialog::OnButtonIcon(type);
    CloseWarehouseWnd();
    return 1;
}

void OpenWarehouseWnd() {
    CWarehouseWnd& w = CWarehouseWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_WAREHOUSE"), u"BASE");
    WindowPlacement& p = Remembered();
    p.ReadSize(base.cx, base.cy);
    // Only the stored height is used, held to the same limits as in OnSizing; the width is fixed.
    const int32_t height = std::clamp(p.height, kWarehouseMinHeight, kWarehouseMaxHeight);
    if (!w.Create(LookupTextF("%s", "GAME_WARE_TITLE").c_str(), kWarehouseStyle,
                  p.OpenRect(base.px, base.py, kWarehouseWidth, height), desktop, kWarehouseWindowId)) {
        return;
    }
    // Many of the children were created with empty rectangles, so the layout has to be done before
    // the window can be used.
    w.LayoutControls();
    p.Track(&w);
}

void CloseWarehouseWnd() {
    CWarehouseWnd& w = CWarehouseWnd::Instance();
    if (!w.IsCreated()) return;
    // Place and size are read before Destroy, while the window still has them.
    Remembered().Remember(w.rect.left, w.rect.top);
    Remembered().RememberSize(w.Width(), w.Height());
    w.Destroy();
    CloseWarehouseMoveWnd();  // it sends from the warehouse that closes
    SendWarehouseClose();
    // Reset comes last and wipes the items, the balance, the pending move and the busy flag. The
    // check at the top ends a repeated close early, so the close message goes out once for each
    // opened window.
    CWarehouseManager::Instance().Reset();
}

bool IsWarehouseWndOpen() { return CWarehouseWnd::Instance().IsCreated(); }

void ResetWarehouseWndPlace() { Remembered().Forget(); }
