#pragma once
// The golem sell shop's two windows over the shop manager: the owner's set-up
// (bag grid on the left, the goods on sale in rows on the right with a price
// edit and a display-only box per row, the highest and lowest price edits,
// the category, the catalogue box and the comment) and a customer's window of
// another player's golem (carts per bag on the left with the total against
// the gold and the load, the golem's goods with prices on the right). The
// icons of both are `CGolemShopCtrl`. "GolemShop" and "GolemSellShop"
// settings. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kGolemShopRows = 10;
constexpr int32_t kGolemShopGridIcons = 10;
constexpr int32_t kGolemShopBagIconId = 701;
constexpr int32_t kGolemShopRowIconId = 702;

// The icon of both sell shop windows: drops and double clicks go to its window.
struct GolemShopEntry;

class CGolemShopCtrl : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
};

// The comment edit: its text goes to the manager when it loses the focus.
class CGolemComment : public vanta::CEditLine {
public:
    void OnKillFocus(vanta::CCtrlBase* next) override;
};

class CGolemSellShopSetWnd : public CCtrlDialog {
public:
    static constexpr int32_t kCategoryButton = 722;
    static constexpr int32_t kCatalogueBox = 723;
    static constexpr int32_t kCommentEdit = 705;
    static constexpr int32_t kPriceEditFirst = 706;
    static constexpr int32_t kMaxPriceEdit = 717;
    static constexpr int32_t kMinPriceEdit = 716;
    static constexpr int32_t kTryBoxFirst = 737;
    static constexpr int32_t kPartnerAnswer = 736;

    static CGolemSellShopSetWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void Refresh();
    void ConfirmPartner(uint32_t serial, int32_t itemId);
    void CommitPriceEdits();
    // A row's price as typed (the edit's value reported on its focus loss).
    void TakeRowPrice(int32_t row);
    void TakeMaxPrice();
    void TakeMinPrice();
    void SetComment(const std::u16string& text);
    void ScrollRows(int32_t left, int32_t right);

    int32_t VisibleRows() const { return visibleRows_; }
    const CGolemShopCtrl& GridIcon(int32_t i) const { return grid_[static_cast<size_t>(i)]; }
    CGolemShopCtrl& GridIcon(int32_t i) { return grid_[static_cast<size_t>(i)]; }
    const CGolemShopCtrl& RowIcon(int32_t i) const { return rows_[static_cast<size_t>(i)].icon; }
    CGolemShopCtrl& RowIcon(int32_t i) { return rows_[static_cast<size_t>(i)].icon; }
    CMoneyEdit& PriceEdit(int32_t i) { return rows_[static_cast<size_t>(i)].price; }
    vanta::CButton& TryBox(int32_t i) { return rows_[static_cast<size_t>(i)].tryBox; }
    const vanta::CStatic& RowName(int32_t i) const { return rows_[static_cast<size_t>(i)].name; }
    CMoneyEdit& MaxEdit() { return maxEdit_; }
    CMoneyEdit& MinEdit() { return minEdit_; }
    vanta::CButton& CatalogueBox() { return catalogue_; }
    const vanta::CStatic& CategoryLabel() const { return categoryLabel_; }
    CGolemComment& CommentEdit() { return comment_; }
    bool PartnerPending() const { return pendingBox_ != nullptr; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    // The desktop's wheel message is let go: Update takes the frame's wheel.
    int32_t OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) override { return 1; }
    // A wheel turn at a point of the desktop.
    int32_t Wheel(int32_t delta, int32_t x, int32_t y);
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

private:
    struct Row {
        CGolemShopCtrl icon;
        vanta::CStatic name;
        CMoneyEdit price;
        vanta::CButton tryBox;
    };
    void LayoutControls();
    void FillPriceColumn();
    bool RowShown(int32_t r) const;

