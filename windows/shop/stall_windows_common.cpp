// What the two stall windows share: the item icon, the grid and row moves,
// the scroll bars and wheel, the openings from the server's messages and the
// start-up's registrations.
#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/window_registry.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/quantity_dialog.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/stall_windows.h"

using shop_window_layout::Code;
using vanta::Rect;

namespace {

constexpr uint32_t kStallKeyEnter = 13;
// A grid scroll position counts rows of this many icons; the ten icons of the grid make two such
// rows, which is the page of 2 set in CreateCommon.
constexpr int32_t kStallGridColumns = 5;
// Pixels from the window's left edge, the same figure that vline_ starts with: the wheel left of
// it turns the grid, from it on the rows.
constexpr int32_t kStallWheelSplitX = 228;

// Climbs the parent chain and compares addresses with the two window instances, so a control
// nested at any depth is found. Null comes back for a null control and for one outside both
// windows, such as a drop on another window.
CStallWindowBase* StallWindowHolding(const vanta::CCtrlBase* ctrl) {
    for (const vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CStallWnd::Instance()) return &CStallWnd::Instance();
        if (c == &CStallSellWnd::Instance()) return &CStallSellWnd::Instance();
    }
    return nullptr;
}

int32_t WheelToStallWindow(const vanta::CCtrlBase* ctrl, uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    // The call is virtual, so a turn over an entry of the set-up window reaches that window's own
    // override. Outside both windows the turn is answered with 1 and nothing scrolls.
    CStallWindowBase* window = StallWindowHolding(ctrl);
    return window != nullptr ? window->OnMouseWheel(keys, delta, x, y) : 1;
}

// The numeric entries of rows 0..9 (ids 1606..1615) tell the set-up window.
void HandStallPriceEdit(int32_t id) {
    // Leaving an entry counts as pressing Enter in it. The row is the distance from the first id:
    // 1609 gives row 3. RegisterStallWindows registers this for ten ids only, which keeps the row
    // within 0..9.
    CStallWnd& w = CStallWnd::Instance();
    if (w.IsOpen()) w.OnPriceEntry(id - kStallPriceEditFirst, kStallKeyEnter);
}

}  // namespace

// ---- the icon ----

void CStallWndIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    CStallWindowBase* window = StallWindowHolding(this);
    // The drag is ignored while some other window is active, even if this icon's window is still
    // open.
    if (window == nullptr || vanta::CCtrlBase::GetActiveWindow() != window) return;
    window->OnIconDragged(id, serial, target);
}

void CStallWndIcon::Use() {
    CStallWindowBase* window = StallWindowHolding(this);
    if (window == nullptr || vanta::CCtrlBase::GetActiveWindow() != window) return;
    window->OnIconUsed(id, serial);
}

int32_t CStallWndIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (serial == 0 || master == nullptr) return 0;
    // Cells without an item have a null master and never get here. The entry is looked up by
    // serial at each request, because the store's lists change while the icon stays.
    const StallEntry* node = StallItemStore::Instance().FindNode(static_cast<uint32_t>(serial));
    if (node == nullptr) return 0;
    // Points into the entry that FindNode returned, not at a copy, so it must be set afresh before
    // each use; FillGrid clears it on the grid icons.
    recordOverride = &node->record;
    return CItemIcon::GetToolTip(key, request, extra);
}

int32_t CStallWndIcon::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    return WheelToStallWindow(this, keys, delta, x, y);
}

int32_t CStallPriceEdit::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    return WheelToStallWindow(this, keys, delta, x, y);
}

int32_t CStallComment::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    return WheelToStallWindow(this, keys, delta, x, y);
}

// ---- the shared window parts ----

