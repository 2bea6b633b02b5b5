// The chip warehouse window, its icons and its warning window.
#include <algorithm>
#include <cstdio>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/chip_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/items_changed_step.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/card/chip_warehouse.h"
#include "windows/item/quantity_dialog.h"

using vanta::Rect;

namespace {

constexpr uint32_t kWareStyle = 0x12C00000;
constexpr uint32_t kWarningStyle = 0x10000000;
constexpr uint32_t kWareGrey = 0xffc0c0c0;
constexpr uint32_t kWareWhite = 0xffffffff;
constexpr int32_t kWareCloseOrder = 152;
constexpr int32_t kWareCell = 36;
// Seven rows of five cells give the 35 icons of a grid (kIcons); the same 7 is the page size of
// both scroll bars. Change these together, since the 5 stands as a bare number in the row
// arithmetic below.
constexpr int32_t kWareRows = 7;
constexpr int32_t kWareCountTip = 7430;
constexpr int32_t kWareWarningId = 7420, kWareWarningOk = 7421;
constexpr uint32_t kWareScrollMessage = 277;
constexpr const char* kWareSection = "ChipWarehouseWin";

// Built on the first call and shared by the opener, the tracking callback and OnClose, so a
// position stored by one is seen by the others.
WindowPlacement& WareWindowPlace() {
    static WindowPlacement place{kWareSection};
    return place;
}

WindowParamId WareLayout() { return WindowParamDoc::FindWindowId(u"UI_CHIPWAREHOUSE"); }

// Turns a layout box (position and size) into edges: position 10,44 with size 36 by 36 becomes
// {10, 44, 46, 80}. A box without a positive width and height is dropped whole in favour of the
// fallback; the two are not mixed.
Rect WarePart(const char16_t* part, const Rect& fallback) {
    const LayoutBox box = GetLayoutBox(WareLayout(), part);
    if (box.cx <= 0 || box.cy <= 0) return fallback;
    return Rect{box.px, box.py, box.px + box.cx, box.py + box.cy};
}

// A label's rectangle: the part's box moved 4 pixels left and up.
Rect WareLabelPart(const char16_t* part, const Rect& fallback) {
    Rect r = WarePart(part, fallback);
    r.left -= 4;
    r.right -= 4;
    r.top -= 4;
    r.bottom -= 4;
    return r;
}

int32_t WareAddY(const char16_t* path, int32_t fallback) {
    int32_t v = fallback;
    // The fallback is put back on failure, so the result does not depend on what a failed read
    // leaves in v.
    if (!GetWindowParamInt(&v, WareLayout(), path)) v = fallback;
    return v;
}

// Works on its own copy, so a caller can derive a whole column from one base rectangle by passing
// step * k.
Rect WareDown(Rect r, int32_t dy) {
    r.top += dy;
    r.bottom += dy;
    return r;
}

// The image list is split by position: the first three go to SetImages, the fourth is the focus
// image and the fifth the disabled one.
void WareButton(vanta::CButton& b, vanta::CCtrlBase* parent, const Rect& r, int32_t id, uint32_t style,
                const int32_t (&images)[5]) {
    b.Create(vanta::kStyleVisible | style, r, parent, id);
    b.SetImages(images[0], images[1], images[2]);
    b.SetFocusAndDisabledImages(images[3], images[4]);
}

void DrawWareSprite(int32_t id, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    ImageRecord img{};
    if (vanta::LookupUiSpriteImage(id, &img)) vanta::DrawImageStretched(img, left, top, right, bottom, 1.0f, kWareWhite);
}

ImageRecord WareSprite(int32_t id) {
    ImageRecord img{};
    vanta::LookupUiSpriteImage(id, &img);
    return img;
}

// Walks up from the control itself and compares addresses with the single window. Null comes back
// for a null control or one with another parent chain, and the icon methods then do nothing.
CChipWarehouseWnd* WareWindowOf(const vanta::CCtrlBase* ctrl) {
    for (const vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CChipWarehouseWnd::Instance()) return &CChipWarehouseWnd::Instance();
    }
    return nullptr;
}

// The gate for player moves by drop or use: the window must exist and be the active one, and no
// move may be waiting for its answer. The null test has to stay first because the later tests use
// the pointer.
bool WareActive(const CChipWarehouseWnd* w) {
    return w != nullptr && w->IsCreated() && vanta::CCtrlBase::GetActiveWindow() == w &&
           !CChipWarehouseManager::Instance().Busy();
}