    std::array<CGolemShopCtrl, kGolemShopGridIcons> grid_;
    std::array<Row, kGolemShopRows> rows_;
    std::array<vanta::CButton, 1> tabs_;
    vanta::CButton ok_, cancel_, category_, catalogue_;
    vanta::CStatic itemLabel_, categoryLabel_, catalogueLabel_;
    CMoneyEdit maxEdit_, minEdit_;
    CGolemComment comment_;
    CMsgBoxAnswerRelay relay_;
    vanta::CScrollBar left_, right_;
    int32_t visibleRows_ = 0;
    int32_t lastLeft_ = 0, lastRight_ = 0;
    uint32_t waitingSerial_ = 0;
    bool waiting_ = false;
    uint8_t stage_ = 0;
    CMsgBox* pendingBox_ = nullptr;
    bool mapKind2_ = false;
    bool refusingPrice_ = false;
};

class CGolemSellShopWnd : public CCtrlDialog {
public:
    static constexpr int32_t kTryOnFirst = 727;

    static CGolemSellShopWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void Refresh();
    void FillGoodsRows();
    void LayoutRows();
    void ScrollRows(int32_t left, int32_t right);

    int32_t VisibleRows() const { return visibleRows_; }
    int32_t RowStep() const { return rowStep_; }
    const CGolemShopCtrl& CartIcon(int32_t i) const { return cart_[static_cast<size_t>(i)]; }
    CGolemShopCtrl& CartIcon(int32_t i) { return cart_[static_cast<size_t>(i)]; }
    const CGolemShopCtrl& GoodsIcon(int32_t i) const { return rows_[static_cast<size_t>(i)].icon; }
    CGolemShopCtrl& GoodsIcon(int32_t i) { return rows_[static_cast<size_t>(i)].icon; }
    const vanta::CStatic& GoodsName(int32_t i) const { return rows_[static_cast<size_t>(i)].name; }
    const vanta::CButton& TryOnButton(int32_t i) const { return rows_[static_cast<size_t>(i)].tryOn; }
    int64_t CartTotal() const { return cartTotal_; }
    int64_t Gold() const { return gold_; }
    // The three load lines: total payload, the current bag's capacity, total capacity.
    std::array<std::u16string, 3> LoadLines() const;
    std::array<uint32_t, 3> LoadColours() const;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    // The desktop's wheel message is let go: Update takes the frame's wheel.
    int32_t OnMouseWheel(uint32_t, int32_t, int32_t, int32_t) override { return 1; }
    // A wheel turn at a point of the desktop.
    int32_t Wheel(int32_t delta, int32_t x, int32_t y);
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

private:
    struct Row {
        CGolemShopCtrl icon;
        vanta::CStatic name;
        vanta::CPicBox canEquip;
        vanta::CButton tryOn;
    };
    void LayoutControls();

    std::array<CGolemShopCtrl, kGolemShopGridIcons> cart_;
    std::array<Row, kGolemShopRows> rows_;
    std::array<vanta::CButton, 1> tabs_;
    vanta::CButton ok_, cancel_;
    vanta::CScrollBar left_, right_;
    int32_t visibleRows_ = 0;
    int32_t rowStep_ = 46;
    int32_t lastLeft_ = 0, lastRight_ = 0;
    int64_t cartTotal_ = 0;
    int64_t gold_ = 0;
};

// Openers and closers (the close-all routines call CloseGolemShopWindows).
void OpenGolemShopSetup();
void CloseGolemShopSetup();
bool IsGolemShopSetupOpen();
void OpenGolemSellShop();
void CloseGolemSellShop();
bool IsGolemSellShopOpen();
void CloseGolemShopWindows();
// The open window of the pair redraws from the manager.
void RefreshGolemShopWindow();
// The set-up window asks before a partner item goes on sale.
void ConfirmGolemShopPartner(uint32_t serial, uint32_t itemId);
// The quantity dialog's modes 9 and 10, the windows in the close-all lists.
void RegisterGolemShopWindows();
void ResetGolemShopWindowPlaces();

