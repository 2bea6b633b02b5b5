/*
 * Shows the player's bag as a resizable, scrolling grid of item icons with load gauges, the held
 * count and the gold, and hooks the item windows into the shell. The records stay in CItemManager:
 * FillIcons copies the part in view into the icons after a scroll, a sort, a reorder or a new
 * layout. While the window is visible, Update runs once a frame to send a due bag order and, for
 * the active window, to follow a drag and scroll. Opening creates the controls first, then sets
 * the row and column counts, then lays out the grid. Closing must save the place and send a
 * waiting order before the window is destroyed.
 */
#include "windows/item/item_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "chara/own_player.h"
#include "chara/own_player_info.h"
#include "core/fs/settings_store.h"
#include "core/task/task.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/os/clock.h"
#include "services/input_snapshot.h"
#include "session/game_send.h"
#include "ui/framework/main_win.h"
#include "ui/framework/number_image.h"
#include "ui/framework/request_boxes.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/garden/fly_garden_windows.h"
#include "windows/item/item_choice_list.h"
#include "windows/item/item_delivery.h"
#include "windows/item/item_info.h"
#include "windows/item/item_select_wnd.h"
#include "windows/item/item_unlock.h"
#include "windows/item/item_transform.h"
#include "windows/item/refortify_recycle.h"
#include "windows/item/item_use_msg_wnd.h"
#include "windows/item/quantity_dialog.h"
#include "windows/item/recipe_list.h"
#include "windows/item/recipe_window.h"
#include "windows/item/reinforce_window.h"
#include "windows/item/repair_window.h"
#include "windows/item/armor_fusion_window.h"
#include "windows/item/synthesis_window.h"
#include "windows/item/set_expansion_window.h"
#include "windows/item/item_exchange_window.h"
#include "windows/trade/trade_manager.h"
#include "windows/warehouse/warehouse_transport.h"
#include "windows/trade/trade_window.h"
#include "windows/warehouse/warehouse_manager.h"
#include "windows/warehouse/warehouse_window.h"

using vanta::Rect;

namespace {

constexpr const char* kItemWinSection = "ItemWin";
constexpr int32_t kItemWindowMenuId = 2;
// Together with kTabStrip this puts the grid's page at 25 + 30 = 55 below the window's top, and
// the first icon row 5 lower, at 60.
constexpr int32_t kContentTop = 25;
// Glyph 10 of a digit set: the slash between a count and its maximum.
constexpr int32_t kItemWindowSlashGlyph = 10;
constexpr int32_t kTabStrip = 30;  // the content area's tab strip above its page
constexpr int32_t kScrollWidth = 16;
constexpr int32_t kSortWidth = 48;
constexpr int32_t kSortHeight = 22;
constexpr int32_t kDemonRace = 3;
// Seconds between two automatic steps while a dragged icon is held near an end of the scroll bar,
// so at most about ten rows a second.
constexpr float kAutoScrollStep = 0.1f;
// Distance in pixels, above or below an end of the scroll bar, within which a drag makes the grid
// scroll.
constexpr int32_t kAutoScrollBand = 10;
constexpr uint32_t kItemWinStyle =
    vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon | vanta::kStyleSizable;

// The bag's place and size, kept under "ItemWin".
WindowPlacement& Place() {
    // A function static, so the placement outlives the window and is still there at the next
    // opening.
    static WindowPlacement place(kItemWinSection);
    return place;
}
// Kept between clicks so that the sort button can move on to the next kind; ResetItemWindowState
// starts it over.
inventory::SortToggle& SortKinds() {
    static inventory::SortToggle toggle;
    return toggle;
}

WindowParamId ItemLayout() { return WindowParamDoc::FindWindowId(u"UI_ITEM"); }
int32_t RightMargin() {
    int32_t margin = 0;
    GetWindowParamInt(&margin, ItemLayout(), u"BASE/CODE[@KEY='winrightfromscrright']");
    return margin;
}
// Falls back to 1024 without a desktop, so that a default place can still be worked out.
int32_t DesktopRight() {
    const vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    return desktop != nullptr ? desktop->rect.right : 1024;
}
std::u16string TextOf(const char* key) { return LookupTextF("%s", key); }

// A tooltip of the desktop for a control; an empty text is asked from the
// owner's GetToolTip with the key.
void AddWindowToolTip(vanta::CCtrlBase* owner, const std::u16string& text, int32_t key) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    thread_local std::vector<std::u16string> kept;
    if (!text.empty()) kept.push_back(text);
    desktop->ToolTip()->AddTool(owner, text.empty() ? nullptr : kept.back().c_str(), nullptr, key);
}

void SetButtonImages(vanta::CButton& button, int32_t normal, int32_t pressed, int32_t hover, int32_t focus,
                     int32_t disabled) {
    button.SetImages(normal, pressed, hover);
    button.SetFocusAndDisabledImages(focus, disabled);
}

// Collects pointers to the bag's records and puts them in display order, so an index in the result
// is a place in the grid. The pointers lead into the store itself: use the list at once and do not
// keep it across a change of the store. Without a bag store the list starts out empty.
std::vector<const ItemRecord*> BagRecords() {
    std::vector<const ItemRecord*> records;
    if (const ItemStore* store = CItemManager::Instance().GetStoreByKind(inventory::kBagPlace)) {
        for (const ItemRecord& r : *store) records.push_back(&r);
    }
    return inventory::BagDisplayOrder(records);
}

// The layout gives decY as a distance up from the window's bottom edge, so that a label stays with
// the edge at any height: a height of 300 and a decY of 34 give a top of 266.
int32_t LabelTop(const char16_t* box, int32_t windowHeight) {
    int32_t dec = 0;
    const std::u16string path = std::u16string(box) + u"/CODE[@KEY='decY']";
    GetWindowParamInt(&dec, ItemLayout(), path.c_str());
    return windowHeight - dec;
}

}  // namespace

// ---- grid icons ----

