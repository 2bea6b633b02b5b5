#pragma once
// The partner-protect menu (CPartnerProtectMenuWnd, "UI_PARTNERPROTECT_MENU_WND",
// settings "PartnerProtectMenu"): the stage's state (the protected target's
// gauge, points, wave, placed objects), the ready / start / view button, and
// three tabs: the room's members with the stage information, and two lists
// of stage skills with their chosen levels. It opens when the player enters
// a room and on every stage map; its place, skill-tab height and expanded
// state are kept. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/partner_tables.h"
#include "ui/framework/content_icons.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/partner/partner_protect_ui.h"
#include "windows/social/sort_button.h"

inline constexpr int32_t kPPMenuId = 13010;
inline constexpr int32_t kPPMenuView = 13011;
inline constexpr int32_t kPPMenuExpand = 13012;
inline constexpr int32_t kPPMenuFirstLevel = 13015;  // 13015 + 2r up, 13016 + 2r down
inline constexpr int32_t kPPMenuExit = 13045;
inline constexpr int32_t kPPMenuEdit = 13046;
inline constexpr int32_t kPPMenuSkillRows = 12;
inline constexpr int32_t kPPMenuMemberRows = 10;
inline constexpr int32_t kPPMenuPlacedLimit = 40;
// Box answers.
inline constexpr int32_t kPPReadyAnswer = 9;
inline constexpr int32_t kPPLeaveAnswer = 8443;
inline constexpr int32_t kPPBreakAnswer = 8444;
inline constexpr int32_t kPPKickAnswer = 8445;
inline constexpr int32_t kPPStartAnswer = 8447;
inline constexpr int32_t kPPLevelWarningAnswer = 13047;

struct PPSkillRow {
    int32_t skillId = 0;
    int32_t level = 0;
    const PartnerProtectSkillEntry* entry = nullptr;
};

class CPartnerProtectMenuWnd : public CCtrlDialog {
public:
    static CPartnerProtectMenuWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;
    // While the player drags its edge: the width stays, the height keeps
    // between the layout's smallest and full heights.
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;

    void UpdateLayout();
    void RefreshStatus();
    void LoadSkillLists();
    void SetExpanded(bool on);
    void RefreshMemberRows();
    void RefreshSkillRows();
    // The member page's cells, headers, information and buttons hidden.
    void HideMemberPage();
    void ReleasePicture() { picture_.Release(); }
    void ReloadPicture() { picture_.Reload(); }

    bool Expanded() const { return expanded_; }
    int32_t Tab() const { return tabs.GetCurSel(); }
    const std::vector<PPSkillRow>& SkillList(int32_t tab) const { return skills_[tab == 2 ? 1 : 0]; }
    // The ready request of the confirmed box (1 for the master; 1 or 0 for a member).
    void SendReadyRequest();

    vanta::CButton viewButton, expandButton, exitButton, editButton;
    // The tabs draw their pictures at their own size from the tab's
    // top-left corner (a tab without one is the toolkit's bevelled box).
    class CPPTabCtrl : public vanta::CTabCtrl {
    public:
        void DrawTab(int32_t index, const vanta::Rect& rect) override;
    };
    CPPTabCtrl tabs;
    vanta::CScrollBar skillBar, infoBar;
    std::array<vanta::CStatic, 4> labels;
    vanta::CStatic points, wave, placed;
    struct SkillRowControls {
        CSkillIcon icon;
        vanta::CButton up, down;
        vanta::CStatic name, cost, use;
    };
    std::array<SkillRowControls, kPPMenuSkillRows> skillRows;
    std::array<CSortButton, 3> headers;
    std::array<std::array<vanta::CStatic, kPPMenuMemberRows>, 3> memberCells;
    std::array<int32_t, kPPMenuMemberRows> memberIds{};
    vanta::CPicBox infoTag;

private:
    std::array<std::vector<PPSkillRow>, 2> skills_;
    std::vector<std::u16string> lines_;
    pp_ui::StagePicture picture_;
    CMsgBoxAnswerRelay relay_;
    vanta::Rect gaugeBg_{}, gaugeFill_{}, gaugeScale_{}, line_{}, frameInfo_{}, textInfo_{};
    std::array<vanta::Rect, 3> memberFrames_{};
    int32_t cx_ = 300, cy_ = 400, miny_ = 120, miny2_ = 80, rowStep_ = 22;
    bool expanded_ = true;
    int32_t lastSkillBar_ = 0, lastInfoBar_ = 0, lastTab_ = 0;
    int32_t wheel_ = 0;
    int32_t kickSlot_ = -1;
};

void OpenPartnerProtectMenu();
void ClosePartnerProtectMenu();
bool IsPartnerProtectMenuOpen();
void ResetPartnerProtectMenuPos();
