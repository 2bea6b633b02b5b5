#pragma once
// The flying garden's warehouse window (a resizable grid of the stored items
// with its scroll bar and the fill count), the making window (the six
// conditions of a new garden), the equipment window (the eight part slots),
// the permission window, and the icon of the garden's
// equipment and warehouse windows, whose drops, double clicks and tooltips
// act on the window that holds it. Main thread only.
#include <array>
#include <cstdint>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/garden/fly_garden_state.h"

class CFlyGardenIcon : public CItemIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
};

class CFlyGardenWareHouseWnd : public CCtrlDialog {
public:
    static constexpr int32_t kIcons = 40;
    static constexpr int32_t kColumns = 5;
    static constexpr int32_t kIconStep = 36;
    static constexpr int32_t kWidth = 215;
    static constexpr int32_t kMinHeight = 120;
    static constexpr int32_t kMaxHeight = 345;
    static constexpr int32_t kIconId = 3106;

    static CFlyGardenWareHouseWnd& Instance();
    void Refresh();
    // The rows a height shows (at most 8).
    static int32_t RowsForHeight(int32_t height);
    // The scroll range of a list of n items.
    static int32_t RangeForItems(int32_t n) { return (n - 1) / kColumns + 1; }
    CFlyGardenIcon& Icon(int32_t i) { return icons_[static_cast<size_t>(i)]; }
    vanta::CScrollBar& Bar() { return bar_; }
    const vanta::CStatic& Label() const { return label_; }
    int32_t ShownRows() const { return shownRows_; }
    // The fill count as drawn ("%3d/%3d").
    std::u16string FillText() const;
    // Lays the rows and the scroll bar out for the window's height.
    void LayoutRows(bool showIcons);

    int32_t OnCreate() override;
    void DrawAlt() override;
    int32_t Update() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnClose() override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;

private:
    std::array<CFlyGardenIcon, kIcons> icons_;
    vanta::CScrollBar bar_;
    vanta::CStatic label_;
    int32_t topRow_ = 0;
    int32_t shownRows_ = 0;
};

// Openers and closers of the warehouse window (the garden messages and the
// close-all routines call them).
bool OpenFlyGardenWareHouseWnd();
void HideFlyGardenWareHouseWnd();
void ShowFlyGardenWareHouseWnd();
// Refreshes the window when it exists (onlyVisible: only when it is shown).
void RefreshFlyGardenWareHouseWnd(bool onlyVisible);
void CloseFlyGardenWareHouseWnd();
bool IsFlyGardenWareHouseOpen();
bool IsFlyGardenEquipWndOpen();
// Closes the making, equipment, warehouse and permission windows.
void CloseFlyGardenWnds();
// The quantity dialog's modes 17 and 18 and the close-all entry.
void RegisterFlyGardenWindows();
// The kept place and height read again from the settings on the next opening.
void ResetFlyGardenWindowPlaces();

// ---- the making, equipment and permission windows ----

// The six making conditions as the making window shows them: for each row
// the picture's item id and whether it is met; the stages counted (0..6) and
// whether all six rows hold in full (the OK button).
struct FlyGardenMakeRow {
    int32_t itemId = 0;
    bool met = false;
};
std::array<FlyGardenMakeRow, 6> FlyGardenMakeRows(const std::array<uint8_t, FlyGardenState::kConditions>& c);
int32_t FlyGardenStageCount(const std::array<uint8_t, FlyGardenState::kConditions>& c);
bool FlyGardenAllMet(const std::array<uint8_t, FlyGardenState::kConditions>& c);
// The condition bytes of the flags of message 7220.
void SetFlyGardenConditions(std::array<uint8_t, FlyGardenState::kConditions>& c, uint32_t flags);

class CFlyGardenWnd : public CCtrlDialog {
public:
    static constexpr int32_t kRows = 6;
    static constexpr int32_t kWindowId = 3100;
    static CFlyGardenWnd& Instance();
    void Refresh();
    CItemIcon& RowIcon(int32_t r) { return icons_[static_cast<size_t>(r)]; }
    vanta::CStatic& RowName(int32_t r) { return names_[static_cast<size_t>(r)]; }
    vanta::CButton& Ok() { return ok_; }

    int32_t OnCreate() override;
    void DrawAlt() override;
    void OnClose() override;

private:
    vanta::CButton ok_, cancel_;
    std::array<CItemIcon, kRows> icons_;
    std::array<vanta::CStatic, kRows> names_;
};

class CFlyGardenEquipWnd : public CCtrlDialog {
public:
    static constexpr int32_t kSlots = 8;
    static constexpr int32_t kWindowId = 3110;
    static CFlyGardenEquipWnd& Instance();
    void Refresh();
    CFlyGardenIcon& Slot(int32_t i) { return icons_[static_cast<size_t>(i)]; }

    int32_t OnCreate() override;
    void OnClose() override;

private:
    std::array<CFlyGardenIcon, kSlots> icons_;
};

class CFlyGardenPermissionWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 3120;
    static CFlyGardenPermissionWnd& Instance();
    vanta::CButton& Choice(int32_t row, bool right) { return choices_[static_cast<size_t>(row * 2 + (right ? 1 : 0))]; }

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;

private:
    vanta::CButton ok_, cancel_;
    std::array<vanta::CButton, 6> choices_;
    std::array<vanta::CStatic, 3> labels_;
};

// 7220: the conditions from the flags, the making window opened (centred) or
// activated, and refreshed.
void OpenFlyGardenWnd(uint32_t flags);
void OpenFlyGardenEquipWnd();
// Opens it and shows the equipped parts (the window menu's entry).
void ShowFlyGardenEquipWnd();
void CloseFlyGardenEquipWnd();
// After 7161: the equipped parts shown again while the window exists.
void RefreshFlyGardenEquipWnd();
// The permission window has no opener in the game; CloseFlyGardenWnds closes it.
void OpenFlyGardenPermissionWnd();
bool IsFlyGardenWndOpen();
bool IsFlyGardenPermissionWndOpen();