int32_t CInventoryIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != kIconDropMessage) return CItemIcon::OnMessage(message, wParam, lParam, result);
    // The low 16 bits of wParam carry the sender, and lParam carries the serial of the dragged
    // item.
    const auto sender = static_cast<int32_t>(wParam & 0xFFFF);
    const auto dragged = static_cast<int32_t>(lParam);
    // The record is null when the store does not know the serial. It goes into the query as it is,
    // and the kAskCount case reads it without a test, so DecideDrop must choose that case only for
    // a record that exists.
    const ItemRecord* record = CItemManager::Instance().FindItem(dragged);
    inventory::DropQuery query{sender, record, storeKind, StoryUnitState::ContainsUnit(dragged),
                               IsMyPlayerInUseItem(dragged)};
    switch (inventory::DecideDrop(query)) {
        case inventory::DropAction::kReorder: CItemWindow::Instance().ReorderOnto(dragged, serial); break;
        case inventory::DropAction::kMoveNow: CItemManager::Instance().CheckPossessItemMove(dragged, storeKind, 1); break;
        case inventory::DropAction::kAskCount:
            OpenMoveItem(record->Serial, record->Master, record->Count, 2, storeKind, 0);
            break;
        case inventory::DropAction::kNone: break;
    }
    return 0;
}

// An icon with the bag grid's id hands its serial to the window, where an open trade or warehouse
// may take the item instead of it being used. Under another id the icon behaves like a plain item
// icon.
void CInventoryIcon::Use() {
    if (id == kInventoryIconId) {
        CItemWindow::Instance().UseBagItem(serial);
        return;
    }
    CItemIcon::Use();
}

// Passed on to the window, whose handler answers 1, so a turn over an icon is treated like one
// over the bare window.
int32_t CInventoryIcon::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    return CItemWindow::Instance().OnMouseWheel(keys, delta, x, y);
}

// ---- the window ----

CItemWindow& CItemWindow::Instance() {
    // Closing destroys the controls but not this object, so members keep their values from one
    // opening to the next unless OnDestroy or the opener sets them again.
    static CItemWindow window;
    return window;
}

// Relative to the window. The extra 10 leaves 5 pixels above and 5 below the icon rows, matching
// the offset of 5 that LayoutGrid uses for the icons.
Rect CItemWindow::PageRect() const {
    const int32_t top = kContentTop + kTabStrip;
    return Rect{0, top, Width(), top + rows_ * inventory::kIconSize + 10};
}

// Creates the child controls with rough rectangles; LayoutGrid and PlaceBottomRow give them their
// real places once the row and column counts are known. The row button and the content panel stay
// hidden and disabled: the button only carries the state that LayoutGrid reads, and the panel only
// lends its rectangle to ScrollByWheel.
int32_t CItemWindow::OnCreate() {
    vanta::SuspendAutoFocus();
    SetIconImage(3314);
    rowButton_.Create(0, Rect{5, 20, 45, 36}, this, kItemWindowRowButton);
    SetButtonImages(rowButton_, 1172, 1175, 1173, -1, 1176);
    rowButton_.ShowWindow(0);
    rowButton_.EnableWindow(0);
    dustButton_.Create(vanta::kStyleVisible, Rect{48, 20, 72, 44}, this, kItemWindowDustBox);
    SetButtonImages(dustButton_, 1209, 1212, 1210, 1211, -1);
    AddWindowToolTip(&dustButton_, TextOf("GAME_ITEMWND_DUST_TOOL"), 0);
    content_.Create(0, u"", Rect{0, 30, 225, 125}, this, kItemWindowContent);
    content_.ShowWindow(0);
    content_.EnableWindow(0);
    // The whole pool of icons is made once. Later layouts only move, show and hide them, so
    // resizing the window creates no controls.
    for (CInventoryIcon& icon : icons_) {
        icon.Create(0, Rect{0, 0, inventory::kIconSize, inventory::kIconSize}, this, kInventoryIconId);
        icon.SetSkin(inventory::kSlotSkin);
        icon.storeKind = static_cast<int8_t>(inventory::kBagPlace);
        icon.SetDragEnabled(1);
        icon.RegisterToolTip();
    }
    mirror_.Create(0, Rect{0, 0, inventory::kIconSize, inventory::kIconSize}, this, kInventoryIconId);
    mirror_.EnableWindow(0);
    scrollBar_.Create(vanta::kStyleVisible, Rect{0, 0, kScrollWidth, 72}, this, kItemWindowScrollBar);
    scrollBar_.page = rows_;
    for (size_t i = 0; i < gaugePictures_.size(); ++i) {
        gaugePictures_[i].Create(vanta::kStyleVisible, Rect{0, 0, 28, 12}, this, kItemWindowGauge);
        gaugePictures_[i].SetSkin(i == 0 ? 604 : 605);
    }
    sortButton_.Create(vanta::kStyleVisible, Rect{15, Height() - kSortHeight, 15 + kSortWidth, Height()}, this,
                       kItemWindowSort);
    SetButtonImages(sortButton_, 1204, 1207, 1205, 1204, 1208);
    countLabel_.Create(vanta::kStyleVisible, TextOf("GAME_ITEM_HASITEMNUM").c_str(), Rect{}, this,
                       kItemWindowCountLabel);
    goldLabel_.Create(vanta::kStyleVisible, TextOf("GAME_ITEM_HASGOLD").c_str(), Rect{}, this, kItemWindowGauge);
    if (CdxTexFont* f = vanta::GetTexFont(2)) {
        countLabel_.SetFont(f);
        goldLabel_.SetFont(f);
    }
    vanta::GetImage(627, &goldSprite_);
    vanta::GetImage(1078, &frameSprite_);
    // Read once for each opening; CountToolTip adds the demon part slots only when this is set.
    demonRace_ = GetOwnPlayerInfo().base.race == kDemonRace;
    altDraw = 1;
    decorationFlags = 0;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Works from the current width and height, so it has to run after the size is final; LayoutGrid
// calls it last for that reason. At a height of 300 the sort button's top lies at 300 - 22 - 4 =
// 274.
void CItemWindow::PlaceBottomRow() {
    const int32_t h = Height(), w = Width();
    sortButton_.SetWindowPos(0, 15, h - kSortHeight - 4, kSortWidth, kSortHeight, vanta::kPlaceOnly);
    const LayoutBox count = GetLayoutBox(ItemLayout(), u"STC_HASNUM");
    const LayoutBox gold = GetLayoutBox(ItemLayout(), u"STC_HASGOLD");
    countLabel_.SetWindowPos(0, count.px, LabelTop(u"STC_HASNUM", h), count.cx, count.cy, vanta::kPlaceOnly);
    goldLabel_.SetWindowPos(0, gold.px, LabelTop(u"STC_HASGOLD", h), gold.cx, gold.cy, vanta::kPlaceOnly);
    dustButton_.SetWindowPos(0, w - 30, 20, 24, 24, vanta::kPlaceOnly);
    RegisterCountTip();
}

// The equipped count's tooltip covers the held-count label, its text asked
// from the window; registered again wherever the label moves.
void CItemWindow::RegisterCountTip() {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || desktop->ToolTip() == nullptr) return;
    const Rect window = GetAbsRect();
    Rect label = countLabel_.GetAbsRect();
    // The tool belongs to the window, so the label's absolute rectangle is shifted to window
    // coordinates: a label at x 215 in a window at x 200 is registered at x 15.
    label.Offset(-window.left, -window.top);
    desktop->ToolTip()->AddTool(this, nullptr, &label, kItemWindowCountLabel);
}

