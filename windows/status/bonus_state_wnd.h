#pragma once
// The bonus state strip ("BonusStateWin", layout "UI_UPITEMSTATEWND"): the
// own player's running bonuses (timed boosts granted by items) as 32 x 32
// item icons whose tooltips count the remaining time down; opened by the
// bonus messages, closed by itself when no bonus is left, dragged by any
// point. One global window, main thread.
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_dialog.h"

constexpr int32_t kBonusStateWndId = 3610;
constexpr int32_t kBonusStateIconId = 3611;

class CBonusItemIcon : public CItemIcon {
public:
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    // The tooltip text for the remaining seconds at the wall-clock moment
    // `nowEpoch` (seconds since 1970).
    std::u16string RemainingText(int64_t nowEpoch) const;

    int32_t bonusKey = 0;
    int32_t bonusItemId = 0;
    int32_t remainingSeconds = 0;
    std::u16string bonusText;
};

class CBonusStateWnd : public CCtrlDialog {
public:
    static CBonusStateWnd& Instance();
    ~CBonusStateWnd() override;

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;

    void Refresh();
    void AddOrUpdateBonus(int32_t key, int32_t itemId, int32_t remaining, const std::u16string* text);
    void SetBonusRemaining(int32_t key, int32_t seconds);

    const std::list<std::unique_ptr<CBonusItemIcon>>& Icons() const { return icons_; }

private:
    void DropIcons();

    std::list<std::unique_ptr<CBonusItemIcon>> icons_;
    ImageRecord barImage_{};
};

void OpenBonusStateWnd();
void CloseBonusStateWnd();
bool IsBonusStateWndOpen();
void RegisterBonusStateWnd();
