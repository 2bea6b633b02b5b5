#pragma once
// The choose-one item window: the server's candidates (a choice list of
// kind 3) in six rows with icon, name, count and a try-on button; the
// player selects one row and confirms, through a small confirmation window
// when the server asks for one, and the choice goes back (1530 with the
// item id and count; -1 cancels). The server closes it (1531). Main thread
// only.
#include <array>
#include <cstdint>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/choice_window_parts.h"

struct ItemMasterRecord;

constexpr int32_t kItemSelectWndId = 17600;
constexpr int32_t kItemSelectRows = 6;
constexpr int32_t kItemSelectTryFirstId = 17602;

namespace item_select_rows {
// The try-on button's images (normal, pressed, hover, focus, disabled) for
// a try-on kind; kind 0 has none (all -1).
std::array<int32_t, 5> TryOnImages(int32_t kind);
// The entry a click at y selects: rows start at firstTop and step addy
// apart, each rowHeight high; -1 outside every shown row.
int32_t EntryAt(int32_t y, int32_t firstTop, int32_t addy, int32_t rowHeight, int32_t scroll, int32_t entries);
}  // namespace item_select_rows

class CItemSelectIcon : public CItemIcon {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
};

class CItemSelectWnd : public CCtrlDialog {
public:
    static CItemSelectWnd& Instance();

    void ShowRows();
    void Scroll(int32_t entries);
    void TryOn(int32_t row);
    int32_t Selected() const { return selected_; }
    int32_t ScrollPosition() const { return scroll_; }
    bool OkEnabled() const { return ok_.IsEnabled(); }
    const CItemSelectIcon& RowIcon(int32_t row) const { return icons_[static_cast<size_t>(row)]; }
    const vanta::CStatic& RowName(int32_t row) const { return names_[static_cast<size_t>(row)]; }
    const vanta::CButton& RowTryOn(int32_t row) const { return tries_[static_cast<size_t>(row)]; }
    // A row's top in window coordinates.
    int32_t RowTop(int32_t row) const { return iconTop_ + addy_ * row; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t Update() override;
    void DrawAlt() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

private:
    // Left press at a window point: selects a row's entry or clears it.
    void SelectAt(int32_t x, int32_t y);

    std::array<CItemSelectIcon, kItemSelectRows> icons_;
    std::array<vanta::CStatic, kItemSelectRows> names_;
    std::array<vanta::CButton, kItemSelectRows> tries_;
    vanta::CButton ok_, cancel_;
    vanta::CScrollBar bar_;
    int32_t scroll_ = 0;
    int32_t lastScroll_ = -1;
    int32_t selected_ = -1;
    int32_t iconTop_ = 24;
    int32_t addy_ = 44;
};

class CItemSelectConfirmWnd : public CCtrlDialog {
public:
    static CItemSelectConfirmWnd& Instance();
    void Show(const ItemMasterRecord* master, int32_t count);
    int32_t Count() const { return count_; }

    int32_t OnCreate() override;
    void OnOK() override;

private:
    const ItemMasterRecord* master_ = nullptr;
    int32_t count_ = 0;
    ItemConfirmControls controls_;
};

void OpenItemSelectWnd();
void CloseItemSelectWnd();
bool IsItemSelectWndOpen();
void OpenItemSelectConfirmWnd(const ItemMasterRecord* master, int32_t count);
void CloseItemSelectConfirmWnd();
bool IsItemSelectConfirmWndOpen();