// Places the icons, the scroll bar and the gauges for the current rows_ and columns_, then fills
// the icons. With full set, the window's height is also fitted to the rows. OnSize passes false,
// because there the window's size is given and the grid has to follow it.
void CItemWindow::LayoutGrid(bool full) {
    // State 1 of the row button means that the grid is unfolded. In any other state the limit is
    // 0, so no row is left and every icon stays hidden.
    const int32_t limit = rowButton_.state == 1 ? inventory::kMaxRows : 0;
    rows_ = std::min(rows_, limit);
    // An unfolded grid does not stay at 0 rows: it starts again with 2.
    if (rowButton_.state == 1 && rows_ == 0) rows_ = 2;
    content_.SetWindowPos(0, 0, kContentTop, Width(), rows_ * inventory::kIconSize + 22 + kTabStrip, vanta::kPlaceOnly);
    const Rect page = PageRect();
    // All icons are hidden first, so those left over from a larger grid disappear when it shrinks.
    for (CInventoryIcon& icon : icons_) icon.ShowWindow(0);
    for (int32_t r = 0; r < rows_; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            // Icons run row by row: with 6 columns, row 2 and column 1 is icon 13. FillIcons hands
            // out records in the same order. The product of rows_ and columns_ must not exceed the
            // size of the pool.
            CInventoryIcon& icon = icons_[static_cast<size_t>(r * columns_ + c)];
            icon.SetWindowPos(0, page.left + 15 + inventory::kIconSize * c, page.top + 5 + inventory::kIconSize * r,
                              inventory::kIconSize, inventory::kIconSize, vanta::kPlaceOnly);
            icon.ShowWindow(1);
        }
    }
    scrollBar_.SetWindowPos(0, page.right - 21, page.top + 5, kScrollWidth, rows_ * inventory::kIconSize, vanta::kPlaceOnly);
    scrollBar_.page = rows_;
    scrollBar_.ClampPos();
    scrollBar_.UpdateThumb();
    gaugePictures_[0].SetWindowPos(0, 8, 24, 28, 12, vanta::kPlaceOnly);
    gaugePictures_[1].SetWindowPos(0, 98, 24, 28, 12, vanta::kPlaceOnly);
    // The range comes before the icons, because FillIcons picks its first record by the scroll
    // bar's position.
    RebuildScrollRange();
    FillIcons();
    if (full) {
        const int32_t gridBottom = page.top + 5 + rows_ * inventory::kIconSize;
        // With 0 rows gridBottom is 60, so the height is 70 + 20 = 90. An unfolded grid adds its
        // rows and 20 more for the bottom row, so 2 rows give 110 plus two icon heights.
        const int32_t height = std::max(gridBottom + 10, 60) + 20 + (rowButton_.state == 1 ? 20 : 0);
        // The flag makes OnSize return early for this resize. Without it OnSize could derive new
        // counts from the height and start another layout inside this one.
        laying_ = true;
        SetWindowPos(0, 0, 0, Width(), height, vanta::kSizeOnly);
        laying_ = false;
        sortButton_.EnableWindow(rowButton_.state == 1 ? 1 : 0);
    }
    PlaceBottomRow();
}

// Also reached through the RelayoutItemWindow action, which can run while the bag is closed, hence
// the test.
void CItemWindow::Relayout() {
    if (!IsCreated()) return;
    LayoutGrid(false);
}

// The range depends on the number of records and on the columns, so it has to be built again when
// either changes. A negative top leaves the range and the page as they were.
void CItemWindow::RebuildScrollRange() {
    const int32_t top = inventory::ScrollRangeTop(static_cast<int32_t>(BagRecords().size()), columns_);
    if (top < 0) return;
    scrollBar_.page = rows_;
    scrollBar_.SetRange(0, top);
}

// Clears every icon, then deals out the records from the first row in view onwards; icons left
// without a record get the empty slot's look. Icons outside the shown rows may be filled as well,
// which does no harm as they are hidden.
void CItemWindow::FillIcons() {
    const std::vector<const ItemRecord*> bag = BagRecords();
    for (CInventoryIcon& icon : icons_) {
        icon.SetItem(0, nullptr, 0);
        icon.badgeValue = 0;
    }
    // The position counts rows, not records: position 3 with 6 columns starts at record 18. A
    // position below 0 is taken as 0.
    size_t at = static_cast<size_t>(std::max(scrollBar_.position, 0) * columns_);
    for (CInventoryIcon& icon : icons_) {
        if (at >= bag.size()) {
            icon.SetSkin(inventory::kSlotSkin);
            // Bit 0x10 forbids dragging with the left button. It must be cleared for an empty
            // slot, or the icon would keep the ban of the item it showed before.
            icon.mouseFlags &= ~0x10u;
            continue;
        }
        const ItemRecord& r = *bag[at++];
        icon.SetItem(static_cast<int32_t>(r.Serial), r.Master, static_cast<int32_t>(r.Value1));
        icon.badgeValue = r.Count;
        const int32_t serial = static_cast<int32_t>(r.Serial);
        // The look depends on more than the record: an item that is in a story unit or in use by
        // the player can get another skin and lose its left drag.
        const inventory::SlotLook look =
            inventory::SlotLookFor(r, StoryUnitState::ContainsUnit(serial), IsMyPlayerInUseItem(serial));
        icon.SetSkin(look.skin);
        icon.mouseFlags = look.noLeftDrag ? icon.mouseFlags | 0x10u : icon.mouseFlags & ~0x10u;
    }
    // Update compares this with the bar's position to notice a scroll that did not come through
    // ScrollBy.
    lastScroll_ = scrollBar_.position;
}