void CStallWindowBase::CreateCommon(int32_t nameId) {
    // The rectangles here all start at 0,0 and give only the sizes; this method places none of the
    // controls.
    CdxTexFont* font = vanta::GetTexFont(1);
    ok_.Create(vanta::kStyleVisible, Rect{0, 0, 56, 16}, this, kIdOk);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    cancel_.Create(vanta::kStyleVisible, Rect{0, 0, 56, 16}, this, kIdCancel);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    tabs_[0].Create(vanta::kStyleVisible, Rect{0, 0, 64, 20}, this, 0);
    tabs_[0].SetImages(1078, 1078, 1078);
    tabs_[0].SetImageState(1);
    for (CStallWndIcon& icon : grid_) {
        // All ten grid icons share one id, and all row icons another. The id therefore tells only
        // the side, and the move methods find the item by its serial.
        icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kStallGridIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    gridScroll_.Create(vanta::kStyleVisible, Rect{0, 0, 16, 72}, this, kStallGridScrollId);
    // Two rows of five icons are visible at once.
    gridScroll_.page = 2;
    for (int32_t i = 0; i < kStallRows; ++i) {
        CStallWndIcon& icon = rowIcons_[static_cast<size_t>(i)];
        icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kStallRowIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
        vanta::CStatic& name = names_[static_cast<size_t>(i)];
        name.Create(vanta::kStyleVisible, u"", Rect{0, 0, 160, 16}, this, nameId);
        if (font != nullptr) name.SetFont(font);
        name.textColour = kShopTextColour;
    }
    rowScroll_.Create(vanta::kStyleVisible, Rect{0, 0, 16, 40}, this, kStallRowScrollId);
    decorationFlags = 0;
    altDraw = 1;
}

void CStallWindowBase::FillGrid() {
    const std::vector<StallEntry>& list = StallItemStore::Instance().TabList();
    for (int32_t i = 0; i < kStallRows; ++i) {
        CStallWndIcon& icon = grid_[static_cast<size_t>(i)];
        // The scroll position skips whole rows: at position 1, icon 3 shows entry 1 * 5 + 3 = 8.
        const size_t at = static_cast<size_t>(gridScrollPos_ * kStallGridColumns + i);
        // The pointer may lead to an entry that has since been moved or removed.
        icon.recordOverride = nullptr;
        if (at >= list.size()) {
            // Beyond the end of the list the icon is emptied, badge and tint included, or they
            // would stay from the item shown before. The serial -1 also makes OnIconUsed and
            // OnIconDragged ignore the cell.
            icon.SetItem(-1, nullptr, 0);
            icon.badgeValue = 0;
            icon.halfTint = 0;
            continue;
        }
        const StallEntry& e = list[at];
        icon.SetItem(static_cast<int32_t>(e.Serial()), e.record.Master, static_cast<int32_t>(e.record.Value1));
        // A count of 0 is shown as one unit.
        icon.badgeValue = e.count == 0 ? 1 : e.count;
        icon.halfTint = (e.record.ItemFlags & 0x2) != 0 ? 1 : 0;
    }
}

void CStallWindowBase::FitRowsAndFillGrid(int32_t margin, int32_t spacing) {
    const StallItemStore& store = StallItemStore::Instance();
    // Only whole rows count: a height of 400 with margin 100 and spacing 46 gives 300 / 46 = 6
    // rows. The clamp keeps the result within the ten row controls; spacing must not be zero.
    visibleRows_ = std::clamp((Height() - margin) / spacing, 0, kStallRows);
    // Set before the ranges, since the row range below is 0 when no row fits.
    rowScroll_.page = visibleRows_;
    // Twelve entries give 12 / 5 + 1 = 3, ten also give 3, and an empty list gives 1.
    const auto gridRows = static_cast<int32_t>(store.TabList().size()) / 5 + 1;
    gridScroll_.SetRange(0, gridScroll_.page > 0 ? gridRows : 0);
    rowScroll_.SetRange(0, rowScroll_.page > 0 ? static_cast<int32_t>(store.stallList.size()) : 0);
    // Read back after the ranges are set, so that a position changed by the bar is the one used.
    // FillGrid depends on it, and TakeScrollChanges then sees no difference and does not refresh
    // again.
    gridScrollPos_ = gridScroll_.position;
    rowScrollPos_ = rowScroll_.position;
    FillGrid();
}

void CStallWindowBase::ScrollRows(int32_t rows) {
    // Positive rows go down the list, negative ones up. The position is read back from the bar,
    // which may not have taken the full step.
    rowScroll_.SetPos(rowScroll_.position + rows);
    rowScrollPos_ = rowScroll_.position;
    Refresh();
}

void CStallWindowBase::WheelAt(int32_t x, int32_t delta) {
    // One notch is 120: a delta of 240 gives 2, while 60 gives 0 and is dropped, not saved up for
    // the next turn.
    const int32_t notches = delta / 120;
    if (notches == 0) return;
    // x is measured on the screen, so the window's left edge is taken off first. A positive delta
    // lowers the position, towards the start of the list.
    if (x - GetAbsRect().left < kStallWheelSplitX) {
        gridScroll_.SetPos(gridScroll_.position - notches);
        gridScrollPos_ = gridScroll_.position;
        Refresh();
    } else {
        ScrollRows(-notches);
    }
}

int32_t CStallWindowBase::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t) {
    WheelAt(x, delta);
    return 1;
}