// The shown stored entries from a start row: hidden ones skipped.
std::vector<const ChipWarehouseEntry*> WareShownStored(const CChipWarehouseManager& m, int32_t position, int32_t hidden) {
    // Rows are counted over visible chips only, with one added for a partly filled row: 52 stored
    // with 12 hidden give 40 / 5 + 1 = 9.
    const int32_t rows = (static_cast<int32_t>(m.Stored().size()) - hidden) / 5 + 1;
    int32_t start = position;
    if (position + 6 > rows) start = rows - kWareRows;
    // A short list makes the start negative: 12 visible chips give 3 rows, so position 0 becomes 3
    // - 7 = -4. The max turns that into 0 and nothing is skipped.
    int32_t skip = std::max(start, 0) * 5;
    std::vector<const ChipWarehouseEntry*> shown;
    for (const ChipWarehouseEntry& e : m.Stored()) {
        // Hidden chips are passed over before the skip count is touched, so scrolling by one row
        // moves past five visible chips however many hidden ones lie between.
        if (m.IsHidden(e)) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        // These pointers refer into the manager's stored list and hold only until that list
        // changes; use them at once and do not keep them.
        shown.push_back(&e);
    }
    return shown;
}

// Registration happens on the first opening. Without the flag, each opening would add the window
// entry and the items-changed step again.
void RegisterChipWarehouseOnce() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterChipWarehouseWindows();
}

}  // namespace

// ---- icons ----

void CChipWarehouseIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    CChipWarehouseWnd* w = WareWindowOf(this);
    // Serial 0 marks an empty cell, so there is nothing to move.
    if (w == nullptr || target == this || serial == 0) return;
    // The command carries only the source id and the serial, so the target is left in the window
    // first. OnMessage is called directly and reads it back within this call. A drop on no control
    // leaves 0, which matches neither grid.
    w->SetDropTarget(target != nullptr ? target->id : 0);
    int64_t result = 0;
    w->OnMessage(platform::WM_COMMAND, static_cast<uint64_t>(id), serial, &result);
}

void CChipWarehouseIcon::Use() {
    CChipWarehouseWnd* w = WareWindowOf(this);
    if (!WareActive(w) || serial == 0) return;
    CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    // The icons of one grid share one id, so the id tells the grid, and with it the direction of
    // the move, while the serial tells the chip.
    if (id == CChipWarehouseWnd::kBagIcon) {
        m.UseBagEntry(serial);
    } else if (id == CChipWarehouseWnd::kStoreIcon) {
        m.UseStoredEntry(serial);
    }
}

int32_t CChipWarehouseIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    // Cleared on each request, so a record set for an earlier chip in this cell cannot describe
    // the present one.
    recordOverride = nullptr;
    if (serial == 0 || master == nullptr) return 0;
    // The manager's own records are tried first and override the item's record. A serial it does
    // not know must be an owned item, otherwise there is no tip.
    if (const ItemRecord* stored = CChipWarehouseManager::Instance().FindItemRecord(serial)) {
        recordOverride = stored;
    } else if (CItemManager::Instance().FindItem(serial) == nullptr) {
        return 0;
    }
    return CItemIcon::GetToolTip(key, request, extra);
}

void CChipWarehouseIcon::OnHover() {
    CChipWarehouseWnd* w = WareWindowOf(this);
    if (w != nullptr && master != nullptr) w->ShowChipInfo(master->id);
}

// ---- the window ----

CChipWarehouseWnd& CChipWarehouseWnd::Instance() {
    static CChipWarehouseWnd window;
    return window;
}

void CChipWarehouseWnd::Label(vanta::CStatic& s, const char16_t* part, const std::u16string& text, int32_t font,
                              uint32_t colour, uint32_t format) {
    // A part absent from the layout gets an empty rectangle, so its label takes no space instead
    // of falling on a default place.
    s.Create(vanta::kStyleVisible, text.c_str(), WareLabelPart(part, Rect{0, 0, 0, 0}), this, kWindowId);
    s.SetFont(vanta::GetTexFont(font));
    s.textColour = colour;
    s.textFormat = format;
}

