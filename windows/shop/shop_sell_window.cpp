// The NPC shop's sell window: the player's items on the left with their
// sale prices and count entries, the cart, money and load lines on the right.
#include <algorithm>
#include <cstdio>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/ingame_utils.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/shop/shop_windows.h"

using namespace shop_window_layout;
using vanta::Rect;

namespace {

constexpr const char16_t* kSellLayout = u"UI_SHOP_SELL";
constexpr const char* kSellSection = "ShopSellWnd";
constexpr int32_t kShopSellWindowId = 301;
constexpr uint32_t kSellStyle = 0x12C08000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr uint32_t kSellGrey = 0xFF7F7F7F;

// Built on first use and kept for the process, so the place outlives each Destroy of the window
// and is shared by opening, closing and ResetShopSellWindowPlace.
WindowPlacement& SellPlacement() {
    static WindowPlacement place(kSellSection);
    return place;
}

}  // namespace

CShopSellWnd& CShopSellWnd::Instance() {
    static CShopSellWnd window;
    return window;
}

int32_t CShopSellWnd::OnCreate() {
    // Automatic focus stays off while the children are created. A return added before
    // ResumeAutoFocus would leave it suspended.
    vanta::SuspendAutoFocus();
    CreateCommon(kShopSellCheckBox, {971, 971, 971});
    // The rectangles given here only carry sizes. LayoutControls places the controls once
    // OpenShopSellWnd has called OnSize.
    action_.Create(vanta::kStyleVisible, Rect{0, 0, 56, 16}, this, kShopSellButton);
    action_.SetImages(892, 894, 893);
    action_.SetFocusAndDisabledImages(895, 896);
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 866);
    scrollBar_.Create(vanta::kStyleVisible, Rect{0, 0, 16, 40}, this, 352);
    // Starting values only: Refresh replaces page and range with figures from the window height
    // and the selected list.
    scrollBar_.page = 6;
    scrollBar_.SetRange(0, 8);
    for (int32_t i = 0; i < kShopRows; ++i) {
        ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
        r.icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kShopSellRowIconId);
        // 1082 is the skin of a usable row. UpdateRowStates switches to 1083 when the row is
        // wholly in the cart or cannot be sold.
        r.icon.SetSkin(1082);
        r.icon.RegisterToolTip();
        r.icon.helpKey = "GAME_SHOP_SELL_HELP_1";
        r.pricePic.SetImage(610);
    }
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// The right-hand column hangs on x0_, a fixed distance from the right edge, and the row controls
// beside it are measured back from x0_. Icons, names and price pictures start from the left edge,
// so a wider window gives its extra width to the item names. At width 500 with the default 210,
// x0_ is 290 and the names end at 170 with their default 120.
void CShopSellWnd::LayoutControls() {
    const int32_t w = Width(), h = Height();
    const uint32_t flags = vanta::kPlaceOnly;
    x0_ = w - Code(kSellLayout, u"BASE", u"basefromright", 210);
    // At least 1, because Refresh divides the window height by it.
    rowSpacing_ = std::max(Code(kSellLayout, u"BASE", u"listofs_y", 40), 1);
    const Rect sell = Box(kSellLayout, u"SELLBTN");
    const Rect cancel = Box(kSellLayout, u"CANCELBTN");
    action_.SetWindowPos(0, x0_ + sell.left, h - Code(kSellLayout, u"SELLBTN", u"frombottom", 26), 56, 16, flags);
    cancel_.SetWindowPos(0, x0_ + cancel.left, h - Code(kSellLayout, u"CANCELBTN", u"frombottom", 26), 56, 16, flags);
    const Rect check = Box(kSellLayout, u"CHKBOX");
    checkBox_.SetWindowPos(0, x0_ + check.left, check.top, 16, 16, flags);
    const Rect tab = Box(kSellLayout, u"TABCTRL");
    tabs_[0].SetWindowPos(0, x0_ + tab.left, tab.top, 64, 20, flags);
    const Rect cart = Box(kSellLayout, u"R_ICON");
    for (int32_t i = 0; i < CShopManager::kCartMax; ++i) {
        cart_[static_cast<size_t>(i)].SetWindowPos(0, x0_ + cart.left + 36 * (i % 5), cart.top + 36 * (i / 5), 36, 36,
                                                   flags);
    }
    const int32_t scrollTop = Code(kSellLayout, u"L_SCROLLBAR", u"py", 4);
    scrollBar_.SetWindowPos(0, x0_ - Code(kSellLayout, u"L_SCROLLBAR", u"fromcenter_x", 28), scrollTop, 16,
                            std::max(16, h - Code(kSellLayout, u"L_SCROLLBAR", u"frombottom", 4) - scrollTop), flags);
    const Rect icon = Box(kSellLayout, u"L_ICON");
    const Rect name = Box(kSellLayout, u"ITEMNAME");
    const Rect price = Box(kSellLayout, u"PRICEPIC");
    const int32_t nameRight = x0_ - Code(kSellLayout, u"ITEMNAME", u"fromcenter_x", 120);
    const int32_t numPicX = x0_ - Code(kSellLayout, u"NUMPIC", u"fromcenter_x", 112);
    const int32_t editX = x0_ - Code(kSellLayout, u"NUMEDIT", u"fromcenter_x", 90);
    const int32_t upX = x0_ - Code(kSellLayout, u"UPBTN", u"fromcenter_x", 52);
    const int32_t downX = x0_ - Code(kSellLayout, u"DOWNBTN", u"fromcenter_x", 52);
    const int32_t numPicY = Code(kSellLayout, u"NUMPIC", u"py", 24);
    const int32_t editY = Code(kSellLayout, u"NUMEDIT", u"py", 24);
    const int32_t upY = Code(kSellLayout, u"UPBTN", u"py", 22);
    const int32_t downY = Code(kSellLayout, u"DOWNBTN", u"py", 32);
    for (int32_t i = 0; i < kShopRows; ++i) {
        ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
        const int32_t dy = i * rowSpacing_;
        r.icon.SetWindowPos(0, icon.left, icon.top + dy, 36, 36, flags);
        // In a narrow window the right limit can fall left of the name's start, so the width is
        // held at 16 or more.
        r.name.SetWindowPos(0, name.left, name.top + dy, std::max(nameRight - name.left, 16), 16, flags);
        r.pricePic.SetWindowPos(0, price.left, price.top + dy, 16, 16, flags);
        r.countPic.SetWindowPos(0, numPicX, numPicY + dy, 16, 16, flags);
        r.countEdit.SetWindowPos(0, editX, editY + dy, 32, 16, flags);
        r.up.SetWindowPos(0, upX, upY + dy, 14, 8, flags);
        r.down.SetWindowPos(0, downX, downY + dy, 14, 8, flags);
    }
}

