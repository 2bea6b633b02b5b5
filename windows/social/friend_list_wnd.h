#pragma once
// The friend window (CFriendlistWnd): one tab per social list (friends, ring,
// party, block list, bond, abyss team, partner-protect room), thirty rows of
// six columns under sort buttons, a scroll bar, a right-click menu per row
// and the tabs' own controls (register buttons, ring information and
// flying-castle state, the party's first-getter rule, the own comment). The
// rules live in friend_list_model.h; the member lists refresh the window
// through the hooks it installs. Its place, height and tab are kept under
// "FriendWin". Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/msg_box.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_slider.h"
#include "windows/social/friend_list_model.h"
#include "windows/social/social_window_util.h"
#include "windows/social/sort_button.h"

// The tab control spans the list's page, so the pointer over a cell rests on
// it: the cells' tooltips it is asked for are answered by its window.
class CFriendTabCtrl : public vanta::CTabCtrl {
public:
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
};

class CFriendlistWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 900;
    static constexpr int32_t kTabsId = 901;
    static constexpr int32_t kScrollBarId = 902;
    static constexpr int32_t kFirstSortId = 903;
    static constexpr int32_t kFirstRowMenuId = 909;  // + row
    static constexpr int32_t kHeaderMenuId = 939;
    static constexpr int32_t kRegisterId = 1072;
    static constexpr int32_t kRingInfoId = 1073;
    static constexpr int32_t kChangeLayoutId = 1074;
    static constexpr int32_t kMailId = 1075;
    static constexpr int32_t kCommentEditId = 1076;
    static constexpr int32_t kFirstGetterId = 1106;
    static constexpr int32_t kCastleInfoId = 1107;
    static constexpr int32_t kBoxAnswerId = kMsgBoxCtrlId;
    static constexpr int32_t kRowPitch = 16;
    static constexpr int32_t kRingRowPitch = 18;

    struct Row {
        int32_t id = -1;
        std::array<vanta::CStatic, friend_wnd::kColumns> cells;
    };

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void OnClose() override;
    void OnSizing(int32_t* width, int32_t* height) override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnMouse(uint32_t message, int32_t x, int32_t y, uint64_t wParam, int64_t lParam) override;
    int32_t OnMouseWheel(uint32_t keys, int32_t delta, int32_t x, int32_t y) override;
    // The caption's mail button opens the mail window.
    int32_t OnButtonIcon(int32_t type) override;
    // The cells' tooltips (keys below): names, maps and comments in full.
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

    // Tooltip keys of the cells: a row's name (+ row), a row's map (+ row;
    // the bond tab's position column), the header's name and map.
    static constexpr int32_t kRowMapTipKey = 30;
    static constexpr int32_t kRowNameTipKey = 60;
    static constexpr int32_t kHeaderNameTipKey = 1000;
    static constexpr int32_t kHeaderMapTipKey = 1001;

    void SelectTab(int32_t tab);
    void ApplyTab();
    void ResetTab();
    void UpdateLayout();
    void RefreshList(int32_t tab);
    void SetupTab(int32_t tab, int32_t characterId);
    void EnableTab(int32_t tab, bool enable);
    // Right click (0x204) or double click (0x203) on a shown row, as the mouse
    // gives them; -1 is the header row.
    void OnRowMouse(uint32_t message, int32_t row, int32_t x, int32_t y);
    // The answer of a menu item or a box (a box's source is kBoxAnswerId).
    void OnAnswer(int32_t command, int32_t source);

    int32_t CurrentTab() const { return currentTab_; }
    int32_t VisibleRowCount() const { return visibleRows_; }
    int32_t CommentLayout() const { return commentLayout_; }
    const Row& RowAt(int32_t i) const { return rows[static_cast<size_t>(i)]; }
    const Row& HeaderRow() const { return header; }
    // The row under a point of the window (-1 the header row), or -2.
    int32_t RowAtPoint(int32_t x, int32_t y) const;
    // The commands of the last menu shown (with the invitation items).
    const std::vector<PopupMenuItem>& LastMenu() const { return menu_; }
    int32_t LastMenuRow() const { return menuRow_; }

    CFriendTabCtrl tabs;
    vanta::CScrollBar scrollBar;
    std::array<CSortButton, friend_wnd::kColumns> sortButtons;
    Row header;
    std::array<Row, friend_wnd::kRows> rows;
    vanta::CButton changeLayoutButton, ringInfoButton, registerButton, blockRegisterButton, castleInfoButton;
    vanta::CStatic castleTag, castleState;
    vanta::CButton firstGetterCheck;
    vanta::CPicBox firstGetterLamp;
    vanta::CStatic firstGetterLabel;
    // Enter keeps the own comment (the window hears it).
    social::CEnterReportEdit commentEdit;
    // The partner-protect room's header: name, the stage's text, members,
    // the key of a locked room and the stage's difficulty.
    vanta::CStatic roomName, roomInfo, roomMembers;
    vanta::CPicBox roomKey, roomDifficulty;
    CMsgBoxAnswerRelay answerRelay;

