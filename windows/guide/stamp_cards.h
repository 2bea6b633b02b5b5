#pragma once
// The login and campaign stamp cards: a small blinking icon that invites
// the player to look at the daily card ("EveryDayIconWin"; a double click
// asks the server for it), the daily card of ten stamps ("EveryDayStampWin",
// title "GAME_EVERDAY_LOGIN_STAMP_WND") and the campaign card
// ("CampaignStampWin") laid out from "everyday_stamp.csv". The newest stamp
// is pressed onto the card. The server drives all three. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine3d/texture_file.h"
#include "ui/framework/icon_image.h"
#include "ui/toolkit/ctrl_dialog.h"

struct LoginStampState {
    int32_t dailyCount = 0;  // 0..10
    bool newDaily = false;
    bool chimePending = false;
    int32_t campaignId = 0;
    bool newCampaign = false;
    int32_t campaignCount = 0;
};
LoginStampState& GetLoginStampState();

// A pressed stamp sounds kStampPressSound this long after the press starts.
constexpr uint32_t kStampSoundAtMs = 480;
constexpr int32_t kStampPressSound = 2838;
// A pressed stamp's own picture stays hidden this long; then it stands on
// the card under the press's fading pictures.
constexpr uint32_t kStampPressDrawDelayMs = 500;

// A stamp on a card: its box in the card, its picture value and the press
// animation's start (0: none).
struct StampSlot {
    int32_t x = 0, y = 0, width = 48, height = 48;
    int32_t picture = 0;  // 10055001 + index; 0 hidden
    std::string file;     // the campaign place's picture (pack 5); empty: by picture value
    bool enabled = true;
    uint32_t pressedAtMs = 0;
    bool soundPlayed = false;
};
inline constexpr int32_t kStampPictureBase = 10055001;
inline constexpr int32_t kDailyStampCount = 10;

// The press animation at ms after its start: the stamp's scale (3 to 1 over
// 600 ms) and alpha (rising over 500 ms, falling from 600 to 1000 ms), and
// from 500 ms its after-image (scale 1 to 1.4, alpha 1 to 0); finished after
// 1000 ms.
struct StampPress {
    float scale = 1.0f;
    float alpha = 1.0f;
    float afterScale = 1.0f;
    float afterAlpha = 0.0f;
    bool finished = false;
};
StampPress StampPressAt(uint32_t ms);
// The press over a stamp's box (its picture's place): the picture at the
// press's scale and alpha, and its after-image. The caller sets the filter.
void DrawStampPress(const dxTexture* picture, const vanta::Rect& box, const StampPress& press);

// A card's picture of pack 5, drawn whole (every texture part, so it may be
// wider than one part) from the window's left, 16 px below its top. A file
// that cannot be read leaves the card without a picture.
class StampCardPicture {
public:
    bool Load(const char* file);
    void Reset() { picture_.reset(); }
    bool IsLoaded() const { return picture_ && picture_->IsLoaded(); }
    void Draw(const vanta::Rect& window) const;

private:
    // Shared with a drawing recorded for the frame's replay.
    std::shared_ptr<CTextureFile> picture_;
};

class CStampCardWnd : public CCtrlDialog {
public:
    void Draw() override;
    int32_t Update() override;
    void OnClose() override;
    const std::vector<StampSlot>& Slots() const { return slots_; }
    bool HasBackground() const { return background_.IsLoaded(); }

protected:
    StampCardPicture background_;
    // Shows the first count slots, pressing the last when fresh.
    void ShowStamps(int32_t count, bool fresh);
    std::vector<StampSlot> slots_;
    // Each slot's picture (loaded while the slot shows a stamp).
    std::vector<CIconImage> pictures_;
};

class CEveryDayStampWnd : public CStampCardWnd {
public:
    static CEveryDayStampWnd& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    void Refresh();
};

class CCampaignStampWnd : public CStampCardWnd {
public:
    static CCampaignStampWnd& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    // False when the campaign has no card or no places (the card closes).
    bool Rebuild();
};

class CEveryDayIcon : public CCtrlDialog {
public:
    static CEveryDayIcon& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t Alpha() const { return alpha_; }

private:
    int32_t alpha_ = 255;
    bool rising_ = false;
    uint32_t lastStepMs_ = 0;
};

// Message 8053 (campaign id, stamp count, mode) and message 8050 (show).
void OnLoginStampState(int32_t campaignId, uint32_t count, uint8_t mode);
void ShowEveryDayIcon(bool show);
void OpenEveryDayStampWnd();
void OpenCampaignStampWnd();
void CloseEveryDayIcon();
void CloseEveryDayStampWnd();
void CloseCampaignStampWnd();
void ResetEveryDayStampWndPos();
void RegisterStampCardWindows();
