// The stall sell window: another player's stall entries on the right with
// their prices and counts, the cart grid, the cart total against the gold,
// the loads and the owner's comment on the left.
#include <algorithm>
#include <cstdio>

#include "chara/chara_manager.h"
#include "chara/player.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "services/ingame_utils.h"
#include "services/settings/client_settings.h"
#include "session/game_send.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/tex_font.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/stall_windows.h"
#include "windows/shop/try_on_preview.h"
#include "windows/shop/try_on_windows.h"
#include "windows/status/status_feature_windows.h"

using namespace shop_window_layout;
using vanta::Rect;

namespace {

constexpr const char16_t* kStallSellLayout = u"UI_STALL_SELL";
constexpr const char* kStallSellSection = "StallSellWnd";
constexpr int32_t kStallSellCommandId = 1620;
constexpr uint32_t kStallSellStyle = 0x12C00000u | vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr int32_t kStallSellTryOption = 6;
// One more than kStallTotalCap, so a remainder by it has at most 13 digits.
constexpr int64_t kStallPriceModulo = 10000000000000LL;

// Outlives the window, so the position remembered on close is there for the next creation.
WindowPlacement& StallSellPlacement() {
    static WindowPlacement place(kStallSellSection);
    return place;
}

// A nonzero option hides the try-on buttons and the equip marks, and also selects another row
// spacing in LayoutControls.
bool StallSellTryButtonsOff() { return GetClientSettings().block.OptionValues[kStallSellTryOption] != 0; }

int64_t StallOwnGold() { return OwnPlayerExists() ? GetOwnPlayerInfo().holdings.gold : 0; }

// Pads on the left to three characters, so 7 becomes two spaces and a 7. The longest 32-bit value
// takes 11 characters and the terminator, which the buffer holds.
std::u16string StallSellCountText(int32_t count) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d", count);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

CStallSellWnd& CStallSellWnd::Instance() {
    static CStallSellWnd window;
    return window;
}

int32_t CStallSellWnd::OnCreate() {
    // Automatic focus is held off while the child controls are created; the resume has to stay
    // paired with it.
    vanta::SuspendAutoFocus();
    CreateCommon(kStallSellCommandId);
    for (int32_t i = 0; i < kStallRows; ++i) {
        marks_[static_cast<size_t>(i)].Create(0, Rect{0, 0, 12, 12}, this, kStallSellCommandId);
        // The row number is encoded in the command id, and OnCommand subtracts kStallTryOnFirst to
        // get it back.
        tryOns_[static_cast<size_t>(i)].Create(0, Rect{0, 0, 40, 16}, this, kStallTryOnFirst + i);
    }
    vanta::ResumeAutoFocus();
    return CCtrlDialog::OnCreate();
}

// Positions come from layout values and the current size, so this has to run again after a resize.
// All kStallRows rows are placed, shown or not; RefreshItemList decides which are visible.
void CStallSellWnd::LayoutControls() {
    const int32_t w = Width(), h = Height();
    const uint32_t flags = vanta::kPlaceOnly;
    vline_ = Code(kStallSellLayout, u"BASE", u"vline_x", 228);
    // At least 1, so a zero or negative spacing cannot put all rows on one spot.
    rowSpacing_ = std::max(Code(kStallSellLayout, u"BASE", StallSellTryButtonsOff() ? u"listofs_y2" : u"listofs_y", 46), 1);
    const Rect ok = Box(kStallSellLayout, u"OKBTN");
    const Rect cancel = Box(kStallSellLayout, u"CANCELBTN");
    ok_.SetWindowPos(0, ok.left, h - Code(kStallSellLayout, u"OKBTN", u"frombottom", 26), 56, 16, flags);
    cancel_.SetWindowPos(0, cancel.left, h - Code(kStallSellLayout, u"CANCELBTN", u"frombottom", 26), 56, 16, flags);
    const Rect tab = Box(kStallSellLayout, u"TABCTRL");
    tabs_[0].SetWindowPos(0, tab.left, tab.top, std::min(64, vline_ - tab.left), 20, flags);
    const Rect icons = Box(kStallSellLayout, u"L_ICONS");
    for (int32_t i = 0; i < kStallRows; ++i) {
        // Five cells of 36 to a row: cell 7 lands in column 2 of row 1, offset 72 and 36.
        grid_[static_cast<size_t>(i)].SetWindowPos(0, icons.left + 36 * (i % 5), icons.top + 36 * (i / 5), 36, 36, flags);
    }
    const Rect sc = Box(kStallSellLayout, u"L_SC");
    gridScroll_.SetWindowPos(0, sc.left, sc.top, 16, std::max<int32_t>(sc.Height(), 32), flags);
    const int32_t rowTop = Code(kStallSellLayout, u"R_SC", u"py", 4);
    // The bar stretches with the window height but keeps a height of 16 when the window is too
    // low.
    rowScroll_.SetWindowPos(0, w - Code(kStallSellLayout, u"R_SC", u"fromright", 20), rowTop, 16,
                            std::max(16, h - Code(kStallSellLayout, u"R_SC", u"frombottom", 4) - rowTop), flags);
    const Rect rowIcon = Box(kStallSellLayout, u"R_ICONS");
    const Rect name = Box(kStallSellLayout, u"ITEMNAME");
    const Rect mark = Box(kStallSellLayout, u"CANEQUIPIMG");
    const Rect tryOn = Box(kStallSellLayout, u"TRYBTN");
    // Width beyond the layout's own: a layout width of 400 in a window of 460 gives 60, which
    // widens the names and pushes the try-on buttons right.
    const int32_t grow = w - Code(kStallSellLayout, u"BASE", u"cx", w);
    for (int32_t i = 0; i < kStallRows; ++i) {
        const int32_t dy = i * rowSpacing_;
        rowIcons_[static_cast<size_t>(i)].SetWindowPos(0, rowIcon.left, rowIcon.top + dy, 36, 36, flags);
        // Names, marks and buttons count from the divider; the row icons use the layout's left
        // edge directly.
        names_[static_cast<size_t>(i)].SetWindowPos(0, vline_ + name.left, name.top + dy, name.Width() + grow, 16, flags);
        marks_[static_cast<size_t>(i)].SetWindowPos(0, vline_ + mark.left, mark.top + dy, 12, 12, flags);
        tryOns_[static_cast<size_t>(i)].SetWindowPos(0, vline_ + tryOn.left + grow, tryOn.top + dy, 40, 16, flags);
    }
}

void CStallSellWnd::Refresh() {
    if (!IsCreated()) return;
    StallItemStore& store = StallItemStore::Instance();
    FitRowsAndFillGrid(23, rowSpacing_);
    RefreshItemList();
    // The entry test is needed because an empty cart totals 0, which even an empty purse covers.
    ok_.EnableWindow(StallOwnGold() >= store.CartTotal() && store.HasCartEntries() ? 1 : 0);
    // DrawAlt reads the stored loads, so they are recomputed after a cart change; the cart total
    // it works out itself.
    store.ComputeCurrentLoad();
}

void CStallSellWnd::RefreshItemList() {
    if (!IsCreated()) return;
    const StallItemStore& store = StallItemStore::Instance();
    const bool tryOff = StallSellTryButtonsOff();
    const CItemManager& items = CItemManager::Instance();
    for (int32_t i = 0; i < kStallRows; ++i) {
        CStallWndIcon& icon = rowIcons_[static_cast<size_t>(i)];
        vanta::CStatic& name = names_[static_cast<size_t>(i)];
        vanta::CPicBox& mark = marks_[static_cast<size_t>(i)];
        vanta::CButton& tryOn = tryOns_[static_cast<size_t>(i)];
        // The list entry behind the row: scroll position 5 and row 2 give entry 7.
        const size_t index = static_cast<size_t>(rowScrollPos_ + i);
        const bool visible = i < visibleRows_;
        icon.recordOverride = nullptr;
        icon.ShowWindow(visible ? 1 : 0);
        name.ShowWindow(visible ? 1 : 0);
        // Rows past the end of the list are emptied, as the controls are reused while scrolling. A
        // visible row keeps its icon and name as a blank slot, without mark or button.
        if (index >= store.stallList.size()) {
            icon.SetItem(-1, nullptr, 0);
            icon.badgeValue = 0;
            name.SetText(u"");
            mark.ShowWindow(0);
            tryOn.ShowWindow(0);
            continue;
        }
        const StallEntry& e = store.stallList[index];
        const ItemMasterRecord* r = e.record.Master;
        const auto linked = static_cast<int32_t>(e.record.Value1);
        icon.SetItem(static_cast<int32_t>(e.Serial()), r, linked);
        icon.badgeValue = e.count;
        name.SetText(r != nullptr ? r->name.c_str() : u"");
        const bool wearable = r != nullptr && IsEquipKind(r);
        const bool canEquip = r != nullptr && items.CanEquip(r, true, linked);
        // The mark tells whether the item can be equipped, 1080 for yes and 1081 for no. It needs
        // a wearable kind other than 86 and goes away with the try-on buttons.
        if (wearable && r->kind != 86 && visible && !tryOff) {
            mark.SetImage(canEquip ? 1080 : 1081);
            mark.ShowWindow(1);
        } else {
            mark.ShowWindow(0);
        }
        // Two looks share one button. Wearables outside kinds 65, 66 and 84 to 88 get the first
        // image set and show it only when they can be equipped. The remaining items, those
        // excluded kinds among them, get the second set if they have a preview colour, are kind 20
        // or pass the hair test, with no equip test. So kind 86 with a preview colour has a button
        // but no mark.
        bool tryShown = false;
        if (wearable && !(r->kind >= 84 && r->kind <= 88) && r->kind != 65 && r->kind != 66) {
            tryOn.SetImages(1030, 1033, 1031);
            tryOn.SetFocusAndDisabledImages(1032, 1034);
            tryShown = canEquip;
        } else if (r != nullptr && (r->previewColour != 0 || r->kind == 20 || OwnPlayerMayWearHair(r->id))) {
            tryOn.SetImages(1035, 1038, 1036);
            tryOn.SetFocusAndDisabledImages(1037, 1039);
            tryShown = true;
        }
        tryOn.ShowWindow(tryShown && visible && !tryOff ? 1 : 0);
    }
}

void CStallSellWnd::Show() {
    if (!IsCreated()) return;
    ShowWindow(1);
    Activate();
    Refresh();
}

void CStallSellWnd::TryOnRow(int32_t row) {
    const StallItemStore& store = StallItemStore::Instance();
    // Uses the same scroll sum as RefreshItemList, so the button acts on the entry its row
    // displays. The bound is tested before the list is touched.
    const size_t index = static_cast<size_t>(rowScrollPos_ + row);
    if (row < 0 || row >= visibleRows_ || index >= store.stallList.size()) return;
    const StallEntry& e = store.stallList[index];
    const ItemMasterRecord* r = e.record.Master;
    if (r == nullptr) return;
    TryOnShopGoods(*r, static_cast<int32_t>(e.record.Value1), try_on_opener::kStallSell, true);
    RefreshItemList();
}

int32_t CStallSellWnd::OnCommand(int32_t command) {
    if (command >= kStallTryOnFirst && command < kStallTryOnFirst + kStallRows) {
        TryOnRow(command - kStallTryOnFirst);
        return 1;
    }
    return 0;
}

int32_t CStallSellWnd::Update() {
    if (IsVisible() && vanta::CCtrlBase::GetActiveWindow() == this) TakeScrollChanges();
    return CCtrlDialog::Update();
}

// The wheel comes to the control with the focus wherever the pointer is;
// the buyer's window scrolls only under the pointer.
int32_t CStallSellWnd::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    if (!GetAbsRect().Contains(vanta::Point{x, y})) return 1;
    return CStallWindowBase::OnMouseWheel(keys, delta, x, y);
}

