#pragma once
// The status sheet ("StatusWin", layout "UI_STATUS"): the own character's
// levels, race, job and dual job, the six statistics with their equipment
// bonuses and the derived values. Status points are spent on the statistics
// as pending increments, previewed by the server 600 ms after the last
// change (600) and sent as one allocation on OK (520); the automatic
// allocation follows the assignment tables. The equipment window docks
// beside it. The status dual-job window ("UI_STATUS_DUAL") lists the own
// dual jobs with their levels. One global window each, main thread.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/status/status_up_model.h"

constexpr int32_t kStatusUpWinId = 130;
constexpr int32_t kStatusUpFirstIncrease = 131;
constexpr int32_t kStatusUpFirstDecrease = 150;
constexpr int32_t kStatusUpExpandId = 138;
constexpr int32_t kStatusUpDualJobId = 159;
constexpr int32_t kStatusUpAutoId = 160;
constexpr int32_t kStatusUpAutoConfirm = 161;
constexpr int32_t kStatusDualJobWinId = 5350;
constexpr int32_t kStatusDualJobRows = 12;

// The derived values the sheet shows, in its row order: maximum HP, MP and
// SP, ATK .. CSPD, the four reduction rates, payload, capacity and weight.
constexpr int32_t kStatusDerivedCount = 20;

// The own player's values the sheet works from.
struct StatusUpSnapshot {
    StatusUpInput points;
    StatusStats bonus{};
    std::array<int64_t, kStatusDerivedCount> derived{};
    int32_t level = 0;
    int32_t jobLevel = 0;
    int32_t extraValue = 0;  // shown against 210
};
// Taken from the own player (all zero without one).
StatusUpSnapshot TakeStatusUpSnapshot();

// The preview answer (601): fifteen and four 16-bit values, three and two
// 32-bit values, in the order of the status values (535) and the maxima.
struct StatusPreview {
    std::array<uint16_t, 19> values{};
    std::array<uint32_t, 5> wide{};
};
// The derived values of a preview answer, in the sheet's row order.
std::array<int64_t, kStatusDerivedCount> StatusPreviewDerived(const StatusPreview& preview);

// A number the sheet draws and its colour kind.
struct StatusUpNumber {
    int64_t value = 0;
    int32_t kind = 4;
};

// A message box whose OK stops it being modal before it answers, so the box
// the answer opens takes the input.
class CAutoParamMsgBox : public CMsgBox2 {
public:
    void OnOK() override;
};

class CStatusUpWin : public CCtrlDialog {
public:
    static CStatusUpWin& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    void DrawAlt() override { Draw(); }
    int32_t Update() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnNcMouse(uint32_t message, int32_t x, int32_t y, int32_t hit) override;
    void OnMoveEnd() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void OnOK() override;
    void OnCancel() override;

    // Points, costs, texts and buttons again from the own player.
    void Refresh();
    void SetPreviewResult(const StatusPreview& preview);
    void SendPreviewIfDirty();
    void ReadStatLimitFlags();
    void SetEquipDock(int32_t state);
    void AutoAssign();
    void ResetPending();
    void PlaceDockedEquipWindow();

    bool IsOpen() const { return IsCreated(); }
    const StatusStats& Pending() const { return pending_; }
    const StatusUpSheet& Sheet() const { return sheet_; }
    const StatusUpSnapshot& Snapshot() const { return snapshot_; }
    bool PreviewShown() const { return previewShown_; }
    bool Collapsed() const { return collapsed_; }
    int32_t EquipDock() const { return equipDock_; }
    int32_t LevelBonus() const { return levelBonus_; }
    bool HasDualJob() const { return hasDualJob_; }
    const std::u16string& JobText() const { return jobText_; }
    const std::u16string& RaceText() const { return raceText_; }
    const std::u16string& DualJobText() const { return dualJobText_; }
    vanta::CButton& IncreaseButton(int32_t i) { return increase_[static_cast<size_t>(i)]; }
    vanta::CButton& DecreaseButton(int32_t i) { return decrease_[static_cast<size_t>(i)]; }
    vanta::CButton& OkButton() { return ok_; }
    vanta::CButton& DualJobButton() { return dualJob_; }
    // The numbers of a statistic row: value, bonus, cost.
    std::array<StatusUpNumber, 3> StatRow(int32_t stat) const;
    // A derived value as drawn (previewed or current).
    StatusUpNumber DerivedValue(int32_t row) const;
    // The base level as drawn: the synchronised level, in kind 6, while a
    // level sync caps it.
    StatusUpNumber BaseLevel() const;
    CMsgBox* PendingBox() const { return box_; }

    // The remembered place and its settings section.
    static constexpr const char* kPlaceSection = "StatusWin";
    WindowPlacement place{kPlaceSection};

private:
    void ApplyExpandState();
    void RegisterToolTips();
    void UpdateDualJobControls();
    void TakeSnapshot();
    int32_t Offset() const { return hasDualJob_ ? kDualOffset : 0; }

    static constexpr int32_t kDualOffset = 35;

    std::array<vanta::CButton, kStatusStatCount> increase_, decrease_;
    std::array<vanta::CPicBox, kStatusStatCount> labels_;
    std::array<vanta::CPicBox, 3> pictures_;  // race, job, dual job
    vanta::CButton ok_, cancel_, auto_, expand_, dualJob_;
    vanta::CStatic levelLabel_, jobLevelLabel_;
    CMsgBoxAnswerRelay relay_;
    CMsgBox* box_ = nullptr;
    StatusUpSnapshot snapshot_{};
    StatusUpSnapshot resetSnapshot_{};
    StatusStats pending_{};
    StatusUpSheet sheet_{};
    StatusPreviewClock clock_;
    std::array<int64_t, kStatusDerivedCount> preview_{};
    bool previewShown_ = false;
    bool collapsed_ = false;
    bool hasDualJob_ = false;
    bool isDem_ = false;
    int32_t levelBonus_ = 0;
    int32_t equipDock_ = 0;
    vanta::Rect lastRect_{};
    vanta::Point shortSize_{}, longSize_{};
    std::u16string jobText_, raceText_, dualJobText_;
    std::array<std::u16string, 70> tips_;
};

void OpenStatusUpWin();
void ToggleStatusUpWin();
void CloseStatusUpWin();
bool IsStatusUpWinOpen();
void SetStatusUpWinPos(int32_t x, int32_t y);
void ResetStatusUpWinPos();
void SaveStatusUpWinVisible();

// The list of the own dual jobs and their levels.
class CStatusDualJobWin : public CCtrlDialog {
public:
    static CStatusDualJobWin& Instance();
    int32_t OnCreate() override;
    void Refresh();
    const vanta::CStatic& TypeText(int32_t row) const { return types_[static_cast<size_t>(row)]; }
    const vanta::CStatic& LevelText(int32_t row) const { return levels_[static_cast<size_t>(row)]; }
    int32_t RowsShown() const { return rowsShown_; }

private:
    std::array<vanta::CStatic, kStatusDualJobRows> types_, levels_;
    int32_t addy_ = 16;
    int32_t rowsShown_ = 0;
};

void OpenStatusDualJobWin();
void CloseStatusDualJobWin();
void RefreshStatusDualJobWin();
bool IsStatusDualJobWinOpen();

// The window routines, the close entries and "/ui_status".
void RegisterStatusUpWin();
