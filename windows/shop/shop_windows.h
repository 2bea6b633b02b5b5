#pragma once
// The NPC shop's buy window and sell window: the goods (or the player's
// items) in rows of ten with their prices, count entries and up and down
// buttons, the cart of ten icons, the money, bank and load lines, the bank
// check box, and the buy or sell button. The state and the rules are the
// shop manager's; the windows show it and take the player's clicks, drags
// and typed counts. "ShopBuyWnd" and "ShopSellWnd" settings. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/shop/shop_manager.h"

constexpr int32_t kShopBuyWindowId = 300;
constexpr int32_t kShopRows = 10;
// Control ids of the rows and the carts.
constexpr int32_t kShopGoodsIconId = 330;
constexpr int32_t kShopBuyCartIconId = 331;
constexpr int32_t kShopSellCartIconId = 350;
constexpr int32_t kShopSellRowIconId = 353;
constexpr int32_t kShopCountEditFirst = 354;
constexpr int32_t kShopUpFirst = 303;
constexpr int32_t kShopDownFirst = 313;
constexpr int32_t kShopTryOnFirst = 332;
constexpr int32_t kShopBuyButton = 342;
constexpr int32_t kShopSellButton = 373;
constexpr int32_t kShopBuyCheckBox = 302;
constexpr int32_t kShopSellCheckBox = 351;

// The icon of the rows and the carts: remembers the control an item dragged
// from it was released on, and hands drags and double clicks to its window.
class CShopItemCtrl : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    // An inventory icon dropped on a sell window's icon goes to the cart.
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    // The item's tooltip, then the line that says how the icon is used.
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t releasedOn = -1;
    const char* helpKey = nullptr;  // text key of the usage line
};

// The controls of one list row.
struct ShopRowCtrls {
    CShopItemCtrl icon;
    vanta::CPicBox pricePic;
    vanta::CPicBox countPic;
    vanta::CPicBox equipMark;
    CNumEdit countEdit;
    vanta::CButton up;
    vanta::CButton down;
    vanta::CButton tryOn;
    vanta::CStatic name;
    vanta::CStatic stockLabel;
    vanta::CStatic stockCount;
    bool empty = true;
};

// The tab strip's one tab: the storage's name drawn over its picture (a
// name drawn by the window would lie under it, since the window's controls
// are painted after the window).
class CShopTab : public vanta::CButton {
public:
    void Draw() override;
};

// What both windows share: rows, cart icons, buttons, scroll bar, tabs.
class CShopWindowBase : public CCtrlDialog {
public:
    int32_t VisibleRows() const { return visibleRows_; }
    const ShopRowCtrls& Row(int32_t i) const { return rows_[static_cast<size_t>(i)]; }
    ShopRowCtrls& Row(int32_t i) { return rows_[static_cast<size_t>(i)]; }
    const CShopItemCtrl& CartIcon(int32_t i) const { return cart_[static_cast<size_t>(i)]; }
    CShopItemCtrl& CartIcon(int32_t i) { return cart_[static_cast<size_t>(i)]; }
    const vanta::CButton& CheckBox() const { return checkBox_; }
    const vanta::CButton& ActionButton() const { return action_; }
    // Types a count into a row's entry and presses a key there (13 Enter, 27 Esc).
    void TypeCount(int32_t row, const std::u16string& digits, uint32_t key);
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    virtual void Refresh() = 0;
    virtual void IncrementRow(int32_t row) = 0;
    virtual void DecrementRow(int32_t row) = 0;
    // A row's typed count taken (Enter or the entry's loss of focus): the
    // entry emptied, the focus to row 0's icon, the count set for Enter.
    void OnCountEntry(int32_t row, uint32_t key);
    virtual void SetRowCount(int32_t row, int32_t n) = 0;
    // A drag from one of the window's icons ended (target: the control's id).
    virtual void OnIconDragged(int32_t iconId, int32_t serial, int32_t targetId) = 0;
    virtual void OnIconUsed(int32_t iconId, int32_t serial) = 0;
    virtual void OnInventoryDrop(int32_t) {}
    // Scrolls by rows and refreshes.
    void ScrollBy(int32_t rows);
    // Each frame while active: a wheel turn with the pointer over the window
    // scrolls the list, whichever of its controls has the focus.
    void TakeWheel();

protected:
    void CreateCommon(int32_t checkId, std::array<int32_t, 3> checkImages);
    // The bank check box and the rows' up and down buttons; false for other commands.
    bool OnRowCommand(int32_t command, int32_t checkId);
    // The count entry's text as a number, then emptied, the focus to row 0's icon.
    static int32_t TakeEntryValue(vanta::CEdit& edit, uint32_t key, bool* hasValue);
    void FillCartIcons();
    void RefreshCheckBox();
    // A framed box behind figures: light for amounts, dark for the white counts.
    void DrawMoneyBox(const vanta::Rect& box, float factor, bool dark = false);

    std::array<ShopRowCtrls, kShopRows> rows_;
    std::array<CShopItemCtrl, CShopManager::kCartMax> cart_;
    vanta::CButton action_, cancel_, checkBox_;
    vanta::CScrollBar scrollBar_;
    std::array<CShopTab, 1> tabs_;
    int32_t visibleRows_ = 0;
    int32_t rowSpacing_ = 40;
    // While a count is taken: moving the focus off the entry loses its
    // focus, which must not take the count again.
    bool takingCount_ = false;
    // A count entry's Enter was taken: the OK command its edit line sends
    // next is the same key, not a close.
    bool countEntered_ = false;
};

