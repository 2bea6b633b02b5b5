#pragma once
// The card game's windows: the card table (`CMillionaireWnd`: every hand,
// the pile, names, scores, card counts, rank pictures, OK and CANCEL), the
// confirmation to leave the game (`CCloseCheckWnd`) and the countdown
// (`CTimeCountWnd`). They show `CMillionaireGame`; OK and CANCEL act through
// the handlers the protocol layer installs. Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "ui/framework/icon_image.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// What OK, CANCEL and the close confirmation's OK send.
struct MillionaireButtonHandlers {
    int32_t (*ok)() = nullptr;
    int32_t (*cancel)() = nullptr;
    int32_t (*leave)() = nullptr;
};
void SetMillionaireButtonHandlers(const MillionaireButtonHandlers& handlers);

class CMillionaireWnd : public CCtrlDialog {
public:
    static constexpr int32_t kCommand = 4700;
    static constexpr int32_t kCloseId = 4704, kRuleId = 4705, kOkId = 4706, kCancelId = 4707;
    static constexpr int32_t kWidth = 640, kHeight = 480;

    static CMillionaireWnd& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnCommand(int32_t command) override;
    int32_t HitTest(int32_t screenX, int32_t screenY) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    void Draw() override;
    int32_t Update() override;

    void ApplyButtonFlags(uint32_t flags);
    void PlaceSeatControls();
    // Labels, pictures and buttons from the game.
    void Refresh();

    vanta::CButton closeButton, ruleButton, okButton, cancelButton;
    vanta::CPicBox bindImage;
    vanta::CStatic battleNumber;
    std::array<vanta::CPicBox, 6> rankPictures;
    std::array<vanta::CStatic, 6> names;
    std::array<vanta::CStatic, 6> scores;
    std::array<vanta::CPicBox, 6> seatIcons;
    std::array<vanta::CStatic, 6> cardCounts;
    vanta::CStatic tradeNow, tradeText;

private:
    void DrawCard(const struct MillionaireCard& card, int32_t originX, int32_t originY);
    void DrawTableEffects(const vanta::Rect& abs);
    void DrawSeatLabelFrames();
    CIconImage& Picture(const std::string& file);
    std::map<std::string, CIconImage> pictures_;
    bool resultButtons_ = false;
    uint32_t lastTick_ = 0;
};

class CCloseCheckWnd : public CCtrlDialog {
public:
    static CCloseCheckWnd& Instance();
    int32_t OnCreate() override;
    void OnOK() override;
    vanta::CButton okButton, cancelButton;
    vanta::CStatic text;
};

class CTimeCountWnd : public CCtrlDialog {
public:
    static CTimeCountWnd& Instance();
    int32_t OnCreate() override;
    vanta::CStatic text;
};

void OpenMillionaireWnd();
void CloseMillionaireWnd();
bool IsMillionaireWndOpen();
void RefreshMillionaireWnd();
void OpenCloseCheckWnd();
void CloseCloseCheckWnd();
bool IsCloseCheckWndOpen();
void OpenTimeCountWnd();
void CloseTimeCountWnd();
bool IsTimeCountWndOpen();
// The countdown's text: "GAME_MINIGAMEWND_TIMECOUNT" with the seconds.
void SetTimeCountText(int32_t seconds);
std::u16string TimeCountText();
// Closes the card table, the close confirmation and the countdown.
void CloseMinigameWindows();
// Registers the three windows with the window registry (logout closes them).
void RegisterMillionaireWindows();
