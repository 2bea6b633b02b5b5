#pragma once
// The windows around the abyss team list: the team creation window (name,
// comment, password, restart and chat-room options, and a fold-out detail
// part with a level range and the accepted jobs per job tab), the team
// detail window (a listed team's level range and jobs), the password box
// for joining a locked team, the join request box a leader answers, and the
// leave confirmation. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_slider.h"

inline constexpr MsgBoxKind kAbyssTeamRequestBoxKind = 9;
inline constexpr MsgBoxKind kAbyssTeamLeaveBoxKind = 10;
inline constexpr int32_t kAbyssTeamJobTabs = 4;
inline constexpr int32_t kAbyssTeamJobsPerTab = 4;
inline constexpr int32_t kAbyssDemJobId = -100;
// The job ids of the four job tabs (-1: no job).
inline constexpr std::array<std::array<int32_t, kAbyssTeamJobsPerTab>, kAbyssTeamJobTabs> kAbyssTeamJobs = {{
    {7, 17, 27, 37},
    {47, 57, 67, 77},
    {87, 97, 107, 117},
    {120, kAbyssDemJobId, -1, -1},
}};
inline constexpr std::array<int32_t, kAbyssTeamJobTabs> kAbyssTeamInitialMasks = {15, 15, 15, 3};

// What the creation window's OK reads.
struct AbyssTeamCreateInput {
    std::u16string name, comment, password;
    std::u16string minLevelText = u"1", maxLevelText = u"110";
    bool passwordTicked = false, restart = false, chatRoom = false;
    std::array<int32_t, kAbyssTeamJobTabs> masks = kAbyssTeamInitialMasks;
};
// What goes out (8937): UTF-8 texts with their terminating zero byte.
struct AbyssTeamCreateRequest {
    std::string name, comment, password;
    uint8_t restart = 0, minLevel = 1, maxLevel = 110;
    std::array<uint16_t, kAbyssTeamJobTabs> masks{};
};
enum class AbyssTeamCreateCheck { Ok, TooLong, EmptyName };
// Checks the texts against the message's byte limits (name 46, comment
// 136, password 16) and builds the request: levels swapped into order and
// held within 1..110, the password only while its box is ticked.
AbyssTeamCreateCheck BuildAbyssTeamCreate(const AbyssTeamCreateInput& in, AbyssTeamCreateRequest* out);
// Sends a built request; false when it did not go out.
bool SendAbyssTeamCreateRequest(const AbyssTeamCreateRequest& request);

class CAbyssTeamSetWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11280;
    static constexpr int32_t kDetailId = 11281;
    static constexpr int32_t kPasswordBoxId = 11282;
    static constexpr int32_t kRestartBoxId = 11283;
    static constexpr int32_t kChatRoomBoxId = 11284;
    static constexpr int32_t kTabsId = 11285;
    static constexpr int32_t kJobBoxId = 162;

    static CAbyssTeamSetWnd& Instance();
    ~CAbyssTeamSetWnd() override;

    void ToggleDetail();
    void UpdateJobChecks();
    bool DetailOpen() const { return detailOpen_; }
    int32_t TabOnScreen() const { return tabOnScreen_; }
    int32_t Mask(int32_t tab) const { return masks_.at(static_cast<size_t>(tab)); }
    // What OK would read now.
    AbyssTeamCreateInput Input();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnOK() override;
    void OnClose() override;
    void Draw() override;

    vanta::CButton okButton, cancelButton, detailButton, passwordBox, restartBox, chatRoomBox;
    vanta::CEditLine nameEdit, commentEdit, passwordEdit, minLevelEdit, maxLevelEdit;
    vanta::CStatic teamLabel, commentLabel, passLabel, restartLabel, chatLabel, detailLabel, levelLabel, logPointLabel,
        chatRoomText, levelBetween;
    vanta::CTabCtrl tabs;
    std::array<vanta::CButton, kAbyssTeamJobsPerTab> jobBoxes;
    std::array<vanta::CStatic, kAbyssTeamJobsPerTab> jobLabels;

