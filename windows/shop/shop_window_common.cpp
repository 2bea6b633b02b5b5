// What the shop's buy and sell windows share: the row and cart icons, the
// count entries, the openings from the server's lists and the closings.
#include <algorithm>
#include <cstdio>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "core/text/text_table.h"
#include "game/item_manager.h"
#include "platform/window/messages.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "services/ingame_utils.h"
#include "services/input_snapshot.h"
#include "ui/toolkit/tex_font.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/frame.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "windows/minigame/millionaire_wnd.h"
#include "windows/shop/stall_windows.h"
#include "windows/shop/shop_windows.h"
#include "windows/shop/binder_windows.h"
#include "windows/shop/try_on_windows.h"

namespace {

// Marks a WM_COMMAND as a key report from a count entry. OnMessage then reads the control's id
// from the low 16 bits of wParam and the key from lParam.
constexpr uint64_t kNumEditCommand = 0x1000000;
constexpr uint32_t kKeyEnter = 13;
constexpr uint32_t kPriceWarningNoticeBit = 0x1;
constexpr int32_t kPanelLineVertical = 1079;
constexpr int32_t kPanelLineHorizontal = 1078;

// Climbs the parent chain and compares addresses with the two window singletons, so it works for a
// control nested at any depth. A null control, or one outside both windows, gives null, and the
// callers must check for that.
CShopWindowBase* ShopWindowHolding(vanta::CCtrlBase* ctrl) {
    for (vanta::CCtrlBase* c = ctrl; c != nullptr; c = c->parent) {
        if (c == &CShopBuyWnd::Instance()) return &CShopBuyWnd::Instance();
        if (c == &CShopSellWnd::Instance()) return &CShopSellWnd::Instance();
    }
    return nullptr;
}

// The event's words as 32-bit values sign-extended.
int64_t ShopEventWord(const std::vector<int64_t>& words, size_t i) {
    // An index past the end reads as 0, so a short list gives zeros instead of an out-of-range
    // access. A word of 0xFFFFFFFF reads as -1.
    return i < words.size() ? static_cast<int64_t>(static_cast<int32_t>(words[i])) : 0;
}

// Losing the focus counts as pressing Enter, so a number typed and then left by a click elsewhere
// is still taken. Ids that give a row outside 0 to 9 are refused by OnCountEntry.
void HandShopRowEdit(int32_t id) {
    const int32_t row = id - kShopCountEditFirst;
    if (CShopBuyWnd::Instance().IsOpen()) CShopBuyWnd::Instance().OnCountEntry(row, kKeyEnter);
    if (CShopSellWnd::Instance().IsOpen()) CShopSellWnd::Instance().OnCountEntry(row, kKeyEnter);
}

}  // namespace

// ---- icons ----

void CShopItemCtrl::OnDrop(int32_t, int32_t, vanta::CCtrlBase* target) {
    // Recorded before the checks below, so releasedOn describes the latest release even when the
    // drag is not handed on; -1 stands for a release over no control.
    releasedOn = target != nullptr ? target->id : -1;
    CShopWindowBase* window = ShopWindowHolding(this);
    // The drag counts only while the shop window holding this icon is the active one; with another
    // window in front nothing reaches the cart.
    if (window == nullptr || vanta::CCtrlBase::GetActiveWindow() != window) return;
    window->OnIconDragged(id, serial, releasedOn);
}

// Same condition as for a drag: the icon must sit in a shop window and that window must be active.
// What using the icon does is decided by the window from the icon's id, which tells a row icon
// from a cart icon.
void CShopItemCtrl::Use() {
    CShopWindowBase* window = ShopWindowHolding(this);
    if (window == nullptr || vanta::CCtrlBase::GetActiveWindow() != window) return;
    window->OnIconUsed(id, serial);
}

// Only the drop message is handled here, and it is consumed with 0 even when the drop is ignored.
// The low 16 bits of wParam name the dragged icon's id, and lParam carries the item's serial. The
// buy window keeps the base class's empty OnInventoryDrop, so an inventory item dropped there has
// no effect.
int32_t CShopItemCtrl::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message != kIconDropMessage) return CItemIcon::OnMessage(message, wParam, lParam, result);
    if (static_cast<int32_t>(wParam & 0xFFFF) == kInventoryIconId) {
        if (CShopWindowBase* window = ShopWindowHolding(this)) window->OnInventoryDrop(static_cast<int32_t>(lParam));
    }
    return 0;
}

