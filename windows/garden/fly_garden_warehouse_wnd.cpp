// The flying garden's warehouse window and the garden icon.
#include <algorithm>
#include <cstdio>

#include "core/fs/settings_store.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/garden/fly_garden_state.h"
#include "windows/garden/fly_garden_windows.h"
#include "windows/item/quantity_dialog.h"

using vanta::Rect;

namespace {

constexpr const char* kGardenWhSection = "FlyingGardenWH";
constexpr uint32_t kGardenWhStyle = 0x12C40000u;
constexpr int32_t kGardenWhWindowId = 3105;
constexpr int32_t kFlyGardenEquipMenuId = 21;
constexpr int32_t kGardenWhBarId = 3107;
constexpr int32_t kGardenWhLabelId = 3105;
constexpr uint32_t kGardenWhText = 0xFF86411F;
constexpr uint32_t kGardenRecordDimmed = 0x2;
constexpr uint32_t kGardenMasterStacks = 0x4;
// The store kind that stands for bag index 0; OnDrop subtracts it, so kind 4 becomes index 2.
constexpr int32_t kGardenBagCodeFirst = 2;

// The window's place and height, read once from the settings and kept.
WindowPlacement& WhPlace() {
    static WindowPlacement place(kGardenWhSection);
    return place;
}
// Holds kUnread until the first opening reads the setting; from then on the kept value is used,
// and ResetFlyGardenWindowPlaces puts the marker back.
int32_t& WhHeight() {
    static int32_t height = WindowPlacement::kUnread;
    return height;
}

// Climbs from the control through its parents, the control itself included; null gives false. Both
// garden windows use the same icon class, so the window found here decides what an icon's drop or
// use means.
bool IsWarehouseCtrl(const vanta::CCtrlBase* ctrl) {
    for (const vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CFlyGardenWareHouseWnd::Instance()) return true;
    }
    return false;
}

bool IsEquipCtrl(const vanta::CCtrlBase* ctrl) {
    for (const vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CFlyGardenEquipWnd::Instance()) return true;
    }
    return false;
}

// The request names the item by serial, so one that has gone since the dialog opened is simply not
// found and nothing is sent.
void PutQuantity(const MoveItemRequest& request) { FlyGardenState::Instance().PutIntoWareHouse(request.serial, request.count); }

void TakeQuantity(const MoveItemRequest& request) {
    FlyGardenState::Instance().TakeFromWareHouse(request.serial, request.target, request.count);
}

// Keeps and writes the window's place and height.
void WriteGardenWarehousePlace(const CFlyGardenWareHouseWnd& window) {
    WhPlace().Remember(window.rect.left, window.rect.top);
    WhHeight() = window.rect.bottom - window.rect.top;
    WriteSettingInt(kGardenWhSection, "cy", WhHeight());
}

}  // namespace

// ---- the icon ----

void CFlyGardenIcon::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // Handles dragging out of a garden window, and just onto inventory icons; the way in arrives
    // as a message in OnMessage.
    if (target == nullptr || target->id != kInventoryIconId) return;
    if (IsEquipCtrl(this)) {
        // Taking off goes by item id, since UnequipItem finds the slot from the item's kind.
        if (master != nullptr) FlyGardenIconAction(2, static_cast<uint32_t>(master->id), 0);
        return;
    }
    if (!IsWarehouseCtrl(this) || serial == 0) return;
    const auto* icon = dynamic_cast<const CItemIcon*>(target);
    // A target that is not a CItemIcon counts as the first bag. A store kind of 3 gives bag index
    // 1; one below 2 gives a negative index, which TakeFromWareHouse refuses.
    const int32_t bagCode = icon != nullptr ? icon->storeKind : kGardenBagCodeFirst;
    FlyGardenIconAction(4, static_cast<uint32_t>(serial), bagCode - kGardenBagCodeFirst);
}

void CFlyGardenIcon::Use() {
    // Refresh fills unused icons with serial 0 and no master, so using an empty place stops here.
    if (master == nullptr || serial == 0) return;
    if (IsEquipCtrl(this)) {
        FlyGardenIconAction(2, static_cast<uint32_t>(master->id), 0);
    } else if (IsWarehouseCtrl(this)) {
        // No target bag is known for a use, so the item goes to bag index 0.
        FlyGardenIconAction(4, static_cast<uint32_t>(serial), 0);
    }
}

int32_t CFlyGardenIcon::GetToolTip(int32_t key, void* request, int32_t extra) {
    // Cleared first so that an icon since emptied or given another item does not keep the earlier
    // record. The pointer is looked up anew on each call because changes to the warehouse list can
    // invalidate it.
    recordOverride = nullptr;
    if (master != nullptr) {
        const auto s = static_cast<uint32_t>(serial);
        if (const ItemRecord* stored = FlyGardenState::Instance().FindItem(s)) {
            recordOverride = stored;
        } else {
            // A serial not in the warehouse list is looked for among the player's own items.
            recordOverride = CItemManager::Instance().FindItem(serial);
        }
    }
    return CItemIcon::GetToolTip(key, request, extra);
}