private:
    void RebuildMaskOnScreen();

    std::array<int32_t, kAbyssTeamJobTabs> masks_ = kAbyssTeamInitialMasks;
    int32_t tabOnScreen_ = 0;
    bool detailOpen_ = false;
    int32_t line0_ = 0, line1_ = 0, line2_ = 0, addHeight_ = 0;
    int32_t baseHeight_ = 0;
    CMsgBox* errorBox_ = nullptr;
};

class CAbyssTeamDetailWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11290;
    static constexpr int32_t kTabsId = 11291;
    static constexpr uint32_t kAcceptedColour = 0xFF86411F;
    static constexpr uint32_t kRefusedColour = 0xFF505050;

    static CAbyssTeamDetailWnd& Instance();
    ~CAbyssTeamDetailWnd() override;

    void ShowTeam(int32_t row);
    int32_t Row() const { return row_; }
    std::u16string LevelText() const;
    bool JobShown(int32_t i) const { return jobLabels.at(static_cast<size_t>(i)).IsVisible(); }
    std::u16string JobText(int32_t i) const;
    uint32_t JobColour(int32_t i) const { return jobLabels.at(static_cast<size_t>(i)).textColour; }

    int32_t OnCreate() override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnClose() override;

    vanta::CStatic levelLabel;
    vanta::CTabCtrl tabs;
    std::array<vanta::CStatic, kAbyssTeamJobsPerTab> jobLabels;

private:
    int32_t row_ = 0;
};

class CAbyssTeamPwdInputWnd : public CCtrlDialog {
public:
    static constexpr int32_t kWindowId = 11208;

    static CAbyssTeamPwdInputWnd& Instance();
    ~CAbyssTeamPwdInputWnd() override;
    int32_t TeamId() const { return teamId_; }
    void SetTeamId(int32_t id) { teamId_ = id; }

    int32_t OnCreate() override;
    void OnOK() override;

    vanta::CEditLine edit;
    vanta::CButton okButton, cancelButton;

private:
    int32_t teamId_ = 0;
};

// A join request to the leader: OK accepts (8943 0), Cancel and every close
// unanswered refuse (8943 1).
class CAbyssTeamRequestMsgBox : public CListMsgBox {
public:
    CAbyssTeamRequestMsgBox() { kind = kAbyssTeamRequestBoxKind; }
    std::optional<uint32_t> GetKeyId() const override { return requesterId; }
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;

    uint32_t requesterId = 0;
    int32_t level = 0;
    int32_t jobId = 0;
    bool answered = false;
};

// Leaving the team (8946), or breaking it up (8948) for its leader.
class CAbyssTeamLeaveMsgBox : public CMsgBox {
public:
    CAbyssTeamLeaveMsgBox() { kind = kAbyssTeamLeaveBoxKind; }
    void OnOK() override;
};

void OpenAbyssTeamSetWnd();
void CloseAbyssTeamSetWnd();
bool IsAbyssTeamSetWndOpen();
void OpenAbyssTeamDetailWnd(int32_t row);
void CloseAbyssTeamDetailWnd();
bool IsAbyssTeamDetailWndOpen();
// Does nothing while the box is open (it keeps its team).
void OpenAbyssTeamPwdInputWnd(int32_t teamId);
void CloseAbyssTeamPwdInputWnd();
bool IsAbyssTeamPwdInputWndOpen();

// The join request box of a requester (message 8942); an open box of the
// same requester comes to the front instead.
void ShowAbyssTeamJoinRequest(uint32_t requesterId, const std::u16string& name, int32_t jobKind, int32_t level,
                              int32_t jobId);
// Closes every join request box (each unanswered one refuses).
void CloseAbyssTeamRequestBoxes();
CAbyssTeamRequestMsgBox* FindAbyssTeamRequestBox(uint32_t requesterId);
// The leave confirmation; null when one is open already.
CAbyssTeamLeaveMsgBox* ShowAbyssTeamLeaveMsgBox(const char16_t* title, const char16_t* text, bool modal,
                                                MsgBoxType type, uint32_t autoCloseMs, int32_t ownerTaskId,
                                                uint32_t ownerTaskTag, vanta::CCtrl* owner, int32_t answerId);
CAbyssTeamLeaveMsgBox* FindAbyssTeamLeaveMsgBox();