// Brings the whole window in line with the shop state, in a fixed order: visible rows and scroll
// first, then row contents, cart counts, row states and the total. The cart methods of this window
// call it when the shop reports a change, and OnSize and Update call it for a new size or scroll
// position.
void CShopSellWnd::Refresh() {
    if (!IsCreated()) return;
    CShopManager& shop = CShopManager::Instance();
    const auto listSize = static_cast<int32_t>(shop.SellList().size());
    // 19 pixels of the height are not available to rows. A height of 259 with a spacing of 40
    // gives 240 / 40 = 6 rows, before the limit of kShopRows.
    const int32_t fit = std::clamp((Height() - 19) / rowSpacing_, 0, kShopRows);
    scrollBar_.page = std::max(fit, 1);
    scrollBar_.SetRange(0, listSize);
    visibleRows_ = std::min(fit, listSize);
    // The last page stays full: with 10 items and 6 visible rows the scroll stops at 4. A list
    // that fits entirely gives 0.
    shop.sellScroll = std::clamp(scrollBar_.position, 0, std::max(listSize - visibleRows_, 0));
    for (int32_t i = 0; i < kShopRows; ++i) {
        ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
        const int32_t index = ListIndexOf(i);
        const bool shown = i < visibleRows_;
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{
                 &r.icon, &r.countEdit, &r.up, &r.down, &r.pricePic, &r.countPic, &r.name}) {
            c->ShowWindow(shown ? 1 : 0);
        }
        r.empty = !shown || index >= listSize;
        if (r.empty) {
            // A row without an entry gives up its item, so nothing from an earlier tab or scroll
            // position stays in the icon.
            r.icon.SetItem(-1, nullptr, 0);
            r.icon.badgeValue = 0;
            r.name.SetText(u"");
            continue;
        }
        const ShopEntry& e = shop.SellList()[static_cast<size_t>(index)];
        r.icon.SetItem(e.serial, e.record, e.iconValue);
        // The badge shows the units owned. The units chosen for sale are drawn by DrawAlt in the
        // count field.
        r.icon.badgeValue = e.count;
        r.name.SetText(e.name.c_str());
    }
    FillCartIcons();
    shop.SubtractCartLoad();
    for (ShopRowCtrls& r : rows_) r.countEdit.SetText(u"");
    // Must come before UpdateRowStates, which compares inCart with the owned count.
    shop.UpdateSellCartCounts();
    UpdateRowStates();
    RefreshCheckBox();
    shop.ComputeTotal(false);
    tabs_[0].EnableWindow(1);
    // Selling is allowed only while the proceeds fit under kMoneyMax, so this needs the total
    // computed just above. The limit is subtracted rather than the sum formed, and the total is
    // capped first, so the right side never drops below 0. With 999999999000 in money, a total of
    // 999 still passes and 1000 disables the button.
    const bool room = shop.money <= CShopManager::kMoneyMax - std::min(shop.cartTotal, CShopManager::kMoneyMax);
    action_.EnableWindow(room ? 1 : 0);
}

