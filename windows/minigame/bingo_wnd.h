#pragma once
// The bingo window (`CBingoWnd`) and its HUD icon (`CBingoIcon`). The window
// shows the card of `BingoState`: each cell's task, a stamp pressed onto
// every complete cell (animated the first time it is shown), a reach effect
// on the missing cell of a line that lacks one, an effect over the card when
// a new line is complete, the eight line rewards with their claimed marks, the
// selected cell's detail text, and the button that claims the next reward.
// The icon pulses on the HUD while the event runs; a double click opens the
// window. Main thread only.
#include <array>
#include <cstdint>

#include "chara/pict_effect.h"
#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

class CBingoWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 17801;
    static constexpr int32_t kRewardButtonId = 17802;
    static constexpr int32_t kIconId = 17800;
    static constexpr int32_t kStampItemBase = 10055001;
    static CBingoWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    void Paint() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;

    // Redraws the window from the bingo state.
    void Refresh();
    // Claims the lowest unclaimed reward when its record exists.
    void ClaimReward();
    // Selects the cell under the window-relative point when its card is known.
    void SelectCellAt(int32_t x, int32_t y);

    int32_t SelectedCell() const { return selected_; }
    bool BingoPending() const { return bingoPending_; }
    const vanta::Rect& CellRect(int32_t i) const { return cells_[static_cast<size_t>(i)]; }

    std::array<vanta::CPicBox, 9> cellPictures;
    std::array<vanta::CStatic, 9> cellLabels;
    std::array<CStampIcon, 9> stamps;
    std::array<CPictEffectData, 9> cellEffects;
    CPictEffectData cardEffect;
    std::array<CItemIcon, 8> rewardIcons;
    std::array<vanta::CPicBox, 8> titlePictures;
    std::array<vanta::CStatic, 8> rewardLines;
    vanta::CStatic rewardTag;
    vanta::CButton rewardButton;
    vanta::CStatic detailText;
    vanta::CStatic betweenText;

private:
    void RefreshRewards();
    void UpdateCellHighlight();
    void DrawStampAnimation(CStampIcon& icon);

    vanta::ImageRecord background_{};
    vanta::Rect backgroundRect_{};
    std::array<vanta::Rect, 9> cells_{};
    std::array<vanta::Rect, 2> lineRects_{};
    std::array<vanta::ImageRecord, 2> lineImages_{};
    std::array<bool, 9> stampSounded_{};
    int32_t selected_ = -1;  // kept while the window is closed
    bool bingoPending_ = false;
};

class CBingoIcon : public CCtrlDialog {
public:
    static CBingoIcon& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    // One pulse step of the alpha.
    void Pulse();
    uint32_t Colour() const { return colour_; }

private:
    vanta::ImageRecord image_{};
    uint8_t alpha_ = 0;
    bool rising_ = false;
    uint32_t colour_ = 0x00FFFFFF;
    uint32_t lastPulseMs_ = 0;
};

void OpenBingoIcon();
void CloseBingoIcon();
bool IsBingoIconOpen();
void OpenBingoWnd();
void CloseBingoWnd();
bool IsBingoWndOpen();
// The handlers' call after a card or reward message.
void RefreshBingoWnd();
void RegisterBingoWindows();