// Only bit 0 of the mask concerns the bag: a mask of 1 or 3 refreshes it, a mask of 2 does not.
void CItemWindow::Refresh(uint32_t mask) {
    if (!IsCreated() || (mask & 1u) == 0) return;
    RebuildScrollRange();
    FillIcons();
}

// Reads the position back after setting it, so when the bar did not move, as at either end of its
// range, the icons are not filled again.
void CItemWindow::ScrollBy(int32_t rows) {
    const int32_t before = scrollBar_.position;
    scrollBar_.SetPos(before + rows);
    if (scrollBar_.position != before) FillIcons();
}

// A result of 0 from the manager means that nothing was reordered, so nothing is redrawn or
// marked. Otherwise the new order shows at once, while sending it is left to CheckOrder or to the
// closing of the window.
void CItemWindow::ReorderOnto(int32_t draggedSerial, int32_t targetSerial) {
    if (CItemManager::Instance().ReorderInStore(draggedSerial, targetSerial) == 0) return;
    Refresh(1);
    MarkOrderChanged();
}

// Gives the item to whichever open window TakerOf picks and uses it only when none takes it. Each
// of those cases returns, so an item offered to a trade or a warehouse is not used as well, even
// when that window cannot accept it at the moment.
void CItemWindow::UseBagItem(int32_t serial) {
    CItemManager& items = CItemManager::Instance();
    const inventory::OpenTakers open{CTradeMng::Instance().WindowShown(), CWarehouseManager::Instance().WindowShown(),
                                     IsFlyGardenWareHouseOpen(),
                                     CItemTransWnd::Instance().IsOpen()};
    switch (inventory::TakerOf(open)) {
        case inventory::DoubleClickTaker::kTrade:
            // Items are added only while the own trade state is 0; in any other state the double
            // click has no effect.
            if (CTradeMng::Instance().OwnStates()[0] == 0) CTradeMng::Instance().AddFromBag(static_cast<uint32_t>(serial));
            return;
        case inventory::DoubleClickTaker::kWarehouse:
            if (!CWarehouseManager::Instance().Busy()) CWarehouseManager::Instance().PutWholeStack(static_cast<uint32_t>(serial));
            return;
        case inventory::DoubleClickTaker::kGardenWarehouse:
            FlyGardenState::Instance().PutIntoWareHouse(static_cast<uint32_t>(serial), -1);
            return;
        case inventory::DoubleClickTaker::kItemTransform:
            AddItemTransMaterial(serial);
            return;
        case inventory::DoubleClickTaker::kUse: break;
    }
    ActivateDesktop();
    items.UseItem(serial);
}

// Sorts by key 1 first and then by the toggle's next key, so the second pass starts from the same
// arrangement whatever order the bag had. The order is marked as changed without checking whether
// any item moved.
void CItemWindow::Sort() {
    CItemManager& items = CItemManager::Instance();
    items.SortStores(1);
    items.SortStores(SortKinds().NextKindKey());
    MarkOrderChanged();
    RebuildScrollRange();
    FillIcons();
}

void CItemWindow::DustBox() { SendChat(u"/dustbox"); }

// A hidden window handles no command. Commands 100 to 103 are reported as handled although nothing
// is done for them here; other unknown ones return 0.
int32_t CItemWindow::OnCommand(int32_t command) {
    if (!IsVisible()) return 0;
    if (command == kItemWindowDustBox) {
        DustBox();
        return 1;
    }
    if (command == kItemWindowSort) {
        Sort();
        return 1;
    }
    return command >= 100 && command <= 103 ? 1 : 0;
}

// Nothing goes out until order_ reports the order as due at this time. One that is still waiting
// when the window closes is sent by SaveAndSendOrder.
void CItemWindow::CheckOrder(uint32_t nowMs) {
    if (order_.Due(nowMs)) CItemManager::Instance().SendBodyStoreOrder();
}

// Replaces the captured icon with mirror_, a copy of it. Scrolling fills the grid's icons with
// other records, so without the copy a drag that began on one item would carry another after the
// first scrolled row.
void CItemWindow::FollowDrag() {
    const vanta::UIState& ui = vanta::GetUIState();
    // Once the mirror holds the capture there is nothing left to do, so the copy is made only once
    // for each drag.
    if (ui.captureMode != vanta::kCaptureIcon || ui.captureCtrl == nullptr || ui.captureCtrl == &mirror_) return;
    if (ui.captureCtrl->id != kInventoryIconId || ui.captureCtrl->parent != this) return;
    // The cast relies on the tests above: under this window only the grid's icons and the mirror
    // are created with this id, and the mirror has been ruled out.
    const auto* dragged = static_cast<const CInventoryIcon*>(ui.captureCtrl);
    mirror_.SetItem(dragged->serial, dragged->master, dragged->attachedItemId);
    mirror_.badgeValue = dragged->badgeValue;
    mirror_.ShowWindow(0);
    mirror_.EnableWindow(0);
    vanta::GetUIState().captureCtrl = &mirror_;
}