int32_t CFlyGardenIcon::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    // The low 16 bits of wParam hold the id of the icon the drop came from, and lParam the item's
    // serial. The message goes on to the base class whether or not it was acted on.
    if (message == kIconDropMessage && (wParam & 0xFFFF) == static_cast<uint64_t>(kInventoryIconId)) {
        const auto dropped = static_cast<uint32_t>(lParam);
        if (IsEquipCtrl(this)) {
            FlyGardenIconAction(1, dropped, 0);
        } else if (IsWarehouseCtrl(this)) {
            FlyGardenIconAction(3, dropped, 0);
        }
    }
    return CItemIcon::OnMessage(message, wParam, lParam, result);
}

// ---- the warehouse window ----

CFlyGardenWareHouseWnd& CFlyGardenWareHouseWnd::Instance() {
    static CFlyGardenWareHouseWnd window;
    return window;
}

int32_t CFlyGardenWareHouseWnd::RowsForHeight(int32_t height) {
    // 55 pixels of the height are not used for rows: a height of 120 gives 65 / 36 = 1 row, and
    // 345 gives 290 / 36 = 8, which is also the cap of 40 / 5.
    return std::clamp((height - 55) / kIconStep, 0, kIcons / kColumns);
}

int32_t CFlyGardenWareHouseWnd::OnCreate() {
    // Paired with ResumeAutoFocus below; an early return between the two would leave auto focus
    // suspended.
    vanta::SuspendAutoFocus();
    for (int32_t i = 0; i < kIcons; ++i) {
        CFlyGardenIcon& icon = icons_[static_cast<size_t>(i)];
        // Fills row by row: icon 7 is in column 2 of row 1, at x = 10 + 72 = 82 and y = 40 + 36 =
        // 76.
        const int32_t x = 10 + kIconStep * (i % kColumns), y = 40 + kIconStep * (i / kColumns);
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + kIconStep, y + kIconStep}, this, kIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    bar_.Create(vanta::kStyleVisible, Rect{w - 21, 40, w - 5, h - 15}, this, kGardenWhBarId);
    bar_.SetImages(97);
    label_.Create(vanta::kStyleVisible, LookupTextF("%s", "GAME_FLYGARDEN_WH_TEXT").c_str(), Rect{11, 21, 70, 33}, this,
                  kGardenWhLabelId);
    label_.textFormat = 0;  // the caption starts at the left of its box
    if (CdxTexFont* f = vanta::GetTexFont(1)) label_.SetFont(f);
    label_.SetColor(kGardenWhText);
    topRow_ = 0;
    // Has to follow the creation of the icons and the bar, as it shows or hides the former and
    // sizes the latter.
    LayoutRows(true);
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

void CFlyGardenWareHouseWnd::LayoutRows(bool showIcons) {
    const int32_t h = Height(), w = Width();
    shownRows_ = RowsForHeight(h);
    if (showIcons) {
        // All 40 icons exist at every height; those below the last full row are hidden. One row
        // leaves icons 0 to 4 visible.
        for (int32_t i = 0; i < kIcons; ++i) icons_[static_cast<size_t>(i)].ShowWindow(i < shownRows_ * kColumns ? 1 : 0);
    }
    // A layout that comes before the bar is created ends here with the icons already set.
    if (!bar_.IsCreated()) return;
    // The height is kept at 1 pixel or more even when no row fits.
    bar_.SetWindowPos(0, w - 21, 40, 16, std::max(shownRows_ * kIconStep, 1), vanta::kPlaceOnly);
    // The bar counts in rows, not items or pixels. Page and range are set before ClampPos so that
    // the position is fitted to the new values.
    bar_.page = std::max(shownRows_, 1);
    // An empty list still gives a range of 1, because -1 / 5 is 0 in C++; 5 items give 1 and 6
    // give 2.
    bar_.SetRange(0, RangeForItems(static_cast<int32_t>(FlyGardenState::Instance().Items().size())));
    bar_.ClampPos();
    bar_.UpdateThumb();
}

// Fills the icons from the shared list, starting at the row the bar stands on. It also fills the
// hidden icons, so a taller window can show more rows through LayoutRows without another refresh.
void CFlyGardenWareHouseWnd::Refresh() {
    if (!IsCreated()) return;
    const std::vector<ItemRecord>& items = FlyGardenState::Instance().Items();
    const int32_t range = RangeForItems(static_cast<int32_t>(items.size()));
    if (bar_.max != range) bar_.SetRange(0, range);
    // Taking over the bar's position here keeps Update from seeing a difference and refreshing
    // again.
    topRow_ = bar_.position;
    size_t icon = 0;
    // With top row 2 the first icon shows item 10. The lower bound of 0 matters because a negative
    // row would turn into a huge size_t.
    for (size_t i = static_cast<size_t>(std::max(topRow_, 0)) * kColumns; i < items.size() && icon < icons_.size(); ++i) {
        const ItemRecord& r = items[i];
        // A skipped record does not use up an icon, so the grid shows no gap.
        if (r.Master == nullptr) continue;
        CFlyGardenIcon& c = icons_[icon++];
        c.SetItem(static_cast<int32_t>(r.Serial), r.Master, static_cast<int32_t>(r.Value1));
        c.badgeValue = (r.Master->itemFlags & kGardenMasterStacks) != 0 ? r.Count : 1;
        c.dimmed = (r.ItemFlags & kGardenRecordDimmed) != 0 ? 1 : 0;
    }
    // Icons left over are emptied, or they would go on showing and acting on items that have moved
    // or gone.
    for (; icon < icons_.size(); ++icon) {
        icons_[icon].SetItem(0, nullptr, 0);
        icons_[icon].badgeValue = 0;
        icons_[icon].dimmed = 0;
    }
}

std::u16string CFlyGardenWareHouseWnd::FillText() const {
    char text[32];
    const FlyGardenState& s = FlyGardenState::Instance();
    // 12 items of 40 read " 12/ 40". The text is plain ASCII, so it can be widened character by
    // character, and two int32_t values with the slash fit the 32 bytes.
    std::snprintf(text, sizeof text, "%3d/%3d", static_cast<int32_t>(s.Items().size()), s.Capacity());
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void CFlyGardenWareHouseWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    // The text box needs absolute coordinates, unlike the child controls, which are placed
    // relative to the window.
    const Rect abs = GetAbsRect();
    if (CdxTexFont* f = vanta::GetTexFont(1)) {
        const std::u16string fill = FillText();
        const Rect box{abs.left + 120, abs.top + 26 - 4, abs.left + 200, abs.top + 38};
        f->DrawTextRect(&box, 1.0f, kGardenWhText, fill.c_str(), 0);
    }
}

int32_t CFlyGardenWareHouseWnd::Update() {
    // Picks up moves of the bar that did not come through OnMouseWheel, by comparing its position
    // with the row last drawn. This runs just for the visible, active window.
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this && bar_.position != topRow_) {
        topRow_ = bar_.position;
        Refresh();
    }
    return CCtrlDialog::Update();
}

