#pragma once
// The minigame currency window (`CMiniGameVyrinWnd`): how much of the
// minigame currency the player owns, read from the own player's holdings
// each frame (the last amount stays while there is no own player). Opens
// with a series of card games, after each game's result and through the
// menu window id 25. Main thread only.
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// The holdings word of the minigame currency.
constexpr int32_t kHoldingsMinigameCurrencyWord = 20;

// "<amount> <currency name>".
std::u16string MinigameCurrencyText(int32_t amount);

class CMiniGameVyrinWnd : public CCtrlDialog {
public:
    static constexpr int32_t kCommand = 5020;
    static constexpr int32_t kAmountId = 1700;
    static CMiniGameVyrinWnd& Instance();
    int32_t OnCreate() override;
    void Draw() override;
    void OnClose() override;
    int32_t Amount() const { return amount_; }

    vanta::CStatic amountText;

private:
    int32_t amount_ = 0;
};

void OpenMiniGameVyrinWnd();
void CloseMiniGameVyrinWnd();
bool IsMiniGameVyrinWndOpen();
void SetMiniGameVyrinWndPos(int32_t x, int32_t y);