// Scrolls one row at a time while an item is dragged near the top or bottom of the scroll bar. The
// timer runs down without a drag too, so a new drag need not wait. With frames of 16 ms the next
// step comes in the seventh frame: 0.1 - 7 * 0.016 = -0.012.
void CItemWindow::AutoScroll(float seconds) {
    const vanta::UIState& ui = vanta::GetUIState();
    autoScrollTimer_ -= seconds;
    if (ui.captureMode != vanta::kCaptureIcon || ui.captureCtrl == nullptr || ui.captureCtrl->id != kInventoryIconId ||
        autoScrollTimer_ > 0) {
        return;
    }
    const vanta::Point cursor = vanta::GetCursorClientPos();
    const Rect bar = scrollBar_.GetAbsRect();
    const Rect abs = GetAbsRect();
    // The cursor may be anywhere between the window's left edge and the bar's right edge, not just
    // over the bar. Outside that span the timer is not restarted.
    if (cursor.x < abs.left || cursor.x > bar.right) return;
    // With the bar's top at y 300, a cursor from y 290 to 310 scrolls up. The top is tested first,
    // so it wins if the bar is so short that both bands overlap.
    if (std::abs(cursor.y - bar.top) <= kAutoScrollBand) {
        ScrollBy(-1);
    } else if (std::abs(cursor.y - bar.bottom) <= kAutoScrollBand) {
        ScrollBy(1);
    }
    // Restarted between the two bands as well, so after moving into a band the first step can take
    // up to 0.1 seconds.
    autoScrollTimer_ = kAutoScrollStep;
}

// Does its own work only while the window is visible; the base update runs in any case.
int32_t CItemWindow::Update() {
    if (IsVisible()) {
        const uint32_t now = platform::TimeGetTime();
        CheckOrder(now);
        // The first frame after opening has no earlier time and counts as 0 seconds. The
        // subtraction is unsigned, so the difference stays right when the millisecond clock wraps
        // around.
        const float seconds = lastFrameMs_ == 0 ? 0.0f : static_cast<float>(now - lastFrameMs_) / 1000.0f;
        lastFrameMs_ = now;
        if (GetActiveWindow() == this) {
            // Must come before any scrolling in the frame, so that the dragged item is copied
            // before its icon is filled with another record.
            FollowDrag();
            AutoScroll(seconds);
            ScrollByWheel();
        }
        // Catches a position changed through the scroll bar itself. After ScrollBy the two values
        // already agree, so the icons are not filled twice.
        if (scrollBar_.position != lastScroll_) FillIcons();
    }
    return CCtrlDialog::Update();
}

// The frame's wheel turn scrolls a row while the cursor lies over the grid's
// content area; the frame update runs it only for the active window.
void CItemWindow::ScrollByWheel() {
    // The cursor is tested against the hidden content panel, which is why each layout must keep
    // that panel's rectangle in step with the grid. A turn of any size moves one row; a negative
    // one goes towards the end of the bag.
    const int32_t wheel = GetMouseWheelDelta();
    if (wheel == 0) return;
    platform::Point cursor{};
    GetMousePos(&cursor);
    if (content_.GetAbsRect().Contains(cursor)) ScrollBy(wheel < 0 ? 1 : -1);
}

// The turn itself is read by the frame update; the message only keeps it
// from reaching the field's camera.
int32_t CItemWindow::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

// Writes the limited size back through the pointers, using the same limits that OpenItemWindow
// applies to a kept size.
void CItemWindow::OnSizing(int32_t* width, int32_t* height) {
    const inventory::Size s = inventory::ClampSize({*width, *height});
    *width = s.width;
    *height = s.height;
}

// Derives the column and row counts from the new size. When either count changes the whole grid is
// laid out again; otherwise only the parts tied to the window's edges move. It stops after the
// base call while the window resizes itself, or while the scroll bar does not exist and there is
// nothing to place.
void CItemWindow::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    if (laying_ || !scrollBar_.IsCreated()) return;
    const int32_t columns = inventory::ColumnsForWidth(Width());
    const int32_t rows = inventory::RowsForHeight(Height(), rows_);
    if (columns != columns_ || rows != rows_) {
        columns_ = columns;
        rows_ = rows;
        LayoutGrid(false);
        return;
    }
    content_.SetWindowPos(0, 0, kContentTop, Width(), rows_ * inventory::kIconSize + 22 + kTabStrip, vanta::kPlaceOnly);
    const Rect page = PageRect();
    scrollBar_.SetWindowPos(0, page.right - 21, page.top + 5, kScrollWidth, rows_ * inventory::kIconSize, vanta::kPlaceOnly);
    PlaceBottomRow();
}

// Counted when the tooltip is asked for, so the number follows equipment changes without the tool
// being registered again.
std::u16string CItemWindow::CountToolTip() const {
    CItemManager& items = CItemManager::Instance();
    int32_t filled = items.CountFilledEquipSlots();
    if (demonRace_) filled += items.CountFilledDemPartSlots();
    return FillTextArguments(TextOf("GAME_ITEMWND_HASEQUIPNUM"), {TextArgument::Number(filled)}, 128);
}

int32_t CItemWindow::GetToolTip(int32_t key, void* request, int32_t extra) {
    if (key == kItemWindowCountLabel && request != nullptr) {
        // The request receives only a pointer to the characters. Static storage keeps them in
        // place after the return, until the next request on the same thread replaces them.
        thread_local std::u16string text;
        text = CountToolTip();
        static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
        return 1;
    }
    return CCtrlDialog::GetToolTip(key, request, extra);
}

// The payload comes first and the capacity second; DrawGauges picks each gauge's place by this
// order. Without an own player both gauges are returned empty.
std::array<inventory::LoadGauge, 2> CItemWindow::LoadGauges() const {
    // Holdings words: the payload and the capacity in use, then their limits.
    constexpr int32_t kPayloadWord = 0, kCapacityWord = 4, kPayloadLimitWord = 8, kCapacityLimitWord = 12;
    const CMyPlayerChara* me = OwnPlayerChara();
    if (me == nullptr) return {};
    const HoldingsBlock& h = me->GetHoldings();
    return {inventory::LoadGaugeOf(h.Word(kPayloadWord), h.Word(kPayloadLimitWord)),
            inventory::LoadGaugeOf(h.Word(kCapacityWord), h.Word(kCapacityLimitWord))};
}

