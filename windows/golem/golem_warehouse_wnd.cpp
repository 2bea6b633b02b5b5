// The golem warehouse and harvest box windows, their icons and openings.
#include <algorithm>
#include <cstdio>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_warehouse.h"
#include "windows/item/item_info.h"
#include "windows/item/quantity_dialog.h"
#include "windows/shop/shop_windows.h"

using vanta::Rect;

namespace {

constexpr const char16_t* kWarehouseLayout = u"UI_GOLEM_WAREHOUSE";
constexpr const char16_t* kHarvestLayout = u"UI_HARVESTBOX_WND";
constexpr int32_t kStoreWindowCommand = 620;
constexpr uint32_t kStoreStyle = 0x12C08000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kStoreBodyColour = 0xFF86411F;
constexpr uint32_t kStoreRedColour = 0xFFFF0000;
constexpr uint32_t kStoreHintColour = 0xFFE9CEBD;
constexpr int32_t kStoreInUseCap = 99999;
constexpr int32_t kStoreWheelSplit = 280;
constexpr int32_t kStoreReleaseLooked = 30;

// Each window's place, kept in memory only (the layout's until first closed).
WindowPlacement& WarehousePlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly();
    return place;
}
WindowPlacement& HarvestPlace() {
    static WindowPlacement place = WindowPlacement::SessionOnly();
    return place;
}

// Climbs from the control through its parents until it meets one of the two window singletons,
// which lets one icon class serve both windows. Null means the control sits in neither, and
// callers must check for it.
CGolemStoreWnd* StoreWindowOf(const vanta::CCtrlBase* ctrl) {
    for (const vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CGolemWHouseWnd::Instance()) return &CGolemWHouseWnd::Instance();
        if (c == &CHarvestBoxWnd::Instance()) return &CHarvestBoxWnd::Instance();
    }
    return nullptr;
}


// Widens each char on its own without decoding, so it is right for ASCII text alone.
std::u16string StoreAscii(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// Fails without side effects when there is no created desktop to be the parent. The layout's size
// is raised to at least 416 by 272, so a small or absent base box still leaves room for the
// controls placed at fixed positions.
bool CreateStoreWindow(CGolemStoreWnd& w, const char16_t* layout, const char* title, WindowPlacement& place) {
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return false;
    const LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(layout), u"BASE");
    const Rect rect = place.OpenRect(base.px, base.py, std::max(base.cx, 416), std::max(base.cy, 272));
    if (!w.Create(LookupTextF("%s", title).c_str(), kStoreStyle, rect, desktop, kStoreWindowCommand)) return false;
    w.Activate();
    return true;
}

// The player has already chosen the count, so this goes to TakeCount and not to TakeItem, which
// would decide about the dialog again. SendTake still looks the serial up, since the store may
// have changed while the dialog was open.
void TakeWarehouseQuantity(const MoveItemRequest& request) {
    CGolemWHouseManager::Instance().TakeCount(request.count, request.serial);
}

void TakeHarvestQuantity(const MoveItemRequest& request) {
    CHarvestBoxManager::Instance().TakeCount(request.count, request.serial);
}

}  // namespace

// ---- icons ----

void CGolemStoreCtrl::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    if (target == this || serial <= 0) return;
    // This must be set before the command goes out: the window's handler runs inside that call and
    // reads releasedOver to learn where the icon landed. A release over no control is stored as
    // -1.
    releasedOver = target != nullptr ? target->id : -1;
    CGolemStoreWnd* window = StoreWindowOf(this);
    if (window == nullptr || vanta::CCtrlBase::GetActiveWindow() != window) return;
    int64_t result = 0;
    // The icon's id and serial travel as wParam and lParam. Only the store icons' id starts a take
    // there, so dragging a taken icon moves nothing back.
    window->OnMessage(platform::WM_COMMAND, static_cast<uint64_t>(id), serial, &result);
}

// Takes the whole stack at once, since mode 0 never opens the quantity dialog. Taken icons, empty
// icons and icons of an inactive window do nothing.
void CGolemStoreCtrl::Use() {
    CGolemStoreWnd* window = StoreWindowOf(this);
    if (window == nullptr || id != CGolemStoreWnd::kStoreIconId || serial <= 0 ||
        vanta::CCtrlBase::GetActiveWindow() != window) {
        return;
    }
    window->Manager().TakeItem(static_cast<uint32_t>(serial), 0);
}