// Builds the controls between suspending and resuming auto focus, then resets the manager and the
// window's own state, and only then fills the icons and scroll ranges. The layout supplies the
// places; the fallback rectangles apply when it lacks a part.
int32_t CChipWarehouseWnd::OnCreate() {
    vanta::SuspendAutoFocus();
    tabs_[0].Create(vanta::kStyleVisible, WarePart(u"TAB", Rect{10, 22, 74, 38}), this, 0);
    tabs_[0].SetImages(1193, 1193, 1193);
    tabs_[0].SetImageState(1);
    // The order of the Label calls fixes the indices used elsewhere: 0 to 2 are the captions and
    // the count, 3 to 10 the filter names, 11 the block caption, 12 the chip name, 13 the effect
    // caption and 14 the effect text. DrawAlt writes to 1 and ShowChipInfo to 12 and 14, so a
    // label inserted in between would shift them.
    size_t s = 0;
    Label(statics_[s++], u"KINDSTR", LookupTextF("%s", "GAME_FLYGARDEN_WH_TEXT"), 1, kWareGrey, 8);
    Label(statics_[s++], u"KINDNUM", u"", 1, kWareWhite, 0);
    Label(statics_[s++], u"FILLTERSTR", LookupTextF("%s", "GAME_WARE_FILTER"), 1, kWareWhite, 0);
    const int32_t filterStep = WareAddY(u"FILLTER/CODE[@KEY='addy']", 16);
    for (int32_t k = 0; k < 8; ++k) {
        vanta::CStatic& l = statics_[s++];
        Label(l, u"FILLTER", LookupTextF("GAME_CHIPWARE_FILLTER_%d", k), 1, kWareGrey, 8);
        // The eight names start in the same box and are then moved down: with the fallback step of
        // 16, name 3 lies 48 pixels below name 0.
        l.rect = WareDown(l.rect, filterStep * k);
    }
    Label(statics_[s++], u"CHIPBLOCK", LookupTextF("%s", "GAME_ITEM_CHIP_ICON"), 1, kWareGrey, 8);
    // The hovered chip's name and effect are cut to their labels with a
    // leader; the top margins keep a line inside the rows of 16 and 14 pixels.
    vanta::SetStaticEllipsis(LookupTextF("%s", "FONT_3POINT_LEADER"));
    // The index stays put here because the next two lines still set up the same label; it moves on
    // with the margins.
    Label(statics_[s], u"CHIPNAME", u"", 2, kWareWhite, 0);
    statics_[s].mode = 3;
    statics_[s++].SetMargins(4, 1);
    Label(statics_[s++], u"CHIPEFFECT", LookupTextF("%s", "GAME_ITEM_CHIP_EFFECT"), 1, kWareGrey, 8);
    Label(statics_[s], u"CHIPEFFECTSTR", u"", 0, kWareWhite, 0);
    statics_[s].mode = 3;
    statics_[s++].SetMargins(4, 2);
    WareButton(close_, this, WarePart(u"OKBTN", Rect{300, 330, 356, 346}), kClose, vanta::kStyleTabStop,
               {857, 859, 858, 860, 861});
    const Rect sort = WarePart(u"SORTBTN", Rect{390, 24, 446, 40});
    WareButton(sortName_, this, sort, kSortName, 0, {996, 999, 997, 998, 1000});
    // The layout has one box for both sort buttons; the second is that box moved down by the
    // layout's step, or 20 pixels.
    WareButton(sortId_, this, WareDown(sort, WareAddY(u"SORTBTN/CODE[@KEY='addy']", 20)), kSortId, 0,
               {1001, 1004, 1002, 1003, 1005});
    const Rect check = WarePart(u"CHKBOX", Rect{390, 92, 404, 106});
    const int32_t checkStep = WareAddY(u"CHKBOX/CODE[@KEY='addy']", 16);
    for (int32_t k = 0; k < 8; ++k) {
        vanta::CButton& b = filters_[static_cast<size_t>(k)];
        WareButton(b, this, WareDown(check, checkStep * k), kFirstFilter + k, 0, {971, 972, 971, 971, 971});
        // A toggle button keeps its check state, which OnCommand reads as the filter's new value.
        b.buttonType = vanta::kButtonToggle;
    }
    const Rect bagBox = WarePart(u"HAVEICON", Rect{10, 44, 46, 80});
    const Rect storeBox = WarePart(u"WHICON", Rect{206, 44, 242, 80});
    for (int32_t i = 0; i < kIcons; ++i) {
        // Cells run left to right, then down. Icon 17 is column 2, row 3, so it sits 72 pixels
        // right and 108 down: from the fallback box that gives {82, 152, 118, 188} in the bag
        // grid.
        const int32_t dx = kWareCell * (i % 5), dy = kWareCell * (i / 5);
        CChipWarehouseIcon& b = bag_[static_cast<size_t>(i)];
        b.Create(vanta::kStyleVisible, Rect{bagBox.left + dx, bagBox.top + dy, bagBox.right + dx, bagBox.bottom + dy},
                 this, kBagIcon);
        b.SetSkin(1082);
        b.RegisterToolTip();
        CChipWarehouseIcon& w = store_[static_cast<size_t>(i)];
        w.Create(vanta::kStyleVisible,
                 Rect{storeBox.left + dx, storeBox.top + dy, storeBox.right + dx, storeBox.bottom + dy}, this,
                 kStoreIcon);
        w.SetSkin(1082);
        w.RegisterToolTip();
    }
    for (auto [bar, part, id, fallback] :
         {std::tuple{&bagBar_, u"HAVESCBAR", kBagBar, Rect{190, 44, 206, 296}},
          std::tuple{&storeBar_, u"WHSCBAR", kStoreBar, Rect{386, 44, 402, 296}}}) {
        bar->Create(vanta::kStyleVisible, WarePart(part, fallback), this, id);
        bar->SetImages(97);
        bar->page = kWareRows;
        // A starting range only; UpdateScrollRanges sets the real one from the list sizes.
        bar->SetRange(0, 4);
        bar->SetPos(0);
    }
    chipBlock_.Create(vanta::kStyleVisible, WarePart(u"CHIPBLOCKICON", Rect{412, 250, 448, 286}), this, kChipBlock);
    // The block only displays a chip, so it is disabled. The picture set next stands there until
    // ShowChipInfo puts a chip in.
    chipBlock_.EnableWindow(0);
    chipBlock_.SetChipIconPicture(99999998);
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        const Rect tip = WarePart(u"KINDNUM_HELP", Rect{0, 0, 0, 0});
        // The key given here is the one GetToolTip answers; OnClose removes the tool again.
        desktop->ToolTip()->AddTool(this, nullptr, &tip, kWareCountTip);
    }
    CChipWarehouseManager::Instance().Reset();
    hidden_ = lastShown_ = dropTarget_ = 0;
    chipName_.clear();
    chipEffect_.clear();
    lastBag_ = lastStore_ = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    const int32_t r = CCtrlDialog::OnCreate();
    RefreshIcons();
    UpdateScrollRanges();
    return r;
}

