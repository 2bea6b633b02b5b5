// The NPC shop's buy window: the goods on the right with their prices and
// count entries, the cart, money and load lines on the left.
#include <algorithm>
#include <cstdio>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "services/ingame_utils.h"
#include "services/settings/client_settings.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/shop/face_change_view.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_feature_windows.h"

using namespace shop_window_layout;
using vanta::Rect;

namespace {

constexpr const char16_t* kBuyLayout = u"UI_SHOP_BUY";
constexpr const char* kBuySection = "ShopBuyWnd";
constexpr uint32_t kBuyStyle = 0x12C08000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr int32_t kTryOnOption = 6;

// One placement object serves opening, closing and resetting: OpenRect gives the start rectangle,
// Remember takes the last corner and Forget drops it.
WindowPlacement& BuyPlacement() {
    static WindowPlacement place(kBuySection);
    return place;
}

// With a nonzero option value RefreshItemList hides the try-on buttons and equip marks, and
// LayoutControls takes its row spacing from the stall layout except in a booth.
bool TryButtonSettingOn() { return GetClientSettings().block.OptionValues[kTryOnOption] != 0; }

int32_t PricePictureOf(uint8_t type) {
    switch (type) {
        case kShopCp: return 617;
        case kShopCoin: return 621;
        case kShopAbyss: return 625;
        default: return 610;
    }
}

// The sprites stand in drawing order, top to bottom, 20 pixels apart in DrawAlt. Index 2 belongs
// to the bank line, which DrawAlt skips unless IsGoldLike holds, so that entry must stay third.
std::array<int32_t, 6> BuyLabelImages(uint8_t type) {
    switch (type) {
        case kShopCp: return {615, 616, 609, 634, 635, 636};
        case kShopCoin: return {619, 620, 609, 634, 635, 636};
        case kShopAbyss: return {623, 624, 609, 634, 635, 636};
        default: return {586, 588, 609, 634, 635, 636};
    }
}

bool IsGoldLike(uint8_t type) { return type == kShopGold || type == kShopBooth; }

}  // namespace

CShopBuyWnd& CShopBuyWnd::Instance() {
    static CShopBuyWnd window;
    return window;
}