// Takes a window row, not a list index. Hidden rows and rows past the end of the list count as not
// sellable, and the list is read only after those checks.
bool CShopSellWnd::RowSellable(int32_t row) const {
    const CShopManager& shop = CShopManager::Instance();
    const int32_t index = ListIndexOf(row);
    if (row < 0 || row >= visibleRows_ || index >= static_cast<int32_t>(shop.SellList().size())) return false;
    return shop.IsSellable(shop.SellList()[static_cast<size_t>(index)], row);
}

void CShopSellWnd::UpdateRowStates() {
    const CShopManager& shop = CShopManager::Instance();
    for (int32_t i = 0; i < visibleRows_; ++i) {
        ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
        if (r.empty) continue;
        const ShopEntry& e = shop.SellList()[static_cast<size_t>(ListIndexOf(i))];
        // A stack is used up when all its units are in the cart: 30 of 50 leaves the row open, 50
        // of 50 closes it. A single item is used up as soon as it is in the cart.
        const bool whole = e.stackable ? e.inCart == e.count : e.inCart != 0;
        r.icon.SetSkin(whole ? 1083 : 1082);
        r.icon.EnableWindow(whole ? 0 : 1);
        r.up.EnableWindow(whole ? 0 : 1);
        // Stays on for a used-up row, so that units can be taken back out of the cart.
        r.down.EnableWindow(1);
        const bool sellable = RowSellable(i);
        r.countEdit.EnableWindow(sellable ? 1 : 0);
        // Comes last so that it overrides the states set above: an unsellable row loses its down
        // button too, whatever the cart holds.
        if (!sellable) {
            r.icon.SetSkin(1083);
            r.icon.EnableWindow(0);
            r.up.EnableWindow(0);
            r.down.EnableWindow(0);
        }
    }
}

void CShopSellWnd::AddToCart(int32_t serial, int32_t n) {
    if (CShopManager::Instance().SellAdd(serial, n)) Refresh();
}

void CShopSellWnd::RemoveFromCart(int32_t serial, int32_t n) {
    if (CShopManager::Instance().SellRemove(serial, n)) Refresh();
}