// Each gauge's numbers start 22 pixels to the right of its picture: 30 against 8 and 120 against
// 98. An exceeded limit switches both numbers to digit set 1, while the slash stays in set 4.
void CItemWindow::DrawGauges(const Rect& content) {
    const std::array<inventory::LoadGauge, 2> gauges = LoadGauges();
    for (size_t g = 0; g < gauges.size(); ++g) {
        const int32_t x = content.left + (g == 0 ? 30 : 120);
        const int32_t set = gauges[g].over ? 1 : 4;
        UINumberImage::DrawNumberEx(x, content.top - 1, gauges[g].current, 4, set, 0, false);
        UINumberImage::DrawGlyph(x + 32, content.top - 1, kItemWindowSlashGlyph, 4);
        UINumberImage::DrawNumberEx(x + 32, content.top - 1, gauges[g].maximum, 4, set, 0, false);
    }
}

// Draws the numbers and sprites that are not controls of their own, in absolute coordinates. The
// count and the gold are measured from the bottom edge so that they follow a resize: with the
// bottom at 500 they are drawn at 466 and 482. Without an own player only the base drawing is
// done.
void CItemWindow::DrawAlt() {
    CCtrlDialog::DrawAlt();
    if (!OwnPlayerExists()) return;
    const Rect abs = GetAbsRect();
    const Rect content{abs.left, abs.top + kContentTop, abs.right, abs.top + kContentTop + 20};
    DrawGauges(content);
    if (frameSprite_.texture != nullptr) {
        // A sprite without a usable height is drawn 4 pixels high.
        const int32_t h = frameSprite_.height > 0 ? frameSprite_.height : 4;
        vanta::DrawImageStretched(frameSprite_, abs.left, content.top + 21, abs.right, content.top + 21 + h, 1.0f,
                                  0xFFFFFFFF);
    }
    CItemManager& items = CItemManager::Instance();
    const int32_t held = items.CountOwnedItems();
    UINumberImage::DrawNumberEx(abs.left + 137, abs.bottom - 34, held, 3, 4, 0, false);
    UINumberImage::DrawGlyph(abs.left + 163, abs.bottom - 34, kItemWindowSlashGlyph, 4);
    UINumberImage::DrawNumberEx(abs.left + 171, abs.bottom - 34, inventory::kHeldMaximum, 3, 4, 0, false);
    const int64_t gold = CMainWin::Instance().gold;
    UINumberImage::DrawNumberEx(abs.left + 105, abs.bottom - 18, gold, 12, 4, 0, true);
    if (goldSprite_.texture != nullptr) {
        vanta::DrawImageStretched(goldSprite_, abs.left + 195, abs.bottom - 18, abs.left + 267, abs.bottom - 6, 1.0f,
                                  0xFFFFFFFF);
    }
}

// Also called back by the placement that tracks the window, so it tests for an existing window
// itself. The size is remembered only while sizeMode_ is 0; the position is remembered either way.
void CItemWindow::SavePlace() {
    if (!IsCreated()) return;
    WindowPlacement& p = Place();
    p.Remember(rect.left, rect.top);
    WriteSettingInt(kItemWinSection, "Style", 1);
    if (sizeMode_ == 0) p.RememberSize(Width(), Height());
}

// Has to run before Destroy: once the window is gone, the test at the top would skip both the
// saving and the sending. An order still waiting is sent now instead of being left until it is
// due.
void CItemWindow::SaveAndSendOrder() {
    if (!IsCreated()) return;
    SavePlace();
    if (order_.TakeOnClose()) CItemManager::Instance().SendBodyStoreOrder();
}

void CItemWindow::OnCancel() { CloseItemWindow(); }

// The caption's close icon closes the bag the way its closer does: the
// place is kept and a waiting bag order goes out before the window goes.
int32_t CItemWindow::OnButtonIcon(int32_t type) {
    if (type == vanta::kIconTypeClose) SaveAndSendOrder();
    return CCtrlDialog::OnButtonIcon(type);
}

// Takes the item pointers out of the icons, since this object lives on after the window. A scroll
// mark of -1 matches no real position, and a frame time of 0 keeps the time spent closed from
// counting as one long frame.
void CItemWindow::OnDestroy() {
    for (CInventoryIcon& icon : icons_) icon.SetItem(0, nullptr, 0);
    lastScroll_ = -1;
    lastFrameMs_ = 0;
    CCtrlDialog::OnDestroy();
}

// ---- opener and closer ----

void OpenItemWindow() {
    // An open bag is only activated; its place, size and scroll position are left alone.
    CItemWindow& w = CItemWindow::Instance();
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr) return;
    const LayoutBox base = GetLayoutBox(ItemLayout(), u"BASE");
    WindowPlacement& p = Place();
    // The default place puts the bag at the right edge of the desktop: with a right edge of 1920,
    // a base width of 240 and a margin of 10, x is 1670.
    if (p.Unread()) {
        p.Read(DesktopRight() - base.cx - RightMargin(), base.py);
        p.ReadSize(base.cx, base.cy + 20);
    }
    // A place set before the first opening keeps the widest, lowest bag.
    if (p.SizeUnread()) p.KeepSize(inventory::kMaxWidth, inventory::kMinHeight);
    // The size is limited before the place, because ClampToDesktop needs the final width and
    // height to fit the window onto the desktop.
    const inventory::Size size = inventory::ClampSize({p.width, p.height});
    p.KeepSize(size.width, size.height);
    p.ClampToDesktop(size.width, size.height);
    vanta::WindowCreateParams params{7, kTagSirk, -1, 0};
    if (!w.Create(TextOf("GAME_ITEM_TITLE").c_str(), kItemWinStyle,
                  Rect{p.x, p.y, p.x + size.width, p.y + size.height}, desktop, kItemWindowId, &params)) {
        return;
    }
    // LayoutGrid reads the button's state and both counts, so all three must be set before the
    // call. With any other state the bag would open without rows.
    w.rowButton_.state = 1;
    w.columns_ = inventory::ColumnsForWidth(size.width);
    w.rows_ = inventory::RowsForHeight(size.height, w.rows_);
    w.LayoutGrid(true);
    w.SaveAndSendOrder();
    w.sizeMode_ = 0;
    w.laying_ = true;
    // The full layout has fitted the height to whole rows; this brings back the kept height if
    // that is larger. It is taken from the local size because the save just above may have changed
    // the one in the placement.
    w.SetWindowPos(0, 0, 0, size.width, std::max(w.Height(), size.height), vanta::kSizeOnly);
    w.laying_ = false;
    // OnSize was held back during the resize, so the bottom row has to be moved to the new height
    // here.
    w.PlaceBottomRow();
    p.Track(&w, [] { CItemWindow::Instance().SavePlace(); });
}