void CStallSellWnd::DrawAlt() {
    CCtrlDialog::DrawAlt();
    const StallItemStore& store = StallItemStore::Instance();
    const Rect abs = GetAbsRect();
    const int32_t w = Width();
    DrawDividers(abs, kStallSellLayout);
    const Rect labels = Box(kStallSellLayout, u"L_TEXTS");
    const int32_t labelImages[] = {586, 588, 634, 635, 636};
    for (int32_t k = 0; k < 5; ++k) DrawSprite(labelImages[k], abs.left + labels.left, abs.top + labels.top + 20 * k);
    const Rect frames = Moved(Box(kStallSellLayout, u"L_FRAMES"), abs.left, abs.top);
    for (int32_t k = 0; k < 5; ++k) {
        Rect f = Moved(frames, 0, 20 * k);
        if (k < 2) f.left -= 10;
        DrawFrameBox(f, false);
    }
    DrawFrameBox(Moved(Box(kStallSellLayout, u"COMMENTFRAME"), abs.left, abs.top), false);
    CdxTexFont* font = vanta::GetTexFont(1);
    CdxTexFont* bold = vanta::GetTexFont(2);
    if (font != nullptr) {
        const Rect comment = Moved(Box(kStallSellLayout, u"COMMENTSTR"), abs.left, abs.top);
        font->DrawTextRect(&comment, 1.0f, kShopTextColour, store.comment.c_str(), 0);
    }
    const Rect pricePic = Box(kStallSellLayout, u"PRICEPIC");
    const Rect priceFrame = Box(kStallSellLayout, u"PRICEFRAME");
    // Values measured from the right edge move with the window width. The price frame has a fixed
    // left edge, so it stretches, while the count frame keeps its width and moves.
    const int32_t priceFrameRight = w - Code(kStallSellLayout, u"PRICEFRAME", u"fromright", 130);
    const Rect numFrame = Box(kStallSellLayout, u"NUMFRAME");
    const int32_t numFrameX = w - Code(kStallSellLayout, u"NUMFRAME", u"fromright", 106);
    const int32_t numPicX = w - Code(kStallSellLayout, u"NUMPIC", u"fromright", 124);
    const int32_t numPicY = Code(kStallSellLayout, u"NUMPIC", u"py", 26);
    const Rect priceStr = Box(kStallSellLayout, u"PRICESTR");
    const int32_t priceRight = w - Code(kStallSellLayout, u"PRICESTR", u"fromright", 134);
    const Rect numStr = Box(kStallSellLayout, u"NUMSTR");
    const int32_t numStrX = w - Code(kStallSellLayout, u"NUMSTR", u"fromright", 104);
    for (int32_t i = 0; i < visibleRows_; ++i) {
        const size_t index = static_cast<size_t>(rowScrollPos_ + i);
        const int32_t dy = i * rowSpacing_;
        const StallEntry* e = index < store.stallList.size() ? &store.stallList[index] : nullptr;
        const Rect frame{abs.left + priceFrame.left, abs.top + priceFrame.top + dy, abs.left + priceFrameRight,
                         abs.top + priceFrame.bottom + dy};
        // Empty rows and priced entries get the price and count frames; a negative price marks a
        // sample, which gets a label in their place.
        if (e == nullptr || e->price >= 0) {
            DrawSprite(610, abs.left + pricePic.left, abs.top + pricePic.top + dy);
            DrawSprite(611, abs.left + numPicX, abs.top + numPicY + dy);
            DrawFrameBox(frame, false);
            DrawFrameBox(Rect{abs.left + numFrameX, abs.top + numFrame.top + dy, abs.left + numFrameX + numFrame.Width(),
                              abs.top + numFrame.bottom + dy},
                         true);
        } else if (bold != nullptr) {
            const Rect at{abs.left + pricePic.left + 2, frame.top + 2, frame.right, frame.bottom + 2};
            bold->DrawTextRect(&at, 1.0f, 0xFFFF0033, LookupTextF("GAME_GOLEM_TRY_PRICE").c_str(), 0);
        }
        if (e == nullptr || font == nullptr) continue;
        // The remainder keeps the sign, so a sample at -1 stays -1 and draws neither price nor
        // count, while 10000000000005 would show as 5.
        const int64_t p = e->price % kStallPriceModulo;
        if (p >= 0) {
            const uint32_t colour = GetAmountColor(p);
            DrawMoneyText(*font, abs.left + priceRight, abs.top + priceStr.top + dy - 2, 1.0f, colour, p,
                          static_cast<uint32_t>(TextFlagsForColor(colour)), 1);
            DrawRight(abs.left + numStrX + numStr.Width(), abs.top + numStr.top + dy, 0xFFFFFFFF,
                      StallSellCountText(e->count));
        }
    }
    const int64_t total = store.CartTotal();
    const int64_t gold = StallOwnGold();
    // Total and gold share one colour, which changes as soon as the gold falls short; equal
    // amounts still count as enough, as for the OK button.
    const uint32_t moneyColour = gold < total ? kShopShortColour : kShopTextColour;
    const Rect buy = Moved(Box(kStallSellLayout, u"BUYPRICESTR"), abs.left, abs.top);
    if (font != nullptr) {
        const auto flags = static_cast<uint32_t>(TextFlagsForColor(moneyColour));
        DrawMoneyText(*font, buy.right, buy.top, 1.0f, moneyColour, total, flags, 1);
        DrawMoneyText(*font, buy.right, buy.top + 20, 1.0f, moneyColour, gold, flags, 1);
    }
    const Rect pay = Moved(Box(kStallSellLayout, u"PAYCAPSTR"), abs.left, abs.top);
    const size_t t = static_cast<size_t>(store.tab & 3);
    // From top to bottom: summed payload, capacity of the current tab's storage, summed capacity.
    const std::pair<int64_t, int64_t> loads[] = {{store.payload.sum, store.maxPayload.sum},
                                                 {store.capacity.values[t], store.maxCapacity.values[t]},
                                                 {store.capacity.sum, store.maxCapacity.sum}};
    for (int32_t k = 0; k < 3; ++k) {
        const auto [current, maximum] = loads[k];
        // The figures are in tenths. The colour is chosen from whole units, so 1005 against 1000
        // is judged as 100 against 100, while LoadPair gets the tenths.
        DrawRight(pay.right, pay.top + 20 * k, ShortfallColor(current / 10, maximum / 10), LoadPair(current, maximum));
    }
}

