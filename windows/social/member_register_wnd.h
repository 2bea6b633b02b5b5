#pragma once
// The four register windows of the friend window (CFriendListRegisterWnd,
// CRingListRegisterWnd, CPartyListRegisterWnd, CBlockListRegisterWnd): a
// name edit with OK and Cancel. OK asks in a box; the answer sends the name
// to the lobby for its character id (friend, ring, party: the request goes
// out when the lobby answers, lobby_social.h) or registers it on the block
// list directly. One of them is open at a time. Main thread only.
#include <cstdint>
#include <string>

#include "ui/framework/msg_box.h"
#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "windows/social/social_window_util.h"

enum class RegisterKind : int32_t { Friend = 0, Ring = 1, Party = 2, Block = 3 };

class CMemberRegisterWnd : public CCtrlDialog {
public:
    struct Ids {
        const char* titleKey;
        int32_t window, edit, ok, cancel;
        const char* confirmKey;
        int32_t answer;
    };
    static const Ids& IdsOf(RegisterKind kind);
    static constexpr int32_t kWidth = 352;
    static constexpr int32_t kHeight = 48;
    static constexpr int32_t kNameChars = 32;

    explicit CMemberRegisterWnd(RegisterKind kind) : kind_(kind) {}
    int32_t OnCreate() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    RegisterKind Kind() const { return kind_; }
    // OK: the confirmation box for a typed name; false for an empty edit.
    bool AskConfirmation();
    // The box's OK: sends the name; false (the window stays) when it did not go out.
    bool SendName();

    // Enter asks as OK does (the window hears it).
    social::CEnterReportEdit nameEdit;
    vanta::CButton okButton, cancelButton;
    CMsgBoxAnswerRelay answerRelay;

private:
    RegisterKind kind_;
};

void OpenFriendRegisterWnd(int32_t x, int32_t y);
void OpenRingRegisterWnd(int32_t x, int32_t y);
void OpenPartyRegisterWnd(int32_t x, int32_t y);
void OpenBlockRegisterWnd(int32_t x, int32_t y);
void CloseBlockRegisterWnd();
void CloseMemberRegisterWnds();
// The open register window of the kind, or null.
CMemberRegisterWnd* GetMemberRegisterWnd(RegisterKind kind);
void RegisterMemberRegisterWnds();
