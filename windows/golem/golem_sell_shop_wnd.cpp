// A customer's window of another player's golem sell shop, the icons both
// sell shop windows share, and the pair's openings and registration.
#include <algorithm>
#include <cstdio>

#include "core/fs/settings_store.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "services/ingame_utils.h"
#include "services/input_snapshot.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/item/quantity_dialog.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_feature_windows.h"

using shop_window_layout::Box;
using shop_window_layout::Code;
using vanta::Rect;

namespace {

// Runs the window in which a customer picks goods from another player's golem shop, with the icons
// and layout helpers it is built from. The goods, the cart and the loads live in
// CGolemShopManager; the window keeps scroll positions, the visible row count and copies of the
// cart total and gold for drawing. Clicks and drops on icons go to the manager, which moves
// entries and calls RefreshGolemShopWindow, and Refresh then copies the new state into the
// controls. OpenGolemSellShop creates the controls first and calls OnSize afterwards, because
// layout and the first fill need them to exist.
constexpr const char16_t* kSellLayout = u"UI_GOLEM_SELL";
constexpr int32_t kSellWindowCommand = 700;
// Height that goods rows cannot use; Refresh passes it to VisibleRows. A window 203 high with a
// step of 46 has room for (203 - 23) / 46 = 3 rows.
constexpr int32_t kSellRowMargin = 23;
constexpr uint32_t kSellStyle = 0x12C00000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon |
                                vanta::kStyleSizable;
constexpr uint32_t kSellBodyColour = 0xFF86411F;
constexpr uint32_t kSellRedColour = 0xFFFF0000;
constexpr uint32_t kSellWarnColour = 0xFFFF0033;
constexpr int64_t kShownPriceModulo = 10000000000000LL;
// Cap on the load that LoadColours compares. 99999 / 10 is 9999, so a limit of 99990 or more is
// never drawn in red.
constexpr int32_t kLoadInUseCap = 99999;

// One placement lives for the whole run, so the position outlasts the window: OnClose hands it the
// corner and OpenGolemSellShop asks it for the opening rectangle.
WindowPlacement& SellPlacement() {
    static WindowPlacement place("GolemSellShop");
    return place;
}

// 0, also the default, means the try-on buttons and can-equip marks are shown. Another value hides
// both and makes the rows use the spacing listofs_y2.
int32_t TryButtonSetting() {
    return ReadSettingInt("Render", "TryBtn", 0);
}

// Equipment that may get a try-on button. Kinds 84 to 88, 65 and 66 are left out, so a good of
// kind 84 that counts as equipment still gets the can-equip mark in FillGoodsRows but no button.
bool IsTryOnKind(const ItemMasterRecord& m) {
    return IsEquipKind(&m) && !(m.kind >= 84 && m.kind <= 88) && m.kind != 65 && m.kind != 66;
}

// The sell shop window an icon belongs to (null when neither is its parent).
CCtrlDialog* GolemShopWindowOf(const vanta::CCtrlBase* ctrl) {
    // The walk starts at the control itself and climbs the parent chain, comparing addresses with
    // the two window singletons, so the nesting depth of an icon does not matter.
    for (const vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CGolemSellShopSetWnd::Instance()) return &CGolemSellShopSetWnd::Instance();
        if (c == &CGolemSellShopWnd::Instance()) return &CGolemSellShopWnd::Instance();
    }
    return nullptr;
}

// The try-on button's pictures: normal, pressed, hover, focus, disabled. A
// wearable good tries on the outfit, any other good (hair, furniture, a
// motion) shows its own preview.
constexpr std::array<int32_t, 5> kWearTryOnImages = {1030, 1033, 1031, 1032, 1034};
constexpr std::array<int32_t, 5> kOtherTryOnImages = {1035, 1038, 1036, 1037, 1039};

// The array order matters: places 0 to 2 go to SetImages and places 3 and 4 to the focus and
// disabled pictures.
void SetTryOnImages(vanta::CButton& button, const std::array<int32_t, 5>& images) {
    button.SetImages(images[0], images[1], images[2]);
    button.SetFocusAndDisabledImages(images[3], images[4]);
}

// Handles the quantity dialog's answer for both directions, as request.mode carries the direction.
// MoveItem returns early without a refresh when it refuses, so the refresh here covers that case
// as well.
void TakeQuantity(const MoveItemRequest& request) {
    CGolemShopManager::Instance().MoveItem(request.count, request.serial, request.mode);
    RefreshGolemShopWindow();
}

}  // namespace

