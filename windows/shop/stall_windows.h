#pragma once
// The two stall windows over the stall lists of StallItemStore: the set-up
// window (CStallWnd), in which the player moves inventory items into the
// stall, prices them or marks them as samples, writes a comment and opens the
// stall; and the stall sell window (CStallSellWnd), through which the player
// buys from another player's stall: its entries on the right, the cart grid,
// the total against the gold and the loads on the left. "StallSetWnd" and
// "StallSellWnd" settings. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/shop/stall_item_store.h"

constexpr int32_t kStallRows = 10;
constexpr int32_t kStallGridIconId = 1601;
constexpr int32_t kStallRowIconId = 1602;
constexpr int32_t kStallGridScrollId = 1603;
constexpr int32_t kStallRowScrollId = 1604;
constexpr int32_t kStallCommentId = 1605;
constexpr int32_t kStallPriceEditFirst = 1606;
constexpr int32_t kStallMaxPriceId = 1618;
constexpr int32_t kStallMinPriceId = 1619;
constexpr int32_t kStallSampleFirst = 1631;
constexpr int32_t kStallPartnerAnswerId = 1630;
constexpr int32_t kStallTryOnFirst = 1660;
// The quantity dialog's modes: into the stall list, back to the tab list.
constexpr int32_t kStallMoveToStallMode = 14;
constexpr int32_t kStallMoveToTabMode = 15;

// The item icon of both windows: hands its drags and double clicks to the
// stall window that holds it, while that window is the active one.
class CStallWndIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};

// The set-up window's price, highest and lowest price entries: a wheel turn
// over them goes to the window, which takes the typed price first.
class CStallPriceEdit : public CMoneyEdit {
public:
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};

// The comment entry of the set-up window (at most 90 characters); the wheel
// goes to the window as over the price entries.
class CStallComment : public vanta::CEdit {
public:
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};

// What both windows share: the grid on the left, the rows on the right.
class CStallWindowBase : public CCtrlDialog {
public:
    const CStallWndIcon& GridIcon(int32_t i) const { return grid_[static_cast<size_t>(i)]; }
    CStallWndIcon& GridIcon(int32_t i) { return grid_[static_cast<size_t>(i)]; }
    const CStallWndIcon& RowIcon(int32_t i) const { return rowIcons_[static_cast<size_t>(i)]; }
    CStallWndIcon& RowIcon(int32_t i) { return rowIcons_[static_cast<size_t>(i)]; }
    const vanta::CStatic& RowName(int32_t i) const { return names_[static_cast<size_t>(i)]; }
    const vanta::CButton& OkButton() const { return ok_; }
    int32_t VisibleRows() const { return visibleRows_; }
    int32_t RowScroll() const { return rowScrollPos_; }
    void ScrollRows(int32_t rows);
    // Creates the window on the desktop from its layout's base box at its
    // remembered place; false when it could not be made.
    bool CreateFromLayout(const char16_t* layout, const char* titleKey, uint32_t style, WindowPlacement& place,
                          int32_t commandId);

    virtual void Refresh() = 0;
    // A double click on one of the window's icons, and a drag of one released
    // on target (null: outside every control).
    void OnIconUsed(int32_t iconId, int32_t serial);
    void OnIconDragged(int32_t iconId, int32_t serial, vanta::CCtrlBase* target);
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

protected:
    // The size limits of the layout's base box.
    void ClampToLayout(const char16_t* layout, int32_t* width, int32_t* height);
    // Moves units between the grid's tab list and the stall list; a stack
    // dragged opens the quantity dialog.
    virtual void MoveFromGrid(uint32_t serial, bool dragged);
    void MoveFromRow(uint32_t serial, bool dragged);
    void CreateCommon(int32_t nameId);
    void FillGrid();
    // Fits the rows to the window's height (its rows start margin pixels
    // down, spacing apart), sets both scroll bars' pages and ranges from the
    // store's lists, takes their positions and fills the grid.
    void FitRowsAndFillGrid(int32_t margin, int32_t spacing);
    // Takes changed tab and scroll positions; true when the window refreshed.
    bool TakeScrollChanges();
    // The divider, the line under the grid.
    void DrawDividers(const vanta::Rect& abs, const char16_t* layout) const;
    void WheelAt(int32_t x, int32_t delta);

