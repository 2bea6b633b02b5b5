#pragma once
// The recruitment posting window (CRecruitSetWnd): the player posts a
// recruitment of types 1 to 4 to the game server (or withdraws his own by
// posting nothing), opens a chat room on the lobby (type 5, with an optional
// password of up to 8 characters) or, as the administrator of the room he is
// in, changes its title and text. The rules (which pictures and controls a
// type shows, what OK sends) are plain functions a test drives; the window
// holds the controls. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"

// What the window shows for a posting type.
struct RecruitSetView {
    bool titleImage = false;        // TITLEIMG, MAINIMG: a recruitment
    bool roomImages = false;        // CHATROOMNAMEIMG, EXPLANATIONIMG, PSWIMG: a new room
    bool changeImages = false;      // CHGCHATROOMNAMEIMG, CHGEXPLANATIONIMG: the own room changed
    bool passwordBox = false;       // the check box and (while ticked) the password edit
    bool editsFromRoom = false;     // the edits take the current room's title and text
};
// Types 1..4: a recruitment; type 5: a new room, or the room the player
// administers.
RecruitSetView RecruitSetViewOf(uint8_t type, bool roomAdministrator);

// What OK sends; a test installs its own.
struct RecruitPostServices {
    std::function<int32_t(uint8_t type, const std::u16string& title, const std::u16string& text)> post;  // 7050
    std::function<int32_t()> withdraw;                                                                  // 7060
    std::function<int32_t(const std::u16string& title, const std::u16string& text, const std::u16string& password)>
        createRoom;                                                                                     // lobby 300
    std::function<int32_t(const std::u16string& title, const std::u16string& text)> changeRoom;        // lobby 302
    std::function<bool()> roomAdministrator;  // the player administers the room he is in
};
RecruitPostServices& GetRecruitPostServices();

enum class RecruitPostSent { Posted, Withdrawn, RoomCreated, RoomChanged, NotSent };
// OK of the posting window: a title over 64 bytes or a text over 240 bytes
// in UTF-8 shows "GAME_RECRUIT_ADD_ERR" first. Type 5 creates a room (with
// the password when the box is ticked) or changes the administered one;
// types 1..4 post, or withdraw the own recruitment when both texts are empty.
RecruitPostSent SubmitRecruitPosting(uint8_t type, const std::u16string& title, const std::u16string& text,
                                     bool passwordTicked, const std::u16string& password);

// The posting window (layout 20, control id 3620).
class CRecruitSetWnd : public CCtrlDialog {
public:
    static constexpr int32_t kTypeButtonId = 3621;
    static constexpr int32_t kPasswordBoxId = 3622;

    int32_t OnCreate() override;
    int32_t Update() override;
    void Draw() override;
    void OnOK() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    void OnClose() override;

    // Shows the controls and pictures of the posting type (1..5).
    void ApplyType(uint8_t type);
    uint8_t Type() const { return type_; }

    // A positive value selects type 5 and disables the type button; 0 or
    // less enables it again. Opens the window when it is closed.
    static void SelectChatroomType(int32_t value);
    // The title and text edits; the password box ticked with the password
    // when one is given, else both cleared.
    static void Fill(const std::u16string& title, const std::u16string& text, const std::u16string& password);

    vanta::CButton okButton, cancelButton, typeButton, passwordBox;
    vanta::CPicBox titleImage, mainImage, roomNameImage, passwordImage, explanationImage, changeNameImage,
        changeExplanationImage;
    vanta::CEditLine titleEdit, textEdit, passwordEdit;

private:
    uint8_t type_ = 1;
    bool typeLocked_ = false;
    bool focusGiven_ = false;
};

// Opens the posting window on a posting type, 0 keeping the last one (an
// open window takes the type and is activated).
void OpenRecruitSetWin(int32_t type);
void ToggleRecruitSetWin();
void CloseRecruitSetWin();
bool IsRecruitSetWinOpen();
CRecruitSetWnd* GetRecruitSetWin();

void RegisterRecruitSetWin();