namespace golem_shop_layout {

// Whole rows that fit below the margin, from 0 to kGolemShopRows. The step is raised to 1 first so
// that a bad layout value cannot cause a division by zero.
int32_t VisibleRows(int32_t height, int32_t margin, int32_t step) {
    if (step < 1) step = 1;
    return std::clamp((height - margin) / step, 0, kGolemShopRows);
}

// A negative price marks a display-only good and passes through unchanged. Other prices keep their
// low 13 digits, so 10000000000123 is shown as 123.
int64_t ShownPrice(int64_t price) { return price < 0 ? price : price % kShownPriceModulo; }

// Fills the grid from a list, starting at firstRow * 5 because a grid row holds five icons;
// firstRow 2 starts at entry 10. An entry without a master record takes no cell, so the entries
// after it move up.
void FillGrid(std::array<CGolemShopCtrl, kGolemShopGridIcons>& icons, const std::vector<GolemShopEntry>& list,
              int32_t firstRow) {
    size_t icon = 0;
    for (size_t i = static_cast<size_t>(std::max(firstRow, 0)) * 5; i < list.size() && icon < icons.size(); ++i) {
        const GolemShopEntry& e = list[i];
        if (e.master == nullptr) continue;
        icons[icon].SetItem(static_cast<int32_t>(e.serial), e.master, static_cast<int32_t>(e.linkedItemId));
        // A count of 0 gets the badge value 1, the same value the cleared cells below receive.
        icons[icon].badgeValue = e.count == 0 ? 1 : e.count;
        ++icon;
    }
    // The icons are reused between fills, so the cells left over must be cleared or they would
    // keep goods from the previous tab or scroll position. Serial -1 makes OnDrop and Use ignore
    // them.
    for (; icon < icons.size(); ++icon) {
        icons[icon].SetItem(-1, nullptr, 0);
        icons[icon].badgeValue = 1;
    }
}

// Limits a proposed size to the layout's bounds, with the current size passed as the fallback for
// a bound. std::clamp requires the minimum not to exceed the maximum, so a layout must keep cx_min
// <= cx_max and cy_min <= cy_max.
void ClampSize(const char16_t* layout, int32_t currentWidth, int32_t currentHeight, int32_t* width, int32_t* height) {
    *width = std::clamp(*width, Code(layout, u"BASE", u"cx_min", currentWidth), Code(layout, u"BASE", u"cx_max", currentWidth));
    *height =
        std::clamp(*height, Code(layout, u"BASE", u"cy_min", currentHeight), Code(layout, u"BASE", u"cy_max", currentHeight));
}

// Right-aligns the count in three characters: 5 becomes two spaces and a 5, and 1200 becomes 999.
// The clamp also keeps the text well inside the eight-byte buffer.
std::u16string CountText(int64_t count) {
    char text[8];
    std::snprintf(text, sizeof text, "%3d", static_cast<int32_t>(std::clamp<int64_t>(count, 0, 999)));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void DrawText(const vanta::Rect& box, uint32_t colour, const std::u16string& text, int32_t font) {
    if (CdxTexFont* f = vanta::GetTexFont(font)) f->DrawTextRect(&box, 1.0f, colour, text.c_str(), 0);
}

void DrawFrame(vanta::CCtrlBase* owner, const vanta::Rect& box, int32_t set) {
    if (const vanta::FrameImageSet* frames = vanta::GetFrameImageSet(set)) {
        vanta::DrawFrameImages(owner, box.left, box.top, box.right, box.bottom, *frames, 0xFFFFFFFF, false, 0);
    }
}

// A 0 in images[3] means the button has no focus and disabled pictures; images[4] is then ignored
// too.
void SetUpButton(vanta::CButton& button, vanta::CCtrlBase* parent, int32_t id, std::array<int32_t, 5> images,
                 const vanta::Rect& rect) {
    button.Create(vanta::kStyleVisible, rect, parent, id);
    button.SetImages(images[0], images[1], images[2]);
    if (images[3] != 0) button.SetFocusAndDisabledImages(images[3], images[4]);
}

void SetUpLabel(vanta::CStatic& label, vanta::CCtrlBase* parent, const char* key, int32_t id) {
    label.Create(vanta::kStyleVisible, LookupTextF("%s", key).c_str(), vanta::Rect{0, 0, 120, 14}, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(1)) label.SetFont(f);
    label.textColour = 0xFF5A280F;
}

void SetUpRowName(vanta::CStatic& name, vanta::CCtrlBase* parent, int32_t id, uint32_t colour) {
    name.Create(vanta::kStyleVisible, u"", Rect{0, 0, 150, 16}, parent, id);
    if (CdxTexFont* f = vanta::GetTexFont(1)) name.SetFont(f);
    name.textFormat = 0;
    name.mode = 2;
    name.frameStyle = 2;
    name.textColour = colour;
}

// The old region under this key is removed before the new one is added, so repeated layout calls
// replace the region instead of piling up stale ones. Without a desktop or tooltip control nothing
// happens.
void SetToolRegion(vanta::CCtrlBase* owner, const vanta::Rect& box, int32_t key) {
    vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop();
    vanta::CToolTip* tip = desktop != nullptr ? desktop->ToolTip() : nullptr;
    if (tip == nullptr) return;
    tip->DelTool(owner, key);
    tip->AddTool(owner, nullptr, &box, key);
}

// Notices a scroll bar that moved since the last refresh and gives it the focus. The left bar is
// tested first and wins when both moved. On true the caller must refresh, which stores the new
// positions; otherwise the same move would be reported again at the next call.
bool FocusMovedBar(const vanta::CCtrlBase& window, vanta::CScrollBar& left, int32_t lastLeft, vanta::CScrollBar& right,
                   int32_t lastRight) {
    if (!window.IsVisible() || vanta::CCtrlBase::GetActiveWindow() != &window) return false;
    if (left.position != lastLeft) {
        left.SetFocus();
        return true;
    }
    if (right.position != lastRight) {
        right.SetFocus();
        return true;
    }
    return false;
}

// Reads the wheel only for the visible, active window, so that a window in the background does not
// scroll. The cursor position in at is set only when the result is true.
bool TakeFrameWheel(const vanta::CCtrlBase& window, int32_t* delta, vanta::Point* at) {
    if (!window.IsVisible() || vanta::CCtrlBase::GetActiveWindow() != &window) return false;
    *delta = GetMouseWheelDelta();
    if (*delta == 0) return false;
    platform::Point cursor{};
    GetMousePos(&cursor);
    *at = vanta::Point{cursor.x, cursor.y};
    return true;
}

// The rectangles here only give a starting size; LayoutControls moves the bars and sets their real
// heights.
void CreateListBars(vanta::CScrollBar& left, vanta::CScrollBar& right, vanta::CCtrlBase* owner) {
    left.Create(vanta::kStyleVisible, Rect{0, 0, 16, 72}, owner, 703);
    left.SetImages(97);
    right.Create(vanta::kStyleVisible, Rect{0, 0, 16, 72}, owner, 704);
    right.SetImages(97);
}

// The count frame keeps its width and slides with numFrameX, while the price frame keeps its left
// edge and stretches to priceRight. dy moves both down to the wanted row.
void DrawCountAndPriceFrames(vanta::CCtrlBase* owner, const Rect& abs, int32_t numFrameX, const Rect& numFrame,
                             const Rect& priceFrame, int32_t priceRight, int32_t dy) {
    DrawFrame(owner,
              Rect{abs.left + numFrameX, abs.top + numFrame.top + dy, abs.left + numFrameX + numFrame.Width(),
                   abs.top + numFrame.bottom + dy},
              1);
    DrawFrame(owner,
              Rect{abs.left + priceFrame.left, abs.top + priceFrame.top + dy, abs.left + priceRight,
                   abs.top + priceFrame.bottom + dy},
              2);
}

// Gives the text to ask before a partner item is dropped. The second question needs no item, so it
// is returned before the lookup. An unknown item gives no question, and with sameId neither does a
// record whose id differs from the one asked for.
std::optional<std::u16string> PartnerDropQuestion(int32_t itemId, bool again, bool sameId) {
    if (again) return LookupTextF("%s", "GAME_PARTNER_DROP_CONFIRMMSGBOX1");
    const ItemMasterRecord* master = CItemContainer::Instance().Find(itemId);
    if (master == nullptr || (sameId && master->id != itemId)) return std::nullopt;
    return FillTextArguments(LookupTextF("%s", "GAME_PARTNER_DROP_CONFIRMMSGBOX0"),
                             {TextArgument::Text(master->name.c_str())}, 127);
}

void CatalogueToolTip(bool mapKind2, void* request) {
    if (mapKind2 || request == nullptr) return;
    // The request receives only a pointer to the characters, so the string has to outlive this
    // call; a plain local would leave that pointer dangling.
    thread_local std::u16string text;
    text = LookupTextF("%s", "GAME_GOLEMSHOP_HOW_MUCH_REG_CATALOG");
    static_cast<vanta::ToolTipRequest*>(request)->text = text.c_str();
}

}  // namespace golem_shop_layout

// ---- icons ----

void CGolemShopCtrl::OnDrop(int32_t, int32_t, vanta::CCtrlBase*) {
    // The icon reports its own serial to its window as a WM_COMMAND with its control id, and the
    // customer window's OnMessage turns that into DropItem. An empty cell holds serial -1 and
    // sends nothing, and neither does an icon of an inactive window.
    CCtrlDialog* window = GolemShopWindowOf(this);
    if (window == nullptr || vanta::CCtrlBase::GetActiveWindow() != window || serial <= 0) return;
    int64_t result = 0;
    window->OnMessage(platform::WM_COMMAND, static_cast<uint64_t>(id), serial, &result);
}

// Moves a whole stack at once, unlike a drop, which may ask for a quantity. In the setup window a
// bag icon goes through PickItem, because a partner item needs a confirmation first; in the
// customer's window it takes goods out of the cart.
void CGolemShopCtrl::Use() {
    CCtrlDialog* window = GolemShopWindowOf(this);
    if (window == nullptr || vanta::CCtrlBase::GetActiveWindow() != window || serial <= 0) return;
    CGolemShopManager& m = CGolemShopManager::Instance();
    const auto s = static_cast<uint32_t>(serial);
    if (id == kGolemShopBagIconId) {
        if (window == &CGolemSellShopSetWnd::Instance()) {
            m.PickItem(s);
        } else {
            // MoveEntry moves the whole entry when the count is at least the stack's size, so this
            // large number returns a cart line of, say, 7 units without looking up its count.
            m.MoveItem(1 << 30, s, kGolemMoveToShop);
        }
    } else if (id == kGolemShopRowIconId) {
        auto it = std::find_if(m.shop.begin(), m.shop.end(), [s](const GolemShopEntry& e) { return e.serial == s; });
        // A customer cannot take a display-only good, which has a negative price. In the setup
        // window the owner can still take such an entry back.
        if (it != m.shop.end() && (window != &CGolemSellShopWnd::Instance() || it->price >= 0)) {
            m.MoveItem(it->count, s, kGolemMoveToBag);
        }
    }
    RefreshGolemShopWindow();
}

int32_t CGolemShopCtrl::GetToolTip(int32_t key, void* request, int32_t extra) {
    // The record is looked up anew for each tooltip, before the base class builds it. FindItem may
    // return a pointer into the manager's goods, which Reset empties, so an older pointer must not
    // be kept.
    recordOverride = master != nullptr ? CGolemShopManager::Instance().FindItem(static_cast<uint32_t>(serial)) : nullptr;
    return CItemIcon::GetToolTip(key, request, extra);
}

// ---- the customer's window ----

CGolemSellShopWnd& CGolemSellShopWnd::Instance() {
    static CGolemSellShopWnd window;
    return window;
}

int32_t CGolemSellShopWnd::OnCreate() {
    // Automatic focus stays off while the controls are created one by one. The matching
    // ResumeAutoFocus is near the end, so an early return added in between would leave it
    // suspended.
    vanta::SuspendAutoFocus();
    rowStep_ = std::max(Code(kSellLayout, u"BASE", TryButtonSetting() == 0 ? u"listofs_y" : u"listofs_y2", 46), 1);
    tabs_[0].Create(vanta::kStyleVisible, Rect{0, 0, 64, 20}, this, 0);
    tabs_[0].SetImages(1193, 1193, 1193);
    tabs_[0].SetImageState(1);
    ok_.Create(vanta::kStyleVisible, Rect{0, 0, 56, 16}, this, kIdOk);
    ok_.SetImages(857, 859, 858);
    ok_.SetFocusAndDisabledImages(860, 861);
    cancel_.Create(vanta::kStyleVisible, Rect{0, 0, 56, 16}, this, kIdCancel);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    // The cart icons share one id and the row icons another, so a message from them is told apart
    // by the serial it carries. The try-on buttons have no serial and therefore get an id per row,
    // kTryOnFirst + r.
    for (CGolemShopCtrl& icon : cart_) {
        icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kGolemShopBagIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
    }
    for (int32_t r = 0; r < kGolemShopRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        row.icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kGolemShopRowIconId);
        row.icon.SetSkin(1082);
        row.icon.RegisterToolTip();
        golem_shop_layout::SetUpRowName(row.name, this, 750, kSellBodyColour);
        row.canEquip.Create(vanta::kStyleVisible, Rect{0, 0, 16, 16}, this, 717);
        row.canEquip.SetImage(1080);
        row.tryOn.Create(vanta::kStyleVisible, Rect{0, 0, 36, 16}, this, kTryOnFirst + r);
        SetTryOnImages(row.tryOn, kWearTryOnImages);
    }
    golem_shop_layout::CreateListBars(left_, right_, this);
    // Starting values only; Refresh sets the real ranges from the lists. It treats a page of 0 as
    // nothing to scroll, so the left bar needs a page above 0 here.
    left_.page = 2;
    left_.SetRange(0, 4);
    right_.page = 6;
    right_.SetRange(0, 0);
    CGolemShopManager::Instance().ReadLoadLimits();
    lastLeft_ = lastRight_ = 0;
    decorationFlags = 0;
    altDraw = 1;
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Places the left half at fixed layout offsets and ties the right bar to the right and bottom
// edges, so extra width and height go to the goods list. It ends in LayoutRows, which also
// refreshes the contents.
void CGolemSellShopWnd::LayoutControls() {
    const int32_t w = Width(), h = Height();
    const uint32_t flags = vanta::kPlaceOnly;
    const int32_t vline = Code(kSellLayout, u"BASE", u"vline_x", 228);
    const Rect tab = Box(kSellLayout, u"TABCTRL");
    // The tab may not cross the dividing line: with vline 228 and a left edge of 190 it is 38
    // wide, and with a left edge of 10 it has its full 64. It never gets narrower than 16.
    tabs_[0].SetWindowPos(0, tab.left, tab.top, std::max(std::min(vline - tab.left, 64), 16), 20, flags);
    const Rect grid = Box(kSellLayout, u"L_ICONS");
    for (int32_t i = 0; i < kGolemShopGridIcons; ++i) {
        // Column i % 5 and row i / 5 in steps of 36 pixels: icon 7 sits 72 right of and 36 below
        // the grid's corner.
        cart_[static_cast<size_t>(i)].SetWindowPos(0, grid.left + 36 * (i % 5), grid.top + 36 * (i / 5), 36, 36, flags);
    }
    const Rect lsc = Box(kSellLayout, u"L_SC");
    left_.SetWindowPos(0, lsc.left, lsc.top, 16, std::max(lsc.Height(), 72), flags);
    const int32_t rscTop = Code(kSellLayout, u"R_SC", u"py", 24);
    // The bar reaches from rscTop down to the bottom margin. In a window 203 high with the
    // fallback values 24 and 30, that is 149 pixels.
    right_.SetWindowPos(0, w - Code(kSellLayout, u"R_SC", u"fromright", 20), rscTop, 16,
                        std::max(h - rscTop - Code(kSellLayout, u"R_SC", u"frombottom", 30), 16), flags);
    ok_.SetWindowPos(0, Code(kSellLayout, u"OKBTN", u"px", 40), h - Code(kSellLayout, u"OKBTN", u"frombottom", 26), 56, 16,
                     flags);
    cancel_.SetWindowPos(0, Code(kSellLayout, u"CANCELBTN", u"px", 130),
                         h - Code(kSellLayout, u"CANCELBTN", u"frombottom", 26), 56, 16, flags);
    LayoutRows();
}

void CGolemSellShopWnd::LayoutRows() {
    if (!IsCreated()) return;
    const int32_t w = Width();
    const uint32_t flags = vanta::kPlaceOnly;
    const bool tryButtons = TryButtonSetting() == 0;
    // The step is read again at each layout, so a changed try-on setting takes effect at the next
    // resize. DrawAlt uses the same rowStep_, which keeps the drawn frames in line with the icons.
    rowStep_ = std::max(Code(kSellLayout, u"BASE", tryButtons ? u"listofs_y" : u"listofs_y2", 46), 1);
    const int32_t vline = Code(kSellLayout, u"BASE", u"vline_x", 228);
    const Rect icon = Box(kSellLayout, u"R_ICONS");
    const Rect name = Box(kSellLayout, u"ITEMNAME");
    const Rect equip = Box(kSellLayout, u"CANEQUIPIMG");
    const Rect tryOn = Box(kSellLayout, u"TRYBTN");
    // The name fills the space between the dividing line and the right margin, so it widens with
    // the window: 480 - 228 - 40 - 24 leaves 188 when name.left is 40.
    const int32_t nameWidth = w - vline - name.left - Code(kSellLayout, u"ITEMNAME", u"fromright", 24);
    for (int32_t r = 0; r < kGolemShopRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const int32_t dy = rowStep_ * r;
        row.icon.SetWindowPos(0, icon.left, icon.top + dy, 36, 36, flags);
        row.name.SetWindowPos(0, vline + name.left, name.top + dy, std::max(nameWidth, 16), std::max(name.Height(), 14),
                              flags);
        row.canEquip.SetWindowPos(0, vline + equip.left, equip.top + dy, 16, 16, flags);
        row.tryOn.SetWindowPos(0, vline + tryOn.left, tryOn.top + dy, std::max(tryOn.Width(), 16), 16, flags);
        if (!tryButtons) {
            row.canEquip.ShowWindow(0);
            row.tryOn.ShowWindow(0);
        }
    }
    // Refresh comes last because a new height or step can change how many rows fit, and it decides
    // which rows are shown.
    Refresh();
}

// Row r shows the shop entry at right_.position + r, so with position 3 the third row shows entry
// 5. The controls are reused while scrolling, and so each branch has to set both the contents and
// the visibility.
void CGolemSellShopWnd::FillGoodsRows() {
    const CGolemShopManager& m = CGolemShopManager::Instance();
    const bool tryButtons = TryButtonSetting() == 0;
    for (int32_t r = 0; r < kGolemShopRows; ++r) {
        Row& row = rows_[static_cast<size_t>(r)];
        const size_t at = static_cast<size_t>(right_.position + r);
        const bool visible = r < visibleRows_;
        // Past the end of the list the row is emptied, and serial -1 makes its icon ignore clicks
        // and drops. The empty slot itself stays visible if the row fits in the window.
        if (at >= m.shop.size()) {
            row.icon.SetItem(-1, nullptr, 0);
            row.icon.badgeValue = 0;
            row.name.SetText(u"");
            row.canEquip.ShowWindow(0);
            row.tryOn.ShowWindow(0);
            row.icon.ShowWindow(visible ? 1 : 0);
            row.name.ShowWindow(visible ? 1 : 0);
            continue;
        }
        const GolemShopEntry& e = m.shop[at];
        if (e.master != nullptr) {
            row.icon.SetItem(static_cast<int32_t>(e.serial), e.master, static_cast<int32_t>(e.linkedItemId));
            row.icon.badgeValue = e.count;
            row.name.SetText(e.name.c_str());
        }
        bool equipShown = false, tryShown = false;
        // Kind 86 is not handled as wear here even if it counts as equipment. It falls to the
        // branch below and gets a button only when one of those tests matches.
        if (e.master != nullptr && IsEquipKind(e.master) && e.master->kind != 86) {
            const bool can = CItemManager::Instance().CanEquip(e.master, true, static_cast<int32_t>(e.linkedItemId));
            row.canEquip.SetImage(can ? 1080 : 1081);
            equipShown = visible;
            // Trying on wear also requires that the player can equip it, while the previews in the
            // branch below have no such condition.
            tryShown = IsTryOnKind(*e.master) && can && visible;
            SetTryOnImages(row.tryOn, kWearTryOnImages);
        } else if (e.master != nullptr && (e.master->previewColour != 0 || e.master->kind == 20 ||
                                           e.master->kind == 23 || e.master->kind == 24 ||
                                           OwnPlayerMayWearHair(e.master->id))) {
            tryShown = visible;
            SetTryOnImages(row.tryOn, kOtherTryOnImages);
        }
        // The user's setting has the last word over what the good itself would allow.
        row.canEquip.ShowWindow(equipShown && tryButtons ? 1 : 0);
        row.tryOn.ShowWindow(tryShown && tryButtons ? 1 : 0);
        row.icon.ShowWindow(visible ? 1 : 0);
        row.name.ShowWindow(visible ? 1 : 0);
    }
}

// The order matters. The row count sets the page, the page and list sizes set the ranges, and only
// then are the positions stored and the rows filled, so a position changed by SetRange is not
// taken for a scroll by the player.
void CGolemSellShopWnd::Refresh() {
    if (!IsCreated()) return;
    CGolemShopManager& m = CGolemShopManager::Instance();
    const int32_t rows = golem_shop_layout::VisibleRows(Height(), kSellRowMargin, rowStep_);
    if (rows != visibleRows_) {
        visibleRows_ = rows;
        right_.page = rows;
    }
    // Counts full rows of five plus one: 12 goods in the tab give 12 / 5 + 1 = 3, and an empty tab
    // gives 1.
    left_.SetRange(0, left_.page > 0 ? static_cast<int32_t>(m.CurrentTab().size()) / 5 + 1 : 0);
    right_.SetRange(0, right_.page > 0 ? static_cast<int32_t>(m.shop.size()) : 0);
    lastLeft_ = left_.position;
    lastRight_ = right_.position;
    golem_shop_layout::FillGrid(cart_, m.CurrentTab(), left_.position);
    FillGoodsRows();
    // DrawAlt draws these copies and the loads computed below, so a change of cart or gold becomes
    // visible only after a Refresh.
    cartTotal_ = m.GetCartTotal();
    gold_ = m.OwnGold();
    m.ComputeLoad();
    tabs_[0].EnableWindow(1);
}

// Refresh also stores the new positions in lastLeft_ and lastRight_, so the next Update does not
// see this scroll as a bar the player moved and shift the focus.
void CGolemSellShopWnd::ScrollRows(int32_t left, int32_t right) {
    if (left != 0) left_.SetPos(left_.position + left);
    if (right != 0) right_.SetPos(right_.position + right);
    Refresh();
}

// Gives the total payload, the current tab's capacity and the total capacity. Places 0 to 3 belong
// to the four bags and place 4 holds their sum. LoadColours must keep the same order, because
// DrawAlt pairs the two arrays by index.
std::array<std::u16string, 3> CGolemSellShopWnd::LoadLines() const {
    const GolemShopLoads& l = CGolemShopManager::Instance().loads;
    // The mask keeps the index within the four bags, so this never reads the total in place 4.
    const size_t tab = static_cast<size_t>(CGolemShopManager::Instance().currentTab & 3);
    return {shop_window_layout::LoadPair(l.payload[4], l.payloadLimit[4]),
            shop_window_layout::LoadPair(l.capacity[tab], l.capacityLimit[tab]),
            shop_window_layout::LoadPair(l.capacity[4], l.capacityLimit[4])};
}

std::array<uint32_t, 3> CGolemSellShopWnd::LoadColours() const {
    const GolemShopLoads& l = CGolemShopManager::Instance().loads;
    const size_t tab = static_cast<size_t>(CGolemShopManager::Instance().currentTab & 3);
    const auto colour = [](int64_t inUse, int64_t limit) {
        // Compares in whole tens: with a limit of 1000, a load of 1009 is still normal (100
        // against 100) and 1010 turns red.
        return limit / 10 < std::min<int64_t>(inUse, kLoadInUseCap) / 10 ? kSellRedColour : kSellBodyColour;
    };
    return {colour(l.payload[4], l.payloadLimit[4]), colour(l.capacity[tab], l.capacityLimit[tab]),
            colour(l.capacity[4], l.capacityLimit[4])};
}

// Receives the drops that CGolemShopCtrl::OnDrop sends, with the control id in the low word of
// wParam and the serial in lParam. The icon's id tells where the good came from, so a bag icon
// moves towards the shop and a row icon towards the bag. The base class still gets the message
// afterwards.
int32_t CGolemSellShopWnd::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND) {
        const auto id = static_cast<int32_t>(wParam & 0xFFFF);
        CGolemShopManager& m = CGolemShopManager::Instance();
        const auto serial = static_cast<uint32_t>(lParam);
        if (id == kGolemShopBagIconId) {
            m.DropItem(serial, kGolemMoveToShop);
            Refresh();
        } else if (id == kGolemShopRowIconId && !m.shop.empty()) {
            m.DropItem(serial, kGolemMoveToBag);
            Refresh();
        }
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

int32_t CGolemSellShopWnd::OnCommand(int32_t command) {
    if (command == kIdOk) {
        OnOK();
        return 1;
    }
    if (command < kTryOnFirst || command >= kTryOnFirst + kGolemShopRows) return 0;
    const CGolemShopManager& m = CGolemShopManager::Instance();
    // The button's id gives the row on screen, and the scroll position turns it into a list index:
    // with position 4, kTryOnFirst + 2 means entry 6. A row without a good still counts as
    // handled.
    const size_t at = static_cast<size_t>(right_.position + command - kTryOnFirst);
    if (at >= m.shop.size() || m.shop[at].master == nullptr) return 1;
    const GolemShopEntry& e = m.shop[at];
    TryOnShopGoods(*e.master, static_cast<int32_t>(e.linkedItemId), try_on_opener::kGolemSellShop, true);
    Refresh();
    return 1;
}

// Scroll bar moves and the wheel are polled here instead of arriving as messages. The bars come
// first, so that Refresh has stored their positions before the wheel moves them again.
int32_t CGolemSellShopWnd::Update() {
    if (golem_shop_layout::FocusMovedBar(*this, left_, lastLeft_, right_, lastRight_)) Refresh();
    int32_t wheel = 0;
    vanta::Point at{};
    if (golem_shop_layout::TakeFrameWheel(*this, &wheel, &at)) Wheel(wheel, at.x, at.y);
    return CCtrlDialog::Update();
}

int32_t CGolemSellShopWnd::Wheel(int32_t delta, int32_t x, int32_t) {
    // The cursor's side decides which list scrolls. With the window's left edge at 100, x = 327
    // belongs to the left part and x = 328 to the goods list.
    golem_shop_layout::ScrollByWheel(*this, delta, x < GetAbsRect().left + 228);
    return 1;
}

void CGolemSellShopWnd::OnSizing(int32_t* width, int32_t* height) {
    golem_shop_layout::ClampSize(kSellLayout, Width(), Height(), width, height);
}

void CGolemSellShopWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // The right scroll bar is the last control OnCreate makes, so its existence shows that the
    // others are there too. A size change that comes earlier must not lay out missing controls.
    if (right_.IsCreated()) LayoutControls();
}

