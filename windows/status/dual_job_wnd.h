#pragma once
// The dual job window (layout "UI_DUALJOB_WND"), opened only by the server's
// message: in learn mode the player picks a dual job not learned yet, in the
// change modes one of the learned ones; then up to ten skills of the job's
// skill tabs, and OK sends the job and the ten skill ids after a
// confirmation. Every close tells the server. One global window, main thread.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/tab_ctrl2.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/status/dual_job_model.h"

constexpr int32_t kDualJobWndId = 11100;
constexpr int32_t kDualJobSelectIconId = 11106;
constexpr int32_t kDualJobConfirmAnswer = 11110;
constexpr int32_t kDualJobRows = 7;

// The job list: a click or an arrow key shows the chosen job.
class CDualJobListBox : public vanta::CListBox {
public:
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

// A skill row: the icon (dragged or double-clicked into the chosen list)
// and its name, level, maximum and next-level texts.
class CDualJobSkillIcon : public CSkillIcon {
public:
    void CreateRow(vanta::CCtrlBase* parent, const vanta::Rect& row);
    void ShowRow(bool show);
    void SetRow(const DualJobSkillRow& row);
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;

    vanta::Rect rowRect{};
    int32_t shownSkill = 0;
    std::array<vanta::CStatic, 5> texts;  // name, level, "/", maximum, next
};

// A chosen skill's place: a double click or a drag out of the area removes it.
class CDualJobSelectSkillIcon : public CSkillIcon {
public:
    void OnDrop(int32_t screenX, int32_t screenY, vanta::CCtrlBase* target) override;
    void Use() override;
    vanta::Rect place{};
};

class CDualJobWnd : public CCtrlDialog {
public:
    static CDualJobWnd& Instance();

    int32_t OnCreate() override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;
    void OnCancel() override;

    // Back to the state of no message (the chosen skills stay).
    static void Reset();
    static DualJobState& State();

    int32_t GetSelectedJobIndex() const;
    void ShowJobView(bool show);
    void ShowSkillView(bool show);
    void ShowJobInfo();
    void BuildSkillLists();
    void FillSkillRows();
    void AddChosen(int32_t skillId, uint8_t level);
    void RemoveChosen(int32_t skillId);
    void ShowChosen();
    void AutoFillChosen();
    void OnJobClicked();
    void OnSkillTabChanged();
    bool IsInSelectArea(int32_t screenX, int32_t screenY) const;

    const std::vector<DualJobEntry>& Entries() const { return entries_; }
    const std::vector<DualJobChoice>& Chosen() const { return chosen_; }
    int32_t View() const { return view_; }
    CDualJobListBox& JobList() { return jobList_; }
    vanta::CTabCtrl& ViewTabs() { return viewTabs_; }
    vanta::CTabCtrl& SkillTabs() { return skillTabs_; }
    vanta::CButton& OkButton() { return ok_; }
    vanta::CStatic& JobName() { return jobName_; }
    vanta::CStatic& JobLevel() { return jobLevel_; }
    vanta::CStatic& Detail() { return detail_; }
    CDualJobSkillIcon& Row(int32_t i) { return rows_[static_cast<size_t>(i)]; }
    CDualJobSelectSkillIcon& SelectIcon(int32_t i) { return selectIcons_[static_cast<size_t>(i)]; }
    vanta::CScrollBar& ScrollBar() { return scrollBar_; }
    bool ConfirmShown() const { return pendingBox_ != nullptr; }

private:
    void ApplyView();

    vanta::CTabCtrl viewTabs_;
    int32_t view_ = 0;
    vanta::CButton ok_, cancel_;
    ImageRecord line_{};
    vanta::Rect line1_{}, line2_{}, listLine_{}, infoFrame_{};
    CDualJobListBox jobList_;
    vanta::CStatic jobName_, jobLevel_, detail_, selectCaption_;
    std::array<CTextButton, 3> headers_;
    std::array<vanta::Rect, 3> headerRects_{}, columnRects_{};
    vanta::CTabCtrl skillTabs_;
    std::array<CDualJobSkillIcon, kDualJobRows> rows_;
    std::array<CDualJobSelectSkillIcon, kDualJobChoices> selectIcons_;
    vanta::CScrollBar scrollBar_;
    CMsgBoxAnswerRelay relay_;
    std::vector<DualJobEntry> entries_;
    std::vector<DualJobChoice> chosen_;
    std::u16string detailWrapped_;
    CMsgBox* pendingBox_ = nullptr;
    int32_t shownScroll_ = -1;
};

void OpenDualJobWnd(int32_t mode);
void CloseDualJobWnd();
bool IsDualJobWndOpen();
void RegisterDualJobWnd();
