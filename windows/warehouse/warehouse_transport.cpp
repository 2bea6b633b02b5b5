/*
 * Runs the dialog that sends entries of the shown warehouse to another of the player's warehouses.
 * Opening it creates a hidden window, builds the place list from the warehouse manager's tab mask
 * and has the shown warehouse listed again; the list functions at the end collect the records, and
 * the end of the list shows the window. Entries, selection and places live in
 * CWarehouseMoveManager, and the icons refer to entries by index, so FillIcons has to follow a
 * change there. OK leads to Transfer, which marks the warehouse manager busy; once the request is
 * sent, the window closes.
 */
#include "windows/warehouse/warehouse_transport.h"

#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/item/choice_window_parts.h"
#include "windows/item/quantity_dialog.h"
#include "windows/warehouse/warehouse_manager.h"
#include "windows/warehouse/warehouse_window.h"

using vanta::Rect;

namespace {

// Slot size in pixels: five columns of 36 fill the 180 width of the fallback icon box and six rows
// its 216 height.
constexpr int32_t kTransportPitch = 36;
constexpr int32_t kTransportItemBarId = 593;
constexpr int32_t kTransportPlaceBarId = 594;
constexpr int32_t kTransportCurrentId = 16;
constexpr int32_t kTransportPlaceListId = 3542;
// Visible rows, used as the scroll bar's page. Six rows of five columns are the 30 icons, so a
// change here has to go together with kWarehouseMoveIcons and the icon box.
constexpr int32_t kTransportItemRows = 6;
constexpr int32_t kTransportPlaceRows = 4;
constexpr int32_t kTransportSkin = 1082;
constexpr int32_t kTransportSelectedSkin = 1086;
constexpr uint32_t kTransportMarkFlag = 0x2;
constexpr uint32_t kTransportHighlight = 0xFFFFFFFF;
constexpr uint32_t kTransportSelectedEdge = 0xFFFFD040;
constexpr uint32_t kTransportTitleColour = 0xFF5A280F;
constexpr size_t kTransportPlaceChars = 29;
// OpenWarehouseMoveWnd takes the visible bit out again, so the window stays hidden until ListEnded
// shows it.
constexpr uint32_t kTransportStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;

// The window's place for this run.
WindowPlacement& TransportPlaceKept() {
    static WindowPlacement place = WindowPlacement::SessionOnly();
    return place;
}

Rect TransportBox(const char16_t* part, const Rect& fallback) { return ItemLayoutBox(u"UI_WAREHOUSE_SEND", part, fallback); }

// The number of pieces an entry stands for, used for the badge and for the sent count. Only a
// stackable item uses its record's count, raised to at least 1; an unstackable item or a record
// without a master counts as 1 whatever its Count says.
int32_t TransportCount(const ItemRecord& r) {
    return r.Master != nullptr && (r.Master->itemFlags & kItemFlagStackable) ? std::max<int32_t>(r.Count, 1) : 1;
}

}  // namespace

// ---- the lists ----

CWarehouseMoveManager& CWarehouseMoveManager::Instance() {
    static CWarehouseMoveManager manager;
    return manager;
}

void CWarehouseMoveManager::AddItem(const ItemRecord& record) {
    if (record.Master != nullptr) entries_.push_back(Entry{record, false});
}

// Returns the first match. The pointer leads into entries_, so it holds only until the next
// AddItem, ClearEntries or Reset.
const ItemRecord* CWarehouseMoveManager::FindRecord(uint32_t serial) const {
    for (const Entry& e : entries_) {
        if (e.record.Serial == serial) return &e.record;
    }
    return nullptr;
}

int32_t CWarehouseMoveManager::SelectedCount() const {
    return static_cast<int32_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.selected; }));
}

bool CWarehouseMoveManager::ToggleSelection(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(entries_.size())) return false;
    Entry& e = entries_[static_cast<size_t>(index)];
    // The limit applies only when an entry is being added: with 100 selected, a click on another
    // one is refused, while a click on a selected one still clears it.
    if (!e.selected && SelectedCount() >= kWarehouseMoveSelectMax) {
        AddLogMessage(0, LookupTextF("%s", "GAME_WARE_SEND_ERR").c_str());
        return false;
    }
    e.selected = !e.selected;
    return true;
}

