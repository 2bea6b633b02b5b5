#pragma once
// The login dialog of the startup scene: the server list (account servers
// from "server.lst", then the worlds the account server sends), the id and
// password edits, the save-ID box and the guest-id, web site and software
// keyboard buttons. Its per-frame update runs the login flow that drives the
// account and lobby sessions up to the character selection.
#include <cstdint>
#include <string>

#include "ui/toolkit/ctrl_button.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_edit.h"
#include "ui/toolkit/ctrl_list.h"
#include "windows/login/connect_wait.h"

constexpr int32_t kLoginDlgId = 3545;

// Control ids.
constexpr int32_t kLoginIdEditId = 3540;
constexpr int32_t kLoginPasswordEditId = 3541;
constexpr int32_t kLoginServerListId = 3542;
constexpr int32_t kLoginSaveIdBoxId = 3543;
constexpr int32_t kLoginScrollBarId = 3546;
constexpr int32_t kLoginGuestIdButtonId = 3547;
constexpr int32_t kLoginWebSiteButtonId = 3548;
constexpr int32_t kLoginKeyboardButtonId = 3553;
constexpr int32_t kLoginIdMaxChars = 60;
constexpr int32_t kLoginPasswordMaxChars = 40;

// LoginPhase values.
constexpr int32_t kLoginPhaseIdle = -1;
constexpr int32_t kLoginPhaseRunning = 1;
constexpr int32_t kLoginPhaseExit = 2;

// LoginStep values of the flow.
constexpr int32_t kStepAccountConnect = 0;
constexpr int32_t kStepAccountWaitConnection = 1;
constexpr int32_t kStepAccountWaitChallenge = 2;
constexpr int32_t kStepAccountWaitResult = 3;
constexpr int32_t kStepLobbyConnect = 50;
constexpr int32_t kStepLobbyWaitConnection = 51;
constexpr int32_t kStepLobbyWaitChallenge = 52;
constexpr int32_t kStepLobbyWaitResult = 53;
constexpr int32_t kStepWaitFade = 100;
constexpr int32_t kStepWaitCharaSelect = 101;
constexpr int32_t kStepReset = 200;

// Seconds a connection may take before it can carry a record.
constexpr int64_t kLoginConnectTimeoutSeconds = 10;

// One partner portal: its name, the id edit's input mode and the saved id.
struct PortalEntry {
    std::u16string name;
    int32_t inputMode;
    std::u16string savedId;  // at most 63 characters
};
constexpr int32_t kPortalCount = 4;

class CLoginDlg : public CCtrlDialog {
public:
    int32_t OnCreate() override;
    int32_t Update() override;
    void OnOK() override;
    void OnCancel() override;
    int32_t OnCommand(int32_t id) override;
    int32_t OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) override;

    void CenterWindow() override;
    // Rebuilds the server list box: the account servers, or the worlds once
    // the account server accepted the login; may start the login by itself.
    void RefreshServerList();
    // Full height (show) or short height without the id and password fields.
    void ShowCredentialFields(bool show);
    // 0: the id, password and guest-id controls usable (as the edition
    // allows); 1: all three disabled.
    void SetInputMode(int32_t mode);
    int32_t InputMode() const { return inputMode_; }
    // Starts the single-sign-on login when everything it needs is known.
    void TryAutoLogin();
    // Puts the launcher's id and password into the edits.
    void SetCredentials(const char16_t* id, const char16_t* password);

    int32_t LoginPhase() const { return loginPhase_; }
    int32_t LoginStep() const { return loginStep_; }
    void SetLoginPhase(int32_t phase) { loginPhase_ = phase; }
    void SetLoginStep(int32_t step) { loginStep_ = step; }
    // The partner portal chosen (0 the client's own login).
    int32_t PartnerTab() const { return portalIndex_; }
    int32_t PortalIndex() const { return portalIndex_; }
    const PortalEntry& Portal(int32_t i) const { return portals_[i]; }

    vanta::CListBox& ServerList() { return serverList_; }
    vanta::CEditLine& IdEdit() { return idEdit_; }
    vanta::CEditLine& PasswordEdit() { return passwordEdit_; }
    vanta::CButton& SaveIdBox() { return saveIdBox_; }
    vanta::CButton& GuestIdButton() { return guestIdButton_; }
    vanta::CButton& KeyboardButton() { return keyboardButton_; }
    vanta::CScrollBar& ScrollBar() { return scrollBar_; }
    // The server names shown in the list, top to bottom.
    std::u16string ServerName(int32_t row) const;

private:
    struct Parts;
    void ReadParts(Parts& parts);
    void CreateControls(const Parts& parts);
    void FillIdText();
    void FillServerListRandomly();
    void ApplyPortalEdition();
    void EnableAll();
    void SyncScrollBar();
    void FollowDesktopSize();
    void PlaceOnDesktop(const vanta::CCtrlDesktop& desktop, int32_t x, int32_t y, uint32_t flags);
    void ActivateWhenDesktopActive();
    bool ExitWhenSingleServerRefused();
    void ResetWhenWorldListLost();
    void RequestExit();

    // The login flow (login_flow.cpp).
    void RunLoginStep();
    void StepAccountConnect();
    void StepWaitConnection(bool lobby);
    void StepWaitChallenge(bool lobby);
    void StepWaitResult(bool lobby);
    void StepLobbyConnect();
    void StepWaitCharaSelect();
    void StepReset();
    void StoreCredentials();
    // Picks and connects an address of the selected entry of the table;
    // false after the connection error was shown.
    bool ConnectChosenServer(bool lobby);
    void SendLogin(bool lobby);
    void FailWith(const char* textKey);

    vanta::CListBox serverList_;
    vanta::CButton saveIdBox_;
    vanta::CPicBox idPicture_;
    vanta::CPicBox passwordPicture_;
    vanta::CEditLine idEdit_;
    vanta::CEditLine passwordEdit_;
    vanta::CButton keyboardButton_;
    vanta::CButton loginButton_;
    vanta::CButton exitButton_;
    vanta::CScrollBar scrollBar_;
    vanta::CButton guestIdButton_;
    vanta::CButton webSiteButton_;

    int32_t loginPhase_ = kLoginPhaseIdle;
    int32_t loginStep_ = kStepAccountConnect;
    int32_t inputMode_ = 0;
    int32_t portalIndex_ = 0;
    ConnectWait accountWait_;
    ConnectWait lobbyWait_;
    vanta::Rect lastDesktop_{};
    int32_t fullHeight_ = 0;
    int32_t shortHeight_ = 0;
    PortalEntry portals_[kPortalCount];
};

// The dialog while it exists, else null.
CLoginDlg* GetLoginDlg();
// Creates the dialog below the toolkit desktop (the startup task does);
// null when there is no desktop or the creation failed.
CLoginDlg* OpenLoginDlg(const vanta::WindowCreateParams* params);
// Destroys the dialog when it exists.
void CloseLoginDlg();

// The automatic start decided when the startup task began: -1 the account
// server has already accepted the login, 1 an id and a password are known
// and exactly one account server is listed, 0 otherwise.
int32_t GetAutoLoginMode();
void SetAutoLoginMode(int32_t mode);
// The same decision made now.
int32_t ComputeAutoLoginMode();

// The server entry the last connection was made to: its name and the low
// byte of its index (kept for the character selection).
const std::u16string& GetChosenServerName();
uint8_t GetChosenServerIndex();

// Loads the title screen pictures when they are not loaded yet.
void LoadTitleImages();
bool AreTitleImagesLoaded();