void CFlyGardenWareHouseWnd::OnSizing(int32_t* width, int32_t* height) {
    // The width is fixed because the grid has five columns; only the height can change, from 120
    // to 345.
    if (width != nullptr) *width = kWidth;
    if (height != nullptr) *height = std::clamp(*height, kMinHeight, kMaxHeight);
}

void CFlyGardenWareHouseWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size change can arrive before OnCreate has made the icons. If the layout moves the bar's
    // position, topRow_ still holds the old row and Update refreshes the icons.
    if (icons_[0].IsCreated()) LayoutRows(true);
}

int32_t CFlyGardenWareHouseWnd::OnMouseWheel(uint32_t, int32_t delta, int32_t x, int32_t y) {
    if (!ContainsPoint(x, y)) return 0;
    // One notch of the wheel is 120; a smaller delta gives 0 steps and is taken without scrolling.
    // A positive delta scrolls up: from position 3, 240 leads to position 1.
    const int32_t steps = delta / 120;
    if (steps == 0) return 1;
    const int32_t before = bar_.position;
    if (steps > 0 && before <= 0) return 1;
    if (steps < 0 && before >= bar_.max) return 1;
    bar_.SetPos(before - steps);
    bar_.ClampPos();
    bar_.UpdateThumb();
    topRow_ = bar_.position;
    Refresh();
    return 1;
}

void CFlyGardenWareHouseWnd::OnClose() {
    SendGardenWarehouseClose();
    // Written before the base class handles the close, so the rect saved is the one the window had
    // when closing began.
    WriteGardenWarehousePlace(*this);
    CCtrlDialog::OnClose();
}

// ---- openers ----