bool CStallWindowBase::TakeScrollChanges() {
    StallItemStore& store = StallItemStore::Instance();
    bool changed = false;
    // Each value is stored before the single Refresh at the end, so changing the tab and both bars
    // together costs one refresh, and the next call finds nothing new.
    if (store.tab != shownTab_) {
        shownTab_ = store.tab;
        changed = true;
    }
    if (gridScroll_.position != gridScrollPos_) {
        gridScrollPos_ = gridScroll_.position;
        changed = true;
    }
    if (rowScroll_.position != rowScrollPos_) {
        rowScrollPos_ = rowScroll_.position;
        changed = true;
    }
    if (changed) Refresh();
    return changed;
}

void CStallWindowBase::DrawDividers(const Rect& abs, const char16_t* layout) const {
    shop_window_layout::DrawPanelLines(abs, vline_, Code(layout, u"HLINE", u"py", 108));
}

void CStallWindowBase::OnIconUsed(int32_t iconId, int32_t serial) {
    // Empty cells have no positive serial.
    if (serial <= 0) return;
    if (iconId == kStallGridIconId) MoveFromGrid(static_cast<uint32_t>(serial), false);
    if (iconId == kStallRowIconId) MoveFromRow(static_cast<uint32_t>(serial), false);
}

void CStallWindowBase::OnIconDragged(int32_t iconId, int32_t serial, vanta::CCtrlBase* target) {
    // Released on the other side of this window: a grid icon on the rows, a
    // row icon on the grid (or anywhere else in the window).
    if (serial <= 0 || target == nullptr || StallWindowHolding(target) != this || target->id == iconId) return;
    if (iconId == kStallGridIconId) MoveFromGrid(static_cast<uint32_t>(serial), true);
    if (iconId == kStallRowIconId) MoveFromRow(static_cast<uint32_t>(serial), true);
}

void CStallWindowBase::MoveFromGrid(uint32_t serial, bool dragged) {
    StallItemStore& store = StallItemStore::Instance();
    const StallEntry* e = store.FindNode(serial);
    if (e == nullptr) return;
    // While the sell window exists, an entry with a negative price stays where it is; in the
    // set-up window the same price does not stop the move.
    if (IsStallSellWndOpen() && e->price < 0) return;
    // Nothing moves yet: the dialog is given the serial, and the handler of its mode, set in
    // RegisterStallWindows, moves the chosen count later. A double click on a stack of 50 skips
    // this and goes straight to the move below.
    if (dragged && e->count >= 2) {
        OpenMoveItem(serial, e->record.Master, e->count, kStallMoveToStallMode, 0, static_cast<int32_t>(e->record.Value1));
        return;
    }
    // -1 stands where the dialog's handler passes the chosen count.
    store.MoveUnits(serial, -1, store.tab, kStallListId);
}

void CStallWindowBase::MoveFromRow(uint32_t serial, bool dragged) {
    StallItemStore& store = StallItemStore::Instance();
    const StallEntry* e = nullptr;
    // Searches the stall list alone, so a serial that is only in a tab list moves nothing.
    for (const StallEntry& s : store.stallList) {
        if (s.Serial() == serial) e = &s;
    }
    if (e == nullptr) return;
    if (IsStallSellWndOpen() && e->price < 0) return;
    if (dragged && e->count >= 2) {
        OpenMoveItem(serial, e->record.Master, e->count, kStallMoveToTabMode, 1, static_cast<int32_t>(e->record.Value1));
        return;
    }
    store.MoveUnits(serial, -1, kStallListId, store.tab);
}

bool CStallWindowBase::CreateFromLayout(const char16_t* layout, const char* titleKey, uint32_t style,
                                        WindowPlacement& place, int32_t commandId) {
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return false;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(layout), u"BASE");
    // A base box that is missing its size or is too small still gives a usable window: 0 x 0
    // becomes 300 x 200.
    base.cx = std::max(base.cx, 300);
    base.cy = std::max(base.cy, 200);
    if (!Create(LookupTextF("%s", titleKey).c_str(), style, place.OpenRect(base), desktop, commandId)) return false;
    // Tracking and sizing need the created window. OnSize is called with the actual size, which
    // OpenRect may have made different from the base box.
    place.Track(this);
    OnSize(0, Width(), Height());
    return true;
}