namespace golem_shop_layout {
// Visible rows of a window height for a row step: (height - margin) / step, 0..10.
int32_t VisibleRows(int32_t height, int32_t margin, int32_t step);
// A good's price as shown: modulo 10,000,000,000,000.
int64_t ShownPrice(int64_t price);
// The ten grid icons show the bag list from the scroll row on (five a row);
// entries without an item record are passed over, icons left over emptied.
void FillGrid(std::array<CGolemShopCtrl, kGolemShopGridIcons>& icons, const std::vector<GolemShopEntry>& list,
              int32_t firstRow);
// Keeps a proposed size within the layout's cx_min..cx_max and cy_min..cy_max.
void ClampSize(const char16_t* layout, int32_t currentWidth, int32_t currentHeight, int32_t* width, int32_t* height);
// A row's count as "%3d", within 0..999.
std::u16string CountText(int64_t count);
// Text in a box (font slot 1 unless given), and a frame image set around a box.
void DrawText(const vanta::Rect& box, uint32_t colour, const std::u16string& text, int32_t font = 1);
void DrawFrame(vanta::CCtrlBase* owner, const vanta::Rect& box, int32_t set);
// A button of the golem windows: images normal, pressed, hover, then focus
// and disabled (none for a 0).
void SetUpButton(vanta::CButton& button, vanta::CCtrlBase* parent, int32_t id, std::array<int32_t, 5> images,
                 const vanta::Rect& rect = vanta::Rect{0, 0, 56, 16});
// A label in font slot 1 and the tag colour with the text of a key.
void SetUpLabel(vanta::CStatic& label, vanta::CCtrlBase* parent, const char* key, int32_t id);
// A goods row's item name: font slot 1 in the colour given, left aligned,
// cut to what fits, on a frame of image set 1.
void SetUpRowName(vanta::CStatic& name, vanta::CCtrlBase* parent, int32_t id, uint32_t colour);
// A tooltip region of the owner (a box relative to it) that asks the owner's
// GetToolTip with the key; registered again after every layout.
void SetToolRegion(vanta::CCtrlBase* owner, const vanta::Rect& box, int32_t key);
// The two lists follow their scroll bars: a bar the player moved while the
// window is visible and active takes the focus; true when one did (the
// window shows its lists again).
bool FocusMovedBar(const vanta::CCtrlBase& window, vanta::CScrollBar& left, int32_t lastLeft, vanta::CScrollBar& right,
                   int32_t lastRight);
// This frame's wheel turn, while the window is visible and active: its
// delta and the pointer on the desktop, whichever control holds the focus
// (a focused edit keeps the desktop's wheel message to itself). The golem
// windows take the wheel so, each frame, and let the message go.
bool TakeFrameWheel(const vanta::CCtrlBase& window, int32_t* delta, vanta::Point* at);
// A wheel turn scrolls the list on its side (left or right) by whole
// notches, a notch a row.
template <class Window>
void ScrollByWheel(Window& window, int32_t delta, bool leftSide) {
    const int32_t rows = delta / 120;
    if (rows == 0) return;
    if (leftSide) {
        window.ScrollRows(-rows, 0);
    } else {
        window.ScrollRows(0, -rows);
    }
}
// The catalogue registration's tooltip, which a kind-2 map does not show.
void CatalogueToolTip(bool mapKind2, void* request);
// The two lists' scroll bars (ids 703 and 704, pictures from 97); the
// window sets their pages and ranges.
void CreateListBars(vanta::CScrollBar& left, vanta::CScrollBar& right, vanta::CCtrlBase* owner);
// A goods row's count frame (set 1) and price frame (set 2), the row dy
// below the layout's frames, in the window at abs; the price frame ends at
// priceRight.
void DrawCountAndPriceFrames(vanta::CCtrlBase* owner, const vanta::Rect& abs, int32_t numFrameX,
                             const vanta::Rect& numFrame, const vanta::Rect& priceFrame, int32_t priceRight, int32_t dy);
// The question before a partner item is moved: the second one when again,
// else the first, naming the item; none when the item has no record (or,
// with sameId, a record filed under another id).
std::optional<std::u16string> PartnerDropQuestion(int32_t itemId, bool again, bool sameId);
}  // namespace golem_shop_layout