// Puts the entries into the cells from the first one on and empties the rest, so chips from an
// earlier, longer list do not linger. Entries beyond the 35 cells are left out.
void CChipWarehouseWnd::FillIcons(std::array<CChipWarehouseIcon, kIcons>& icons,
                                  const std::vector<const ChipWarehouseEntry*>& shown) {
    size_t icon = 0;
    for (const ChipWarehouseEntry* e : shown) {
        if (icon >= icons.size()) break;
        const ItemMasterRecord* m = CItemContainer::Instance().Find(e->itemId);
        // An entry without a matching master record takes no cell and the next one moves up. A
        // cell's number therefore need not match a list position; go by the icon's serial.
        if (m == nullptr || m->id != e->itemId) continue;
        CChipWarehouseIcon& c = icons[icon++];
        c.SetItem(e->serial, m, 0);
        // Entries that do not stack show 1, whatever their count field holds.
        c.badgeValue = e->stackable != 0 ? e->count : 1;
        // Placeholder entries can be seen but not dragged.
        c.SetDragEnabled(e->placeholder != 0 ? 0 : 1);
    }
    for (; icon < icons.size(); ++icon) {
        icons[icon].SetItem(0, nullptr, 0);
        icons[icon].badgeValue = 0;
    }
}

void CChipWarehouseWnd::RefreshIcons() {
    if (!IsCreated()) return;
    const CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    // The drawn positions are noted so that Update can tell when a bar has moved since the last
    // fill.
    lastBag_ = bagBar_.position;
    lastStore_ = storeBar_.position;
    std::vector<const ChipWarehouseEntry*> bag;
    const ChipWarehouseList& list = m.CurrentBag();
    // The bar position is a row: position 2 starts at entry 10. A start past the end gives an
    // empty list, and FillIcons then clears the grid.
    for (size_t i = static_cast<size_t>(std::max(bagBar_.position, 0)) * 5; i < list.size(); ++i) bag.push_back(&list[i]);
    FillIcons(bag_, bag);
    FillIcons(store_, WareShownStored(m, storeBar_.position, hidden_));
    tabs_[0].EnableWindow(1);
    // UpdateScrollRanges reads this count, so call it after RefreshIcons when the filter or the
    // stored list has changed.
    hidden_ = m.CountHidden();
}

