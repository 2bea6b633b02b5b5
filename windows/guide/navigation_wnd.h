#pragma once
// The navigation panel ("NavigationWin", title "GAME_NAVIGATION_DATA_TITLE")
// shown while the player follows an event of the event navigation: the
// event's name, the target of its current step, the steps reached so far
// (three rows, scrolled), help, auto-run to the target and the end of the
// navigation. It folds into a mini panel that shows only the target. While
// a navigation runs, a guide arrow at the own player points to the target
// cell and the target NPC carries a mark. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"

inline constexpr int32_t kNavigationCommand = 8100;
inline constexpr int32_t kNavigationEndId = 8106;
inline constexpr int32_t kNavigationHelpId = 8107;
inline constexpr int32_t kNavigationAutoRunId = 8110;
inline constexpr int32_t kNavigationScrollId = 8105;
inline constexpr int32_t kNavigationEndAnswer = 8021;
inline constexpr int32_t kNavigationClearAnswer = 8022;
inline constexpr int32_t kNavigationAutoRunAnswer = 8111;
inline constexpr int32_t kNavigationRows = 3;

// One listed step: its text, colour and index in the event.
struct NavigationStepRow {
    std::u16string text;
    uint32_t colour = 0;
    int32_t step = 0;
};

// The three marker icons: target cell, destination map, target NPC.
struct NavigationMarkers {
    bool targetCell = false;
    bool destinationMap = false;
    bool targetNpc = false;
};

class CNavigationWnd : public CCtrlDialog {
public:
    static CNavigationWnd& Instance();
    int32_t OnCreate() override;
    void OnClose() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t Update() override;
    void Draw() override;

    // Lists the event's steps and fills the three rows from first (to the
    // end: the last three).
    void RefreshSteps(int32_t first, bool toEnd);
    // Shows the event of a step's progress id (name and current step).
    void SetEvent(int32_t progressId);
    void Fold();
    void Unfold(int32_t x, int32_t y);
    // The navigation's step row of naviinfo.csv (the shown event's current
    // step), or its progress id 0.
    int32_t CurrentProgressId() const;

    bool IsFolded() const { return folded_; }
    const std::u16string& TargetText() const { return targetText_; }
    const std::u16string& EventName() const { return eventName_; }
    const std::array<std::u16string, kNavigationRows>& RowNumbers() const { return rowNumbers_; }
    const std::array<NavigationStepRow, kNavigationRows>& Rows() const { return rows_; }
    const std::vector<NavigationStepRow>& Listed() const { return listed_; }
    const NavigationMarkers& Markers() const { return markers_; }
    int32_t FirstRow() const { return lastScroll_; }

    vanta::CButton endButton;
    vanta::CButton helpButton;
    vanta::CButton autoRunButton;
    vanta::CScrollBar scrollBar;
    CMsgBoxAnswerRelay relay;

private:
    void AskEnd();

    int32_t category_ = 0;
    int32_t event_ = 0;
    int32_t currentStep_ = 0;
    std::vector<NavigationStepRow> listed_;
    std::array<NavigationStepRow, kNavigationRows> rows_{};
    std::array<std::u16string, kNavigationRows> rowNumbers_{};
    std::u16string targetText_;
    std::u16string eventName_;
    NavigationMarkers markers_;
    int32_t lastScroll_ = 0;
    bool folded_ = false;
};

class CNavigationMiniWnd : public CCtrlDialog {
public:
    static CNavigationMiniWnd& Instance();
    void OnClose() override;
    int32_t OnButtonIcon(int32_t type) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCreate() override;
    void Draw() override;
    CMsgBoxAnswerRelay relay;
};

void OpenNavigationWnd();
void OpenNavigationMiniWnd(int32_t x, int32_t y);
// With sendEnd the server hears that the navigation ended (7857).
void CloseNavigationWnd(bool sendEnd);
void CloseNavigationMiniWnd();
bool IsNavigationWndOpen();
bool IsNavigationMiniWndOpen();
void ResetNavigationPlacement();

// The field marks of the navigation: the guide arrow toward the target cell
// and the mark on the target NPC.
void UpdateNaviTarget(bool wanted);
void UpdateNpcMark();

// Messages 7855 (the server ends the marks), 7856 (an event's navigation
// state) and 7858 (an event cleared).
void OnNaviMarksEnd(uint32_t value);
void OnNaviState(int32_t progressId, const std::array<uint32_t, 4>& masks);
void OnNaviCleared(int32_t progressId, const std::array<uint32_t, 4>& masks);
void RegisterNavigationWindows();
