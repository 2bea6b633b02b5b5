#pragma once
// The inventory window: the bag as a scrollable grid of up to 100 item icons,
// the two load gauges, the items held against 100, the gold, the sort and
// dust-box buttons. Items are used by a double click (or offered to the open
// trade, warehouse, garden warehouse or transform window), reordered by a
// drop onto another bag icon and moved by drops onto other windows' icons;
// the changed bag order goes to the server at most every 600 ms and when the
// window closes. One instance for the life of the process ("ItemWin"
// settings). Main thread only.
#include <array>
#include <cstdint>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/item/inventory_model.h"

constexpr int32_t kItemWindowId = 50;
constexpr int32_t kItemWindowRowButton = 100;
constexpr int32_t kItemWindowDustBox = 109;
constexpr int32_t kItemWindowContent = 45;
constexpr int32_t kItemWindowScrollBar = 104;
constexpr int32_t kItemWindowGauge = 108;
constexpr int32_t kItemWindowSort = 3340;
constexpr int32_t kItemWindowCountLabel = 3347;

// An icon of the grid: its drops and double clicks follow the inventory.
class CInventoryIcon : public CItemIcon {
public:
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void Use() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
};

class CItemWindow : public CCtrlDialog {
public:
    static CItemWindow& Instance();

    // Rebuilds the scroll range and the icons when bit 0 (the bag) is set.
    void Refresh(uint32_t mask);
    void MarkOrderChanged() { order_.MarkChanged(); }
    bool OrderChanged() const { return order_.Changed(); }
    // Lays the grid and the labels out again (game entry, a new screen size).
    void Relayout();
    // The buttons.
    void Sort();
    void DustBox();
    // One row up (-1) or down (+1); refills on a change.
    void ScrollBy(int32_t rows);
    // A bag item dropped onto the icon that shows targetSerial (0: an empty slot).
    void ReorderOnto(int32_t draggedSerial, int32_t targetSerial);
    // The double click on a bag icon.
    void UseBagItem(int32_t serial);
    // The closing steps: place saved, a waiting bag order sent.
    void SaveAndSendOrder();
    // Writes the place, the style and (while not being resized) the size.
    void SavePlace();

    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    int32_t ScrollPos() const { return scrollBar_.position; }
    int32_t ScrollMax() const { return scrollBar_.max; }
    const CInventoryIcon& Icon(int32_t index) const { return icons_[static_cast<size_t>(index)]; }
    CInventoryIcon& Icon(int32_t index) { return icons_[static_cast<size_t>(index)]; }
    const vanta::CStatic& GoldLabel() const { return goldLabel_; }
    // The page rectangle (window coordinates) in which the grid lies.
    vanta::Rect PageRect() const;
    // Tooltip of the item count label.
    std::u16string CountToolTip() const;
    // The two load gauges from the own player's holdings (zero without one).
    std::array<inventory::LoadGauge, 2> LoadGauges() const;
    // The per-frame order check against a clock (tests).
    void CheckOrder(uint32_t nowMs);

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
    void OnDestroy() override;

private:
    friend void OpenItemWindow();
    void LayoutGrid(bool full);
    void PlaceBottomRow();
    void RegisterCountTip();
    void RebuildScrollRange();
    void FillIcons();
    void FollowDrag();
    void AutoScroll(float seconds);
    void ScrollByWheel();
    void DrawGauges(const vanta::Rect& content);

    std::array<CInventoryIcon, inventory::kIconCount> icons_;
    CInventoryIcon mirror_;
    vanta::CButton rowButton_;
    vanta::CButton dustButton_;
    vanta::CStatic content_;
    vanta::CScrollBar scrollBar_;
    std::array<vanta::CPicBox, 2> gaugePictures_;
    vanta::CButton sortButton_;
    vanta::CStatic countLabel_;
    vanta::CStatic goldLabel_;
    vanta::ImageRecord goldSprite_{};
    vanta::ImageRecord frameSprite_{};
    int32_t columns_ = 5;
    int32_t rows_ = 2;
    int32_t lastScroll_ = -1;
    inventory::OrderSender order_;
    float autoScrollTimer_ = 0;
    uint32_t lastFrameMs_ = 0;
    bool demonRace_ = false;
    int32_t sizeMode_ = -1;
    bool laying_ = false;
};

void OpenItemWindow();
void CloseItemWindow();
void ToggleItemWindow();
bool IsItemWindowOpen();
// A negative value keeps the remembered one; an open window moves there.
void SetItemWindowPosition(int32_t x, int32_t y);
void ResetItemWindowPosition();
void SaveItemWindowVisible();
// Forgets the remembered place and the sort toggle (a new run, tests).
void ResetItemWindowState();

// Registers the inventory's routines by name and the quantity dialog's
// operations of the item family; the shell calls it once at start-up.
void RegisterItemWindowFamily();