// The row is a position in the window and is turned into a list index for the shop. Hidden or
// unsellable rows are ignored, and the window is redrawn only if the shop reports a change.
void CShopSellWnd::IncrementRow(int32_t row) {
    if (row >= 0 && row < visibleRows_ && RowSellable(row) && CShopManager::Instance().SellIncrement(ListIndexOf(row))) {
        Refresh();
    }
}

void CShopSellWnd::DecrementRow(int32_t row) {
    if (row >= 0 && row < visibleRows_ && RowSellable(row) && CShopManager::Instance().SellDecrement(ListIndexOf(row))) {
        Refresh();
    }
}

void CShopSellWnd::SetRowCount(int32_t row, int32_t n) {
    if (row >= 0 && row < visibleRows_ && RowSellable(row) &&
        CShopManager::Instance().SellSetCount(ListIndexOf(row), n)) {
        Refresh();
    }
}

// A row icon dropped on the cart goes through OnInventoryDrop, which checks that the item can be
// sold and adds one unit. A cart icon loses one unit wherever it is dropped, since the target is
// not looked at; serials of 0 or below are ignored.
void CShopSellWnd::OnIconDragged(int32_t iconId, int32_t serial, int32_t targetId) {
    if (iconId == kShopSellRowIconId && targetId == kShopSellCartIconId) OnInventoryDrop(serial);
    if (iconId == kShopSellCartIconId && serial > 0) RemoveFromCart(serial, 1);
}

// Unlike a drag, which moves one unit, using an icon passes -1 as the count. A row icon is first
// matched by serial against the visible rows, and an unsellable match ends the call.
void CShopSellWnd::OnIconUsed(int32_t iconId, int32_t serial) {
    const CShopManager& shop = CShopManager::Instance();
    if (iconId == kShopSellRowIconId) {
        for (int32_t i = 0; i < visibleRows_; ++i) {
            if (rows_[static_cast<size_t>(i)].icon.serial == serial && !RowSellable(i)) return;
        }
        (void)shop;
        AddToCart(serial, -1);
    }
    if (iconId == kShopSellCartIconId && serial > 0) RemoveFromCart(serial, -1);
}

// Searches the whole list of the selected tab, including items scrolled out of view. A serial that
// is not in that list does nothing.
void CShopSellWnd::OnInventoryDrop(int32_t serial) {
    // Only an item the shop would take: the row's checks hold for it.
    const CShopManager& shop = CShopManager::Instance();
    const std::vector<ShopEntry>& list = shop.SellList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].serial != serial) continue;
        // IsSellable expects a window row, so the scroll is taken off: list index 7 at scroll 4 is
        // row 3. For an item scrolled out above, the row is negative.
        if (!shop.IsSellable(list[i], static_cast<int32_t>(i) - shop.sellScroll)) return;
        AddToCart(serial, 1);
        return;
    }
}

int32_t CShopSellWnd::OnCommand(int32_t command) {
    if (OnRowCommand(command, kShopSellCheckBox)) return 1;
    if (command == kShopSellButton) {
        // The window closes only when the sale was really sent. Otherwise it stays open with its
        // cart, and the command still counts as handled.
        if (action_.IsEnabled() && CShopManager::Instance().SendSell()) OnOK();
        return 1;
    }
    return 0;
}

int32_t CShopSellWnd::Update() {
    if (!IsVisible() || vanta::CCtrlBase::GetActiveWindow() != this) return CCtrlDialog::Update();
    // Scrolling is noticed by polling: Refresh stores the position in sellScroll, so a difference
    // means the bar has moved since. This happens only while the window is visible and active.
    if (scrollBar_.position != CShopManager::Instance().sellScroll) Refresh();
    TakeWheel();
    return CCtrlDialog::Update();
}