// Makes the controls with provisional rectangles; Relayout places and fills them afterwards.
// CreateCommon has to run first, because cancel_ and the row price pictures get images below with
// no Create here. Pictures that depend on the shop type are chosen once, so the type must be set
// before the window is created.
int32_t CShopBuyWnd::OnCreate() {
    // Held until ResumeAutoFocus at the end; a return added between the two would leave automatic
    // focus suspended.
    vanta::SuspendAutoFocus();
    const CShopManager& shop = CShopManager::Instance();
    CreateCommon(kShopBuyCheckBox, {971, 972, 971});
    action_.Create(vanta::kStyleVisible, Rect{0, 0, 56, 16}, this, kShopBuyButton);
    if (IsGoldLike(shop.type)) {
        action_.SetImages(887, 889, 888);
        action_.SetFocusAndDisabledImages(890, 891);
    } else {
        action_.SetImages(2179, 2181, 2180);
        action_.SetFocusAndDisabledImages(2182, 2183);
    }
    cancel_.SetImages(862, 864, 863);
    cancel_.SetFocusAndDisabledImages(865, 865);
    scrollBar_.Create(vanta::kStyleVisible, Rect{0, 0, 16, 40}, this, 301);
    scrollBar_.page = 4;
    CdxTexFont* font = vanta::GetTexFont(1);
    for (int32_t i = 0; i < kShopRows; ++i) {
        ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
        r.icon.Create(vanta::kStyleVisible, Rect{0, 0, 36, 36}, this, kShopGoodsIconId);
        r.icon.SetSkin(1082);
        r.icon.RegisterToolTip();
        r.icon.helpKey = "GAME_SHOP_BUY_HELP_1";
        r.pricePic.SetImage(PricePictureOf(shop.type));
        // The mark, the try-on button and the two stock texts are created without the visible
        // style; RefreshItemList shows them where they apply.
        r.equipMark.Create(0, Rect{0, 0, 12, 12}, this, 300);
        // The id carries the row: row 3 gets kShopTryOnFirst + 3, and OnCommand subtracts the base
        // again.
        r.tryOn.Create(0, Rect{0, 0, 40, 16}, this, kShopTryOnFirst + i);
        r.stockLabel.Create(0, LookupTextF("%s", "GAME_SHOP_BOOTH_NUM").c_str(), Rect{0, 0, 32, 16}, this, 300);
        r.stockCount.Create(0, u"0", Rect{0, 0, 20, 16}, this, 300);
        if (font != nullptr) {
            r.stockLabel.SetFont(font);
            r.stockCount.SetFont(font);
        }
        r.stockLabel.textColour = r.stockCount.textColour = kShopTextColour;
    }
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Places the controls from the layout boxes and the current size. Those with a fromright or
// frombottom value follow that edge. Names and try-on buttons use the width gained over cx_min:
// with cx_min 500 and a width of 560, names grow by 60 pixels and try-on buttons move 60 to the
// right.
void CShopBuyWnd::LayoutControls() {
    const CShopManager& shop = CShopManager::Instance();
    const int32_t w = Width(), h = Height();
    const uint32_t flags = vanta::kPlaceOnly;
    int32_t spacing = Code(kBuyLayout, u"BASE", u"listofs_y", 40);
    if (TryButtonSettingOn() && shop.type != kShopBooth) spacing = Code(u"UI_STALL_SELL", u"BASE", u"listofs_y2", spacing);
    // Refresh divides by rowSpacing_, so a layout value of 0 or less must not get through.
    rowSpacing_ = std::max(spacing, 1);
    const Rect buy = Box(kBuyLayout, u"BUYBTN");
    const Rect cancel = Box(kBuyLayout, u"CANCELBTN");
    action_.SetWindowPos(0, buy.left, h - Code(kBuyLayout, u"BUYBTN", u"frombottom", 26), 56, 16, flags);
    cancel_.SetWindowPos(0, cancel.left, h - Code(kBuyLayout, u"CANCELBTN", u"frombottom", 26), 56, 16, flags);
    const Rect check = Box(kBuyLayout, u"CHKBOX");
    checkBox_.SetWindowPos(0, check.left, check.top, 16, 16, flags);
    const Rect tab = Box(kBuyLayout, u"TABCTRL");
    tabs_[0].SetWindowPos(0, tab.left, tab.top, 64, 20, flags);
    const Rect cart = Box(kBuyLayout, u"LEFTICON");
    for (int32_t i = 0; i < CShopManager::kCartMax; ++i) {
        cart_[static_cast<size_t>(i)].SetWindowPos(0, cart.left + 36 * (i % 5), cart.top + 36 * (i / 5), 36, 36, flags);
    }
    const int32_t scrollTop = Code(kBuyLayout, u"R_SCROLLBAR", u"py", 4);
    scrollBar_.SetWindowPos(0, w - Code(kBuyLayout, u"R_SCROLLBAR", u"fromright", 24), scrollTop, 16,
                            std::max(16, h - Code(kBuyLayout, u"R_SCROLLBAR", u"frombottom", 4) - scrollTop), flags);
    const int32_t cxMin = Code(kBuyLayout, u"BASE", u"cx_min", w);
    const Rect icon = Box(kBuyLayout, u"R_ICON");
    const Rect name = Box(kBuyLayout, u"ITEMNAME");
    const Rect price = Box(kBuyLayout, shop.type == kShopGold || shop.type == kShopBooth ? u"PRICEPIC" : u"PRICECPPIC");
    const Rect mark = Box(kBuyLayout, u"CANEQUIPPIC");
    const Rect tryOn = Box(kBuyLayout, u"TRYBTN");
    const int32_t numPicX = w - Code(kBuyLayout, u"NUMPIC", u"fromright", 132);
    const int32_t numPicY = Box(kBuyLayout, u"NUMPIC").top;
    const int32_t editX = w - Code(kBuyLayout, u"NUMEDIT", u"fromright", 110);
    const int32_t editY = Box(kBuyLayout, u"NUMEDIT").top;
    const int32_t upX = w - Code(kBuyLayout, u"UPBTN", u"fromright", 72);
    const int32_t upY = Box(kBuyLayout, u"UPBTN").top;
    const int32_t downX = w - Code(kBuyLayout, u"DOWNBTN", u"fromright", 72);
    const int32_t downY = Box(kBuyLayout, u"DOWNBTN").top;
    for (int32_t i = 0; i < kShopRows; ++i) {
        ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
        const int32_t dy = i * rowSpacing_;
        r.icon.SetWindowPos(0, icon.left, icon.top + dy, 36, 36, flags);
        r.name.SetWindowPos(0, name.left, name.top + dy, name.right - name.left + (w - cxMin), 16, flags);
        r.pricePic.SetWindowPos(0, price.left, price.top + dy, 16, 16, flags);
        r.equipMark.SetWindowPos(0, mark.left, mark.top + dy, 12, 12, flags);
        r.tryOn.SetWindowPos(0, tryOn.left + (w - cxMin), tryOn.top + dy, 40, 16, flags);
        r.countPic.SetWindowPos(0, numPicX, numPicY + dy, 16, 16, flags);
        r.countEdit.SetWindowPos(0, editX, editY + dy, 32, 16, flags);
        r.up.SetWindowPos(0, upX, upY + dy, 14, 8, flags);
        r.down.SetWindowPos(0, downX, downY + dy, 14, 8, flags);
        r.stockLabel.SetWindowPos(0, numPicX - 40, tryOn.top + dy, 32, 16, flags);
        r.stockCount.SetWindowPos(0, numPicX - 8, tryOn.top + dy, 20, 16, flags);
    }
}

// Layout goes first because Refresh works out the number of rows from the rowSpacing_ it sets.
void CShopBuyWnd::Relayout() {
    if (!IsCreated()) return;
    LayoutControls();
    Refresh();
}

// Brings the window in line with the manager after a cart, scroll or size change. The order
// matters: the visible range is settled before the rows are filled, and the booth loop at the end
// needs the in-cart counts derived just above it. DrawAlt later paints from the stored total,
// loads and counts.
void CShopBuyWnd::Refresh() {
    if (!IsCreated()) return;
    CShopManager& shop = CShopManager::Instance();
    const auto goodsCount = static_cast<int32_t>(shop.goods.size());
    // A height of 339 with a spacing of 40 gives (339 - 19) / 40 = 8 rows, then limited to
    // kShopRows, the number of row control sets.
    const int32_t fit = std::clamp((Height() - 19) / rowSpacing_, 0, kShopRows);
    scrollBar_.page = std::max(fit, 1);
    scrollBar_.SetRange(0, goodsCount);
    visibleRows_ = std::min(fit, goodsCount);
    // Keeps the last page full: with 30 goods and 8 rows the first index stops at 22. With fewer
    // goods than rows it is 0.
    firstVisible_ = std::clamp(scrollBar_.position, 0, std::max(goodsCount - visibleRows_, 0));
    RefreshItemList();
    FillCartIcons();
    shop.AddCartLoad();
    // Clears what was typed, since DrawAlt draws the cart's count over an entry that lacks the
    // focus.
    for (ShopRowCtrls& r : rows_) r.countEdit.SetText(u"");
    RefreshCheckBox();
    shop.ComputeTotal(true);
    shop.UpdateBuyCartCounts();
    if (shop.type == kShopBooth) {
        for (int32_t i = 0; i < visibleRows_; ++i) {
            ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
            const ShopEntry& e = shop.goods[static_cast<size_t>(GoodsIndexOf(i))];
            // Units still free to take: a stock of 5 with 3 in the cart shows 2. Below 1 the icon
            // changes its skin and is disabled.
            const int32_t left = e.stock - e.inCart;
            r.stockCount.SetText(DecimalText(left).c_str());
            r.icon.SetSkin(left < 1 ? 1083 : 1082);
            r.icon.EnableWindow(left < 1 ? 0 : 1);
        }
    }
    tabs_[0].EnableWindow(1);
}

// Binds each row to its goods entry and decides which parts show. A row without an entry gets an
// empty icon and loses its optional parts. It relies on the visible range that Refresh has set.
void CShopBuyWnd::RefreshItemList() {
    if (!IsCreated()) return;
    const CShopManager& shop = CShopManager::Instance();
    const bool tryOff = TryButtonSettingOn();
    const bool booth = shop.type == kShopBooth;
    for (int32_t i = 0; i < kShopRows; ++i) {
        ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
        const int32_t index = GoodsIndexOf(i);
        const bool shown = i < visibleRows_;
        const ShopEntry* e = index < static_cast<int32_t>(shop.goods.size()) && shown
                                 ? &shop.goods[static_cast<size_t>(index)]
                                 : nullptr;
        r.empty = e == nullptr;
        for (vanta::CCtrlBase* c : std::initializer_list<vanta::CCtrlBase*>{
                 &r.icon, &r.countEdit, &r.up, &r.down, &r.pricePic, &r.countPic, &r.name}) {
            c->ShowWindow(shown ? 1 : 0);
        }
        if (e == nullptr) {
            r.icon.SetItem(-1, nullptr, 0);
            r.name.SetText(u"");
            r.equipMark.ShowWindow(0);
            r.tryOn.ShowWindow(0);
            r.stockLabel.ShowWindow(0);
            r.stockCount.ShowWindow(0);
            continue;
        }
        r.icon.SetItem(e->serial, e->record, e->iconValue);
        r.icon.badgeValue = 0;
        r.name.SetText(e->name.c_str());
        const ItemMasterRecord* rec = e->record;
        const bool wearable = rec != nullptr && IsEquipKind(rec);
        const bool canEquip = rec != nullptr && CItemManager::Instance().CanEquip(rec, true, e->iconValue);
        if (wearable && rec->kind != 86 && !tryOff) {
            r.equipMark.SetImage(canEquip ? 1080 : 1081);
            r.equipMark.ShowWindow(1);
        } else {
            r.equipMark.ShowWindow(0);
        }
        bool tryShown = false;
        // The order of the tests decides pictures and condition. Ordinary wearables show the
        // button only when the player can equip them. Wearables of kinds 65, 66 and 84 to 88 fail
        // this test and get a button only if previewColour is set.
        if (wearable && !(rec->kind >= 84 && rec->kind <= 88) && rec->kind != 65 && rec->kind != 66) {
            r.tryOn.SetImages(1030, 1033, 1031);
            r.tryOn.SetFocusAndDisabledImages(1032, 1034);
            tryShown = canEquip;
        } else if (rec != nullptr && (rec->previewColour != 0 || rec->kind == 20)) {
            r.tryOn.SetImages(1035, 1038, 1036);
            r.tryOn.SetFocusAndDisabledImages(1037, 1039);
            tryShown = true;
        } else if (rec != nullptr && (rec->kind == 23 || rec->kind == 24)) {
            tryShown = true;
        }
        r.tryOn.ShowWindow(tryShown && !tryOff ? 1 : 0);
        r.stockLabel.ShowWindow(booth ? 1 : 0);
        r.stockCount.ShowWindow(booth ? 1 : 0);
    }
}

// Refreshes when the manager returns true, which it also does when a full cart took nothing.
void CShopBuyWnd::AddToCart(int32_t itemId, int32_t n) {
    if (CShopManager::Instance().BuyAdd(itemId, n)) Refresh();
}

void CShopBuyWnd::RemoveFromCart(int32_t itemId, int32_t n) {
    if (CShopManager::Instance().BuyRemove(itemId, n)) Refresh();
}

// Rows outside the visible range are refused before the row is turned into a goods index; the two
// methods below keep the same rule.
void CShopBuyWnd::IncrementRow(int32_t row) {
    if (row >= 0 && row < visibleRows_ && CShopManager::Instance().BuyIncrement(GoodsIndexOf(row))) Refresh();
}

void CShopBuyWnd::DecrementRow(int32_t row) {
    if (row >= 0 && row < visibleRows_ && CShopManager::Instance().BuyDecrement(GoodsIndexOf(row))) Refresh();
}

void CShopBuyWnd::SetRowCount(int32_t row, int32_t n) {
    if (row >= 0 && row < visibleRows_ && CShopManager::Instance().BuySetCount(GoodsIndexOf(row), n)) Refresh();
}

// Goods carry their negated item id as serial, so -serial gives the id back: serial -120 is item
// 120. Goods must land on a cart icon to be added, while a cart icon dragged to any target loses
// one unit.
void CShopBuyWnd::OnIconDragged(int32_t iconId, int32_t serial, int32_t targetId) {
    if (iconId == kShopGoodsIconId && targetId == kShopBuyCartIconId) AddToCart(-serial, 1);
    if (iconId == kShopBuyCartIconId && serial < 0) RemoveFromCart(-serial, 1);
}

// Using a cart icon removes its whole entry, since RemoveUnits takes -1 as all units; a drag takes
// just one.
void CShopBuyWnd::OnIconUsed(int32_t iconId, int32_t serial) {
    if (iconId == kShopGoodsIconId) AddToCart(-serial, 1);
    if (iconId == kShopBuyCartIconId && serial < 0) RemoveFromCart(-serial, -1);
}

// Sends the item to the view that fits its kind. Kinds 23 and 24 go to the face change view, the
// rest to TryOnShopGoods; the hair try-on closes in both cases. An entry without a record is
// ignored.
void CShopBuyWnd::TryOnRow(int32_t row) {
    if (row < 0 || row >= visibleRows_) return;
    const ShopEntry& e = CShopManager::Instance().goods[static_cast<size_t>(GoodsIndexOf(row))];
    const ItemMasterRecord* r = e.record;
    if (r == nullptr) return;
    CloseHairTryOnWindow();
    if (r->kind == 23 || r->kind == 24) {
        CloseFaceChangeViewWnd();
        CMotionTryWindow::Instance().Close();
        // The item is set before the view opens. Below, kind - 23 passes 0 for kind 23 and 1 for
        // kind 24.
        SetFaceChangeItem(e.itemId);
        OpenFaceChangeViewWnd(r->kind - 23, true);
        return;
    }
    TryOnShopGoods(*r, 0, try_on_opener::kShopBuy, false);
    Refresh();
}

int32_t CShopBuyWnd::OnCommand(int32_t command) {
    if (OnRowCommand(command, kShopBuyCheckBox)) return 1;
    if (command >= kShopTryOnFirst && command < kShopTryOnFirst + kShopRows) {
        TryOnRow(command - kShopTryOnFirst);
        return 1;
    }
    if (command == kShopBuyButton) {
        // A refused or failed request keeps the window and the cart for another try. After a sent
        // one the window closes, which also clears the cart.
        if (CShopManager::Instance().SendBuy()) OnOK();
        return 1;
    }
    return 0;
}

// Polls the scroll bar: a position that differs from firstVisible_ runs Refresh, which takes the
// position over and refills the rows. A hidden or inactive window skips this and the wheel.
int32_t CShopBuyWnd::Update() {
    if (!IsVisible() || vanta::CCtrlBase::GetActiveWindow() != this) return CCtrlDialog::Update();
    if (scrollBar_.position != firstVisible_) Refresh();
    TakeWheel();
    return CCtrlDialog::Update();
}

// Paints sprites, frames and numbers after the base dialog's own drawing. Rows use the same
// spacing and width gain as LayoutControls, so a change to the row geometry there needs the same
// change here.
void CShopBuyWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const CShopManager& shop = CShopManager::Instance();
    const Rect abs = GetAbsRect();
    const int32_t w = Width();
    const int32_t cxMin = Code(kBuyLayout, u"BASE", u"cx_min", w);
    const int32_t labelX = abs.left + Code(kBuyLayout, u"TEXTEXT", u"px", 10);
    const int32_t labelY = abs.top + Code(kBuyLayout, u"TEXTEXT", u"py", 108);
    const std::array<int32_t, 6> labels = BuyLabelImages(shop.type);
    for (int32_t k = 0; k < 6; ++k) {
        // The bank label is left out but its place stays empty: index 3 is drawn 60 pixels down in
        // any shop type.
        if (k == 2 && !IsGoldLike(shop.type)) continue;
        DrawSprite(labels[static_cast<size_t>(k)], labelX, labelY + 20 * k);
    }
    if (shop.type == kShopBooth && shop.stockTime > 0) {
        if (CdxTexFont* font = vanta::GetTexFont(1)) {
            const std::u16string text = FillTextArguments(LookupTextF("%s", "GAME_SHOP_BOOTH_STOCKTIME"),
                                                          {TextArgument::Number(shop.stockTime)});
            const Rect box{abs.left + 300, abs.top + 2, abs.left + 600, abs.top + 18};
            font->DrawTextRect(&box, 1.0f, kShopTextColour, text.c_str(), 0);
        }
    }
    DrawVerticalLine(abs.left + Code(kBuyLayout, u"VLINE", u"px", 200), abs.top + Code(kBuyLayout, u"VLINE", u"py", 4),
                     abs.bottom - 1);
    const int32_t hx = abs.left + Code(kBuyLayout, u"HLINE", u"px", 4);
    DrawHorizontalLine(hx, hx + Code(kBuyLayout, u"HLINE", u"cx", 192), abs.top + Code(kBuyLayout, u"HLINE", u"py", 104));
    const Rect money = Moved(Box(kBuyLayout, u"MONEYFRAME"), abs.left, abs.top);
    const Rect pay = Moved(Box(kBuyLayout, u"PAYFRAME"), abs.left, abs.top);
    for (int32_t k = 0; k < 3; ++k) {
        // The third money box belongs to the bank and shows only where gold is paid; the pay
        // frames hold the three load lines.
        if (k < 2 || IsGoldLike(shop.type)) DrawMoneyBox(Moved(money, 0, 20 * k), 1.0f);
        DrawMoneyBox(Moved(pay, 0, 20 * k), 1.0f);
    }
    const Rect priceFrame = Moved(Box(kBuyLayout, u"PRICEFRAME"), abs.left, abs.top);
    const Rect numFrame = Box(kBuyLayout, u"NUMFRAME");
    const int32_t numFrameX = abs.left + w - Code(kBuyLayout, u"NUMFRAME", u"fromright", 114);
    const Rect priceBox = Box(kBuyLayout, u"PRICE");
    const Rect buyNum = Box(kBuyLayout, u"BUYNUM");
    const int32_t buyNumX = abs.left + w - Code(kBuyLayout, u"BUYNUM", u"fromright", 110);
    const int32_t wordType = ShopMoneyWordType(shop.type);
    for (int32_t i = 0; i < visibleRows_; ++i) {
        const int32_t dy = i * rowSpacing_;
        DrawMoneyBox(Rect{priceFrame.left, priceFrame.top + dy, priceFrame.right + (w - cxMin), priceFrame.bottom + dy},
                     1.0f);
        DrawMoneyBox(Rect{numFrameX, abs.top + numFrame.top + dy, numFrameX + numFrame.Width(),
                          abs.top + numFrame.bottom + dy},
                     1.0f, true);
        const ShopEntry& e = shop.goods[static_cast<size_t>(GoodsIndexOf(i))];
        // This price includes the rate and is at least 1, but leaves out the bank's surcharge,
        // which ComputeTotal adds to the total.
        const int64_t unit = shop.UnitPrice(e, true);
        if (CdxTexFont* font = vanta::GetTexFont(1)) {
            const uint32_t colour = GetAmountColor(unit);
            DrawMoneyText(*font, abs.left + priceBox.right + (w - cxMin) - 5, abs.top + priceBox.top + dy, 1.0f, colour,
                          unit, static_cast<uint32_t>(TextFlagsForColor(colour)), wordType);
        }
        // While the entry has the focus its own text shows; drawing the count as well would put
        // two numbers on top of each other.
        if (vanta::CCtrlBase::GetFocus() != &rows_[static_cast<size_t>(i)].countEdit) {
            char text[8];
            // The limit of 999 keeps a count to three characters: 7 becomes two spaces and a 7.
            std::snprintf(text, sizeof text, "%3d", std::min(e.inCart, 999));
            DrawRight(buyNumX + buyNum.Width(), abs.top + buyNum.top + dy, 0xFFFFFFFF,
                      std::u16string(text, text + std::char_traits<char>::length(text)));
        }
    }
    const Rect moneyStr = Moved(Box(kBuyLayout, u"MONEYSTR"), abs.left, abs.top);
    const int64_t paying = shop.PayingAccount();
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        // The shortage colour follows the same comparison that makes SendBuy refuse.
        const uint32_t totalColour = paying < shop.cartTotal ? kShopShortColour : kShopTextColour;
        DrawMoneyText(*font, moneyStr.right, moneyStr.top, 1.0f, totalColour, shop.cartTotal,
                      static_cast<uint32_t>(TextFlagsForColor(totalColour)), wordType);
        // The account that does not pay is greyed: cash when the bank pays, the bank otherwise.
        const uint32_t moneyColour = shop.payThroughBank ? 0xFF808080 : kShopTextColour;
        DrawMoneyText(*font, moneyStr.right, moneyStr.top + 20, 1.0f, moneyColour, shop.money,
                      static_cast<uint32_t>(TextFlagsForColor(moneyColour)), wordType);
        if (IsGoldLike(shop.type)) {
            const uint32_t bankColour = shop.payThroughBank ? kShopTextColour : 0xFF808080;
            DrawMoneyText(*font, moneyStr.right, moneyStr.top + 40, 1.0f, bankColour, shop.bank,
                          static_cast<uint32_t>(TextFlagsForColor(bankColour)), wordType);
        }
    }
    const Rect payStr = Moved(Box(kBuyLayout, u"PAYSTR"), abs.left, abs.top);
    const size_t store = static_cast<size_t>(shop.tab & 3);
    // Top to bottom: the weight of everything carried, the volume of the chosen store and the
    // volume of all stores, each with its maximum. Refresh has already added the cart to the
    // current values.
    const std::array<std::pair<int64_t, int64_t>, 3> loads = {
        std::pair{shop.payload.sum, shop.maxPayload.sum},
        std::pair{shop.capacity.values[store], shop.maxCapacity.values[store]},
        std::pair{shop.capacity.sum, shop.maxCapacity.sum}};
    for (size_t k = 0; k < loads.size(); ++k) {
        const auto [current, maximum] = loads[k];
        // Both sides are compared in whole tens: 1005 against 1000 is 100 to 100 and stays normal,
        // 1010 gives 101 and turns to the shortage colour.
        DrawRight(payStr.right, payStr.top + 20 * static_cast<int32_t>(k),
                  ShortfallColor(std::min<int64_t>(current, 99999) / 10, maximum / 10), LoadPair(current, maximum));
    }
}