// Scrolls nothing by itself: the window's handler merely answers 1, the same answer given outside
// a shop window.
int32_t CShopItemCtrl::OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) {
    CShopWindowBase* window = ShopWindowHolding(this);
    return window != nullptr ? window->OnMouseWheel(keys, delta, x, y) : 1;
}

// An icon without an item has nothing to tell or to drag.
int32_t CShopItemCtrl::GetToolTip(int32_t, void* request, int32_t) {
    std::u16string text = ToolTipText();
    if (text.empty()) return 0;
    if (helpKey != nullptr) {
        // The key goes in as an argument of "%s", not as the format itself. An empty help text
        // adds neither a line break nor a blank line.
        const std::u16string help = LookupTextF("%s", helpKey);
        if (!help.empty()) text += u"\n" + help;
    }
    return AnswerToolTip(request, text);
}

// ---- the shared window parts ----

void CShopWindowBase::CreateCommon(int32_t checkId, std::array<int32_t, 3> checkImages) {
    // Creates just the controls that both windows set up alike; the row icons, the action button
    // and the scroll bar are not among them. Every rectangle starts at 0, 0 and so gives a size,
    // not a place. checkId also tells which window is calling, and so selects the cart icons' id
    // and help text.
    CdxTexFont* font = vanta::GetTexFont(1);
    for (CShopItemCtrl& icon : cart_) {
        icon.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 36, 36}, this,
                    checkId == kShopBuyCheckBox ? kShopBuyCartIconId : kShopSellCartIconId);
        icon.SetSkin(1082);
        icon.RegisterToolTip();
        icon.helpKey = checkId == kShopBuyCheckBox ? "GAME_SHOP_BUY_HELP_2" : "GAME_SHOP_SELL_HELP_2";
    }
    cancel_.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 56, 16}, this, kIdCancel);
    checkBox_.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 16, 16}, this, checkId);
    checkBox_.SetImages(checkImages[0], checkImages[1], checkImages[2]);
    tabs_[0].Create(vanta::kStyleVisible, vanta::Rect{0, 0, 64, 20}, this, 0);
    tabs_[0].SetImages(1078, 1078, 1078);
    tabs_[0].SetImageState(1);
    for (int32_t i = 0; i < kShopRows; ++i) {
        ShopRowCtrls& r = rows_[static_cast<size_t>(i)];
        // Entry, up and down ids are each a first id plus the row, and the handlers get the row
        // back by subtracting. Row 4, for example, has entry 358, up button 307 and down button
        // 317, so the three id ranges must stay at least kShopRows long and must not overlap.
        r.countEdit.Create(vanta::kStyleVisible, vanta::kInputDigits, vanta::Rect{0, 0, 32, 16}, this,
                           kShopCountEditFirst + i);
        // Three digits limit a typed count to 999.
        r.countEdit.SetLimitText(3);
        r.up.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 14, 8}, this, kShopUpFirst + i);
        r.up.SetImages(961, 964, 962);
        r.up.SetFocusAndDisabledImages(963, 965);
        r.down.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 14, 8}, this, kShopDownFirst + i);
        r.down.SetImages(966, 969, 967);
        r.down.SetFocusAndDisabledImages(968, 970);
        r.countPic.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 16, 16}, this, 300);
        r.countPic.SetImage(611);
        r.pricePic.Create(vanta::kStyleVisible, vanta::Rect{0, 0, 16, 16}, this, 300);
        r.name.Create(vanta::kStyleVisible, u"", vanta::Rect{0, 0, 160, 16}, this, 300);
        if (font != nullptr) {
            r.countEdit.SetFont(font);
            r.name.SetFont(font);
        }
        r.name.textColour = kShopTextColour;
    }
    decorationFlags = 0;
    altDraw = 1;
}

// hasValue separates a typed 0 from nothing typed: "0" with Enter gives true and 0, while an empty
// entry or another key such as Esc gives false and 0. The entry is emptied in every case, so Esc
// discards what was typed.
int32_t CShopWindowBase::TakeEntryValue(vanta::CEdit& edit, uint32_t key, bool* hasValue) {
    const char16_t* text = edit.GetText();
    *hasValue = key == kKeyEnter && text != nullptr && text[0] != 0;
    // The number must be read before SetText below wipes the text.
    const int32_t value = *hasValue ? GetEditInt(edit) : 0;
    edit.SetText(u"");
    return value;
}