// Builds two parallel arrays: counts[i] belongs to serials[i], and Transfer passes both on with
// the same length.
CWarehouseMoveManager::Selection CWarehouseMoveManager::Selected() const {
    Selection s;
    for (const Entry& e : entries_) {
        if (!e.selected || s.serials.size() >= static_cast<size_t>(kWarehouseMoveSelectMax)) continue;
        s.serials.push_back(e.record.Serial);
        // Counts are sent as 16 bits, so the value is limited before the cast: 70000 becomes 65535
        // instead of wrapping round to 4464.
        s.counts.push_back(static_cast<uint16_t>(std::clamp(TransportCount(e.record), 1, 0xFFFF)));
    }
    return s;
}

void CWarehouseMoveManager::SetPlaces(std::vector<int32_t> placeIds, int32_t currentPlace) {
    places_ = std::move(placeIds);
    currentPlace_ = currentPlace;
    // The selection is an index into the old list and could name a different place in the new one,
    // so it is dropped.
    selectedPlace_ = -1;
}

// Turns the row index into a place id. The range check covers -1, the value for no row, as well as
// an index left over from a longer list.
int32_t CWarehouseMoveManager::SelectedPlaceId() const {
    if (selectedPlace_ < 0 || selectedPlace_ >= static_cast<int32_t>(places_.size())) return -1;
    return places_[static_cast<size_t>(selectedPlace_)];
}

bool CWarehouseMoveManager::Transfer(const Selection& selection) const {
    const int32_t place = SelectedPlaceId();
    if (place < 0 || selection.serials.empty()) return false;
    const auto n = static_cast<int32_t>(selection.serials.size());
    // A negative result means that nothing was sent. The busy flag is then left alone, because no
    // new list would come to end the wait, and the callers keep the window open.
    if (SendWarehouseTransport(place, selection.serials.data(), n, selection.counts.data(), n) < 0) return false;
    CWarehouseManager::Instance().SetBusy(true);  // until the warehouse's new list ends
    return true;
}

std::u16string WarehousePlaceName(int32_t placeId) {
    std::u16string name = LookupTextF("GAME_WARE_NAME_%d", placeId);
    if (name.size() > kTransportPlaceChars) name.resize(kTransportPlaceChars);
    return name;
}

// ---- icons ----

int32_t CWarehouseMoveIcon::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    // The press is used up here to toggle the entry and does not reach CItemIcon. An empty slot
    // has entry -1, which ClickEntry ignores.
    if (message == platform::WM_LBUTTONDOWN) {
        CWarehouseMoveWnd::Instance().ClickEntry(entry);
        return 1;
    }
    return CItemIcon::OnMouse(message, x, y, wParam, lParam);
}

int32_t CWarehouseMoveIcon::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    return CWarehouseMoveWnd::Instance().OnMouseWheel(keys, delta, x, y);
}

// ---- the window ----

CWarehouseMoveWnd& CWarehouseMoveWnd::Instance() {
    static CWarehouseMoveWnd window;
    return window;
}

int32_t CWarehouseMoveWnd::OnCreate() {
    // Auto focus is suspended while the children are created and resumed before the base class's
    // OnCreate. The two calls have to stay paired, so no early return may come between them.
    vanta::SuspendAutoFocus();
    const Rect icons = TransportBox(u"ICONS", Rect{12, 24, 192, 240});
    for (int32_t i = 0; i < kWarehouseMoveIcons; ++i) {
        CWarehouseMoveIcon& icon = icons_[static_cast<size_t>(i)];
        // Slots run left to right, then down: icon 7 is column 2 of row 1, which in the fallback
        // box is x 12 + 72 = 84 and y 24 + 36 = 60.
        const int32_t x = icons.left + kTransportPitch * (i % kWarehouseMoveColumns);
        const int32_t y = icons.top + kTransportPitch * (i / kWarehouseMoveColumns);
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + kTransportPitch, y + kTransportPitch}, this, kWarehouseMoveIconId);
        icon.SetSkin(kTransportSkin);
        icon.RegisterToolTip();
    }
    itemBar_.Create(vanta::kStyleVisible, TransportBox(u"SCBAR_ITEMLIST", Rect{194, 24, 210, 240}), this, kTransportItemBarId);
    itemBar_.page = kTransportItemRows;
    current_.Create(vanta::kStyleVisible, u"", TransportBox(u"CURRENTSTC", Rect{222, 40, 370, 56}), this, kTransportCurrentId);
    placeList_.Create(vanta::kStyleVisible, TransportBox(u"PLACELIST", Rect{222, 90, 354, 170}), this, kTransportPlaceListId);
    placeBar_.Create(vanta::kStyleVisible, TransportBox(u"SCBAR_PLACELIST", Rect{356, 90, 372, 170}), this, kTransportPlaceBarId);
    placeBar_.page = kTransportPlaceRows;
    if (CdxTexFont* f = vanta::GetTexFont(1)) {
        current_.SetFont(f);
        placeList_.SetFont(f);
    }
    current_.textColour = kTransportHighlight;
    placeList_.oneClick = 1;
    CreateOkCancelButtons(ok_, cancel_, this, TransportBox(u"OKBTN", Rect{222, 216, 294, 240}),
                          TransportBox(u"CANCELBTN", Rect{300, 216, 372, 240}));
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