// Looks in the current taken list first, then in the warehouse records or the harvest store. Where
// bit 0 of the flags is set the tip is just the item's name; otherwise the base class builds the
// full one. Harvest entries still in the store show the name whatever their flags.
int32_t CGolemStoreCtrl::GetToolTip(int32_t key, void* request, int32_t extra) {
    CGolemStoreWnd* window = StoreWindowOf(this);
    // Icons are reused for other items as the lists scroll, so the record of an earlier tooltip
    // must not linger here.
    recordOverride = nullptr;
    if (window == nullptr || master == nullptr || request == nullptr) return CItemIcon::GetToolTip(key, request, extra);
    CGolemStoreManager& m = window->Manager();
    auto* tip = static_cast<vanta::ToolTipRequest*>(request);
    // The request receives a bare pointer to this text, so the string has to outlive the call. It
    // stays valid until the next tooltip built on the same thread overwrites it.
    thread_local std::u16string text;
    const auto s = static_cast<uint32_t>(serial);
    // A split stack has its serial in both lists, so its remaining store icon is answered by this
    // branch as well.
    if (const WarehouseEntry* e = m.FindEntry(m.CurrentTaken(), s)) {
        if ((e->flags & 1) == 0) return CItemIcon::GetToolTip(key, request, extra);
        text = master->name;
        tip->text = text.c_str();
        return 1;
    }
    if (window == &CGolemWHouseWnd::Instance()) {
        const ItemRecord* record = CGolemWHouseManager::Instance().FindItem(s);
        if (record != nullptr && (record->ItemFlags & 1) != 0) {
            text = master->name;
            tip->text = text.c_str();
            return 1;
        }
        recordOverride = record;
        return CItemIcon::GetToolTip(key, request, extra);
    }
    if (m.FindEntry(m.store, s) != nullptr) {
        text = master->name;
        tip->text = text.c_str();
        return 1;
    }
    return CItemIcon::GetToolTip(key, request, extra);
}

// The special handling is for the harvest box; warehouse icons go straight to the base class.
// Returning 1 ends the message here, so a press that matches its mouseFlags bit, or any right
// click, never reaches CIconCtrl.
int32_t CGolemStoreCtrl::OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) {
    CGolemStoreWnd* window = StoreWindowOf(this);
    if (window == &CHarvestBoxWnd::Instance()) {
        if (message == platform::WM_LBUTTONDOWN && (mouseFlags & 4) != 0) return 1;
        if (message == platform::WM_RBUTTONDOWN) {
            if ((mouseFlags & 2) != 0) return 1;
            if (master != nullptr) {
                // The item information takes the click's screen point.
                const vanta::Point at = ControlPointOnScreen(*this, x, y);
                OpenItemInfo(at.x, at.y, master, 0, 0);
            }
            return 1;
        }
    }
    return CIconCtrl::OnMouse(message, x, y, wParam, lParam);
}

// The manager holds the comment that is sent at closing, so the text is copied over whenever the
// field loses focus. Null becomes an empty string, because a u16string cannot be assigned from a
// null pointer.
void CGolemWHComment::OnKillFocus(vanta::CCtrlBase* next) {
    const char16_t* text = GetText();
    CGolemWHouseManager::Instance().comment = text != nullptr ? text : u"";
    vanta::CEditLine::OnKillFocus(next);
}

// ---- the shared window ----