// Shared end of three paths: the key report in OnMessage, the focus-loss handler and TypeCount.
// With "12" and Enter in row 3, the entry is emptied, the focus moves to row 0's icon and
// SetRowCount(3, 12) follows; with Esc the last step is left out.
void CShopWindowBase::OnCountEntry(int32_t row, uint32_t key) {
    if (row < 0 || row >= kShopRows || takingCount_) return;
    takingCount_ = true;
    bool hasValue = false;
    const int32_t value = TakeEntryValue(rows_[static_cast<size_t>(row)].countEdit, key, &hasValue);
    // This can call the focus-loss handler, which comes back into OnCountEntry with Enter;
    // takingCount_ turns that nested call away. The flag must therefore be set before this line
    // and cleared after it.
    rows_[0].icon.SetFocus();
    takingCount_ = false;
    if (hasValue) SetRowCount(row, value);
}

// Follows the same path as real typing. The row is checked here as well because rows_ is indexed
// before OnCountEntry makes its own check.
void CShopWindowBase::TypeCount(int32_t row, const std::u16string& digits, uint32_t key) {
    if (row < 0 || row >= kShopRows) return;
    vanta::CEdit& edit = rows_[static_cast<size_t>(row)].countEdit;
    edit.SetText(digits.c_str());
    OnCountEntry(row, key);
}

// Cart entries map to icons by position. Icons beyond the cart's end are cleared with serial -1
// and no record; otherwise an item taken out of the cart would stay visible in its old slot.
void CShopWindowBase::FillCartIcons() {
    const std::vector<ShopEntry>& cart = CShopManager::Instance().cart;
    for (size_t i = 0; i < cart_.size(); ++i) {
        CShopItemCtrl& icon = cart_[i];
        if (i < cart.size()) {
            icon.SetItem(cart[i].serial, cart[i].record, cart[i].iconValue);
            icon.badgeValue = cart[i].count;
        } else {
            icon.SetItem(-1, nullptr, 0);
            icon.badgeValue = 0;
        }
    }
}

// The box is shown just for the gold and booth types. When the bank is not usable it is disabled
// but payThroughBank is left as it was.
void CShopWindowBase::RefreshCheckBox() {
    const CShopManager& shop = CShopManager::Instance();
    if (shop.type != kShopGold && shop.type != kShopBooth) {
        checkBox_.ShowWindow(0);
        return;
    }
    checkBox_.ShowWindow(1);
    if (shop.bankUsable) {
        checkBox_.EnableWindow(1);
        const int32_t image = shop.payThroughBank ? 974 : 973;
        // All the images are the same, so the picture tells whether the bank pays and does not
        // change with the button's state.
        checkBox_.SetImages(image, image, image);
    } else {
        checkBox_.EnableWindow(0);
        checkBox_.SetImages(971, 972, 971);
    }
}

void CShopTab::Draw() {
    vanta::CButton::Draw();
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        const vanta::Rect tab = GetAbsRect();
        font->DrawTextRect(&tab, 1.0f, 0xFFFFFFFF, LookupTextF("%s", "GAME_ITEM_TITLE").c_str(), vanta::kTextCentred);
    }
}

void CShopWindowBase::DrawMoneyBox(const vanta::Rect& box, float factor, bool dark) {
    shop_window_layout::DrawFrameBox(box, dark, factor);
}

// Returns true for a command it has used up, so the caller handles only the rest. Command 315, for
// instance, is 313 + 2 and lowers row 2. A click on the check box is used up even while the bank
// is not usable, but then changes nothing.
bool CShopWindowBase::OnRowCommand(int32_t command, int32_t checkId) {
    if (command == checkId) {
        CShopManager& shop = CShopManager::Instance();
        if (shop.bankUsable) {
            shop.payThroughBank = !shop.payThroughBank;
            Refresh();
        }
        return true;
    }
    if (command >= kShopUpFirst && command < kShopUpFirst + kShopRows) {
        IncrementRow(command - kShopUpFirst);
        return true;
    }
    if (command >= kShopDownFirst && command < kShopDownFirst + kShopRows) {
        DecrementRow(command - kShopDownFirst);
        return true;
    }
    return false;
}

void CShopWindowBase::ScrollBy(int32_t rows) {
    scrollBar_.SetPos(scrollBar_.position + rows);
    Refresh();
}