std::u16string CWarehouseMoveWnd::CurrentPlaceText() const {
    return WarehousePlaceName(CWarehouseMoveManager::Instance().CurrentPlace());
}

void CWarehouseMoveWnd::ListEnded() {
    // WarehouseMoveListEnded calls this without a check of its own, so a list that ends while the
    // transport is closed stops here.
    if (!IsCreated()) return;
    CWarehouseMoveManager& m = CWarehouseMoveManager::Instance();
    placeList_.ResetContent();
    for (const int32_t place : m.Places()) placeList_.AddString(WarehousePlaceName(place).c_str(), 0xFFFFFFFF);
    // No place is preselected: the list box and the manager both go to -1, so OK does nothing
    // until the player picks a destination.
    placeList_.SetCurSel(-1);
    m.SelectPlace(-1);
    ShowWindow(1);
    current_.SetText(CurrentPlaceText().c_str());
    // The range counts rows, not entries: 32 entries give 32 / 5 + 1 = 7. The position goes back
    // to 0 before FillIcons, which reads it to find the first entry.
    itemBar_.SetRange(0, static_cast<int32_t>(m.Entries().size()) / kWarehouseMoveColumns + 1);
    itemBar_.SetPos(0);
    placeBar_.SetRange(0, static_cast<int32_t>(m.Places().size()));
    FillIcons();
    Activate();
}

// Maps the scroll position to entries and rewrites all icons. At row 2 the first entry is 2 * 5 =
// 10, so icon 0 shows entry 10 and icon 29 shows entry 39 if the list is that long.
void CWarehouseMoveWnd::FillIcons() {
    if (!IsCreated()) return;
    const std::vector<CWarehouseMoveManager::Entry>& entries = CWarehouseMoveManager::Instance().Entries();
    const int32_t first = std::max(itemBar_.position, 0) * kWarehouseMoveColumns;
    for (int32_t i = 0; i < kWarehouseMoveIcons; ++i) {
        CWarehouseMoveIcon& icon = icons_[static_cast<size_t>(i)];
        const int32_t at = first + i;
        // Slots past the end of the list are cleared, as they may still show an entry from an
        // earlier position or list.
        if (at >= static_cast<int32_t>(entries.size())) {
            icon.SetItem(0, nullptr, 0);
            icon.badgeValue = 0;
            icon.halfTint = 0;
            icon.entry = -1;
            icon.SetSkin(kTransportSkin);
            continue;
        }
        const CWarehouseMoveManager::Entry& e = entries[static_cast<size_t>(at)];
        icon.SetItem(static_cast<int32_t>(e.record.Serial), e.record.Master, static_cast<int32_t>(e.record.Value1));
        icon.badgeValue = TransportCount(e.record);
        icon.halfTint = (e.record.ItemFlags & kTransportMarkFlag) ? 1 : 0;
        icon.entry = at;
        icon.SetSkin(e.selected ? kTransportSelectedSkin : kTransportSkin);
    }
    lastScroll_ = itemBar_.position;
}

void CWarehouseMoveWnd::ClickEntry(int32_t index) {
    if (index < 0) return;
    CWarehouseMoveManager::Instance().ToggleSelection(index);
    FillIcons();
}