    std::array<CStallWndIcon, kStallRows> grid_;
    std::array<CStallWndIcon, kStallRows> rowIcons_;
    std::array<vanta::CStatic, kStallRows> names_;
    vanta::CButton ok_, cancel_;
    std::array<vanta::CButton, 1> tabs_;
    vanta::CScrollBar gridScroll_, rowScroll_;
    int32_t visibleRows_ = 0;
    int32_t gridScrollPos_ = 0;
    int32_t rowScrollPos_ = 0;
    int32_t shownTab_ = 0;
    int32_t vline_ = 228;
};

class CStallWnd : public CStallWindowBase {
public:
    static constexpr int32_t kRows = kStallRows;
    static constexpr int32_t kPriceEditFirst = kStallPriceEditFirst;
    static CStallWnd& Instance();
    bool IsOpen() const { return IsCreated(); }

    void Refresh() override;
    void RefreshRows();
    void RefreshPrices();
    // A numeric entry of ids 1606..1615 left with key (13 Enter).
    void OnPriceEntry(int32_t row, uint32_t key);
    // A price, maximum or minimum entry lost the focus with its value.
    void OnPriceNotify(int32_t id, int64_t value);
    void ConfirmPartnerItem(int32_t serial);
    // The answer of a partner confirmation box (its answer id for OK, 2 for Cancel).
    void OnBoxAnswer(int32_t answer);
    CMoneyEdit& PriceEdit(int32_t row) { return prices_[static_cast<size_t>(row)]; }
    const vanta::CButton& SampleBox(int32_t row) const { return samples_[static_cast<size_t>(row)]; }
    CMoneyEdit& MaxEdit() { return maxEdit_; }
    CMoneyEdit& MinEdit() { return minEdit_; }
    CStallComment& CommentEdit() { return comment_; }
    bool BoxOpen() const { return boxOpen_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t Update() override;
    // Takes the price being typed (as when its entry loses the focus), then
    // scrolls the grid or the rows.
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void MoveFromGrid(uint32_t serial, bool dragged) override;

private:
    void LayoutControls();
    void CommitEditing();
    std::array<CStallPriceEdit, kStallRows> prices_;
    std::array<vanta::CButton, kStallRows> samples_;
    CStallComment comment_;
    CStallPriceEdit maxEdit_, minEdit_;
    CMsgBoxAnswerRelay relay_;
    uint32_t pendingPartner_ = 0;
    int32_t partnerStage_ = 0;
    bool boxOpen_ = false;
    // While a refused price is put back: the entry's loss of focus to the
    // window must not take the shown 1 as the price.
    bool refusingPrice_ = false;
};

class CStallSellWnd : public CStallWindowBase {
public:
    static CStallSellWnd& Instance();
    bool IsOpen() const { return IsCreated(); }
    bool IsShown() const { return IsCreated() && IsVisible(); }

    void Refresh() override;
    void RefreshItemList();
    // 6425: shows the window and refreshes it.
    void Show();
    void TryOnRow(int32_t row);
    const vanta::CPicBox& EquipMark(int32_t row) const { return marks_[static_cast<size_t>(row)]; }
    const vanta::CButton& TryOnButton(int32_t row) const { return tryOns_[static_cast<size_t>(row)]; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnOK() override;
    void OnCancel() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

private:
    void LayoutControls();
    std::array<vanta::CPicBox, kStallRows> marks_;
    std::array<vanta::CButton, kStallRows> tryOns_;
    int32_t rowSpacing_ = 46;
};

// 6411: the set-up window afresh over the inventory, with the server's comment.
void OnStallSetupOpen(const std::u16string& text);
// 6420: the sell window, hidden, for the owner's stall.
void OnStallView(uint32_t owner);
void OpenStallSetWnd();
void CloseStallWnd();
void OpenStallSellWnd();
void CloseStallSellWnd();
// The registrations of the start-up: the close-all entries, the quantity
// dialog's modes and the numeric entries' loss of focus.
void RegisterStallWindows();
void ResetStallWindowPlaces();
void ResetStallSetWindowPlace();