// One wheel notch is 120 units, and the division drops any remainder. Turning the wheel up is
// positive while moving up the list lowers the position, hence the minus sign: a delta of 240
// scrolls by -2 rows.
void CShopWindowBase::TakeWheel() {
    const int32_t notches = GetMouseWheelDelta() / 120;
    if (notches == 0) return;
    platform::Point cursor{};
    GetMousePos(&cursor);
    if (GetAbsRect().Contains(cursor)) ScrollBy(-notches);
}

// The wheel message goes to the control with the focus wherever the pointer
// is; the frame's TakeWheel scrolls, so the message is only taken here.
int32_t CShopWindowBase::OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) { return 1; }

int32_t CShopWindowBase::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == platform::WM_COMMAND && (wParam & kNumEditCommand) != 0) {
        const auto id = static_cast<int32_t>(wParam & 0xFFFF);
        if (id >= kShopCountEditFirst && id < kShopCountEditFirst + kShopRows) {
            OnCountEntry(id - kShopCountEditFirst, static_cast<uint32_t>(lParam));
            // Set for Enter alone. After Esc the flag is false, so an OK command that follows is
            // handled normally.
            countEntered_ = lParam == kKeyEnter;
            return 1;
        }
    }
    // The edit line follows a count's Enter with the window's OK command:
    // closing then would drop the cart the count went into.
    const bool okAfterCount = countEntered_ && message == 0 && (wParam & 0xFFFF) == kIdOk;
    // Any message other than a count entry's report clears the flag, so just the very next one can
    // be swallowed and a later OK still reaches the dialog.
    countEntered_ = false;
    if (okAfterCount) return 1;
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

// ---- openings ----

void OpenBuyShop(int32_t rate, const std::vector<uint32_t>& ids, int64_t amount, int64_t bank, uint8_t type,
                 const std::vector<int32_t>& stocks, int32_t boothId, int32_t stockTime) {
    // Both windows must be closed before the manager is filled, because their close routines reset
    // it and would wipe the new shop's data.
    CloseShopSellWnd();
    CloseShopBuyWnd();
    CShopManager& shop = CShopManager::Instance();
    shop.Reset();
    // Stocks are kept for a booth alone; other shop types get an empty list, whatever the event
    // carried.
    shop.SetGoods(ids, type == kShopBooth ? stocks : std::vector<int32_t>{});
    shop.rate = rate;
    shop.bank = bank;
    shop.boothId = boothId;
    shop.stockTime = stockTime;
    shop.type = type;
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) {
        // Replaces the bank value given by the caller, which stays in force only when there is no
        // own player.
        if (const CMyPlayerChara* me = m->GetMyPlayerChara()) shop.bank = static_cast<int64_t>(me->GetShopValue());
    }
    OpenShopBuyWnd();
    shop.inventoryFill = CItemManager::Instance().CountOwnedItems();
    shop.BuildSellLists();
    // The holdings are worked out after the window is open, so the Refresh that follows is what
    // brings them onto the screen and has to come last.
    shop.RefreshHoldings(amount);
    CShopBuyWnd::Instance().Refresh();
}

// Keeps the order of the buy opening: close, reset, fill, open, then refresh. The sell event
// carries no amount, so RefreshHoldings is given 0.
void OpenSellShop(int32_t rate, int64_t cap, int64_t bank, int32_t boothId, uint8_t type) {
    CloseShopSellWnd();
    CloseShopBuyWnd();
    CShopManager& shop = CShopManager::Instance();
    shop.Reset();
    shop.rate = rate;
    shop.sellCap = cap;
    shop.bank = bank;
    if (CCharaMngForCli* m = CCharaMngForCli::Get()) {
        if (const CMyPlayerChara* me = m->GetMyPlayerChara()) shop.bank = static_cast<int64_t>(me->GetShopValue());
    }
    shop.boothId = boothId;
    shop.type = type;
    OpenShopSellWnd();
    shop.BuildSellLists();
    shop.RefreshHoldings(0);
    CShopSellWnd::Instance().Refresh();
}

