#pragma once
// Choosing a partner-protect stage: the room creation and edit windows
// (CPartnerProtectSetWnd "UI_PARTNERPROTECT_ROOMSET_WND", CPartnerProtectEditWnd
// "UI_PARTNERPROTECT_ROOMEDIT_WND") with the room name (a suggestion until
// the player types), comment, optional password and member number, and the
// search window (CPartnerProtectSearchWnd "UI_PARTNERPROTECT_SEARCH_WND")
// that narrows the room list. All three share the stage picker: the stage
// list, the difficulty tabs and the stage information panel. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/partner/partner_protect_ui.h"

// An edit that shows a suggestion which goes when the player starts typing.
class CPEdit : public vanta::CEditLine {
public:
    void SetHint(const std::u16string& text);
    bool HasHint() const { return hint_; }
    void OnSetFocus(vanta::CCtrlBase* previous) override;

private:
    bool hint_ = false;
};

// The stage list, difficulty tabs and information panel of a window.
class PPStagePicker {
public:
    // Fills the list: every stage (search: only stages whose first entry takes
    // more than one member) in ascending stage number.
    void Create(CCtrlDialog* owner, const char16_t* layout, bool search);
    // The tabs of the selected stage (search: "any" first, then select tab 1).
    void FillTabs(bool selectFirstDifficulty);
    void Update(bool active, int32_t wheel, int32_t mouseX, int32_t mouseY);
    // Once a frame: the frame's wheel over the owner scrolls by its whole
    // notches, whichever control holds the focus.
    void UpdateFor(CCtrlDialog& owner);
    void Draw(CCtrlDialog& owner);
    void ReleasePicture() { picture_.Release(); }
    void ReloadPicture() { picture_.Reload(); }

    // The stage group of the selected row, or null; its stage-table index.
    const struct PartnerProtectGroup* SelectedStage() const;
    int32_t SelectedStageIndex() const;
    int32_t SelectedDifficulty() const;
    bool SelectRowOfStage(int32_t stageNumber);
    bool SelectTabOfDifficulty(int32_t difficulty);
    int32_t TabCount() const { return tabs.GetTabCount(); }
    const std::vector<std::u16string>& Lines() const { return lines_; }

    vanta::CListBox list;
    vanta::CScrollBar stageBar, infoBar;
    vanta::CTabCtrl tabs;

private:
    CCtrlDialog* owner_ = nullptr;
    bool search_ = false;
    std::vector<int32_t> rowStages_;  // stage-table index per row
    std::array<int32_t, 4> tabValues_{-2, -2, -2, -2};
    std::vector<std::u16string> lines_;
    pp_ui::StagePicture picture_;
    vanta::Rect frameStage_{}, frameInfo_{}, textInfo_{};
    int32_t lastSelection_ = -2;
    int32_t lastTab_ = -1;
    int32_t lastStageBar_ = 0;
    int32_t lastInfoBar_ = 0;
};

// The creation window; the edit window is the same form for the room the player leads.
class CPartnerProtectSetWnd : public CCtrlDialog {
public:
    explicit CPartnerProtectSetWnd(bool edit) : edit_(edit) {}
    static CPartnerProtectSetWnd& Instance();
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;
    void OnClose() override;
    int32_t Update() override;
    void Draw() override;

    void SetMemberNumber(int32_t n);
    int32_t ShownMemberNumber() const { return shown_; }
    bool IsEdit() const { return edit_; }

    CPEdit nameEdit;
    vanta::CEditLine commentEdit, passwordEdit;
    vanta::CButton okButton, cancelButton, numberButton, passwordCheck;
    vanta::CStatic numberLine;
    std::array<vanta::CPicBox, 6> tags;
    PPStagePicker picker;

private:
    bool edit_ = false;
    CMsgBoxAnswerRelay relay_;
    int32_t requested_ = 10;
    int32_t shown_ = 1;
    std::vector<std::u16string> numberTexts_;
    std::vector<PopupMenuItem> numberItems_;
    bool popupOpen_ = false;
};

class CPartnerProtectEditWnd : public CPartnerProtectSetWnd {
public:
    CPartnerProtectEditWnd() : CPartnerProtectSetWnd(true) {}
    static CPartnerProtectEditWnd& Instance();
};

class CPartnerProtectSearchWnd : public CCtrlDialog {
public:
    static CPartnerProtectSearchWnd& Instance();
    int32_t OnCreate() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;
    void OnClose() override;
    int32_t Update() override;
    void Draw() override;

    vanta::CButton okButton, cancelButton;
    std::array<vanta::CPicBox, 2> tags;
    PPStagePicker picker;

};

void OpenPartnerProtectSet();
void ClosePartnerProtectSet();
bool IsPartnerProtectSetOpen();
void OpenPartnerProtectEdit();
void ClosePartnerProtectEdit();
bool IsPartnerProtectEditOpen();
void OpenPartnerProtectSearch();
void ClosePartnerProtectSearch();
bool IsPartnerProtectSearchOpen();
// Device loss and restore of the stage pictures.
void ReleasePartnerProtectStagePictures();
void ReloadPartnerProtectStagePictures();