// Paints what is not a control: lines, labels, frames, prices and loads. Positions are absolute,
// so the window's corner is added throughout. It changes no state and relies on the last Refresh
// for its values.
void CGolemSellShopWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const CGolemShopManager& m = CGolemShopManager::Instance();
    const Rect abs = GetAbsRect();
    const int32_t w = Width();
    const int32_t vline = Code(kSellLayout, u"BASE", u"vline_x", 228);
    shop_window_layout::DrawPanelLines(abs, vline, Code(kSellLayout, u"HLINE", u"py", 120), true);
    const Rect pictexts = Box(kSellLayout, u"L_PICTEXTS");
    const std::array<int32_t, 5> labels = {586, 588, 634, 635, 636};
    for (size_t k = 0; k < labels.size(); ++k) {
        shop_window_layout::DrawSprite(labels[k], abs.left + pictexts.left, abs.top + pictexts.top + 20 * static_cast<int32_t>(k));
    }
    const Rect pricePic = Box(kSellLayout, u"PRICEPIC");
    const Rect priceFrame = Box(kSellLayout, u"PRICEFRAME");
    const Rect numFrame = Box(kSellLayout, u"NUMFRAME");
    const Rect priceStr = Box(kSellLayout, u"PRICESTR");
    const Rect numStr = Box(kSellLayout, u"NUMSTR");
    // These x positions count from the right edge, so the price and count columns follow it when
    // the window is widened.
    const int32_t priceRight = w - Code(kSellLayout, u"PRICEFRAME", u"fromright", 84);
    const int32_t numPicX = w - Code(kSellLayout, u"NUMPIC", u"fromright", 80);
    const int32_t numPicY = Code(kSellLayout, u"NUMPIC", u"py", 50);
    const int32_t numFrameX = w - Code(kSellLayout, u"NUMFRAME", u"fromright", 62);
    const int32_t priceStrRight = w - Code(kSellLayout, u"PRICESTR", u"fromright", 88);
    const int32_t numStrRight = w - Code(kSellLayout, u"NUMSTR", u"fromright", 26);
    for (int32_t r = 0; r < visibleRows_; ++r) {
        const size_t at = static_cast<size_t>(right_.position + r);
        const int32_t dy = rowStep_ * r;
        // A negative price means the good can only be tried on. The row then shows a notice and
        // skips the price and count, which would have no meaning.
        const bool tryOnly = at < m.shop.size() && m.shop[at].price < 0;
        if (tryOnly) {
            const Rect text{abs.left + pricePic.left + 2, abs.top + priceFrame.top + dy + 2, abs.left + priceRight,
                            abs.top + priceFrame.bottom + dy};
            golem_shop_layout::DrawText(text, kSellWarnColour, LookupTextF("%s", "GAME_GOLEM_TRY_PRICE"), 2);
            continue;
        }
        shop_window_layout::DrawSprite(610, abs.left + pricePic.left, abs.top + pricePic.top + dy);
        shop_window_layout::DrawSprite(611, abs.left + numPicX, abs.top + numPicY + dy);
        golem_shop_layout::DrawCountAndPriceFrames(this, abs, numFrameX, numFrame, priceFrame, priceRight, dy);
        // The frames above are drawn before this test, so empty rows inside the window still look
        // like slots.
        if (at >= m.shop.size()) continue;
        const GolemShopEntry& e = m.shop[at];
        const int64_t shown = golem_shop_layout::ShownPrice(e.price);
        if (CdxTexFont* f = vanta::GetTexFont(1)) {
            const uint32_t colour = GetAmountColor(shown);
            DrawMoneyText(*f, abs.left + priceStrRight - 2, abs.top + priceStr.top + dy - 2, 1.0f, colour, shown,
                          static_cast<uint32_t>(TextFlagsForColor(colour)), 1);
        }
        shop_window_layout::DrawRight(abs.left + numStrRight, abs.top + numStr.top + dy, kSellBodyColour,
                                      golem_shop_layout::CountText(e.count));
    }
    const Rect frames = Box(kSellLayout, u"L_TEXTFRAMES");
    for (int32_t k = 0; k < 5; ++k) golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(frames, abs.left, abs.top + 20 * k), 1);
    golem_shop_layout::DrawFrame(this, shop_window_layout::Moved(Box(kSellLayout, u"COMMENTFRAME"), abs.left, abs.top), 1);
    golem_shop_layout::DrawText(shop_window_layout::Moved(Box(kSellLayout, u"COMMENT"), abs.left, abs.top), kSellBodyColour, m.comment);
    const Rect buy = shop_window_layout::Moved(Box(kSellLayout, u"BUYPRICESTR"), abs.left, abs.top);
    if (CdxTexFont* f = vanta::GetTexFont(1)) {
        // Cart total and gold share one colour, red once the total exceeds the gold. A total equal
        // to the gold stays normal, matching the test in SendPurchase.
        const uint32_t colour = cartTotal_ > gold_ ? kSellRedColour : kSellBodyColour;
        const auto flags = static_cast<uint32_t>(TextFlagsForColor(colour));
        DrawMoneyText(*f, buy.right, buy.top, 1.0f, colour, cartTotal_, flags, 1);
        DrawMoneyText(*f, buy.right, buy.top + 20, 1.0f, colour, gold_, flags, 1);
    }
    const Rect pay = Box(kSellLayout, u"PAYCAPSTR");
    const std::array<std::u16string, 3> lines = LoadLines();
    const std::array<uint32_t, 3> colours = LoadColours();
    for (size_t k = 0; k < lines.size(); ++k) {
        shop_window_layout::DrawRight(abs.left + 205, abs.top + pay.top + 20 * static_cast<int32_t>(k), colours[k], lines[k]);
    }
}