void CStallSellWnd::OnSizing(int32_t* width, int32_t* height) { ClampToLayout(kStallSellLayout, width, height); }

void CStallSellWnd::OnSize(int32_t type, int32_t width, int32_t height) {
    CCtrlDialog::OnSize(type, width, height);
    // The size can change before the controls exist, and then there is nothing to place. Otherwise
    // the layout comes first, because Refresh uses the row spacing it sets.
    if (rowScroll_.IsCreated()) {
        LayoutControls();
        Refresh();
    }
}

void CStallSellWnd::OnOK() {
    // The enabled state set by Refresh serves as the gold check. The purchase goes out before the
    // close message, and the window closes whether or not it was sent.
    if (ok_.IsEnabled()) StallItemStore::Instance().SendBuy();
    CloseStallSellWnd();
}

void CStallSellWnd::OnCancel() { CloseStallSellWnd(); }

void OpenStallSellWnd() {
    CStallSellWnd& w = CStallSellWnd::Instance();
    if (!w.IsCreated() && !w.CreateFromLayout(kStallSellLayout, "GAME_STALL_SELLTITLE", kStallSellStyle,
                                              StallSellPlacement(), kStallSellCommandId)) {
        return;
    }
    w.Refresh();
}

void CloseStallSellWnd() {
    CStallSellWnd& w = CStallSellWnd::Instance();
    // Makes a second close do nothing, so the close message is sent once per created window.
    if (!w.IsCreated()) return;
    // The position is read while the window still exists. The stall list is emptied so that the
    // next stall does not start with these entries.
    StallSellPlacement().Remember(w.rect.left, w.rect.top);
    SendStallSellClose();
    StallItemStore::Instance().stallList.clear();
    w.Destroy();
    CloseShopTryOnWindows(try_on_opener::kStallSell, true);
}

void ResetStallWindowPlaces() {
    ResetStallSetWindowPlace();
    StallSellPlacement().Forget();
}