void CStallWindowBase::ClampToLayout(const char16_t* layout, int32_t* width, int32_t* height) {
    // std::clamp requires that the lower limit is not above the upper one, so the layout's
    // minimums must not exceed its maximums.
    const int32_t w = Width(), h = Height();
    *width = std::clamp(*width, Code(layout, u"BASE", u"cx_min", w), Code(layout, u"BASE", u"cx_max", w));
    *height = std::clamp(*height, Code(layout, u"BASE", u"cy_min", h), Code(layout, u"BASE", u"cy_max", h));
}

// ---- the store's window hooks ----

void RefreshStallWindows() {
    // The set-up window goes first when both are open. The sell window's Refresh is called without
    // asking whether it is open, so it must cope with a window not yet created.
    if (CStallWnd::Instance().IsOpen()) {
        CStallWnd::Instance().Refresh();
    } else {
        CStallSellWnd::Instance().Refresh();
    }
}

// Open means created, not visible: this is already true while OnStallView keeps the window hidden.
bool IsStallSellWndOpen() { return CStallSellWnd::Instance().IsOpen(); }

// ---- openings ----

void OnStallSetupOpen(const std::u16string& text) {
    // The store is reset only after the old window is closed and the new one made, then filled,
    // since Reset would undo an earlier fill. The comment goes into the store even if the window
    // could not be created, and Refresh comes last to show the finished state.
    CloseStallWnd();
    OpenStallSetWnd();
    StallItemStore& store = StallItemStore::Instance();
    store.Reset();
    store.FillFromInventory();
    store.comment = text;
    CStallWnd& w = CStallWnd::Instance();
    if (w.IsOpen()) w.CommentEdit().SetText(text.c_str());
    w.Refresh();
}

void OnStallView(uint32_t owner) {
    CloseStallSellWnd();
    OpenStallSellWnd();
    StallItemStore& store = StallItemStore::Instance();
    store.Reset();
    // The owner and the load limit are set after Reset so that it cannot clear them.
    store.owner = owner;
    store.ComputeMaxLoad();
    CStallSellWnd& w = CStallSellWnd::Instance();
    if (w.IsOpen()) w.ShowWindow(0);
    w.Refresh();
}

void RegisterStallWindows() {
    // Covers ids 1606 to 1615, both included; the highest and lowest price entries, 1618 and 1619,
    // lie outside.
    SetNumEditFocusLossHandler(kStallPriceEditFirst, kStallPriceEditFirst + kStallRows - 1, HandStallPriceEdit);
    // The tab is read when the dialog is answered, not when it was opened, so a tab changed in
    // between is the one used. The same holds for the way back below.
    SetMoveItemOperation(kStallMoveToStallMode, [](const MoveItemRequest& r) {
        StallItemStore& store = StallItemStore::Instance();
        store.MoveUnits(r.serial, r.count, store.tab, kStallListId);
    });
    SetMoveItemOperation(kStallMoveToTabMode, [](const MoveItemRequest& r) {
        StallItemStore& store = StallItemStore::Instance();
        store.MoveUnits(r.serial, r.count, kStallListId, store.tab);
    });
    struct Family {
        const char* name;
        void (*close)();
        bool (*open)();
    };
    // The set-up window is registered under two names with the same closer. The lambdas capture
    // nothing, which lets them convert to the plain function pointers of Family.
    const Family families[] = {
        {"StallWnd", CloseStallWnd, [] { return CStallWnd::Instance().IsOpen(); }},
        {"StallSetupWnd", CloseStallWnd, [] { return CStallWnd::Instance().IsOpen(); }},
        {"StallSellWnd", CloseStallSellWnd, [] { return CStallSellWnd::Instance().IsOpen(); }},
    };
    for (const Family& f : families) {
        // A fresh entry for each name, because the registration moves from it.
        GameWindowEntry entry;
        entry.name = f.name;
        entry.close = f.close;
        entry.isOpen = f.open;
        entry.closeOrder = window_order::kItemDetail + 4;
        entry.fieldCloseOrder = window_order::kItemDetail + 4;
        RegisterGameWindow(std::move(entry));
    }
}