// Draws on top of the dialog's own output. Controls are placed relative to the window, but
// everything here is drawn in screen positions, so each layout box is first moved by the window's
// absolute corner or by x0.
void CShopSellWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const CShopManager& shop = CShopManager::Instance();
    const Rect abs = GetAbsRect();
    const int32_t x0 = abs.left + x0_;
    const int32_t labelX = x0 + Code(kSellLayout, u"TEXTEXT", u"fromcenter_x", 10);
    const int32_t labelY = abs.top + Code(kSellLayout, u"TEXTEXT", u"py", 108);
    const std::array<int32_t, 6> labels = {587, 588, 609, 634, 635, 636};
    for (int32_t k = 0; k < 6; ++k) DrawSprite(labels[static_cast<size_t>(k)], labelX, labelY + 20 * k);
    DrawVerticalLine(x0, abs.top + 16, abs.bottom - 1);
    DrawHorizontalLine(x0, abs.right - 1, abs.top + Code(kSellLayout, u"HLINE", u"py", 104));
    const Rect money = Moved(Box(kSellLayout, u"MONEYFRAME"), x0, abs.top);
    const Rect pay = Moved(Box(kSellLayout, u"PAYFRAME"), x0, abs.top);
    for (int32_t k = 0; k < 3; ++k) {
        DrawMoneyBox(Moved(money, 0, 20 * k), 1.0f);
        DrawMoneyBox(Moved(pay, 0, 20 * k), 1.0f);
    }
    const Rect priceFrame = Moved(Box(kSellLayout, u"PRICEFRAME"), abs.left, abs.top);
    const Rect numFrame = Box(kSellLayout, u"NUMFRAME");
    const int32_t numFrameX = x0 - Code(kSellLayout, u"NUMFRAME", u"fromcenter_x", 92);
    const Rect priceStr = Moved(Box(kSellLayout, u"PRICESTR"), abs.left, abs.top);
    const Rect numStr = Box(kSellLayout, u"NUMSTR");
    const int32_t numStrX = x0 - Code(kSellLayout, u"NUMSTR", u"fromcenter_x", 90);
    for (int32_t i = 0; i < visibleRows_; ++i) {
        if (rows_[static_cast<size_t>(i)].empty) continue;
        const int32_t dy = i * rowSpacing_;
        DrawMoneyBox(Moved(priceFrame, 0, dy), 1.0f);
        DrawMoneyBox(Rect{numFrameX, abs.top + numFrame.top + dy, numFrameX + numFrame.Width(),
                          abs.top + numFrame.bottom + dy},
                     1.0f, true);
        const ShopEntry& e = shop.SellList()[static_cast<size_t>(ListIndexOf(i))];
        const int64_t unit = shop.UnitPrice(e, false);
        if (CdxTexFont* font = vanta::GetTexFont(1)) {
            DrawMoneyText(*font, priceStr.right, priceStr.top + dy, 1.0f, kShopTextColour, unit,
                          static_cast<uint32_t>(TextFlagsForColor(kShopTextColour)), 1);
        }
        // While the count edit has the focus it shows what is being typed, so the cart count is
        // not drawn over it.
        if (vanta::CCtrlBase::GetFocus() != &rows_[static_cast<size_t>(i)].countEdit) {
            char text[8];
            // Capped at 999 to fit the three-character field; 7 is padded to two spaces and the
            // digit.
            std::snprintf(text, sizeof text, "%3d", std::min(e.inCart, 999));
            DrawRight(numStrX + numStr.Width(), abs.top + numStr.top + dy, RowSellable(i) ? 0xFFFFFFFF : kSellGrey,
                      std::u16string(text, text + std::char_traits<char>::length(text)));
        }
    }
    const Rect moneyStr = Moved(Box(kSellLayout, u"MONEYSTR"), x0, abs.top);
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        const auto flags = static_cast<uint32_t>(TextFlagsForColor(kShopTextColour));
        DrawMoneyText(*font, moneyStr.right, moneyStr.top, 1.0f, kShopTextColour, shop.cartTotal, flags, 1);
        // The account not in use is grey: money when payThroughBank is set, the bank line below
        // when it is not.
        DrawMoneyText(*font, moneyStr.right, moneyStr.top + 20, 1.0f, shop.payThroughBank ? 0xFF808080 : kShopTextColour,
                      shop.money, flags, 1);
        DrawMoneyText(*font, moneyStr.right, moneyStr.top + 40, 1.0f, shop.payThroughBank ? kShopTextColour : 0xFF808080,
                      shop.bank, flags, 1);
    }
    const Rect payStr = Moved(Box(kSellLayout, u"PAYSTR"), x0, abs.top);
    const size_t store = static_cast<size_t>(shop.tab & 3);
    // The pairs are total payload, capacity of the selected storage and total capacity, in tenths.
    // The storage's current figure is cut to whole units, so 1005 becomes 1000 and is not marked
    // red against a maximum of 1000; the two sums are compared uncut.
    const std::array<std::pair<int64_t, int64_t>, 3> loads = {
        std::pair{shop.payload.sum, shop.maxPayload.sum},
        std::pair{shop.capacity.values[store] / 10 * 10, shop.maxCapacity.values[store]},
        std::pair{shop.capacity.sum, shop.maxCapacity.sum}};
    for (size_t k = 0; k < loads.size(); ++k) {
        const auto [current, maximum] = loads[k];
        DrawRight(payStr.right - 28, payStr.top + 20 * static_cast<int32_t>(k),
                  maximum < current ? kShopShortColour : kShopTextColour, LoadPair(current, maximum));
    }
}

