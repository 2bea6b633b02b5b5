#pragma once
// The guest-id window: an agreement text and a mail address (page 0), then
// an eight-character check string the player types back (page 1); the mail
// address then goes to the account and lobby servers, whose answer carries a
// new id and password that the window puts into the login dialog.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/login/connect_wait.h"

constexpr int32_t kGuestIdWndId = 3570;
constexpr int32_t kGuestOfficialSiteId = 3571;
constexpr int32_t kGuestAgreeBoxId = 3572;
constexpr int32_t kGuestNextId = 3573;
constexpr int32_t kGuestExitId = 3574;
constexpr int32_t kGuestOkId = 3575;
constexpr int32_t kGuestEditId = 3576;
constexpr int32_t kGuestScrollBarId = 3577;
constexpr int32_t kGuestCheckLength = 8;
constexpr int32_t kGuestMailMaxChars = 128;
constexpr int64_t kGuestConnectTimeoutSeconds = 10;
// The check string's characters: no 0, 1, I, O or l.
inline constexpr char16_t kGuestCheckChars[] = u"23456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

// Request states.
constexpr int32_t kGuestIdle = 0;
constexpr int32_t kGuestConnecting = 1;
constexpr int32_t kGuestConnected = 2;
constexpr int32_t kGuestWaiting = 3;
constexpr int32_t kGuestAnswered = 4;
constexpr int32_t kGuestCheckPage = 5;

// A new check string of kGuestCheckLength characters.
std::u16string MakeGuestCheckString();
// The agreement file's bytes (UTF-16LE, an optional byte-order mark) as
// text, ending at the first zero character.
std::u16string DecodeAgreementText(const uint8_t* bytes, size_t size);

class CGuestIDCreateWnd : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    int32_t Update() override;
    void OnSize(int32_t type, int32_t width, int32_t height) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;
    int32_t OnCommand(int32_t id) override;

    // The server's answer: the new guest id and password; the next update
    // hands them to the login dialog (state 4).
    void SetResult(const char16_t* guestId, const char16_t* password);
    // A refused request: back to page 0 (state 0).
    void ResetToInput();
    // Forgets the page, the state and the answer (a new process's values).
    void Forget();

    int32_t State() const { return state_; }
    int32_t Page() const { return page_; }
    const std::u16string& GuestId() const { return guestId_; }
    const std::u16string& Password() const { return password_; }
    const std::u16string& CheckString() const { return check_; }
    vanta::CEditLine& MailEdit() { return mailEdit_; }
    vanta::CEditLine& CheckEdit() { return checkEdit_; }
    vanta::CButton& AgreeBox() { return agreeBox_; }
    vanta::CButton& NextButton() { return nextButton_; }
    vanta::CButton& OkButton() { return okButton_; }
    vanta::CStatic& AgreementText() { return agreementText_; }

private:
    void ShowPage(int32_t page);
    void SizeToPage(int32_t page);
    void LoadAgreement();
    void OnNext();
    void OnCheck();
    void HandOverToLogin();
    void EnableCheckInput(bool on);

    vanta::CButton officialSiteButton_, agreeBox_, nextButton_, okButton_, exitButton_;
    vanta::CStatic agreementText_, agreeCaption_, mailCaption_, mailHint_, checkExplain_, checkText_, checkCaption_;
    vanta::CScrollBar agreementScroll_;
    vanta::CEditLine mailEdit_, checkEdit_;
    int32_t page_ = 0;
    int32_t state_ = kGuestIdle;
    ConnectWait connectWait_;  // the account and lobby connects
    std::u16string guestId_, password_, check_;
};

// The one window object (created or not).
CGuestIDCreateWnd& GetGuestIdWindow();
// The window while it is open, else null.
CGuestIDCreateWnd* GetGuestIDCreateWnd();
// Creates the window, or activates it when it is open.
void OpenGuestIDCreateWnd();