void RunShopBuyEvent(const std::vector<int64_t>& words) {
    // No premium coin shop while the card game is on the screen: the server
    // is told the shop was left.
    if (ShopEventWord(words, 5) == kShopCoin && IsMillionaireWndOpen()) {
        SendNpcShopClose();
        return;
    }
    // A negative count becomes 0, and at most 13 goods are taken.
    const int64_t count = std::clamp<int64_t>(ShopEventWord(words, 2), 0, 13);
    std::vector<uint32_t> ids;
    std::vector<int32_t> stocks;
    for (int64_t i = 0; i < count; ++i) {
        ids.push_back(static_cast<uint32_t>(ShopEventWord(words, static_cast<size_t>(8 + i))));
        // The stocks start right after the ids. With a count of 3 the ids are words 8 to 10 and
        // the stocks words 11 to 13; words that are absent become 0.
        stocks.push_back(static_cast<int32_t>(ShopEventWord(words, static_cast<size_t>(8 + count + i))));
    }
    OpenBuyShop(static_cast<int32_t>(ShopEventWord(words, 1)), ids, ShopEventWord(words, 3), ShopEventWord(words, 4),
                static_cast<uint8_t>(ShopEventWord(words, 5)), stocks, static_cast<int32_t>(ShopEventWord(words, 6)),
                static_cast<int32_t>(ShopEventWord(words, 7)));
}

void RunShopSellEvent(const std::vector<int64_t>& words) {
    OpenSellShop(static_cast<int32_t>(ShopEventWord(words, 0)), ShopEventWord(words, 1), ShopEventWord(words, 2),
                 static_cast<int32_t>(ShopEventWord(words, 3)), static_cast<uint8_t>(ShopEventWord(words, 4)));
}

// True means the box is up and the owner will get the answer under kPriceWarningAnswerId. The
// notice bit is not cleared here, so the warning is shown again on each call while the bit stays
// set. The player's existence is tested before the values are read.
bool ShowPriceWarningWhenDue(vanta::CCtrl* owner) {
    if (!OwnPlayerExists() || (GetOwnPlayerValues().noticeBits & kPriceWarningNoticeBit) == 0) return false;
    const std::u16string text = LookupTextF("GAME_GOLEM_PRICE_WARNING");
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, owner, kPriceWarningAnswerId);
    return true;
}

