#pragma once
// The skill window ("SkillWin", layout "UI_SKILL"): the own player's skill
// tables as a grid of the learned skills' icons (style 1) or as a tabbed
// list with one row per skill (style 2), switched by the caption's layout
// button. Rows choose the level a learned skill is used at, learn or raise
// a skill through a confirmation box (the learn and level-up requests go to
// the game server) and every icon drags to the shortcut bar, is used by a
// double click and shows the skill information by a right click. One global
// window; main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/status/skill_list_model.h"

constexpr int32_t kSkillWndId = 400;
constexpr int32_t kSkillWndScrollId = 402;
constexpr int32_t kSkillWndFirstRowId = 405;
constexpr int32_t kSkillWndTabsId = 427;
constexpr int32_t kSkillWndPageLeftId = 428;
constexpr int32_t kSkillWndPageRightId = 429;
constexpr int32_t kSkillWndRows = 6;
constexpr int32_t kSkillWndGridIcons = 36;

// The learn / level-up confirmation: OK sends the request.
class CSkillMsgBox : public CMsgBox2 {
public:
    CSkillMsgBox();
    ~CSkillMsgBox() override;
    void OnOK() override;

    int32_t kind = 2;  // 0 level up, 1 learn, 2 none
    uint16_t skillId = 0;
    uint8_t level = 0;
};

// One visible row of the list layout.
struct SkillListRow {
    SkillListEntry entry{-1, 0, 0, 0, 0};
    vanta::Rect rect{};
    CSkillIcon icon;
    vanta::CButton increase, decrease, raise;
    vanta::CPicBox levelPic;
    vanta::CStatic name, level;
};

class CSkillWnd : public CCtrlDialog {
public:
    static CSkillWnd& Instance();
    ~CSkillWnd() override;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t Update() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t OnButtonIcon(int32_t type) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    void OnSizing(int32_t* width, int32_t* height) override;

    void RefreshSkillHeader();
    void BuildSkillList();
    void SetSkillTabPage(int32_t page);
    void SelectSkillTable(int32_t table);
    void ToggleSkillWndStyle();
    void ApplySkillWndStyle();
    void ForgetIconRecords();
    void RefreshIconStates();
    void RefreshSkillRows();

    int32_t Style() const { return style_; }
    // The layout the next creation starts in.
    void SetStyleForOpen(int32_t style) { style_ = style; }
    int32_t CurrentTable() const { return currentTable_; }
    int32_t TabPage() const { return tabPage_; }
    const SkillTabs& Tabs() const { return tabs_; }
    const std::vector<SkillListEntry>& Entries() const { return entries_; }
    const SkillListRow& Row(int32_t i) const { return rows_[static_cast<size_t>(i)]; }
    SkillListRow& Row(int32_t i) { return rows_[static_cast<size_t>(i)]; }
    const CSkillIcon& GridIcon(int32_t i) const { return grid_[static_cast<size_t>(i)]; }
    const vanta::CStatic& CountText() const { return bottom_[1]; }
    const vanta::CStatic& ExtraPointsText() const { return bottom_[3]; }
    const vanta::CStatic& PointsText() const { return gaugeNumber_; }
    vanta::CTabCtrl& TabControl() { return tabs; }
    vanta::CScrollBar& ScrollBar() { return scroll_; }
    int32_t VisibleRows() const { return visibleRows_; }
    bool PointsVisible() const { return pointsVisible_; }

    // The remembered geometry (-1 until read) and style.
    int32_t px = -1, py = -1, gridCx = -1, gridCy = -1, listCx = -1, listCy = -1, savedStyle = 2;
    int32_t jobMode = 0;
    SkillLevelMap selectedLevels;
    SkillLevelMap knownLevels;

    vanta::CTabCtrl tabs;

private:
    void CreateRows();
    void CreateGauge();
    void PlaceSkillWndControls(int32_t w, int32_t h);
    void SetSkillJobMode(int32_t mode);
    void UpdateSkillLayout();
    void RefreshSkillRow(SkillListRow& row);
    void ShowSkillPoints(int32_t thirds);
    void RowCommand(int32_t row, int32_t offset);
    int32_t TabsOnPage() const;

    std::array<CSkillIcon, kSkillWndGridIcons> grid_;
    std::array<SkillListRow, kSkillWndRows> rows_;
    vanta::CScrollBar scroll_;
    std::array<vanta::CPicBox, 5> gauge_;
    vanta::CStatic gaugeNumber_;
    std::array<vanta::CStatic, 4> bottom_;
    vanta::CButton pageLeft_, pageRight_;
    SkillTabs tabs_;
    std::vector<SkillListEntry> entries_;
    int32_t style_ = 2;
    int32_t currentTable_ = 0;
    int32_t tabPage_ = 0;
    int32_t columns_ = 0;
    int32_t gridRows_ = 0;
    int32_t visibleRows_ = 0;
    int32_t lastScrollPos_ = 0;
    bool isDem_ = false;
    bool pointsVisible_ = false;
    int32_t currentPoints_ = 0;
};

void OpenSkillWnd();
void ToggleSkillWnd();
void CloseSkillWnd();
bool IsSkillWndOpen();
void SetSkillWndPos(int32_t x, int32_t y);
void ResetSkillWndPos();
void SaveSkillWndVisible();
// The learn (kind 1) or level-up (kind 0) confirmation of a skill at a level.
void ShowSkillConfirm(int32_t kind, int32_t skillId, int32_t level);
void CloseSkillMsgBox();
CSkillMsgBox* GetSkillMsgBox();
// Before the list handlers' refresh: the chosen levels follow a risen skill.
void TrackSkillWndLevels(int32_t table);
// The partner skills' pictures changed.
void RefreshSkillIconStates();
// The skill, job and point handlers' refresh: the open window's tabs and
// list again, and the shortcut bar's skill slots in every case.
void RefreshSkillWndAndShortcuts();
// The next refresh redraws every icon (the level-up answer).
void ForgetSkillWndIconRecords();

// Registers the window's routines, slash command and close entry.
void RegisterSkillWnd();
