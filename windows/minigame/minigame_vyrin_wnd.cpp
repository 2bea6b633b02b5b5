/*
 * Shows the player's minigame currency as one line of text, checked against the holdings at every
 * Draw. The window and its place are static objects, so the last amount and position outlive a
 * closed window.
 */
#include "windows/minigame/minigame_vyrin_wnd.h"

#include <string>

#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/text/text_table.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/tex_font.h"
#include "windows/minigame/minigame_window_place.h"

namespace minigame_vyrin_wnd {
namespace {

constexpr WindowParamId kVyrinLayout = 25;  // UI_MINIGAME_VYRIN
constexpr uint32_t kVyrinStyle = vanta::kStyleVisible | vanta::kStyleCaption | vanta::kStyleCloseIcon;
constexpr int32_t kVyrinDefaultWidth = 160, kVyrinDefaultHeight = 52;
constexpr int32_t kVyrinFont = 2;

MinigameWindowPlace& VyrinPlace() {
    static MinigameWindowPlace place{"MiniGameVyrinWin"};
    return place;
}

}  // namespace
}  // namespace minigame_vyrin_wnd

using namespace minigame_vyrin_wnd;

std::u16string MinigameCurrencyText(int32_t amount) {
    const std::string digits = std::to_string(amount);
    // Decimal digits and the minus sign are plain ASCII, so widening char by char is enough: 1500
    // becomes "1500", a space and the currency name.
    return std::u16string(digits.begin(), digits.end()) + u" " + LookupTextF("%s", "GAME_CHR_VYRIN");
}

CMiniGameVyrinWnd& CMiniGameVyrinWnd::Instance() {
    static CMiniGameVyrinWnd window;
    return window;
}

int32_t CMiniGameVyrinWnd::OnCreate() {
    amountText.Create(vanta::kStyleVisible, MinigameCurrencyText(amount_).c_str(), vanta::Rect{8, 24, 152, 44}, this,
                      kAmountId);
    amountText.SetFont(vanta::GetTexFont(kVyrinFont));
    return CCtrlDialog::OnCreate();
}

void CMiniGameVyrinWnd::Draw() {
    if (const CMyPlayerChara* me = OwnPlayerChara()) {
        const int32_t amount = me->GetHoldings().Word(kHoldingsMinigameCurrencyWord);
        // The text is rebuilt only when the amount differs, or when the control holds no text yet.
        if (amount != amount_ || amountText.GetText() == nullptr) {
            amount_ = amount;
            amountText.SetText(MinigameCurrencyText(amount_).c_str());
        }
    }
    CCtrlDialog::Draw();
}

void CMiniGameVyrinWnd::OnClose() {
    VyrinPlace().Save(rect);
    CCtrlDialog::OnClose();
}

void OpenMiniGameVyrinWnd() {
    CMiniGameVyrinWnd& window = CMiniGameVyrinWnd::Instance();
    if (window.IsCreated()) {
        window.Activate();
        return;
    }
    // Load has to come first: the opening centres the window if the place is still unread.
    VyrinPlace().Load();
    OpenMinigameDialog(window, kVyrinLayout, VyrinPlace(), kVyrinStyle, CMiniGameVyrinWnd::kCommand,
                       LookupTextF("%s", "GAME_CHR_VYRIN"), kVyrinDefaultWidth, kVyrinDefaultHeight);
}

void CloseMiniGameVyrinWnd() {
    if (CMiniGameVyrinWnd::Instance().IsCreated()) CMiniGameVyrinWnd::Instance().Destroy();
}

bool IsMiniGameVyrinWndOpen() { return CMiniGameVyrinWnd::Instance().IsCreated(); }

// The move reads the coordinates back from the place, so a negative y keeps the stored one: (40,
// -1) with 90 stored moves the window to 40, 90. A negative x moves nothing on screen.
void SetMiniGameVyrinWndPos(int32_t x, int32_t y) {
    VyrinPlace().Set(x, y);
    CMiniGameVyrinWnd& window = CMiniGameVyrinWnd::Instance();
    if (x >= 0 && window.IsCreated()) window.SetWindowPos(0, VyrinPlace().x, VyrinPlace().y, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
}