void OnShopBoothExit(int32_t boothId, int32_t reason) {
    CShopManager& shop = CShopManager::Instance();
    // An exit for another booth, or one arriving when the current shop is not a booth, must not
    // close the player's window. Reasons 0 to 2 use the texts numbered 1 to 3.
    if (reason < 0 || reason > 2 || shop.type != kShopBooth || shop.boothId != boothId) return;
    const std::u16string text = LookupTextF("GAME_SHOP_BOOTH_EXIT_%d", reason + 1);
    // Both states are read before anything is closed, since afterwards IsOpen would be false and
    // the box with the reason would not appear.
    const bool buyOpen = CShopBuyWnd::Instance().IsOpen();
    const bool sellOpen = CShopSellWnd::Instance().IsOpen();
    if (buyOpen) CloseShopBuyWnd();
    if (sellOpen) CloseShopSellWnd();
    if (buyOpen || sellOpen) ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

void RegisterShopWindowFamily() {
    SetNumEditFocusLossHandler(kShopCountEditFirst, kShopCountEditFirst + 2 * kShopRows - 2, HandShopRowEdit);
    RegisterStallWindows();
    const std::pair<const char*, void (*)()> windows[] = {{"CShopBuyWnd", CloseShopBuyWnd},
                                                         {"CShopSellWnd", CloseShopSellWnd}};
    for (const auto& [name, close] : windows) {
        GameWindowEntry entry;
        entry.name = name;
        entry.close = close;
        // The close routine decides which window is asked. A further row in the table would get
        // the sell window's test unless this choice is extended too.
        entry.isOpen = close == CloseShopBuyWnd ? std::function<bool()>([] { return CShopBuyWnd::Instance().IsOpen(); })
                                                : std::function<bool()>([] { return CShopSellWnd::Instance().IsOpen(); });
        entry.closeOrder = window_order::kItemDetail + 3;
        entry.fieldCloseOrder = window_order::kItemDetail + 3;
        RegisterGameWindow(std::move(entry));
    }
    RegisterTryOnWindows();
    RegisterBinderWindows();
}

namespace shop_window_layout {

// For part "LIST" and key "ROW" the path is LIST/CODE[@KEY='ROW']. A stored 0 is returned as 0;
// the fallback is used just when the lookup fails.
int32_t Code(const char16_t* window, const char16_t* part, const char16_t* key, int32_t fallback) {
    const std::u16string path = std::u16string(part) + u"/CODE[@KEY='" + key + u"']";
    int32_t value = 0;
    return GetWindowParamInt(&value, WindowParamDoc::FindWindowId(window), path.c_str()) ? value : fallback;
}

// Turns position and size into edges: px 10 with cx 50 gives left 10 and right 60.
vanta::Rect Box(const char16_t* window, const char16_t* part) {
    const LayoutBox b = GetLayoutBox(WindowParamDoc::FindWindowId(window), part);
    return vanta::Rect{b.px, b.py, b.px + b.cx, b.py + b.cy};
}

void DrawRight(int32_t right, int32_t y, uint32_t colour, const std::u16string& text) {
    if (CdxTexFont* font = vanta::GetTexFont(1)) {
        font->DrawTextRight(static_cast<float>(right), static_cast<float>(y), 1.0f, colour, text.c_str(),
                            static_cast<uint32_t>(TextFlagsForColor(colour)));
    }
}

// The cap of 99999 is applied before the division, so the first figure never exceeds 9999 and fits
// its four places. The maximum has no cap and may run wider. Values 12345 and 20000 give
// "1234/2000".
std::u16string LoadPair(int64_t current, int64_t maximum) {
    char text[48];
    std::snprintf(text, sizeof text, "%4lld/%4lld", static_cast<long long>(std::min<int64_t>(current, 99999) / 10),
                  static_cast<long long>(maximum / 10));
    // Widening char by char is enough here because the text holds only ASCII digits, spaces, a
    // slash and possibly a minus sign.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

void DrawSprite(int32_t id, int32_t x, int32_t y) {
    vanta::ImageRecord image{};
    if (vanta::GetImage(id, &image) && image.texture != nullptr) vanta::DrawImageAt(image, x, y, 1.0f, 0xFFFFFFFF);
}

void DrawVerticalLine(int32_t x, int32_t top, int32_t bottom) {
    vanta::ImageRecord image{};
    if (vanta::GetImage(kPanelLineVertical, &image) && image.texture != nullptr) {
        // The width is at least 1, so a picture that reports no width still gives a visible line.
        vanta::DrawImageStretched(image, x, top, x + std::max(image.width, 1), bottom, 1.0f, 0xFFFFFFFF);
    }
}

void DrawHorizontalLine(int32_t left, int32_t right, int32_t y) {
    vanta::ImageRecord image{};
    if (vanta::GetImage(kPanelLineHorizontal, &image) && image.texture != nullptr) {
        vanta::DrawImageStretched(image, left, y, right, y + std::max(image.height, 1), 1.0f, 0xFFFFFFFF);
    }
}

// With the window's left edge at 100, its right edge at 500 and a divider of 200, x is 300; the
// whole-panel picture then stretches from 300 to 499, while the horizontal line runs from 101 to
// 300.
void DrawPanelLines(const vanta::Rect& abs, int32_t divider, int32_t hline, bool wholePanel) {
    const int32_t x = abs.left + divider;
    if (wholePanel) {
        vanta::ImageRecord image{};
        if (vanta::GetImage(kPanelLineVertical, &image) && image.texture != nullptr) {
            vanta::DrawImageStretched(image, x, abs.top + 16, abs.right - 1, abs.bottom - 1, 1.0f, 0xFFFFFFFF);
        }
    } else {
        DrawVerticalLine(x, abs.top + 16, abs.bottom - 1);
    }
    if (hline >= 0) DrawHorizontalLine(abs.left + 1, x, abs.top + hline);
}

void DrawFrameBox(const vanta::Rect& box, bool dark, float factor) {
    // The filling goes first because the four edges are drawn over it. They are one pixel thick
    // and lie inside the box, so the frame does not enlarge it.
    vanta::FillRect(box, factor, dark ? 0xF0202020 : 0xF0FFF8E8);
    vanta::FillRect(vanta::Rect{box.left, box.top, box.right, box.top + 1}, factor, 0xFF8C6A42);
    vanta::FillRect(vanta::Rect{box.left, box.bottom - 1, box.right, box.bottom}, factor, 0xFF8C6A42);
    vanta::FillRect(vanta::Rect{box.left, box.top, box.left + 1, box.bottom}, factor, 0xFF8C6A42);
    vanta::FillRect(vanta::Rect{box.right - 1, box.top, box.right, box.bottom}, factor, 0xFF8C6A42);
}

// Works on a copy, so the caller's rectangle stays where it was.
vanta::Rect Moved(vanta::Rect r, int32_t dx, int32_t dy) {
    r.Offset(dx, dy);
    return r;
}

}  // namespace shop_window_layout
