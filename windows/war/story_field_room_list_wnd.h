#pragma once
// The story-field room list (`CStoryFieldRoomListWnd`,
// "UI_STORYFIELD_ROOMLIST_WND"): one page of up to 15 rooms of the room
// manager with their story, title, leader and members, and comment, a
// password and a difficulty mark and an enter button per row; create,
// refresh and page buttons. A room with a password is joined through
// `CStoryFieldPwdInputWnd` (the partner-protect rooms' password prompt with
// the story-field join). The server opens the list (9204) and sends its
// pages (9206). Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/partner/partner_protect_join.h"
#include "windows/social/sort_button.h"

inline constexpr int32_t kStoryRoomListId = 18100;
inline constexpr int32_t kStoryRoomListCreate = 18101;
inline constexpr int32_t kStoryRoomListUpdate = 18102;
inline constexpr int32_t kStoryRoomListLeft = 18103;
inline constexpr int32_t kStoryRoomListRight = 18104;
inline constexpr int32_t kStoryRoomListFirstIn = 18106;  // 18106..18120
inline constexpr int32_t kStoryRoomListRows = 15;

class CStoryFieldRoomListWnd : public CCtrlDialog {
public:
    static CStoryFieldRoomListWnd& Instance();

    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    void OnOK() override {}
    int32_t GetToolTip(int32_t key, void* request, int32_t extra) override;
    void Draw() override;
    void OnClose() override;

    // Shows the manager's page.
    void Fill();

    struct Row {
        std::array<vanta::CStatic, 4> cells;  // story, title, leader and members, comment
        vanta::CButton enter;
        vanta::CPicBox key, difficulty;
    };
    std::array<Row, kStoryRoomListRows> rows;
    vanta::CStatic pageLine;

private:
    vanta::CButton create_, update_, left_, right_;
    std::array<CSortButton, 4> headers_;
    int32_t rowStep_ = 20;
    int32_t sortKey_ = 0;
};

// The password prompt of a room with a password: OK sends the join (9186)
// with the typed password, which is wiped from the edit as it closes.
class CStoryFieldPwdInputWnd : public CPartnerProtectPwdInputWnd {
public:
    static CStoryFieldPwdInputWnd& Instance();
    void SendJoin(const std::u16string& password) override;
};

void OpenStoryFieldRoomListWnd();
void CloseStoryFieldRoomListWnd();
bool IsStoryFieldRoomListWndOpen();
// Refills the list window when the result is 0 or more (as a signed byte).
void RefreshStoryFieldRoomList(int32_t result);
void OpenStoryFieldPwdInputWnd(uint32_t roomId);
void CloseStoryFieldPwdInputWnd();
bool IsStoryFieldPwdInputWndOpen();
// Registers the close-all entries of the room list, the password prompt and
// the recapture gauge windows.
void RegisterStoryFieldWindows();