void CWarehouseMoveWnd::ScrollRows(int32_t rows) {
    itemBar_.SetPos(itemBar_.position + rows);
    FillIcons();
}

int32_t CWarehouseMoveWnd::Update() {
    if (IsVisible()) {
        // Catches moves of the bar that did not come through ScrollRows, which refills the icons
        // by itself.
        if (itemBar_.position != lastScroll_) FillIcons();
        if (placeBar_.position != lastPlaceTop_) {
            lastPlaceTop_ = placeBar_.position;
            // The bar scrolls the place list by setting its top row; the clamp keeps that row
            // inside the list and gives 0 for an empty one.
            placeList_.top = std::clamp(placeBar_.position, 0, std::max(placeList_.GetCount() - 1, 0));
        }
        // The manager's destination follows the list box on each visible update, so a click in the
        // list needs no handler here.
        CWarehouseMoveManager::Instance().SelectPlace(placeList_.GetCurSel());
    }
    return CCtrlDialog::Update();
}

void CWarehouseMoveWnd::DrawAlt() {
    // The base class draws first, so the frame, the marks and the title lie on top. The children's
    // rectangles are relative to the window, hence the added offsets below.
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    const Rect cur = current_.rect;
    if (vanta::FrameImageSet* set = vanta::GetFrameImageSet(2)) {
        vanta::DrawPanelFrame(abs.left + cur.left - 4, abs.top + cur.top - 2, abs.left + cur.right + 4,
                              abs.top + cur.bottom + 2, *set, false, 0xFFFFFFFF);
    }
    // The selected entries' slots are marked even where the slot pictures are missing.
    for (const CWarehouseMoveIcon& icon : icons_) {
        const std::vector<CWarehouseMoveManager::Entry>& entries = CWarehouseMoveManager::Instance().Entries();
        // Icons keep their old indices from the moment WarehouseMoveListStarted clears the entries
        // until ListEnded refills them, so the index is checked against the list as it is now.
        if (icon.entry < 0 || icon.entry >= static_cast<int32_t>(entries.size())) continue;
        if (!entries[static_cast<size_t>(icon.entry)].selected) continue;
        const Rect r{abs.left + icon.rect.left, abs.top + icon.rect.top, abs.left + icon.rect.right,
                     abs.top + icon.rect.bottom};
        vanta::DrawBevelRect(r, 1.0f, 0x00000000, kTransportSelectedEdge, kTransportSelectedEdge, 0);
    }
    const Rect list = placeList_.rect;
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        const Rect band{abs.left + list.left, abs.top + list.top - 20, abs.left + list.right, abs.top + list.top - 2};
        font->DrawTextRect(&band, 1.0f, kTransportTitleColour, LookupTextF("%s", "GAME_WARE_TRANSPORT").c_str(), 0);
    }
}

int32_t CWarehouseMoveWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    // The wheel reaches the window through its focus; it scrolls the icon
    // rows only with the pointer over the window and off the place list,
    // which scrolls by its own bar.
    if (!GetAbsRect().Contains(vanta::Point{x, y}) || placeList_.GetAbsRect().Contains(vanta::Point{x, y})) return 0;
    // Whole wheel steps only: a delta of -240 gives -2 and scrolls down two rows, while one
    // smaller than 120 moves nothing but still counts as handled.
    const int32_t rows = delta / 120;
    if (rows != 0) ScrollRows(-rows);
    return 1;
}

void CWarehouseMoveWnd::OnOK() {
    CWarehouseMoveManager& m = CWarehouseMoveManager::Instance();
    // The list box may have changed since the last Update, so its row is read again before the
    // destination is checked.
    m.SelectPlace(placeList_.GetCurSel());
    const CWarehouseMoveManager::Selection s = m.Selected();
    if (m.SelectedPlaceId() < 0 || s.serials.empty()) return;
    // A single stack of several pieces asks for a quantity first. The window stays open with its
    // selection, because the answer comes back through WarehouseMoveCount, which compares it with
    // that selection. Several entries, or one single piece, go out at once with their full counts.
    if (s.serials.size() == 1 && s.counts[0] != 1) {
        const ItemRecord* r = m.FindRecord(s.serials[0]);
        OpenMoveItem(s.serials[0], r ? r->Master : nullptr, s.counts[0], kWarehouseMoveQuantityMode, 0,
                     r ? static_cast<int32_t>(r->Value1) : 0);
        return;
    }
    // When nothing was sent, the window and the selection stay as they are and the player can
    // press OK again.
    if (m.Transfer(s)) CloseWarehouseMoveWnd();
}