void CGolemSellShopWnd::OnOK() {
    // A refused purchase keeps the window and its carts.
    if (!CGolemShopManager::Instance().SendPurchase()) return;
    // OnClose resets the manager, so the window may close only after SendPurchase has read the
    // carts.
    CloseGolemSellShop();
}

void CGolemSellShopWnd::OnCancel() { CloseGolemSellShop(); }

// The corner is remembered while the window still has its rectangle. Reset drops the goods and the
// unpaid cart, so nothing carries over to the next shop, and the try-on windows opened from this
// shop close with it.
void CGolemSellShopWnd::OnClose() {
    SellPlacement().Remember(rect.left, rect.top);
    SendGolemSellShopClose();
    CGolemShopManager::Instance().Reset();
    CloseShopTryOnWindows(try_on_opener::kGolemSellShop, true);
    CCtrlDialog::OnClose();
}

// ---- openings ----

void OpenGolemSellShop() {
    CGolemSellShopWnd& w = CGolemSellShopWnd::Instance();
    // There is a single window object, so a second opening only brings it forward.
    // OpenCustomerShop relies on this when another golem is chosen while the window is open.
    if (w.IsCreated()) {
        w.Activate();
        return;
    }
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kSellLayout), u"BASE");
    // The layout may ask for a larger window but not for one below 480 by 203.
    base.cx = std::max(base.cx, 480);
    base.cy = std::max(base.cy, 203);
    if (!w.Create(LookupTextF("%s", "GAME_GOLEMSHOP_TITLE").c_str(), kSellStyle, SellPlacement().OpenRect(base), desktop,
                  kSellWindowCommand)) {
        return;
    }
    SellPlacement().Track(&w);
    // The controls were created at offset zero. This call puts them in place through
    // LayoutControls and ends in the first Refresh.
    w.OnSize(0, w.Width(), w.Height());
    w.Activate();
}