// Holds a size being dragged within the layout's limits. The current size is passed as the
// default, so a direction with neither limit given keeps its size.
void CShopSellWnd::OnSizing(int32_t* width, int32_t* height) {
    const int32_t w = Width(), h = Height();
    *width = std::clamp(*width, Code(kSellLayout, u"BASE", u"cx_min", w), Code(kSellLayout, u"BASE", u"cx_max", w));
    *height = std::clamp(*height, Code(kSellLayout, u"BASE", u"cy_min", h), Code(kSellLayout, u"BASE", u"cy_max", h));
}

void CShopSellWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size message can arrive before OnCreate has made the controls, and then there is nothing
    // to place. Layout runs before Refresh, which needs the row spacing it sets.
    if (scrollBar_.IsCreated()) {
        LayoutControls();
        Refresh();
    }
}

// Only closes the window; the sale itself is sent from OnCommand, which calls this afterwards.
void CShopSellWnd::OnOK() { CloseShopSellWnd(); }

void CShopSellWnd::OnCancel() { CloseShopSellWnd(); }

// Does nothing if the window is already open or there is no desktop to hold it. The sell lists are
// only read here, so they have to be built before the call.
void OpenShopSellWnd() {
    CShopSellWnd& w = CShopSellWnd::Instance();
    if (w.IsCreated()) return;
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kSellLayout), u"BASE");
    // Keeps a usable minimum size when the layout gives small or zero figures.
    base.cx = std::max(base.cx, 200);
    base.cy = std::max(base.cy, 100);
    if (!w.Create(LookupTextF("%s", "GAME_SHOP_TITLE").c_str(), kSellStyle, SellPlacement().OpenRect(base), desktop,
                  kShopSellWindowId)) {
        return;
    }
    SellPlacement().Track(&w);
    // Gives the controls their first layout and fills the rows before the window is activated.
    w.OnSize(0, w.Width(), w.Height());
    w.Activate();
}

// Every way out, cancelled or sold, ends here. The check for a created window means a second call
// sends no second close message.
void CloseShopSellWnd() {
    CShopSellWnd& w = CShopSellWnd::Instance();
    if (!w.IsCreated()) return;
    // The position is read before Destroy, while the window still exists.
    SellPlacement().Remember(w.rect.left, w.rect.top);
    w.Destroy();
    CShopManager& shop = CShopManager::Instance();
    // Goes before Reset, because the close message depends on the type of the open shop, which
    // Reset clears.
    shop.SendClose();
    shop.Reset();
}

void ResetShopSellWindowPlace() { SellPlacement().Forget(); }
