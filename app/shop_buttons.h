#pragma once
// The desktop's three shortcut button windows at the right edge of the
// screen: the cash shop (window 3570, button 3571), the lottery page (3582,
// 3583) and the web browser page (button 3581; never created by the client
// itself). Each is a dialog holding one button that fills it; they are
// children of the toolkit's desktop. Whether the first two exist follows the
// account's channel type, the edition switches and the game-mode value.
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kChargeShopWindowId = 3570;
constexpr int32_t kChargeShopButtonId = 3571;
constexpr int32_t kLotteryWindowId = 3582;
constexpr int32_t kLotteryButtonId = 3583;
constexpr int32_t kBrowserButtonId = 3581;

// What tells the three windows apart.
struct DesktopButtonDesc {
    int32_t buttonId;
    int32_t images[5];          // normal, pressed, hover; focus, disabled
    const char* toolTipText;    // text-table key
    const char16_t* layoutPart; // part of "UI_DESKTOP"
    const char16_t* layoutOffsetKey;  // offset from the right edge after a layout
};

class CDesktopButtonWnd : public CCtrlDialog {
public:
    explicit CDesktopButtonWnd(const DesktopButtonDesc& desc) : desc_(desc) {}
    // Creates the window over rect as a topmost child of the toolkit's
    // desktop; 0 without a desktop or when creation fails.
    int32_t CreateOnDesktop(const vanta::Rect& rect, int32_t windowId);
    int32_t OnCreate() override;
    void LayoutBtnIcons() override;

    vanta::CButton button;

protected:
    const DesktopButtonDesc& desc_;

private:
    bool placing_ = false;
};

class CChargeShopOpenBtnWnd : public CDesktopButtonWnd {
public:
    CChargeShopOpenBtnWnd();
    int32_t OnCommand(int32_t id) override;
};

class CLotOfVYROpenBtnWnd : public CDesktopButtonWnd {
public:
    CLotOfVYROpenBtnWnd();
    int32_t Update() override;
    int32_t OnCommand(int32_t id) override;
};

class CBrowserOpenBtnWnd : public CDesktopButtonWnd {
public:
    CBrowserOpenBtnWnd();
    int32_t OnCommand(int32_t id) override;
};

// The game-mode value a game-server message stores (1 removes the cash-shop
// button).
int32_t GetGameModeValue();
void SetGameModeValue(int32_t value);

// Create, activate or remove the button windows.
void RefreshChargeShopOpenButton();
void RefreshLotOfVYROpenButton();
void CloseChargeShopButton();
void CloseLotteryButton();
CChargeShopOpenBtnWnd& GetChargeShopButton();
CLotOfVYROpenBtnWnd& GetLotteryButton();
CBrowserOpenBtnWnd& GetBrowserButton();
// The desktop's draw hides and disables a visible cash-shop button.
void HideChargeShopButton();
