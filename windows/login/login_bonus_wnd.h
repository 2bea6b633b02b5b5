#pragma once
// The net-cafe windows at the top of the screen: the count window with the
// own player's cafe points, and the icon beside it whose double-click asks
// the server for the cafe warp ("/ncwarp"). Both open on the server's login
// bonus message and stay until every window is closed.
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kLoginBonusCountWndId = 9500;
constexpr int32_t kNetcafeIconWndId = 191;

class CLoginBonusCountWnd : public CCtrlDialog {
public:
    static CLoginBonusCountWnd& Instance();
    ~CLoginBonusCountWnd() override;

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override {}     // neither frame nor caption
    void DrawAlt() override {}
    // The count text: the points in thousands groups, when the window exists.
    static void SetCount(uint32_t value);

    vanta::CStatic info;
    vanta::CStatic count;
};

class CNetcafeIconWnd : public CCtrlDialog {
public:
    static CNetcafeIconWnd& Instance();
    ~CNetcafeIconWnd() override;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t Update() override;
    void Draw() override;
    void DrawAlt() override { Draw(); }
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    // Written by the minimap's check of the current map: the warp is
    // available here.
    int32_t enabled = 0;
    int32_t hover = 0;
    vanta::Rect box{};  // the "ICON" part, in the layout's units
    // The sprite drawn by the last Draw: 3717 normal, 3718 hover, 3719 disabled.
    int32_t drawnSprite = 0;
};

// Opens the count window (centred at the top edge) and the icon beside it;
// open windows stay as they are.
void OpenLoginBonusWnds();
void CloseLoginBonusWnds();
bool IsLoginBonusWndOpen();
// The minimap's map check: whether the cafe warp is available on this map.
void SetNetcafeWarpEnabled(bool enabled);
