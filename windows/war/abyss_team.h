#pragma once
// The abyss team list: the page of teams the game server lists (8932) in
// the global manager, and the list window that shows it, 15 rows of team,
// leader, floor, detail and comment with a join or leave button, a key
// picture for a locked team and a detail button per row, a register button
// (which asks the server to open the creation window), an update button and
// two page buttons. The manager also holds the player's own team id, which
// decides whether a row joins or leaves, the log point the creation window
// shows and the texts kept for a chat room. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine3d/image_draw.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/social/sort_button.h"

// One listed team.
struct AbyssTeamInfo {
    std::u16string teamName;
    std::u16string leaderName;
    std::u16string comment;
    int32_t teamId = 0;       // the leader's character id
    int32_t nameNumber = 0;   // the second argument of the leader cell
    int32_t floor = 0;
    int32_t passwordFlag = 0;  // non-zero: a password is needed
    int32_t floorState = 0;    // 0 not inside, 1 restarts from a logged floor, 2 inside
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    std::array<int32_t, 4> jobMasks{};  // per job tab: bit i = job i accepted
};

class CAbyssTeamListMng {
public:
    static constexpr int32_t kRows = 15;

    static CAbyssTeamListMng& Instance();
    virtual ~CAbyssTeamListMng() = default;
    // Everything back to an empty list without a team (ResetAbyssTeamList).
    void Reset();

    // Asks for a page (8931; -1 goes out as 65535) unless a request is
    // pending; the requested page is the page, or the current one when the
    // page is negative. False when nothing was asked.
    bool RequestPage(int32_t page);
    bool RequestPage(int32_t page, const std::function<int32_t(int32_t)>& send);
    // The page before and after the current one, wrapping over the page
    // count (the previous page of page 0 with no pages is -1).
    int32_t PreviousPage() const;
    int32_t NextPage() const;
    // A page arrived (or failed: -1, -1): the list empties, the request ends.
    void SetPageInfo(int32_t pageCount, int32_t page);
    void AddTeam(const AbyssTeamInfo& info);
    // The team of a row of the page, null outside the list.
    const AbyssTeamInfo* GetTeam(int32_t row) const;
    void SetMyTeamId(int32_t id) { myTeamId = id; }
    // The creation asked for a chat room: the recruitment window opens on
    // the chat-room type with the kept texts, once.
    void OpenRecruitFromSavedTexts();

    std::vector<AbyssTeamInfo> teams;
    int32_t pageCount = 0;
    int32_t currentPage = 0;
    int32_t requestedPage = 0;
    int32_t logPoint = 0;
    int32_t myTeamId = -1;
    bool requestPending = false;
    int32_t spare = 0;
    bool chatRoom = false;
    std::u16string savedName;
    std::u16string savedComment;
    std::u16string savedPassword;
};

// What the list window shows on a row; the model of its Refresh.
struct AbyssTeamRowView {
    bool filled = false;
    std::u16string team, leader, floor, detail, comment;
    uint32_t floorColour = 0;
    bool leaveImages = false;  // the own team's row shows the leave images
    bool buttonEnabled = false;
    bool keyShown = false;
};
// `ownCharaId` names the own character; `leaderCut` cuts a leader name to
// the cell (the window cuts to 110 pixels).
AbyssTeamRowView AbyssTeamRowOf(const CAbyssTeamListMng& list, int32_t row,
                                 const std::function<std::u16string(const std::u16string&)>& leaderCut);

class CAbyssTeamListWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11200;
    static constexpr int32_t kRegisterId = 11201;
    static constexpr int32_t kUpdateId = 11202;
    static constexpr int32_t kPreviousId = 11203;
    static constexpr int32_t kNextId = 11204;
    static constexpr int32_t kLeaveAnswer = 11206;
    static constexpr int32_t kJoinFirstId = 11210;
    static constexpr int32_t kDetailFirstId = 11225;
    static constexpr int32_t kRows = CAbyssTeamListMng::kRows;
    static constexpr int32_t kColumns = 5;

    static CAbyssTeamListWnd& Instance();
    ~CAbyssTeamListWnd() override;

    void Refresh();
    bool RegisterEnabled() const { return registerButton_.IsEnabled() != 0; }
    void EnableRegister(bool enable);
    std::u16string PageText() const;
    std::u16string CellText(int32_t row, int32_t column) const;
    uint32_t CellColour(int32_t row, int32_t column) const;
    bool JoinShown(int32_t row) const;
    bool JoinEnabled(int32_t row) const;
    bool LeaveImages(int32_t row) const;
    bool KeyShown(int32_t row) const;
    bool DetailShown(int32_t row) const;
    std::u16string TipOf(int32_t key) const;

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnClose() override;
    void Draw() override;
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;

private:
    void Build();
    void AddCellToolTips();

    vanta::CButton registerButton_, updateButton_, previousButton_, nextButton_;
    std::array<vanta::CButton, kRows> joinButtons_;
    std::array<vanta::CPicBox, kRows> keyPictures_;
    std::array<vanta::CButton, kRows> detailButtons_;
    std::array<CSortButton, kColumns> headers_;
    std::array<std::array<vanta::CStatic, kColumns>, kRows> cells_;
    vanta::CStatic pageLabel_;
    std::u16string tip_;
};

void OpenAbyssTeamListWnd();
void CloseAbyssTeamListWnd();
bool IsAbyssTeamListWndOpen();
// The register button of the open list window (the team member list
// calls it: off while the player has a team).
void EnableAbyssTeamRegisterButton(bool enable);
// Closes the list, detail, creation and password windows.
void CloseAbyssTeamWindows();
// The manager back to no list and no team (logout and reset).
void ResetAbyssTeamList();
// The team members' states back to 0 (logout, reset and field close).
void ResetAbyssTeamMemberStates();

// Creates an abyss window on the desktop at its remembered place (read once
// from its settings section), centred while it has none; false when it was
// not created.
bool CreateAbyssDialog(CCtrlDialog& window, WindowPlacement& place, const LayoutBox& base, const std::u16string& title,
                       uint32_t style, int32_t id);

// A part's rectangle of an abyss window's layout, the fallback where the
// layout has none.
vanta::Rect AbyssLayoutPart(WindowParamId layout, const char16_t* part, vanta::Rect fallback);
// A push button with its normal, pressed, hover, focus and disabled images.
void MakeAbyssButton(vanta::CButton& b, vanta::CCtrlBase* parent, const vanta::Rect& r, int32_t id,
                     const std::array<int32_t, 5>& images);

// How high the windows draw their separator picture: a thin rule.
int32_t AbyssSeparatorHeight(const ImageRecord& line);

// The abyss value the own player shows until its deadline (ms clock).
struct AbyssValueShown {
    uint32_t value = 0;
    uint32_t deadline = 0;
    bool set = false;
};
AbyssValueShown& GetAbyssValueShown();