void CloseGolemSellShop() {
    CGolemSellShopWnd& w = CGolemSellShopWnd::Instance();
    if (w.IsCreated()) w.Destroy();
}

bool IsGolemSellShopOpen() { return CGolemSellShopWnd::Instance().IsCreated(); }

void CloseGolemShopWindows() {
    CloseGolemShopSetup();
    CloseGolemSellShop();
}

// Lets the manager report a change without knowing which window is open. The setup window is asked
// first, at most one window is refreshed, and with both closed nothing happens.
void RefreshGolemShopWindow() {
    if (IsGolemShopSetupOpen()) {
        CGolemSellShopSetWnd::Instance().Refresh();
    } else if (IsGolemSellShopOpen()) {
        CGolemSellShopWnd::Instance().Refresh();
    }
}

void RegisterGolemShopWindows() {
    // Both directions share one handler, since the request's mode tells them apart. DropItem opens
    // the quantity dialog with these same two modes.
    SetMoveItemOperation(kGolemMoveToShop, TakeQuantity);
    SetMoveItemOperation(kGolemMoveToBag, TakeQuantity);
    const std::pair<const char*, void (*)()> windows[] = {{"CGolemSellShopSetWnd", CloseGolemShopSetup},
                                                         {"CGolemSellShopWnd", CloseGolemSellShop}};
    for (const auto& [name, close] : windows) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = close;
        // The open test is chosen by comparing the close function, so a third window added to the
        // table would need its own case here.
        entry.isOpen = close == CloseGolemShopSetup ? std::function<bool()>(IsGolemShopSetupOpen)
                                                    : std::function<bool()>(IsGolemSellShopOpen);
        entry.closeOrder = window_order::kItemDetail + 4;
        entry.fieldCloseOrder = window_order::kItemDetail + 4;
        RegisterGameWindow(std::move(entry));
    }
}