void CWarehouseMoveWnd::OnCancel() { CloseWarehouseMoveWnd(); }

// ---- opening and closing ----

void OpenWarehouseMoveWnd() {
    CWarehouseMoveWnd& w = CWarehouseMoveWnd::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    CWarehouseManager& ware = CWarehouseManager::Instance();
    if (!IsWarehouseWndOpen() || ware.Busy()) return;
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    std::vector<int32_t> places;
    for (int32_t i = 0; i < kWarehouseTabs; ++i) {
        const int32_t id = kWarehouseTabIds[static_cast<size_t>(i)];
        // Bit i of the mask stands for tab i. With a mask of 7 and the second tab's warehouse
        // shown, the places are those of the first and third tabs.
        if (((ware.TabMask() >> i) & 1u) && id != ware.WarehouseId()) places.push_back(id);
    }
    CWarehouseMoveManager& m = CWarehouseMoveManager::Instance();
    // Reset has to come before SetPlaces, as it wipes the places along with the old entries.
    m.Reset();
    m.SetPlaces(std::move(places), ware.WarehouseId());
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_WAREHOUSE_SEND"), u"BASE");
    const int32_t cx = base.cx > 0 ? base.cx : 384, cy = base.cy > 0 ? base.cy : 252;
    // The window has to exist before the list is asked for, because the list functions below drop
    // records while it is not created.
    if (!w.Create(LookupTextF("%s", "GAME_WARE_TRANSPORT").c_str(), kTransportStyle & ~vanta::kStyleVisible,
                  TransportPlaceKept().OpenRect(base.px, base.py, cx, cy), desktop, kWarehouseMoveWndId)) {
        return;
    }
    // The shown warehouse again: its entries fill both windows.
    ware.SwitchTo(ware.WarehouseId());
    // Busy is the sign that SwitchTo sent its request. Without a request no list end would come to
    // show the window, and it would stay created but unseen.
    if (!ware.Busy()) CloseWarehouseMoveWnd();  // the request did not go out
}

// Does nothing without a window, so CloseWarehouseWnd can call it whether or not the transport is
// open. The position is read before Destroy.
void CloseWarehouseMoveWnd() {
    CWarehouseMoveWnd& w = CWarehouseMoveWnd::Instance();
    if (!w.IsCreated()) return;
    TransportPlaceKept().Keep(w.rect.left, w.rect.top);
    w.Destroy();
    CWarehouseMoveManager::Instance().Reset();
}

// Created counts as open, even while the window is still hidden; the list functions rely on that
// to collect the first listing.
bool IsWarehouseMoveWndOpen() { return CWarehouseMoveWnd::Instance().IsCreated(); }

void WarehouseMoveListStarted() {
    if (IsWarehouseMoveWndOpen()) CWarehouseMoveManager::Instance().ClearEntries();
}

void WarehouseMoveItemArrived(const ItemRecord& record) {
    if (IsWarehouseMoveWndOpen()) CWarehouseMoveManager::Instance().AddItem(record);
}

void WarehouseMoveListEnded() { CWarehouseMoveWnd::Instance().ListEnded(); }

void WarehouseMoveCount(uint32_t serial, int32_t count) {
    if (!IsWarehouseMoveWndOpen()) return;
    CWarehouseMoveManager& m = CWarehouseMoveManager::Instance();
    const CWarehouseMoveManager::Selection s = m.Selected();
    // The answer may come after the list or the selection has changed, so it counts only while the
    // same serial is still the one selected entry. A count below 1 is dropped too.
    if (s.serials.size() != 1 || s.serials[0] != serial || count < 1) return;
    // Sends the chosen count in place of the full one that Selected gives, again limited to 16
    // bits.
    CWarehouseMoveManager::Selection one{{serial}, {static_cast<uint16_t>(std::min(count, 0xFFFF))}};
    if (m.Transfer(one)) CloseWarehouseMoveWnd();
}
