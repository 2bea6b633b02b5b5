#pragma once
// The job switch windows: the selection window (layout "UI_JOBSWITCH") shows
// the current and the offered job with their levels and nine rows of the
// offered reserve skills, of which the player marks up to the required
// number; OK opens the finish window, which repeats the new job and the
// chosen skills, and its OK sends the choice (702). Every close of the
// selection window tells the server (702 with 0). One global window each,
// main thread.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/status/job_switch_model.h"

constexpr int32_t kJobSwitchWndId = 3250;
constexpr int32_t kJobSwitchFinishWndId = 3266;
constexpr int32_t kJobSwitchFirstRowId = 3258;
constexpr int32_t kJobSwitchScrollId = 3264;
constexpr int32_t kJobSwitchRows = 9;
constexpr int32_t kJobSwitchFinishRows = 10;

// A shown row: its text, the clickable rectangle, the level and the fill.
struct JobSwitchRow {
    vanta::CStatic text;
    vanta::Rect rect{};
    int8_t level = 0;
    uint32_t fill = 0;
};

class CJobSwitchWnd : public CCtrlDialog {
public:
    static CJobSwitchWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;
    void OnCancel() override;

    void RefreshList();
    // Hidden while the finish window or the caution stands; shown again.
    void SetForcedHidden(bool hidden);
    bool ForcedHidden() const { return forceHidden != 0; }
    int32_t ConfirmState() const { return confirmState_; }
    const JobSwitchRow& Row(int32_t i) const { return rows_[static_cast<size_t>(i)]; }
    const vanta::CStatic& JobName(int32_t k) const { return jobNames_[static_cast<size_t>(k)]; }
    vanta::CScrollBar& ScrollBar() { return scroll_; }

    // The remembered place and its settings section.
    static constexpr const char* kPlaceSection = "JobSwitch";
    WindowPlacement place{kPlaceSection};

private:
    vanta::CButton ok_, cancel_;
    std::array<JobSwitchRow, kJobSwitchRows> rows_;
    vanta::CScrollBar scroll_;
    std::array<vanta::CStatic, 2> jobNames_;
    std::array<vanta::CPicBox, 4> levelPictures_;
    std::array<vanta::CStatic, 3> texts_;
    vanta::ImageRecord levelSprite_{};
    CMsgBoxAnswerRelay relay_;
    int32_t lastScrollPos_ = -1;
    int32_t confirmState_ = 0;
};

class CJobSwitchFinishWnd : public CCtrlDialog {
public:
    static CJobSwitchFinishWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    void OnOK() override;
    void OnCancel() override;

    int32_t RowCount() const { return rowCount_; }
    const JobSwitchRow& Row(int32_t i) const { return rows_[static_cast<size_t>(i)]; }
    const vanta::CStatic& JobName() const { return jobName_; }

private:
    vanta::CButton ok_, cancel_;
    vanta::CStatic jobName_;
    std::array<vanta::CPicBox, 2> levelPictures_;
    std::array<JobSwitchRow, kJobSwitchFinishRows> rows_;
    std::array<vanta::CStatic, 2> texts_;
    vanta::ImageRecord levelSprite_{};
    int32_t rowCount_ = 0;
    bool confirmed_ = false;
};

// The offer (700): the state filled and the selection window opened.
void StartJobSwitch(uint16_t newJob, uint8_t newLevel, uint8_t extra, uint16_t required, const uint16_t* ids,
                    const uint8_t* levels, int32_t idCount, int32_t levelCount);
// 704: codes -1 and -2 write their log lines.
void ShowJobSwitchError(int32_t code);
void OpenJobSwitchWnd();
void OpenJobSwitchFinishWnd(int32_t count);
void CloseJobSwitchWindows();
bool IsJobSwitchWndOpen();
bool IsJobSwitchFinishWndOpen();
void RegisterJobSwitchWindows();