void CChipWarehouseWnd::UpdateScrollRanges() {
    if (!IsCreated()) return;
    const CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    // One row is added to the full ones: 12 chips give 3 rows, 10 also give 3, and an empty list
    // gives 1.
    bagBar_.SetRange(0, static_cast<int32_t>(m.CurrentBag().size()) / 5 + 1);
    storeBar_.SetRange(0, (static_cast<int32_t>(m.Stored().size()) - hidden_) / 5 + 1);
}

void CChipWarehouseWnd::ShowChipInfo(int32_t itemId) {
    if (!IsVisible() || vanta::CCtrlBase::GetActiveWindow() != this) return;
    if (itemId <= 0 || itemId == lastShown_) return;
    // Hovering calls this on each update, so the same chip is turned away here. The id is noted
    // before the lookup: one without a chip row is not searched for again while the cursor rests
    // on it, and the texts of the last known chip stay.
    lastShown_ = itemId;
    const auto& rows = CChipContainer::Instance().Rows();
    const auto it = rows.find(itemId);
    if (it == rows.end()) return;
    chipName_ = it->second.name;
    chipEffect_ = it->second.text;
    statics_[12].SetText(chipName_.c_str());
    statics_[14].SetText(chipEffect_.c_str());
    const ItemMasterRecord* master = CItemContainer::Instance().Find(itemId);
    // The block stands for a kind of chip rather than an owned item, hence the serial -1.
    if (master != nullptr) chipBlock_.SetItem(-1, master, 0);
}

// Finds the cell by arithmetic from the grid's corner instead of asking the controls. A point 80
// pixels right and 120 down is column 80 / 36 = 2, row 120 / 36 = 3, so icon 2 + 5 * 3 = 17. Empty
// cells leave the last description in place.
void CChipWarehouseWnd::UpdateHover(int32_t x, int32_t y) {
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    for (auto [box, icons] : {std::pair{WarePart(u"HAVEICON", Rect{10, 44, 46, 80}), &bag_},
                              std::pair{WarePart(u"WHICON", Rect{206, 44, 242, 80}), &store_}}) {
        const int32_t left = abs.left + box.left, top = abs.top + box.top;
        if (x < left || y < top || x >= left + 5 * kWareCell || y >= top + kWareRows * kWareCell) continue;
        const int32_t column = std::min((x - left) / kWareCell, 4);
        const int32_t row = std::min((y - top) / kWareCell, kWareRows - 1);
        CChipWarehouseIcon& icon = (*icons)[static_cast<size_t>(column + 5 * row)];
        if (icon.master != nullptr) icon.OnHover();
        return;
    }
}

