#pragma once
// The minigame lobby: the room list window (`CMiniGameRecWnd`: fifteen rooms
// a page of one game type, each with its title, owner and players, comment
// or rule pictures, a lock for a password and a join or leave button; paging,
// the type menu, the room set-up) and the room password prompt
// (`CMiniGamePwdInputWnd`). They show `MinigameRoomList` and send through
// `MinigameLobbyServices`. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "windows/minigame/minigame_rooms.h"
#include "windows/social/chatroom_pwd_wnd.h"

class CMiniGameRecWnd : public CCtrlDialog {
public:
    static constexpr int32_t kCommand = 4600;
    static constexpr int32_t kTypeButtonId = 4601, kNextId = 4602, kPreviousId = 4603, kUpdateId = 4604;
    static constexpr int32_t kFirstMainTextId = 4605, kCreateId = 4620, kLayoutButtonId = 4621;
    static constexpr int32_t kFirstJoinId = 4640;
    static constexpr int32_t kRows = MinigameRoomList::kRoomsPerPage;
    static constexpr int32_t kRules = 5;

    static CMiniGameRecWnd& Instance();
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t command) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnClose() override;
    void Draw() override;

    // Fills the rows from the room list.
    void RefreshPage();
    // The third column between comments and rule pictures.
    void SwitchThirdColumn();
    bool ShowsComments() const { return showComments_; }

    vanta::CButton typeButton, updateButton, previousButton, nextButton, layoutButton, createButton;
    std::array<vanta::CPicBox, 3> headers;
    vanta::CStatic recruitText, typeText, pageText;
    std::array<vanta::CStatic, kRows> titles, names, mainTexts;
    std::array<vanta::CButton, kRows> joins;
    std::array<vanta::CPicBox, kRows> locks;
    std::array<std::array<vanta::CPicBox, kRules>, kRows> rules;

private:
    void ApplyTypeLook();
    bool showComments_ = true;
    std::array<std::u16string, kRows> tips_;
};

// The room password prompt: the chat room prompt's controls; OK joins the
// selected minigame room with the typed password.
class CMiniGamePwdInputWnd : public CChatroomPwdInputWnd {
public:
    static constexpr int32_t kCommand = 3676;
    static CMiniGamePwdInputWnd& Instance();
    void OnOK() override;
};

// Opens the list on a type (an open window changes its type and asks for it).
void OpenMiniGameRecWnd(int32_t type);
void CloseMiniGameRecWnd();
bool IsMiniGameRecWndOpen();
void SetMiniGameRecWndPos(int32_t x, int32_t y);
void RefreshRoomListPage();

void OpenMiniGamePwdInputWnd(int32_t roomId);
void CloseMiniGamePwdInputWnd();
bool IsMiniGamePwdInputWndOpen();