class CShopBuyWnd : public CShopWindowBase {
public:
    static CShopBuyWnd& Instance();
    bool IsOpen() const { return IsCreated(); }
    int32_t FirstVisible() const { return firstVisible_; }

    void Refresh() override;
    void RefreshItemList();
    void Relayout();
    void AddToCart(int32_t itemId, int32_t n);
    void RemoveFromCart(int32_t itemId, int32_t n);
    void IncrementRow(int32_t row) override;
    void DecrementRow(int32_t row) override;
    void SetRowCount(int32_t row, int32_t n) override;
    void OnIconDragged(int32_t iconId, int32_t serial, int32_t targetId) override;
    void OnIconUsed(int32_t iconId, int32_t serial) override;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void LayoutControls();
    void TryOnRow(int32_t row);
    int32_t GoodsIndexOf(int32_t row) const { return firstVisible_ + row; }
    int32_t firstVisible_ = 0;
};

class CShopSellWnd : public CShopWindowBase {
public:
    static CShopSellWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void Refresh() override;
    void AddToCart(int32_t serial, int32_t n);
    void RemoveFromCart(int32_t serial, int32_t n);
    void IncrementRow(int32_t row) override;
    void DecrementRow(int32_t row) override;
    void SetRowCount(int32_t row, int32_t n) override;
    void OnIconDragged(int32_t iconId, int32_t serial, int32_t targetId) override;
    void OnIconUsed(int32_t iconId, int32_t serial) override;
    void OnInventoryDrop(int32_t serial) override;
    // Whether the row's item may go to the shop (greyed otherwise).
    bool RowSellable(int32_t row) const;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void LayoutControls();
    void UpdateRowStates();
    int32_t ListIndexOf(int32_t row) const { return CShopManager::Instance().sellScroll + row; }
    int32_t x0_ = 0;
};

// Opened only by the shop manager's openings; both close when the other opens.
void OpenShopBuyWnd();
void OpenShopSellWnd();
// Close-all routines: save the place, tell the server, reset the manager.
void CloseShopBuyWnd();
void CloseShopSellWnd();

// The openings (deferred events 18 and 19 call them one frame after the server's list).
void OpenBuyShop(int32_t rate, const std::vector<uint32_t>& ids, int64_t amount, int64_t bank, uint8_t type,
                 const std::vector<int32_t>& stocks, int32_t boothId, int32_t stockTime);
void OpenSellShop(int32_t rate, int64_t cap, int64_t bank, int32_t boothId, uint8_t type);
// Event 18's words: 0, rate, count, amount, bank, type, booth id, stock time, ids, stocks.
void RunShopBuyEvent(const std::vector<int64_t>& words);
// Event 19's words: rate, cap, bank, booth id, type.
void RunShopSellEvent(const std::vector<int64_t>& words);
// The booth's exit (8385): closes the shop windows of that booth with the reason's box.
void OnShopBoothExit(int32_t boothId, int32_t reason);
// The answer id of the price warning of a stall's or golem shop's set-up.
constexpr int32_t kPriceWarningAnswerId = 747;
// Shows the price warning (a modal OK box answered to owner) while bit 0 of
// the own player's notice bits says it is due; false when not shown.
bool ShowPriceWarningWhenDue(vanta::CCtrl* owner);
// The number edits' loss of focus, the start-up's registration.
void RegisterShopWindowFamily();
void ResetShopWindowPlaces();
void ResetShopSellWindowPlace();

// The windows' layout values from the window parameter document.
namespace shop_window_layout {
// "<part>/CODE[@KEY='<key>']" of the window, or fallback when missing.
int32_t Code(const char16_t* window, const char16_t* part, const char16_t* key, int32_t fallback);
// The part's box {px, py, cx, cy}.
vanta::Rect Box(const char16_t* window, const char16_t* part);
// Draws text right-aligned so that it ends at right.
void DrawRight(int32_t right, int32_t y, uint32_t colour, const std::u16string& text);
// "%4d/%4d" of current (at most 99999) / 10 and maximum / 10.
std::u16string LoadPair(int64_t current, int64_t maximum);
// A sprite at (x, y), nothing when it is missing.
void DrawSprite(int32_t id, int32_t x, int32_t y);
// The panel pictures of the stall and golem shop windows (abs the window's
// desktop rectangle): the vertical picture at the divider x from 16 below
// the top to the bottom - 1, its own width wide or, with wholePanel, over
// the right panel to the right edge - 1; the horizontal one from x 1 to the
// divider at y hline, its own height high (none for hline < 0).
void DrawPanelLines(const vanta::Rect& abs, int32_t divider, int32_t hline, bool wholePanel = false);
// The vertical line picture (1079) from top to bottom at x, its own width
// wide, and the horizontal one (1078) from left to right at y, its own
// height high; nothing when the picture is missing.
void DrawVerticalLine(int32_t x, int32_t top, int32_t bottom);
void DrawHorizontalLine(int32_t left, int32_t right, int32_t y);
// A framed box behind figures: light for amounts, dark for white counts.
void DrawFrameBox(const vanta::Rect& box, bool dark, float factor = 1.0f);
// The rectangle moved by (dx, dy).
vanta::Rect Moved(vanta::Rect r, int32_t dx, int32_t dy);
}  // namespace shop_window_layout