private:
    struct Columns {
        std::array<vanta::Rect, friend_wnd::kColumns> boxes{};
        std::array<bool, friend_wnd::kColumns> shown{};
    };
    Columns LayoutColumns(int32_t tab) const;
    void PlaceColumns(int32_t tab);
    void ShowRow(Row& row, const friend_wnd::RowView& view, bool visible);
    void FillBondRows();
    void UpdateButtonsShown();
    void UpdateCastleState();
    void UpdateFirstGetter();
    void UpdateRoomHeader();
    void AnimateCommentColumn();
    void StoreComment(bool moveFocus);
    void PressSort(int32_t column);
    CMemberMng* ListOfTab(int32_t tab) const;
    friend_wnd::MenuContext MenuContextOf(int32_t row) const;
    void RunRowCommand(int32_t command, int32_t row);
    void DrawRingIcons();
    void DrawPartnerProtectIcons();
    void RegisterCellTips(int32_t tab);
    std::u16string CellToolTip(int32_t key) const;

    int32_t currentTab_ = 0;
    int32_t lastScroll_ = -1;
    int32_t commentLayout_ = 0;
    uint32_t lastAnimateMs_ = 0;
    int32_t commentWidth_ = 0;
    int32_t visibleRows_ = 12;
    int32_t cyMax_ = 450, cyMin_ = 150, cx_ = 554;
    int32_t commentMin_ = 0, commentMax_ = 0;
    int32_t bondRow_ = 0;
    std::vector<PopupMenuItem> menu_;
    std::vector<std::u16string> menuTexts_;
    int32_t menuRow_ = -2;
    std::u16string tipText_;  // the text of the tooltip last asked for
};

// Openers and refreshes (each harmless while the window is closed).
void OpenFriendWnd(int32_t tab);
void ShowFriendWnd(int32_t tab);
void CloseFriendWnd();
bool IsFriendWndOpen();
CFriendlistWnd* GetFriendWnd();
void RefreshFriendWnd();
void RefreshFriendList(int32_t tab);
void SetupFriendTab(int32_t tab, int32_t characterId);
void SetBondTabState(bool enable);
// Enables or disables a tab of the open window (the own player's ring
// named: the ring tab); nothing while the window is closed.
void EnableFriendTab(int32_t tab, bool enable);
void SetFriendWndPos(int32_t x, int32_t y);
// Whether a tab may be chosen (friends and block list always; the ring with
// one; the party, abyss team and partner-protect room while listed).
bool IsFriendTabAvailable(int32_t tab);
// The answer to a refused kick from the partner-protect room (game message
// 9074, code as a signed byte): the chat-log line naming the kicked member,
// then a modeless offer to put the name on the block list (8006 on OK).
void ShowPPKickError(int32_t code);
// The information window a double click on a party row opens (the status
// windows' opener, installed at start-up; none leaves the click unanswered).
void SetPartyMemberWindowOpener(std::function<void(const MemberEntry& member)> opener);
// The stored place and height start over (read again on the next opening).
void ResetFriendWndPlace();
// The register routines, menu texts and the member lists' window hooks.
void RegisterFriendWnd();
