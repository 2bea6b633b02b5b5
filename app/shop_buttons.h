#pragma once
// The desktop's three shortcut button windows at the right edge of the
// screen: the cash shop (window 3570, button 3571), the lottery page (3582,
// 3583) and the web browser page (button 3581; never created by the client
// itself). Whether the first two exist follows the account's channel type,
// the edition switches and the game-mode value.
#include <cstdint>

#include "platform/window/geometry.h"

constexpr int32_t kChargeShopWindowId = 3570;
constexpr int32_t kChargeShopButtonId = 3571;
constexpr int32_t kLotteryWindowId = 3582;
constexpr int32_t kLotteryButtonId = 3583;
constexpr int32_t kBrowserButtonId = 3581;

struct DesktopButtonWindow {
    bool created = false;
    bool active = false;  // brought to the front by the last refresh
    platform::Rect rect;  // desktop pixels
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
const DesktopButtonWindow& GetChargeShopButton();
const DesktopButtonWindow& GetLotteryButton();

// Commands of the buttons; 1 when handled.
int32_t OnChargeShopCommand(int32_t id);
int32_t OnLotteryCommand(int32_t id);
int32_t OnBrowserCommand(int32_t id);
