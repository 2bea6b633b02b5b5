#pragma once
// The chat room password prompt (CChatroomPwdInputWnd): opened by the
// recruitment board's enter button of a room with a password, it keeps the
// room id; OK (or Enter) sends the entry with the typed password (at most 8
// characters, shown masked), Cancel or Escape closes it. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"

// The password edit: Escape cancels the prompt.
class CChatroomPwdEdit : public vanta::CEditLine {
public:
    int32_t OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
};

class CChatroomPwdInputWnd : public CCtrlDialog {
public:
    static constexpr int32_t kEditId = 16;
    static constexpr int32_t kPasswordLimit = 8;

    int32_t OnCreate() override;
    int32_t Update() override;
    void OnOK() override;

    int32_t RoomId() const { return roomId_; }
    void SetRoomId(int32_t room) { roomId_ = room; }

    CChatroomPwdEdit passwordEdit;
    vanta::CButton okButton, cancelButton;

    // The entry request (lobby 305 with the password); a test installs its own.
    static std::function<int32_t(uint32_t room, const std::u16string& password)>& EnterRoom();

private:
    int32_t roomId_ = 0;
    bool focusGiven_ = false;
};

// Opens the prompt for a room; nothing while it is open.
void OpenChatroomPwdInput(int32_t roomId);
void CloseChatroomPwdInput();
bool IsChatroomPwdInputOpen();
CChatroomPwdInputWnd* GetChatroomPwdInput();
void RegisterChatroomPwdInput();