void CloseItemWindow() {
    CItemWindow& w = CItemWindow::Instance();
    if (!w.IsCreated()) return;
    w.SaveAndSendOrder();
    w.Destroy();
}

void ToggleItemWindow() {
    if (IsItemWindowOpen()) {
        CloseItemWindow();
    } else {
        OpenItemWindow();
    }
}

bool IsItemWindowOpen() { return CItemWindow::Instance().IsCreated(); }

// A negative coordinate leaves that part of the place unchanged. While the window is closed only
// the kept placement is updated.
void SetItemWindowPosition(int32_t x, int32_t y) {
    WindowPlacement& p = Place();
    if (x >= 0) p.x = x;
    if (y >= 0) p.y = y;
    CItemWindow& w = CItemWindow::Instance();
    if (x >= 0 && w.IsCreated()) w.SetWindowPos(0, p.x, p.y, 0, 0, vanta::kMoveOnly);
}

// Puts the right edge at the margin in both cases. An open window is measured by its real width, a
// closed one by the kept width, or by kMaxWidth while no size is known, as OpenItemWindow does.
// With a desktop of 1920, a margin of 10 and a width of 300, x becomes 1610.
void ResetItemWindowPosition() {
    const LayoutBox base = GetLayoutBox(ItemLayout(), u"BASE");
    CItemWindow& w = CItemWindow::Instance();
    WindowPlacement& p = Place();
    if (w.IsCreated()) {
        w.SetWindowPos(0, DesktopRight() - RightMargin() - w.Width(), base.py, 0, 0,
                       vanta::kMoveOnly);
        return;
    }
    const int32_t width = p.Unread() || p.SizeUnread() ? inventory::kMaxWidth : p.width;
    p.x = DesktopRight() - RightMargin() - width;
    p.y = base.py;
}

// Records whether the bag is open at the moment of the call, so it has to run before the windows
// are closed if an open bag is to be remembered.
void SaveItemWindowVisible() { WriteSettingInt(kItemWinSection, "visible", IsItemWindowOpen() ? 1 : 0); }

// Forgets only the kept place and the sort toggle; a window that is open is not touched.
void ResetItemWindowState() {
    Place().Forget();
    SortKinds().Reset();
}

namespace {

// One family window in the shell's close orders; it keeps the player free
// to act unless a test says otherwise; a field window also closes with the map.
void RegisterItemFamilyWindow(const char* name, void (*close)(), std::function<bool()> isOpen, int32_t order,
                              bool fieldWindow, std::function<bool()> blocksActions = [] { return false; }) {
    GameWindowEntry entry;
    entry.name = name;
    entry.close = close;
    entry.isOpen = std::move(isOpen);
    entry.blocksActions = std::move(blocksActions);
    entry.closeOrder = order;
    if (fieldWindow) entry.fieldCloseOrder = order;
    RegisterGameWindow(std::move(entry));
}

}  // namespace