std::u16string CChipWarehouseWnd::CountText() const {
    char text[32];
    // Hidden chips count too, since they still take room in the store. Seven chips of 300 read "
    // 7/ 300". Two ints of full width need 26 bytes with the terminator, so the buffer holds them.
    std::snprintf(text, sizeof text, " %3d/ %3d", static_cast<int32_t>(CChipWarehouseManager::Instance().Stored().size()),
                  CChipWarehouseManager::Instance().Capacity());
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

int32_t CChipWarehouseWnd::OnCommand(int32_t command) {
    CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    if (command == kClose) {
        Destroy();
        return 1;
    }
    if (command == kSortName || command == kSortId) {
        if (command == kSortName) {
            m.SortByName();
        } else {
            m.SortByItemId();
        }
        // Sorting changes the order but not the number of visible chips, so the scroll ranges can
        // stay.
        RefreshIcons();
        return 1;
    }
    if (command >= kFirstFilter && command < kFirstFilter + 8) {
        const int32_t k = command - kFirstFilter;
        m.SetFilter(k, filters_[static_cast<size_t>(k)].GetCheck() != 0);
        // The refresh comes first because it recounts the hidden chips, from which the ranges are
        // then worked out.
        RefreshIcons();
        UpdateScrollRanges();
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

int32_t CChipWarehouseWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND) {
        const auto source = static_cast<int32_t>(wParam & 0xFFFF);
        if (source == kBagIcon || source == kStoreIcon) {
            const int32_t target = dropTarget_;
            // The target is used up even if the move is refused below, so it cannot be applied to
            // a later command.
            dropTarget_ = 0;
            if (!WareActive(this)) return 1;
            CChipWarehouseManager& m = CChipWarehouseManager::Instance();
            const auto serial = static_cast<int32_t>(lParam);
            // Only a drop from one grid onto the other starts a move. A drop within the same grid
            // or on another control ends here as handled, with no effect.
            if (source == kBagIcon && target == kStoreIcon) m.DropBagEntryOnStore(serial);
            if (source == kStoreIcon && target == kBagIcon) m.DropStoredEntryOnBag(serial);
            return 1;
        }
    }
    if (message == kWareScrollMessage) {
        // Update also compares the bar positions, so a bar that moves after this message is still
        // caught while the window is active.
        RefreshIcons();
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CChipWarehouseWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    if (!ContainsPoint(x, y)) return 0;
    // One wheel notch is 120 and the low 16 bits hold the signed turn. A turn of less than a notch
    // gives 0 steps and is swallowed without scrolling.
    const int32_t steps = static_cast<int16_t>(delta) / 120;
    if (steps == 0) return 1;
    const Rect line0 = WarePart(u"LINE0", Rect{200, 20, 202, 300});
    // The first dividing line decides which grid scrolls: left of it the bag, otherwise the store.
    vanta::CScrollBar& bar = x < GetAbsRect().left + line0.left ? bagBar_ : storeBar_;
    const int32_t span = bar.max - bar.min;
    if (steps > 0) {
        if (bar.position == 0) return 1;
        bar.SetPos(std::max(0, bar.position - steps));
    } else {
        if (bar.position >= span) return 1;
        // Steps are negative here, so subtracting moves down: at position 8 of 9, a delta of -240
        // gives -2 steps and min(9, 10) = 9.
        bar.SetPos(std::min(span, bar.position - steps));
    }
    RefreshIcons();
    // The cursor has not moved but the chip beneath it may have changed, so the description is
    // renewed.
    UpdateHover(x, y);
    return 1;
}

int32_t CChipWarehouseWnd::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key != kWareCountTip) return CCtrlDialog::GetToolTip(key, request, extra);
    if (request == nullptr) return 1;
    // The request keeps just a pointer to the characters, so the string has to outlive this call.
    // It stays valid until the next tip on the same thread.
    thread_local std::u16string text;
    text = FillTextArguments(LookupTextF("%s", "GAME_CHIPWARE_HELP"),
                             {TextArgument::Number(CChipWarehouseManager::Instance().Capacity())}, 255);
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
    return 1;
}

// The hover is polled here rather than driven by mouse messages, and only while the window is
// active, the same condition ShowChipInfo sets.
int32_t CChipWarehouseWnd::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        if (bagBar_.position != lastBag_ || storeBar_.position != lastStore_) RefreshIcons();
        const vanta::Point p = vanta::GetCursorClientPos();
        UpdateHover(p.x, p.y);
    }
    return CCtrlDialog::Update();
}

void CChipWarehouseWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!IsCreated()) return;
    const Rect abs = GetAbsRect();
    const ImageRecord vertical = WareSprite(1079);
    const ImageRecord horizontal = WareSprite(1078);
    const Rect line0 = WarePart(u"LINE0", Rect{200, 20, 202, 300});
    const Rect line1 = WarePart(u"LINE1", Rect{404, 20, 406, 300});
    const Rect line2 = WarePart(u"LINE2", Rect{406, 240, 520, 242});
    // Lines are at least 2 pixels thick, so a sprite with a smaller size, or a size of zero, does
    // not make the line vanish.
    const int32_t vw = std::max<int32_t>(static_cast<int32_t>(vertical.width), 2);
    const int32_t hh = std::max<int32_t>(static_cast<int32_t>(horizontal.height), 2);
    // This line ignores the bottom of its layout box and runs to one pixel above the window's
    // lower edge; the second one ends where its box does.
    DrawWareSprite(1079, abs.left + line0.left, abs.top + line0.top, abs.left + line0.left + vw, abs.bottom - 1);
    DrawWareSprite(1079, abs.left + line1.left, abs.top + line1.top, abs.left + line1.left + vw,
                   abs.top + line1.bottom);
    DrawWareSprite(1078, abs.left + line2.left, abs.top + line2.top, abs.left + line2.right - 1,
                   abs.top + line2.top + hh);
    if (const vanta::FrameImageSet* set = vanta::GetFrameImageSet(1)) {
        vanta::DrawClientFrameImages(this, WarePart(u"KINDNUM_FRAM", Rect{300, 300, 380, 318}), *set, kWareWhite);
    }
    // The count is set anew at each draw, so changes to the stored list need no separate update of
    // this label.
    statics_[1].SetText(CountText().c_str());
}

// The order matters: the position is read before the base class closes the window, and the filter
// is saved before Reset clears the manager's state. The warning goes first, as it belongs to this
// window.
void CChipWarehouseWnd::OnClose() {
    CloseChipWarehouseWarning();
    Rect r{};
    GetWindowRect(&r);
    WareWindowPlace().Remember(r.left, r.top);
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop(); desktop != nullptr && desktop->ToolTip()) {
        desktop->ToolTip()->DelAllTools(this);
    }
    SendChipWarehouseClose();
    CChipWarehouseManager& m = CChipWarehouseManager::Instance();
    m.SaveFilter();
    m.Reset();
    CCtrlDialog::OnClose();
}

// ---- the warning window ----

CChipWarehouseWarningWnd& CChipWarehouseWarningWnd::Instance() {
    static CChipWarehouseWarningWnd window;
    return window;
}

// Counts from 1 up are written into the warning text; 0 and below, including the manager's initial
// -1, choose the fixed message. The text is kept in text_, so it can be set before the window
// exists and OnCreate picks it up.
void CChipWarehouseWarningWnd::SetMessage(int32_t overflowCount) {
    if (overflowCount >= 1) {
        text_ = FillTextArguments(LookupTextF("%s", "GAME_CHIPWARE_WARNING"), {TextArgument::Number(overflowCount)}, 256);
    } else {
        text_ = LookupTextF("%s", "GAME_SMSG_CHIPWAREHOUSE_ERR4");
    }
    if (message_.IsCreated()) message_.SetText(text_.c_str());
}

int32_t CChipWarehouseWarningWnd::OnCreate() {
    const WindowParamId layout = WindowParamDoc::FindWindowId(u"UI_CHIPWHOUSE_WARNING");
    const LayoutBox msg = GetLayoutBox(layout, u"MSG");
    const Rect msgRect = msg.cx > 0 ? Rect{msg.px, msg.py, msg.px + msg.cx, msg.py + msg.cy} : Rect{8, 8, 232, 60};
    message_.Create(vanta::kStyleVisible, text_.c_str(), msgRect, this, kWareWarningId);
    message_.SetFont(vanta::GetTexFont(1));
    message_.textFormat = 0x20;
    message_.textColour = kWareWhite;
    const LayoutBox ok = GetLayoutBox(layout, u"OKBTN");
    const int32_t w = ok.cx > 0 ? ok.cx : 48, h = ok.cy > 0 ? ok.cy : 16;
    // Only the button's size comes from the layout. In a window of 240 by 100 with the fallback
    // size of 48 by 16 it lies at {96, 74, 144, 90}, where 24 is half that fallback width.
    const int32_t x = (rect.right - rect.left) / 2 - 24, y = (rect.bottom - rect.top) - 26;
    WareButton(ok_, this, Rect{x, y, x + w, y + h}, kWareWarningOk, vanta::kStyleTabStop, {857, 859, 858, 860, 861});
    return CCtrlDialog::OnCreate();
}

int32_t CChipWarehouseWarningWnd::OnCommand(int32_t command) {
    if (command == kWareWarningOk) {
        Destroy();
        return 1;
    }
    return CCtrlDialog::OnCommand(command);
}

// ---- openers ----