int32_t CGolemStoreWnd::OnCreate() {
    // Automatic focus is held back while the children are created and given back before the base
    // class runs. The two calls form a pair, so an early return added between them would leave it
    // suspended.
    vanta::SuspendAutoFocus();
    const bool warehouse = IsWarehouse();
    tabs_[0].Create(vanta::kStyleVisible, Rect{0, 24, 64, 40}, this, 0);
    tabs_[0].SetImages(1193, 1193, 1193);
    tabs_[0].SetImageState(1);
    // The warehouse button sits 20 px lower than the harvest one, which leaves room for the
    // comment field that ends at y 266.
    golem_shop_layout::SetUpButton(ok_, this, kIdOk, {857, 859, 858, 860, 861},
                                   warehouse ? Rect{80, 268, 136, 284} : Rect{80, 248, 136, 264});
    storeBar_.Create(vanta::kStyleVisible, Rect{398, 24, 414, 280}, this, 623);
    storeBar_.SetImages(97);
    // Both bars need a page above 0, because Refresh gives a bar without one an empty range. The
    // ranges set here are starting values that the first Refresh replaces from the list sizes.
    storeBar_.page = 7;
    storeBar_.SetRange(0, 4);
    takenBar_.Create(vanta::kStyleVisible, Rect{187, 51, 203, 121}, this, 624);
    takenBar_.SetImages(97);
    takenBar_.page = 2;
    takenBar_.SetRange(0, warehouse ? 4 : 0);
    for (int32_t i = 0; i < kTakenIcons; ++i) {
        CGolemStoreCtrl& icon = taken_[static_cast<size_t>(i)];
        // Five icons to a row, 36 px apart: icon 7 is column 2 of row 1, at x 81 and y 87.
        const int32_t x = 9 + 36 * (i % 5), y = 51 + 36 * (i / 5);
        // All taken icons share one id, so a release over any cell of this grid, even an empty
        // one, counts as a take.
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + 36, y + 36}, this, kTakenIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    for (int32_t i = 0; i < kStoreIcons; ++i) {
        CGolemStoreCtrl& icon = store_[static_cast<size_t>(i)];
        const int32_t x = 216 + 36 * (i % 5), y = 26 + 36 * (i / 5);
        icon.Create(vanta::kStyleVisible, Rect{x, y, x + 36, y + 36}, this, kStoreIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    lastStore_ = lastTaken_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Rebuilds both grids from the manager's lists. It may be called with no window created and then
// does nothing. Code that changes the lists or the tab has to call it, since Update notices
// scrolling alone.
void CGolemStoreWnd::Refresh() {
    if (!IsCreated()) return;
    CGolemStoreManager& m = Manager();
    const auto range = [](vanta::CScrollBar& bar, size_t entries) {
        // One step per row of five, plus one: 23 entries give 5, and 25 give 6.
        bar.SetRange(0, bar.page > 0 ? static_cast<int32_t>(entries) / 5 + 1 : 0);
    };
    range(takenBar_, m.CurrentTaken().size());
    range(storeBar_, m.store.size());
    const auto fill = [](auto& icons, const WarehouseList& list, int32_t row) {
        size_t icon = 0;
        // The scroll position counts rows, so row 2 starts at entry 10, and a negative position is
        // read as 0. An entry without an item record is passed over without using an icon, so the
        // following ones move up and leave no gap.
        for (size_t i = static_cast<size_t>(std::max(row, 0)) * 5; i < list.size() && icon < icons.size(); ++i) {
            const WarehouseEntry& e = list[i];
            const ItemMasterRecord* master = CItemContainer::Instance().Find(static_cast<int32_t>(e.itemId));
            if (master == nullptr || master->id != static_cast<int32_t>(e.itemId)) continue;
            icons[icon].SetItem(static_cast<int32_t>(e.serial), master, static_cast<int32_t>(e.linkedItemId));
            // A count of 0 gets the badge value of a single item, although TakeItem will not take
            // such an entry.
            icons[icon].badgeValue = e.count == 0 ? 1 : e.count;
            ++icon;
        }
        // Icons beyond the end of the list are emptied, or they would still show items from before
        // the scroll or take.
        for (; icon < icons.size(); ++icon) {
            icons[icon].SetItem(0, nullptr, 0);
            icons[icon].badgeValue = 1;
        }
    };
    fill(taken_, m.CurrentTaken(), takenBar_.position);
    fill(store_, m.store, storeBar_.position);
    tabs_[0].EnableWindow(1);
    m.ComputeLoad();
    // Remembering the positions just drawn keeps Update from refreshing again until a bar moves.
    lastStore_ = storeBar_.position;
    lastTaken_ = takenBar_.position;
}

// The order is payload, current bag, then the capacity figure at index 4. LoadColours must keep
// the same order, because DrawAlt pairs the two arrays by index. The mask holds the tab within 0
// to 3 whatever currentTab contains.
std::array<std::u16string, 3> CGolemStoreWnd::LoadLines() const {
    const CGolemStoreManager& m = Manager();
    const GolemShopLoads& l = m.loads;
    const size_t tab = static_cast<size_t>(m.currentTab & 3);
    const auto pair = [](int64_t inUse, int64_t limit) { return shop_window_layout::LoadPair(inUse, limit); };
    return {pair(l.payload[4], l.payloadLimit[4]), pair(l.capacity[tab], l.capacityLimit[tab]),
            pair(l.capacity[4], l.capacityLimit[4])};
}

std::array<uint32_t, 3> CGolemStoreWnd::LoadColours() const {
    const CGolemStoreManager& m = Manager();
    const GolemShopLoads& l = m.loads;
    const size_t tab = static_cast<size_t>(m.currentTab & 3);
    const int64_t unit = IsWarehouse() ? 10 : 100;
    // Both figures are capped and divided before they are compared, so small excesses do not turn
    // red. With a limit of 1000 the warehouse stays brown at 1009 and turns red at 1010; the
    // harvest box turns red at 1100. Two figures above the cap compare as equal and stay brown.
    const auto colour = [unit](int64_t inUse, int64_t limit) {
        return std::min<int64_t>(limit, kStoreInUseCap) / unit < std::min<int64_t>(inUse, kStoreInUseCap) / unit
                   ? kStoreRedColour
                   : kStoreBodyColour;
    };
    return {colour(l.payload[4], l.payloadLimit[4]), colour(l.capacity[tab], l.capacityLimit[tab]),
            colour(l.capacity[4], l.capacityLimit[4])};
}

// Counts entries, not pieces, so a stack of 12 adds one. The buffer has room for the longest
// 32-bit number in either format.
std::u16string CGolemStoreWnd::FillCount() const {
    char text[24];
    const auto n = static_cast<int32_t>(Manager().store.size());
    std::snprintf(text, sizeof text, IsWarehouse() ? " %3d/ 100" : " %2d/ 50", n);
    return StoreAscii(text);
}

// A store icon's drop arrives here as a command, with the icon id in the low 16 bits of wParam and
// the serial in lParam. The bag is checked before the drop is looked at, so an unusable bag is
// reported wherever the icon was released. The base class sees the message in every case.
int32_t CGolemStoreWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && (wParam & 0xFFFF) == static_cast<uint64_t>(kStoreIconId)) {
        CGolemStoreManager& m = Manager();
        if (!m.BagUsable()) {
            const std::u16string text = LookupTextF("%s", IsWarehouse() ? "GAME_SMSG_WAREHOUSE_ERR7" : "GAME_SMSG_HARVESTBOX_ERR3");
            AddLogMessage(0, text.c_str());
        } else {
            // The released icon itself says where it went: over a taken icon, the item is taken.
            for (int32_t i = 0; i < kStoreReleaseLooked; ++i) {
                CGolemStoreCtrl& icon = store_[static_cast<size_t>(i)];
                if (icon.serial != static_cast<int32_t>(lParam) || icon.releasedOver != kTakenIconId) continue;
                // The mark is cleared before the take, so one release cannot start a second one.
                // Mode 1 then asks for a quantity if the stack holds more than one.
                icon.releasedOver = -1;
                m.TakeItem(static_cast<uint32_t>(lParam), 1);
                break;
            }
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CGolemStoreWnd::Wheel(int32_t delta, int32_t x, int32_t y) {
    if (!ContainsPoint(x, y)) return 0;
    // 120 is one wheel notch, so 240 moves two rows towards the start and 60 moves none. A smaller
    // turn inside the window still returns 1 as handled; a point outside returns 0.
    const int32_t rows = delta / 120;
    if (rows == 0) return 1;
    vanta::CScrollBar& bar = x < GetAbsRect().left + kStoreWheelSplit ? takenBar_ : storeBar_;
    bar.SetPos(bar.position - rows);
    Refresh();
    return 1;
}

// Dragging a scroll bar changes just its position, so the lists are redrawn here once it differs
// from the last one drawn. That needs the window visible and active, while the wheel is looked at
// in any case.
int32_t CGolemStoreWnd::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) {
        CGolemStoreManager& m = Manager();
        if (storeBar_.position != lastStore_ || takenBar_.position != lastTaken_) Refresh();
        (void)m;
    }
    int32_t wheel = 0;
    vanta::Point at{};
    if (golem_shop_layout::TakeFrameWheel(*this, &wheel, &at)) Wheel(wheel, at.x, at.y);
    return CCtrlDialog::Update();
}

void CGolemStoreWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const Rect abs = GetAbsRect();
    // The store's panel picture stops 2 px above the bottom, the line under
    // the taken grid runs from x 1 to the panel at y 130.
    Rect panel = abs;
    panel.bottom -= 1;
    shop_window_layout::DrawPanelLines(panel, 208, 130, true);
    for (int32_t i = 0; i < 3; ++i) shop_window_layout::DrawSprite(634 + i, abs.left + 9, abs.top + 142 + 20 * i);
    shop_window_layout::DrawSprite(641, abs.left + 9, abs.top + 202);
    // Four frames, 20 px apart from y 140: three hold the load figures and the last, at y 200,
    // holds the fill count. They are drawn before the text so that the text lies on top.
    for (int32_t i = 0; i < 4; ++i) {
        golem_shop_layout::DrawFrame(this, Rect{abs.left + 105, abs.top + 140 + 20 * i, abs.left + 197, abs.top + 156 + 20 * i}, 1);
    }
    const std::array<std::u16string, 3> lines = LoadLines();
    const std::array<uint32_t, 3> colours = LoadColours();
    for (size_t k = 0; k < lines.size(); ++k) {
        const auto dy = static_cast<int32_t>(20 * k);
        golem_shop_layout::DrawText(Rect{abs.left + 134, abs.top + 142 + dy, abs.left + 218, abs.top + 158 + dy},
                                    colours[k], lines[k]);
    }
    const int32_t fillX = IsWarehouse() ? 134 : 140;
    golem_shop_layout::DrawText(Rect{abs.left + fillX, abs.top + 202, abs.left + 218, abs.top + 218}, kStoreBodyColour,
                                FillCount());
}

// ---- the golem warehouse ----

CGolemWHouseWnd& CGolemWHouseWnd::Instance() {
    static CGolemWHouseWnd window;
    return window;
}

int32_t CGolemWHouseWnd::OnCreate() {
    // The field fills y 221 to 266, above the OK button that the shared OnCreate places at 268.
    comment_.Create(vanta::kStyleVisible, vanta::kInputAny, Rect{10, 221, 197, 266}, this, kCommentEdit);
    comment_.SetLimitText(87);
    if (CdxTexFont* f = vanta::GetTexFont(1)) comment_.SetFont(f);
    return CGolemStoreWnd::OnCreate();
}

void CGolemWHouseWnd::DrawAlt() {
    CGolemStoreWnd::DrawAlt();
    const Rect abs = GetAbsRect();
    golem_shop_layout::DrawFrame(this, Rect{abs.left + 10, abs.top + 221, abs.left + 197, abs.top + 264}, 2);
    const char16_t* text = comment_.GetText();
    // The hint shows only while the field is empty and without focus, so it never lies under text
    // being typed.
    if (vanta::CCtrlBase::GetFocus() != &comment_ && (text == nullptr || text[0] == 0)) {
        Rect r = comment_.GetAbsRect();
        r.left += 8;
        r.right -= 8;
        r.top += 8;
        r.bottom -= 8;
        golem_shop_layout::DrawText(r, kStoreHintColour, LookupTextF("%s", "GAME_COMMENT_INPUT_COLUMN"));
    }
}

void CGolemWHouseWnd::OnOK() {
    // Pressing OK need not take the focus from the field, so the text is copied here as well as in
    // OnKillFocus.
    const char16_t* text = comment_.GetText();
    CGolemWHouseManager::Instance().comment = text != nullptr ? text : u"";
    CCtrlDialog::OnOK();
}

// The order matters: the place is kept while the window still has its rectangle, and the comment
// is sent before Reset clears it. The field is read here only if it still has focus, as otherwise
// OnKillFocus has already stored its text.
void CGolemWHouseWnd::OnClose() {
    WarehousePlace().Keep(rect.left, rect.top);
    CGolemWHouseManager& m = CGolemWHouseManager::Instance();
    if (vanta::CCtrlBase::GetFocus() == &comment_) {
        const char16_t* text = comment_.GetText();
        m.comment = text != nullptr ? text : u"";
    }
    // Cuts the comment to 255 UTF-16 units; a shorter or empty one passes unchanged.
    const std::u16string comment = m.comment.substr(0, 255);
    SendGolemWarehouseClose(comment.c_str());
    m.Reset();
    CCtrlDialog::OnClose();
}

bool CreateGolemWarehouseWindow() {
    return CreateStoreWindow(CGolemWHouseWnd::Instance(), kWarehouseLayout, "GAME_GOLEMWARE_TITLE", WarehousePlace());
}

// Completes what OpenWindow began. AddItem does not redraw, so the Refresh here is what puts the
// received items into the icons.
void ShowGolemWarehouse() {
    if (!IsGolemWarehouseOpen()) return;
    CGolemWHouseWnd& w = CGolemWHouseWnd::Instance();
    w.ShowWindow(1);
    w.Activate();
    w.Refresh();
}

void CloseGolemWarehouse() {
    CGolemWHouseWnd& w = CGolemWHouseWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsGolemWarehouseOpen() { return CGolemWHouseWnd::Instance().IsCreated(); }

// ---- the harvest box ----

CHarvestBoxWnd& CHarvestBoxWnd::Instance() {
    static CHarvestBoxWnd window;
    return window;
}

// Reset comes after the close request and leaves an empty store for the next opening.
void CHarvestBoxWnd::OnClose() {
    HarvestPlace().Keep(rect.left, rect.top);
    SendHarvestBoxClose();
    CHarvestBoxManager::Instance().Reset();
    CCtrlDialog::OnClose();
}

bool CreateHarvestBoxWindow() {
    return CreateStoreWindow(CHarvestBoxWnd::Instance(), kHarvestLayout, "GAME_FCFARM_HARVESTBOX_TITLE", HarvestPlace());
}

void CloseHarvestBox() {
    CHarvestBoxWnd& w = CHarvestBoxWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsHarvestBoxOpen() { return CHarvestBoxWnd::Instance().IsCreated(); }

void ResetGolemWarehousePlaces() {
    WarehousePlace().Forget();
    HarvestPlace().Forget();
}

void RegisterGolemWarehouseWindows() {
    SetMoveItemOperation(8, TakeWarehouseQuantity);
    SetMoveItemOperation(25, TakeHarvestQuantity);
    RegisterWindowAction("CloseHarvestBoxWnd", CloseHarvestBox);
    // The own player's load values changed (560): the warehouse's figures follow.
    RegisterWindowAction("RefreshGolemWarehouse", [] {
        if (!IsGolemWarehouseOpen()) return;
        // The limits have to be read again here, because Refresh recomputes the loads but not
        // their limits.
        CGolemWHouseManager::Instance().ReadLoadLimits();
        CGolemWHouseWnd::Instance().Refresh();
    });
    const std::pair<const char*, void (*)()> windows[] = {{"CGolemWHouseWnd", CloseGolemWarehouse},
                                                         {"CHarvestBoxWnd", CloseHarvestBox}};
    for (const auto& [name, close] : windows) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = close;
        // The open test is picked by comparing the close function, and anything that is not the
        // warehouse gets the harvest box's test. A third window in the table would need its own
        // case.
        entry.isOpen = close == CloseGolemWarehouse ? std::function<bool()>(IsGolemWarehouseOpen)
                                                    : std::function<bool()>(IsHarvestBoxOpen);
        entry.closeOrder = window_order::kItemDetail + 4;
        entry.fieldCloseOrder = window_order::kItemDetail + 4;
        RegisterGameWindow(std::move(entry));
    }
}
