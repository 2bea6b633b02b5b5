#pragma once
// The warehouse window: one warehouse's entries as a grid of item icons,
// four tabs for the player's warehouses, two sort buttons, the used and
// capacity counter and the bank strip. Items move between it and the
// inventory by drops and double clicks; the lists and the requests belong to
// the warehouse manager. "WarehouseWin" settings. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/framework/num_edit.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

constexpr int32_t kWarehouseWindowId = 590;
constexpr int32_t kWarehouseIconId = 595;
constexpr int32_t kWarehouseTabs = 4;
constexpr int32_t kWarehouseIcons = 100;
constexpr int32_t kWarehouseWidth = 400;
constexpr int32_t kWarehouseMinHeight = 165;
constexpr int32_t kWarehouseMaxHeight = 489;
constexpr std::array<int32_t, kWarehouseTabs> kWarehouseTabIds = {0, 100, 110, 111};

namespace warehouse_window {
// Visible rows of a window height: 1 + (h - 165) / 36.
int32_t RowsForHeight(int32_t height);
// "1,234,567 G"; "0 G".
std::u16string BalanceText(uint64_t money);
// The first list row shown for a scroll position.
int32_t FirstRow(int32_t position, int32_t entries, int32_t columns, int32_t rows);
}  // namespace warehouse_window

class CWarehouseIcon : public CItemIcon {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    bool beyondLimit = false;
};

class CWarehouseWnd : public CCtrlDialog {
public:
    static CWarehouseWnd& Instance();

    void Refresh();
    void Deposit();
    void Withdraw();
    void SortByName();
    void SortByKind();
    void SelectTab(int32_t index);
    void ScrollRows(int32_t rows);
    // The money entry's text (tests type through it).
    void SetMoneyText(const std::u16string& digits);
    // A new balance: its text, and the money entry back to "0".
    void ShowNewBalance();
    std::u16string MoneyText() const { return money_.Digits(); }
    const CMoneyEdit& MoneyEntry() const { return money_; }

    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    int32_t ScrollPosition() const { return scrollBar_.position; }
    bool Busy() const { return busy_; }
    const CWarehouseIcon& Icon(int32_t i) const { return icons_[static_cast<size_t>(i)]; }
    CWarehouseIcon& Icon(int32_t i) { return icons_[static_cast<size_t>(i)]; }
    std::u16string Balance() const;
    int32_t CurrentTab() const { return currentTab_; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnCancel() override;
    int32_t OnButtonIcon(int32_t type) override;

private:
    friend void OpenWarehouseWnd();
    void StartBusy();
    void LayoutControls();

    std::array<CWarehouseIcon, kWarehouseIcons> icons_;
    std::array<vanta::CButton, kWarehouseTabs> tabs_;
    vanta::CButton sortName_, sortKind_, deposit_, withdraw_;
    CTextButton transport_;
    vanta::CScrollBar scrollBar_;
    vanta::CStatic bankLabel_, balance_;
    CMoneyEdit money_;
    int32_t columns_ = 10;
    int32_t rows_ = 1;
    int32_t currentTab_ = 0;
    int32_t lastScroll_ = -1;
    bool busy_ = false;
    uint32_t busySince_ = 0;
};

void OpenWarehouseWnd();
// Writes the place, sends the close (2551) and resets the manager.
void CloseWarehouseWnd();
bool IsWarehouseWndOpen();
void ResetWarehouseWndPlace();