// Keeps a dragged size within the layout's limits. LayoutControls subtracts the same cx_min, so
// dragging cannot make its extra width negative.
void CShopBuyWnd::OnSizing(int32_t* width, int32_t* height) {
    const int32_t w = Width(), h = Height();
    *width = std::clamp(*width, Code(kBuyLayout, u"BASE", u"cx_min", w), Code(kBuyLayout, u"BASE", u"cx_max", w));
    *height = std::clamp(*height, Code(kBuyLayout, u"BASE", u"cy_min", h), Code(kBuyLayout, u"BASE", u"cy_max", h));
}

void CShopBuyWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // A size message can come before OnCreate has made the controls; the scroll bar serves as the
    // sign that they exist.
    if (scrollBar_.IsCreated()) Relayout();
}

void CShopBuyWnd::OnOK() { CloseShopBuyWnd(); }

void CShopBuyWnd::OnCancel() { CloseShopBuyWnd(); }

// Needs the manager's type and goods set beforehand, because title, pictures and rows are taken
// from them. It does nothing when the window exists, the type is unknown or the desktop is not
// there.
void OpenShopBuyWnd() {
    CShopBuyWnd& w = CShopBuyWnd::Instance();
    if (w.IsCreated()) return;
    const uint8_t type = CShopManager::Instance().type;
    if (!IsKnownShopType(type)) return;
    vanta::CCtrlBase* desktop = vanta::CCtrlBase::GetDesktop();
    if (desktop == nullptr || !desktop->IsCreated()) return;
    LayoutBox base = GetLayoutBox(WindowParamDoc::FindWindowId(kBuyLayout), u"BASE");
    base.cx = std::max(base.cx, 200);
    base.cy = std::max(base.cy, 100);
    if (!w.Create(LookupTextF("%s", ShopTitleKey(type)).c_str(), kBuyStyle, BuyPlacement().OpenRect(base), desktop,
                  kShopBuyWindowId)) {
        return;
    }
    BuyPlacement().Track(&w);
    // Create has run OnCreate with provisional rectangles, so this step gives the controls their
    // places and content.
    w.Relayout();
    w.Activate();
}

// The corner is read before Destroy. SendClose comes before Reset because it picks its message by
// the shop type, which Reset puts back to its default. Reset keeps the goods, so they are cleared
// separately. Without a created window nothing is sent.
void CloseShopBuyWnd() {
    CShopBuyWnd& w = CShopBuyWnd::Instance();
    if (!w.IsCreated()) return;
    BuyPlacement().Remember(w.rect.left, w.rect.top);
    w.Destroy();
    CShopManager& shop = CShopManager::Instance();
    shop.SendClose();
    shop.Reset();
    shop.goods.clear();
    CloseShopTryOnWindows(try_on_opener::kShopBuy, false);
}

void ResetShopWindowPlaces() {
    BuyPlacement().Forget();
    ResetShopSellWindowPlace();
}
