#pragma once
// The desktop's three shortcut button windows at the right edge of the
// screen: the cash shop (window 3570, button 3571), the lottery page (3582,
// 3583) and the web browser page (button 3581; never created by the client
// itself). Whether the first two exist follows the account's channel type,
// the edition switches and the game-mode value.
#include <cstdint>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kChargeShopWindowId = 3570;
constexpr int32_t kChargeShopButtonId = 3571;
constexpr int32_t kLotteryWindowId = 3582;
constexpr int32_t kLotteryButtonId = 3583;
constexpr int32_t kBrowserButtonId = 3581;

// What sets one button window apart: its button, pictures, tooltip and
// where the layout of "UI_DESKTOP" places it.
struct DesktopButtonDesc {
    int32_t buttonId;
    int32_t normal, pressed, hover, focus, disabled;  // UI pictures
    const char* tipText;
    const char16_t* layoutPart;
    const char16_t* placeOffsetKey;  // distance of its left edge from the desktop's right edge
};

// A topmost window holding one button that fills it.
class CDesktopButtonWnd : public CCtrlDialog {
public:
    explicit CDesktopButtonWnd(const DesktopButtonDesc& desc) : desc_(desc) {}
    int32_t OnCreate() override;
    // After the window's own layout the window keeps to its place at the right edge.
    void LayoutBtnIcons() override;
    const vanta::CButton& Button() const { return button_; }

protected:
    const DesktopButtonDesc& desc_;
    vanta::CButton button_;

private:
    bool placing_ = false;
};

class CChargeShopOpenBtnWnd : public CDesktopButtonWnd {
public:
    CChargeShopOpenBtnWnd();
    // 3571 once loading is complete: the chat line "/vcashshop".
    int32_t OnCommand(int32_t id) override;
};

class CLotOfVYROpenBtnWnd : public CDesktopButtonWnd {
public:
    CLotOfVYROpenBtnWnd();
    // Nothing while loading; 3583 opens the lottery page of the account's portal.
    int32_t OnCommand(int32_t id) override;
    // A hidden lottery button comes back during a partner-protect stage.
    int32_t Update() override;
};

class CBrowserOpenBtnWnd : public CDesktopButtonWnd {
public:
    CBrowserOpenBtnWnd();
    // 3581 opens "LOCAL_SYSTEM_BROWSERBTN_URL".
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
// The desktop hides and disables a visible cash-shop button every frame.
void HideChargeShopButton();
