#pragma once
// The daily dungeon windows. The server offers up to five daily dungeons for
// a limited time (8055, deferred event 57): `CDailyDungeonWnd`
// ("UI_DAILYDUNGEON_WND") lists them as categories, shows the selected one's
// rewards, texts and the admission time left, and starts;
// `CDailyDungeonAdmissionWnd` then counts five seconds down (a log line each)
// before the choice goes out (8056 with the id). Closing the list without
// starting sends the choice 0xFF. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/content_icons.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

struct DailyDungeonRecord;

inline constexpr int32_t kDailyDungeonId = 16200;
inline constexpr int32_t kDailyDungeonAdmissionId = 16250;
inline constexpr int32_t kDailyDungeonTipFirst = 16201;
inline constexpr int32_t kDailyDungeonHelpTip = 16174;
inline constexpr int32_t kDailyDungeonHelpIcon = 21;
inline constexpr uint8_t kDailyDungeonNone = 0xFF;
inline constexpr int32_t kDailyDungeonCountdown = 5;

// The offer: the ids in the server's order, their count (at most 5) and the
// offer's time value in seconds.
struct DailyDungeonOffer {
    static constexpr size_t kMaxIds = 5;
    std::array<uint8_t, kMaxIds> ids{};
    int32_t count = 0;
    int32_t seconds = 0;
};
DailyDungeonOffer& GetDailyDungeonOffer();
void ResetDailyDungeonOffer();

// The table entry of a daily dungeon id: name, reward text, the DEM race's
// reward text, the five and the seven reward item ids, description; null
// when the table has none.
const DailyDungeonRecord* FindDailyDungeonEntry(int32_t id);
// The admission seconds left: the offer's seconds, less the seconds since the
// window opened, less the hour the server keeps for the entry.
int32_t DailyDungeonSecondsLeft(int32_t offerSeconds, uint32_t openMs, uint32_t nowMs);
// The time line for seconds left (above 0): hours and minutes within the
// day, or the under-a-minute text.
std::u16string DailyDungeonTimeText(int32_t secondsLeft);

class CDailyDungeonWnd : public CCtrlDialog {
public:
    static CDailyDungeonWnd& Instance();

    int32_t OnCreate() override;
    void Draw() override;
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnOK() override;

    // Selects a category row (a press on it) and shows its details.
    void SelectRow(int32_t row);
    void RefreshDetails();
    // The frame's clock: closes the window once the admission time is over.
    void Tick(uint32_t nowMs);

    int32_t Selection() const { return selection_; }
    bool Started() const { return started_ != 0; }
    std::u16string CategoryText(int32_t row) const;
    std::u16string RewardInfo() const;
    const std::u16string& TimeText() const { return timeText_; }
    int32_t RewardItemId(int32_t row, int32_t index) const;
    const vanta::CStatic& Category(int32_t row) const { return categories_[static_cast<size_t>(row)]; }
    const vanta::CButton& StartButton() const { return start_; }

private:
    std::array<vanta::CStatic, 5> categories_;
    std::array<vanta::CStatic, 7> labels_;
    std::array<vanta::CStatic, 3> notes_;
    vanta::CStatic rewardInfo_, info_, warning_;
    vanta::CButton start_;
    std::array<CItemIcon, 5> firstRow_;
    std::array<CItemIcon, 7> secondRow_;
    vanta::Rect time_{}, separator_{};
    int32_t selection_ = 0;
    uint8_t started_ = 0;
    uint8_t dem_ = 0;
    uint32_t openMs_ = 0;
    std::u16string timeText_;
    std::u16string tip_;
};

class CDailyDungeonAdmissionWnd : public CCtrlDialog {
public:
    static CDailyDungeonAdmissionWnd& Instance();
    int32_t OnCreate() override;
    void Draw() override;
    // The count step at nowMs: a log line for each new count; at 5 seconds
    // the choice goes out and the window closes.
    void Tick(uint32_t nowMs);

    int32_t chosenId = -1;
    int32_t LastShown() const { return lastShown_; }

private:
    vanta::Rect message_{}, count_{};
    int32_t lastShown_ = -1;
    uint32_t openMs_ = 0;
};

// Deferred event 57: the offer's ids (at most five are kept) and seconds.
void OpenDailyDungeonWnd(const uint8_t* ids, int32_t length, int32_t seconds);
bool IsDailyDungeonWndOpen();
void CloseDailyDungeonWnd();
void OpenDailyDungeonAdmissionWnd(int32_t id);
bool IsDailyDungeonAdmissionWndOpen();
void CloseDailyDungeonAdmissionWnd();
// The main menu's entry: the open window sends 0xFF and closes; else the
// offer is asked for (8054).
void RequestDailyDungeon();
// Registers the close-all entry (admission, then the list, then the offer).
void RegisterDailyDungeonWindows();