// Connects the item windows to the rest of the program: their close order, named actions, the
// operations behind the quantity dialog and the hooks called with an item's serial. The hooks and
// operations look up windows and records when they run, so none of the windows has to exist yet.
void RegisterItemWindowFamily() {
    RegisterItemFamilyWindow("CItemUseMsgWnd", CloseItemUseMsgWnd, [] { return CItemUseMsgWnd::Instance().IsOpen(); },
                             window_order::kItemUseMessage, false,
                             [] { return !CItemUseMsgWnd::Instance().IsAccepted(); });
    RegisterItemFamilyWindow("ItemWindow", CloseItemWindow, IsItemWindowOpen, window_order::kItem, false);
    RegisterItemFamilyWindow("MoveItem", CloseMoveItem, IsItemQuantityDialogOpen, window_order::kItem + 1, true);
    RegisterItemFamilyWindow("ItemInfo", CloseItemInfo, IsItemInfoOpen, window_order::kItemDetail, false);
    // The open test is passed a second time as blocksActions, so the player cannot act while this
    // window is open. Entries that leave the argument out never block.
    RegisterItemFamilyWindow("WarehouseWnd", CloseWarehouseWnd, IsWarehouseWndOpen, window_order::kItemDetail + 1, true,
                             IsWarehouseWndOpen);
    RegisterItemFamilyWindow("WarehouseMoveWnd", CloseWarehouseMoveWnd, IsWarehouseMoveWndOpen,
                             window_order::kItemDetail + 1, true);
    RegisterItemFamilyWindow("ItemDeliveryWnd", CloseItemDeliveryWnd, IsItemDeliveryWndOpen,
                             window_order::kItemDetail + 1, true);
    RegisterItemFamilyWindow("ItemUnlockWnd", CloseItemUnlockWnd, IsItemUnlockWndOpen,
                             window_order::kItemDetail + 1, true);
    RegisterItemFamilyWindow("ItemSelectWnd", CloseItemSelectWnd, IsItemSelectWndOpen, window_order::kItemDetail + 1,
                             true);
    RegisterItemFamilyWindow("TradeWnd", CloseTradeWnd, IsTradeWndOpen, window_order::kItemDetail + 2, true,
                             IsTradeWndOpen);
    RegisterItemFamilyWindow("SyntheDlg", CloseSyntheDlg, IsSyntheDlgOpen, window_order::kItemDetail + 1, true);
    RegisterItemFamilyWindow("RecipeWnd", CloseRecipeWnd, IsRecipeWndOpen, window_order::kItemDetail + 1, true);
    RegisterItemFamilyWindow("RecipeListDlg", CloseRecipeListWindows, IsRecipeListDlgOpen, window_order::kItemDetail + 1,
                             true);
    RegisterItemFamilyWindow("ArmorFusionWnd", CloseArmorFusionWnd, IsArmorFusionWndOpen, window_order::kItemDetail + 1,
                             true, IsArmorFusionWndOpen);
    RegisterItemFamilyWindow("DemArmorFusionWnd", CloseDemArmorFusionWnd, IsDemArmorFusionWndOpen,
                             window_order::kItemDetail + 1, true, IsDemArmorFusionWndOpen);
    RegisterItemFamilyWindow("ReinforceWnd", CloseReinforceWnd, IsReinforceWndOpen, window_order::kItemDetail + 1, true,
                             IsReinforceWndOpen);
    RegisterItemFamilyWindow("ReinforceResultWnd", CloseReinforceResultWnd, IsReinforceResultWndOpen,
                             window_order::kItemDetail + 1, true);
    RegisterItemFamilyWindow("RepairWnd", CloseRepairWindows, IsRepairWndOpen, window_order::kItemDetail + 1, true,
                             IsRepairWndOpen);
    // Shares its closer with the other two repair entries, so closing any of them runs the same
    // routine. Only the entry for RepairWnd blocks actions.
    RegisterItemFamilyWindow("PetRepairWnd", CloseRepairWindows, IsPetRepairWndOpen, window_order::kItemDetail + 1, true);
    RegisterItemFamilyWindow("PetRepairSetWnd", CloseRepairWindows, IsPetRepairSetWndOpen, window_order::kItemDetail + 1,
                             true);
    RegisterItemChoiceListWindows();
    RegisterItemFamilyWindow("SetExpansionWnd", CloseSetExpansionWnd, IsSetExpansionWndOpen,
                             window_order::kItemDetail + 1, true);
    RegisterItemFamilyWindow("ItemExChgWnd", CloseItemExChgWnd, IsItemExChgWndOpen, window_order::kItemDetail + 1,
                             true);
    RegisterItemTransformWindows();
    RegisterRecycleWindows();
    RegisterWindowAction("RefreshSynthesisWnd", UpdateSyntheLevelStates);
    RegisterWindowAction("RefreshReinforceWnd", CReinforceWnd::RefreshTexts);
    RegisterWindowAction("OpenItemWindow", OpenItemWindow);
    RegisterWindowAction("CloseItemWindow", CloseItemWindow);
    RegisterWindowAction("ToggleItemWindow", ToggleItemWindow);
    RegisterSlashCommand(u"/ui_item", ToggleItemWindow);
    RegisterWindowAction("ResetItemWindowPosition", ResetItemWindowPosition);
    RegisterWindowAction("SaveItemWindowVisible", SaveItemWindowVisible);
    RegisterWindowAction("RelayoutItemWindow", [] { CItemWindow::Instance().Relayout(); });
    // The server's open-window request (menu id 2) places the bag first.
    RegisterMenuWindow(kItemWindowMenuId, PlacedMenuWindow(SetItemWindowPosition, OpenItemWindow, CloseItemWindow));
    RegisterItemManagerMoveOperations();
    // The mode number in a move request selects the operation that receives its count and serial:
    // here 4 puts items into the warehouse and 5 takes them out.
    SetMoveItemOperation(4, [](const MoveItemRequest& r) {
        CWarehouseManager::Instance().RequestMove(r.count, r.serial, kWarehousePutIn);
    });
    SetMoveItemOperation(5, [](const MoveItemRequest& r) {
        CWarehouseManager::Instance().RequestMove(r.count, r.serial, kWarehouseTakeOut);
    });
    SetMoveItemOperation(kWarehouseMoveQuantityMode,
                         [](const MoveItemRequest& r) { WarehouseMoveCount(r.serial, r.count); });
    // One operation serves both modes, passing 0 for mode 23 and 1 for mode 24. The window is
    // tested when the operation runs, because it may have been closed since the count was asked
    // for.
    for (const int32_t mode : {23, 24}) {
        SetMoveItemOperation(mode, [](const MoveItemRequest& r) {
            if (IsItemDeliveryWndOpen()) CItemDeliveryWnd::Instance().MoveCount(r.count, r.serial, r.mode == 23 ? 0 : 1);
        });
    }
    SetMoveItemOperation(6, [](const MoveItemRequest& r) { CTradeMng::Instance().AddPieces(r.serial, r.count); });
    SetMoveItemOperation(7, [](const MoveItemRequest& r) { CTradeMng::Instance().ReturnPieces(r.serial, r.count); });
    // If the record is not found the dialog still opens, with a null master and a value of 0. The
    // held count comes from the caller, not from the record.
    GetItemWindowHooks().askMoveCount = [](uint32_t serial, int32_t held, int32_t mode, int32_t target) {
        const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
        OpenMoveItem(serial, r ? r->Master : nullptr, held, mode, target, r ? static_cast<int32_t>(r->Value1) : 0);
    };
    // The info window is refreshed only when it shows this very item; a change to any other item
    // leaves it alone.
    GetItemWindowHooks().refreshItemInfo = [](uint32_t serial) {
        if (CItemInfo::Instance().Serial() == static_cast<int32_t>(serial)) CItemInfo::Instance().Refresh();
    };
    GetItemWindowHooks().confirmTimedUse = [](uint32_t serial) { OpenItemUseMsgWnd(serial); };
    GetItemWindowHooks().cancelQuantityFor = [](uint32_t serial) { CMoveItem::Instance().CancelFor(serial); };
    // A drop asks first: the box's OK runs the drop again, confirmed (or,
    // for a partner, with its next question).
    GetItemWindowHooks().confirmDrop = [](const std::u16string& text, uint32_t serial, int32_t count, int32_t mode) {
        // The record is looked up again by its serial. If the item has gone in the meantime no box
        // appears, and so the drop is not carried out.
        const ItemRecord* record = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
        if (record == nullptr) return;
        ShowDropItemMsgBox(record, static_cast<uint16_t>(count), text.c_str(), mode, static_cast<int32_t>(serial));
    };
    SetItemDropRoutine([](const void*, int32_t serial, int32_t count, bool confirmed, int32_t mode) {
        CItemManager::Instance().DropItemRequest(serial, static_cast<int16_t>(count), confirmed, mode);
    });
}