bool OpenFlyGardenWareHouseWnd() {
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    // An existing window is reused and comes to the front with its place and size unchanged; a
    // caller that wants it hidden does so afterwards, as BeginWareHouse does.
    if (w.IsCreated()) {
        w.Activate();
        return true;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return false;
    if (WhHeight() == WindowPlacement::kUnread) WhHeight() = ReadSettingInt(kGardenWhSection, "cy", 120);
    // The height from the settings is fitted to the limits: 50 becomes 120 and 500 becomes 345.
    const int32_t cy = std::clamp(WhHeight(), CFlyGardenWareHouseWnd::kMinHeight, CFlyGardenWareHouseWnd::kMaxHeight);
    const Rect rect = WhPlace().OpenRect(120, 100, CFlyGardenWareHouseWnd::kWidth, cy);
    if (w.Create(LookupTextF("%s", "GAME_FLYGARDEN_WAREHOUSE_WND").c_str(), kGardenWhStyle, rect, desktop,
                 kGardenWhWindowId) == 0) {
        return false;
    }
    // The callback may keep the reference, since w is the function-static window and not a local
    // object.
    WhPlace().Track(&w, [&w] { WriteGardenWarehousePlace(w); });
    return true;
}

void HideFlyGardenWareHouseWnd() {
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    // Hiding keeps the window created, so IsFlyGardenWareHouseOpen stays true and records are
    // still accepted.
    if (w.IsCreated()) w.ShowWindow(0);
}

void ShowFlyGardenWareHouseWnd() {
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    if (!w.IsCreated()) return;
    w.ShowWindow(1);
    w.Activate();
    // Refresh brings the bar's range up to date with the items that arrived while hidden, then
    // LayoutRows sets page and thumb. Icon visibility was already set on creation or resizing,
    // hence false.
    w.Refresh();
    w.LayoutRows(false);
}

void RefreshFlyGardenWareHouseWnd(bool onlyVisible) {
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    if (!w.IsCreated() || (onlyVisible && !w.IsVisible())) return;
    w.Refresh();
}

void CloseFlyGardenWareHouseWnd() {
    CFlyGardenWareHouseWnd& w = CFlyGardenWareHouseWnd::Instance();
    // The stored items stay in FlyGardenState; closing the window does not empty the list.
    if (w.IsCreated()) w.Destroy();
}

// True for a hidden window as well, because it tests creation and not visibility.
bool IsFlyGardenWareHouseOpen() { return CFlyGardenWareHouseWnd::Instance().IsCreated(); }

void CloseFlyGardenWnds() {
    for (CCtrlDialog* w : std::initializer_list<CCtrlDialog*>{&CFlyGardenWnd::Instance(), &CFlyGardenEquipWnd::Instance(),
                                                              &CFlyGardenPermissionWnd::Instance()}) {
        if (w->IsCreated()) w->Destroy();
    }
    CloseFlyGardenWareHouseWnd();
}

void ResetFlyGardenWindowPlaces() {
    // Place and height are kept apart, so both have to be dropped. A window already open does not
    // move.
    WhPlace().Forget();
    WhHeight() = WindowPlacement::kUnread;
}

void RegisterFlyGardenWindows() {
    // Ties the two dialog modes to their handlers; without this a count entered for a stack would
    // not get back to the garden requests.
    SetMoveItemOperation(FlyGardenState::kPutQuantityMode, PutQuantity);
    SetMoveItemOperation(FlyGardenState::kTakeQuantityMode, TakeQuantity);
    GameWindowEntry entry;
    entry.name = "CFlyGardenWareHouseWnd";
    // Closing through this entry also takes down the making, equipment and permission windows,
    // while isOpen reports on the warehouse alone.
    entry.close = CloseFlyGardenWnds;
    entry.isOpen = IsFlyGardenWareHouseOpen;
    entry.blocksActions = [] { return false; };
    entry.closeOrder = window_order::kItemDetail + 5;
    RegisterGameWindow(std::move(entry));
    GameWindowEntry equip;
    equip.name = "FlyGardenEquipWnd";
    equip.close = CloseFlyGardenEquipWnd;
    equip.isOpen = IsFlyGardenEquipWndOpen;
    equip.blocksActions = [] { return false; };
    RegisterGameWindow(std::move(equip));
    RegisterWindowAction("ShowFlyGardenEquipWnd", ShowFlyGardenEquipWnd);
    // The window menu's entry: the equipment window keeps no place of the
    // menu's; closing it from the menu closes it.
    RegisterMenuWindow(kFlyGardenEquipMenuId, [](int32_t open, int32_t, int32_t, int32_t) {
        if (open == 0) {
            CloseFlyGardenEquipWnd();
            return 0;
        }
        ShowFlyGardenEquipWnd();
        return 1;
    });
    // Using a garden part equips it in the equipment window.
    GetItemWindowHooks().placeGardenPart = [](uint32_t serial) {
        // The window is opened first so the player sees the slots, but EquipItem sends its request
        // whether or not the window could be made.
        if (!IsFlyGardenEquipWndOpen()) OpenFlyGardenEquipWnd();
        FlyGardenState::Instance().EquipItem(serial);
    };
    RegisterWindowAction("OpenFlyGardenPermissionWnd", OpenFlyGardenPermissionWnd);
}
