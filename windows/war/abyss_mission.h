#pragma once
// The abyss mission window: while the player is on an abyss floor with a
// mission, a small window shows the monster to defeat and how many remain
// (or a count alone), the time left in hours and minutes and the floor. The
// mission lives in the window's own fields, so it outlasts the window being
// closed and opened again. Main thread only.
#include <cstdint>
#include <string>

#include "engine3d/image_draw.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"

// The time label's hours and minutes: the seconds left (none below 0)
// rounded up to whole minutes.
struct AbyssMissionClock {
    int32_t hours = 0;
    int32_t minutes = 0;
};
AbyssMissionClock AbyssMissionClockOf(int64_t secondsLeft);

class CAbyssMissionWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11296;
    static constexpr uint32_t kCountColour = 0xFF0099FF;
    static constexpr uint32_t kDoneColour = 0xFF5F5F5F;

    static CAbyssMissionWnd& Instance();
    ~CAbyssMissionWnd() override;

    void SetMission(int32_t targetId, int32_t count, int32_t floor);
    // Starts the clock now; a limit of 0 closes an open window.
    void SetTimeLimit(int32_t seconds);
    // A count of 0 or more is stored; the open window's labels are rebuilt.
    void Refresh(int32_t count);
    // The mission over: everything 0, the window closed.
    void ResetMission();

    int32_t TargetId() const { return targetId_; }
    int32_t Count() const { return count_; }
    int32_t Floor() const { return floor_; }
    bool Active() const { return active_; }
    int32_t TimeLimit() const { return timeLimit_; }
    // The clock runs on the millisecond timer, not the calendar.
    uint32_t StartTime() const { return startMs_; }
    void SetStartTime(uint32_t ms) { startMs_ = ms; }
    int64_t SecondsLeft() const;
    std::u16string InfoText() const;
    uint32_t InfoColour() const { return info_.textColour; }
    std::u16string TimeText() const;
    std::u16string FloorText() const;

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;

private:
    void UpdateTime();

    vanta::CStatic info_, time_, floorLabel_;
    ImageRecord line_{};
    vanta::Rect lineRect_{};
    int32_t targetId_ = 0;
    int32_t count_ = 0;
    int32_t floor_ = 0;
    bool active_ = false;
    int32_t timeLimit_ = 0;
    uint32_t startMs_ = 0;
};

// Opens the window when the mission names a target or has a time limit.
void OpenAbyssMissionWnd();
void CloseAbyssMissionWnd();
bool IsAbyssMissionWndOpen();
void ResetAbyssMission();
void RegisterAbyssWindows();