void OpenChipWarehouse() {
    RegisterChipWarehouseOnce();
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    // A window that already exists is only activated, which keeps its lists, filter and scroll
    // positions.
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const LayoutBox base = GetLayoutBox(WareLayout(), u"BASE");
        const int32_t cx = base.cx > 0 ? base.cx : 528, cy = base.cy > 0 ? base.cy : 356;
        WindowPlacement& place = WareWindowPlace();
        if (!w.Create(LookupTextF("%s", "GAME_CHIPWARE_TITLE").c_str(), kWareStyle, place.OpenRect(base.px, base.py, cx, cy),
                      desktop, CChipWarehouseWnd::kWindowId)) {
            return;
        }
        // The callback captures nothing and goes through the single instances, so it holds no
        // pointer of its own.
        place.Track(&w, [] {
            Rect r{};
            CChipWarehouseWnd::Instance().GetWindowRect(&r);
            WareWindowPlace().Remember(r.left, r.top);
        });
        CChipWarehouseManager& m = CChipWarehouseManager::Instance();
        // OnCreate resets the manager, so the filter is loaded after Create. The buttons are then
        // set to match; the manager keeps nine flags but only the first eight have a button.
        m.LoadFilter();
        for (int32_t k = 0; k < 8; ++k) w.FilterButton(k).SetImageState(m.Filter(k) ? 1 : 0);
    }
    w.Activate();
}

void CloseChipWarehouse() {
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

void ShowChipWarehouse() {
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    if (!w.IsCreated()) return;
    w.ShowWindow(1);
    // Icons before ranges, as the ranges need the fresh count of hidden chips.
    w.RefreshIcons();
    w.UpdateScrollRanges();
}

bool IsChipWarehouseOpen() { return CChipWarehouseWnd::Instance().IsCreated(); }

void OpenChipWarehouseWarning(int32_t overflowCount) {
    CChipWarehouseWarningWnd& w = CChipWarehouseWarningWnd::Instance();
    // The text is set before the window is created, since OnCreate builds the label from it; if
    // the window is already open, its label changes at once.
    w.SetMessage(overflowCount);
    if (!w.IsCreated()) {
        vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
        if (desktop == nullptr || !desktop->IsCreated()) return;
        const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(u"UI_CHIPWHOUSE_WARNING"), u"BASE");
        const int32_t cx = base.cx > 0 ? base.cx : 240, cy = base.cy > 0 ? base.cy : 100;
        int32_t x = base.px, y = base.py;
        if (IsChipWarehouseOpen()) {
            const Rect o = CChipWarehouseWnd::Instance().rect;
            // Centred over the warehouse window when that is open: 240 by 100 over 528 by 356 at
            // 100,100 gives 100 + 144 = 244 and 100 + 128 = 228. Otherwise the layout's position
            // stands.
            x = o.left + (o.right - o.left - cx) / 2;
            y = o.top + (o.bottom - o.top - cy) / 2;
        }
        if (!w.Create(u"", kWarningStyle, Rect{x, y, x + cx, y + cy}, desktop, kWareWarningId)) return;
    }
    w.Activate();
}

void CloseChipWarehouseWarning() {
    CChipWarehouseWarningWnd& w = CChipWarehouseWarningWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsChipWarehouseWarningOpen() { return CChipWarehouseWarningWnd::Instance().IsCreated(); }

void RegisterChipWarehouseWindows() {
    SetMoveItemOperation(21, [](const MoveItemRequest& r) {
        CChipWarehouseManager::Instance().RequestMove(r.count, static_cast<int32_t>(r.serial), ChipWarehouseMove::kPut);
    });
    SetMoveItemOperation(22, [](const MoveItemRequest& r) {
        CChipWarehouseManager::Instance().RequestMove(r.count, static_cast<int32_t>(r.serial), ChipWarehouseMove::kTake);
    });
    GameWindowEntry entry;
    entry.name = "CChipWarehouseWnd";
    entry.close = CloseChipWarehouse;
    entry.isOpen = IsChipWarehouseOpen;
    entry.closeOrder = kWareCloseOrder;
    entry.fieldCloseOrder = kWareCloseOrder;
    RegisterGameWindow(std::move(entry));
    AddItemsChangedStep([] {
        // The step stays registered after the window has closed, so it has to check before
        // rebuilding the bag list.
        if (IsChipWarehouseOpen()) CChipWarehouseManager::Instance().RefreshBag();
    });
}
