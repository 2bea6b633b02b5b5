/*
 * Builds the login dialog from layout parts, fills its server list and saved id, and drives the
 * login as a small state machine. Buttons and the automatic paths only set loginPhase_ and
 * loginStep_; Update reads them and runs a login step, asks for the client's exit or, when idle,
 * watches activation and the connection. The one list shows the account servers from the server
 * list file first and, after the account login, the worlds from the account server's table. The
 * dialog is a static object that outlives its window, so OnCreate has to reset its state at each
 * opening.
 */
#include "windows/login/login_dlg.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "services/local_switches.h"
#include "services/desktop_view.h"
#include "services/task_roots.h"
#include "services/shell_requests.h"
#include "services/logout_request.h"
#include "services/server_change_view.h"
#include "services/settings/client_settings.h"
#include "services/settings/server_list.h"
#include "services/shell_state.h"
#include "services/web_links.h"
#include "core/fs/code_page.h"
#include "core/text/text_table.h"
#include "platform/os/clock.h"
#include "session/login_digest.h"
#include "session/sessions.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/login/guest_id_window.h"
#include "windows/login/scene_images.h"
#include "windows/login/virtual_key_wnd.h"

using vanta::Rect;

namespace {

constexpr uint32_t kLoginDlgControlStyle = 0x30000000;
constexpr uint32_t kLoginDlgCheckBoxStyle = 0x30000002;
constexpr uint32_t kIdEditStyle = 0x30002000;
constexpr uint32_t kPasswordEditStyle = 0x30002020;
constexpr uint32_t kPictureStyle = 0x10000000;
constexpr int32_t kLoginDlgStaticId = 16;
constexpr uint32_t kLoginDlgBlack = 0xFF000000;
constexpr uint32_t kSelectionColour = 0xE0659CE1;
constexpr int32_t kPortalShrink = 79;
constexpr int32_t kLoginDlgBottomGap = 8;
constexpr size_t kSavedIdChars = 63;

// The auto-login mode sits beside the dialog rather than in it, so it can be set before the window
// exists and is kept after it closes.
struct LoginModule {
    CLoginDlg dialog;
    int32_t autoLoginMode = 0;
};

LoginModule& LoginDlgModule() {
    static LoginModule module;
    return module;
}

bool KeyboardForChina() { return IsTextSwitchOn("LOCAL_SYSTEM_VIRTUAL_KEYBOARD_FORCHINA"); }

// The channel start: the launcher's id carries "@QW".
bool IsChannelStart() { return GetShellState().launcher.accountId.find(u"@QW") != std::u16string::npos; }

const char16_t* LoginDlgLayoutId() {
    const LocalSystemSwitches& s = GetLocalSystemSwitches();
    // Tested first, so a channel start keeps its own layout even when guest ids are switched on.
    if (IsChannelStart()) return u"UI_LOGINDLG_FOR_KESTRIL";
    // Single sign-on rules out the guest layout, matching the guest buttons that CreateControls
    // then hides.
    if (s.guestId && !s.singleSignOn) return u"UI_LOGINDLG_FOR_GUESTID";
    return u"UI_LOGINDLG";
}

const char16_t* BaseLayoutId() { return u"UI_LOGINDLG"; }

Rect LoginDlgPartRect(const char16_t* layout, const char16_t* part) { return LoginLayoutRect(layout, part); }
int32_t ParamInt(const char16_t* layout, const char16_t* path) { return LoginLayoutInt(layout, path); }
int32_t FullHeight() { return ParamInt(BaseLayoutId(), u"BASE/CODE[@KEY='cy']"); }

// A negative amount shrinks: left 10 and right 110 grown by 4 give 6 and 114, grown by -4 they
// give 14 and 106.
Rect Grown(Rect r, int32_t by) { return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

std::u16string NarrowToWide(const char* text, size_t bytes) {
    // A settings field filled to its last byte has no terminator, so the scan stops at the field's
    // size.
    const std::string copy(text, strnlen(text, bytes));
    // One unit for each byte and one for the terminator. A failed conversion gives an empty
    // string, which callers see as no saved id.
    std::vector<char16_t> wide(copy.size() + 1);
    if (ClientCodePageToWide(copy.c_str(), wide.data(), static_cast<int>(wide.size())) == 0) return u"";
    return std::u16string(wide.data());
}

void LoginDlgSetButtonImages(vanta::CButton& b, int32_t normal, int32_t pressed, int32_t hover, int32_t focus,
                     int32_t disabled) {
    b.SetImages(normal, pressed, hover);
    b.SetFocusAndDisabledImages(focus, disabled);
}

void SetChecked(vanta::CButton& box, bool on) {
    box.state = on ? 1 : 0;
    box.RefreshImage();
}

void ShowAndEnable(vanta::CCtrlBase& c, bool on) {
    c.ShowWindow(on ? 1 : 0);
    c.EnableWindow(on ? 1 : 0);
}

// Returns a pointer into the live settings block, not a copy. Portal 3 and any number outside 0 to
// 2 share the last field.
char* SettingsIdField(int32_t portal) {
    SettingsBlock& b = GetClientSettings().block;
    switch (portal) {
        case 0: return b.ID_T;
        case 1: return b.ID_P;
        case 2: return b.ID_V;
        default: return b.ID_O;
    }
}

// An id and a password are known: saved or passed by the launcher.
bool CredentialsKnown() {
    const LauncherValues& l = GetShellState().launcher;
    // The id and the password are looked for separately, so an id from the settings together with
    // a password from the launcher counts as known.
    const bool id = !GetLoginUserId().empty() || GetClientSettings().block.ID[0] != 0 || !l.accountId.empty();
    const bool password = HasLoginPassword() || !l.password.empty();
    return id && password;
}

bool AccountLoggedIn() {
    // Both tests are needed: the logged-in flag can still be set after the connection has dropped,
    // which is the case ResetWhenWorldListLost looks for.
    return IsAccountServerConnected() && (GetSessionStateBlock().accountState & kSessionLoggedIn) != 0;
}

}  // namespace

// The layout rectangles, read once by ReadParts and used by CreateControls; they are not kept
// after OnCreate.
struct CLoginDlg::Parts {
    Rect list, scrollBar, guestId, webSite, idSave, passwordSave, idPicture, passwordPicture, idEdit, passwordEdit,
        login, exit, keyboard;
};

// Besides reading the rectangles this sets the two dialog heights and puts the login flow back to
// its start, so it must run before anything in OnCreate that sizes the dialog or touches the flow.
void CLoginDlg::ReadParts(Parts& p) {
    const char16_t* id = LoginDlgLayoutId();
    const bool portal = GetLocalSystemSwitches().kphLogin;
    const bool keyboard = GetLocalSystemSwitches().virtualKeyboard;
    p.list = LoginDlgPartRect(id, u"SVRLIST");
    p.scrollBar = LoginDlgPartRect(id, u"SCBAR");
    if (!IsChannelStart()) {
        p.guestId = LoginDlgPartRect(id, u"GUESTIDBTN");
        p.webSite = LoginDlgPartRect(id, u"WEBSITEOPENBTN");
        p.idSave = LoginDlgPartRect(id, portal ? u"IDSV2" : u"IDSV");
        p.passwordSave = LoginDlgPartRect(id, portal ? u"PSWSV2" : u"PSWSV");
        p.idPicture = LoginDlgPartRect(id, portal ? u"IDPIC2" : u"IDPIC");
        p.passwordPicture = LoginDlgPartRect(id, portal ? u"PSWPIC2" : u"PSWPIC");
    }
    // The portal variant wins over the virtual keyboard variant when both switches are on.
    p.idEdit = LoginDlgPartRect(id, portal ? u"IDEDIT2" : keyboard ? u"IDEDITVTLON" : u"IDEDIT");
    p.passwordEdit = LoginDlgPartRect(id, portal ? u"PSWEDIT2" : keyboard ? u"PSWEDITVTLON" : u"PSWEDIT");
    p.login = LoginDlgPartRect(id, portal ? u"LOGINBTN2" : u"LOGINBTN");
    p.exit = LoginDlgPartRect(id, portal ? u"EXITBTN2" : u"EXITBTN");
    p.keyboard = LoginDlgPartRect(id, u"VIRTUALKEYBTN");
    // Both heights come from the base layout, whichever layout supplied the parts.
    // ShowCredentialFields switches between them.
    fullHeight_ = FullHeight();
    shortHeight_ = ParamInt(BaseLayoutId(), u"BASE/CODE[@KEY='mincy']");
    // The dialog object is reused, so a phase or step left from an earlier opening would otherwise
    // carry on by itself.
    loginPhase_ = kLoginPhaseIdle;
    loginStep_ = kStepAccountConnect;
    inputMode_ = 0;
}

void CLoginDlg::CreateControls(const Parts& p) {
    const LocalSystemSwitches& s = GetLocalSystemSwitches();
    // The list is drawn 4 units inside its part, while the two edits below are made 4 units larger
    // than theirs.
    Rect list = Grown(p.list, -4);
    serverList_.Create(kLoginDlgControlStyle, list, this, kLoginServerListId);
    serverList_.backMode = kLoginDlgBlack;  // the framed background
    serverList_.focusedColour = kSelectionColour;
    serverList_.unfocusedColour = kSelectionColour;
    serverList_.ResetContent();

    saveIdBox_.Create(kLoginDlgCheckBoxStyle, p.idSave, this, kLoginSaveIdBoxId);
    LoginDlgSetButtonImages(saveIdBox_, 971, 972, 971, 973, -1);
    SetChecked(saveIdBox_, (GetClientSettings().block.SettingsFlags & kSettingsKeepID) != 0);

    idPicture_.Create(kPictureStyle, p.idPicture, this, kLoginDlgStaticId);
    idPicture_.SetImage(233);
    idEdit_.Create(kIdEditStyle, vanta::kInputAscii, Grown(p.idEdit, 4), this, kLoginIdEditId);
    idEdit_.backMode = kLoginDlgBlack;  // the framed background
    idEdit_.SetLimitText(kLoginIdMaxChars);
    passwordPicture_.Create(kPictureStyle, p.passwordPicture, this, kLoginDlgStaticId);
    passwordPicture_.SetImage(232);
    passwordEdit_.Create(kPasswordEditStyle, vanta::kInputAscii, Grown(p.passwordEdit, 4), this,
                         kLoginPasswordEditId);
    passwordEdit_.backMode = kLoginDlgBlack;  // the framed background
    passwordEdit_.SetLimitText(kLoginPasswordMaxChars);
    // This button is created only when the switch is on. The guest and web site buttons are always
    // created and only hidden when not wanted.
    if (s.virtualKeyboard) {
        keyboardButton_.Create(kLoginDlgControlStyle, p.keyboard, this, kLoginKeyboardButtonId);
        LoginDlgSetButtonImages(keyboardButton_, 2193, 2196, 2194, 2195, 2197);
    }
    loginButton_.Create(kLoginDlgControlStyle, p.login, this, kIdOk);
    LoginDlgSetButtonImages(loginButton_, 235, 237, 236, 239, 238);
    exitButton_.Create(kLoginDlgControlStyle, p.exit, this, kIdCancel);
    LoginDlgSetButtonImages(exitButton_, 240, 242, 241, 244, 243);
    scrollBar_.Create(kPictureStyle, p.scrollBar, this, kLoginScrollBarId);
    scrollBar_.SetImages(97);
    guestIdButton_.Create(kLoginDlgControlStyle, p.guestId, this, kLoginGuestIdButtonId);
    LoginDlgSetButtonImages(guestIdButton_, 249, 251, 250, 253, 252);
    webSiteButton_.Create(kLoginDlgControlStyle, p.webSite, this, kLoginWebSiteButtonId);
    LoginDlgSetButtonImages(webSiteButton_, 254, 256, 255, 258, 257);

    if (IsChannelStart()) {
        for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&saveIdBox_), static_cast<vanta::CCtrlBase*>(&idPicture_),
                                    static_cast<vanta::CCtrlBase*>(&idEdit_), static_cast<vanta::CCtrlBase*>(&passwordPicture_),
                                    static_cast<vanta::CCtrlBase*>(&passwordEdit_)}) {
            c->ShowWindow(0);
        }
    }
    // With the virtual keyboard the password edit takes direct typing only in the China variant;
    // SetInputMode repeats this rule each time the controls are enabled.
    if (s.virtualKeyboard) passwordEdit_.EnableWindow(KeyboardForChina() ? 1 : 0);
    const bool guestButtons = s.guestId && !s.singleSignOn;
    guestIdButton_.ShowWindow(guestButtons ? 1 : 0);
    webSiteButton_.ShowWindow(guestButtons ? 1 : 0);
}

void CLoginDlg::FillIdText() {
    const SettingsBlock& b = GetClientSettings().block;
    const bool keepId = (b.SettingsFlags & kSettingsKeepID) != 0;
    // Without the keep-id flag the remembered portal ids are dropped and the id edit is left as it
    // is.
    if (!keepId) {
        for (PortalEntry& p : portals_) p.savedId.clear();
        return;
    }
    if (GetLocalSystemSwitches().kphLogin) {
        for (int32_t i = 0; i < kPortalCount; ++i) {
            // The field is read up to 64 bytes and the result cut to 63 characters.
            portals_[i].savedId = NarrowToWide(SettingsIdField(i), 64).substr(0, kSavedIdChars);
        }
        // The stored portal number comes from the settings and may be out of range; it is clamped
        // because it indexes portals_ below.
        const int32_t saved = std::clamp<int32_t>(b.Login, 0, kPortalCount - 1);
        const int32_t index = (b.SettingsFlags & kSettingsKeepLogin) != 0 ? saved : 0;
        idEdit_.SetText(portals_[index].savedId.c_str());
        idEdit_.inputMode = portals_[index].inputMode;
        // The portal choice changes only if the player asked to keep it; otherwise the first
        // portal's id is shown and portalIndex_ stays at the 0 that OnCreate set.
        if ((b.SettingsFlags & kSettingsKeepLogin) != 0) portalIndex_ = index;
        return;
    }
    idEdit_.SetText(NarrowToWide(b.ID, sizeof b.ID).c_str());
}

void CLoginDlg::ApplyPortalEdition() {
    if (!GetLocalSystemSwitches().kphLogin) return;
    for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&idEdit_), static_cast<vanta::CCtrlBase*>(&passwordEdit_),
                                static_cast<vanta::CCtrlBase*>(&saveIdBox_), static_cast<vanta::CCtrlBase*>(&idPicture_),
                                static_cast<vanta::CCtrlBase*>(&passwordPicture_)}) {
        ShowAndEnable(*c, false);
    }
    // The buttons move up by the same 79 units that the dialog loses below, so their distance to
    // its bottom edge stays the same.
    for (vanta::CButton* b : {&loginButton_, &exitButton_}) {
        b->SetWindowPos(0, b->rect.left, b->rect.top - kPortalShrink, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
    }
    SetWindowPos(0, 0, 0, Width(), Height() - kPortalShrink, vanta::kNoMove | vanta::kNoZOrder);
    const std::u16string& letter = GetShellState().launcher.s;
    for (int32_t i = 0; i < kPortalCount; ++i) {
        // A launcher value of exactly one letter picks the portal whose name starts with it: "V"
        // picks Vesk, index 2. The case must match; any other value leaves the choice alone.
        if (letter.size() == 1 && !portals_[i].name.empty() && portals_[i].name[0] == letter[0]) portalIndex_ = i;
    }
}

void CLoginDlg::FillServerListRandomly() {
    const ServerListTable& table = GetServerListFileTable();
    const uint32_t count = std::min(table.count, kServerListCapacity);
    std::vector<uint32_t> order(count);
    // The row numbers are shuffled rather than the table, which is shared and keeps its order.
    for (uint32_t i = 0; i < count; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device{}()));
    for (uint32_t i : order) {
        // Two entries of one name show once.
        if (serverList_.FindString(-1, table.entries[i].name) < 0) serverList_.AddString(table.entries[i].name, 0xFFFFFFFF);
    }
    // The order is random, so the server selected by default is a random one too.
    serverList_.SetCurSel(0);
}

int32_t CLoginDlg::OnCreate() {
    portals_[0] = PortalEntry{u"Tolvane", vanta::kInputAscii, u""};
    portals_[1] = PortalEntry{u"Pimbrelock", vanta::kInputAny, u""};
    portals_[2] = PortalEntry{u"Vesk", vanta::kInputAscii, u""};
    portals_[3] = PortalEntry{u"Orla", vanta::kInputAscii, u""};
    portalIndex_ = 0;
    Parts parts;
    ReadParts(parts);
    // Held off while the controls are created, so that the focus is settled by the explicit choice
    // below and not by whichever control came last.
    vanta::SuspendAutoFocus();
    CreateControls(parts);
    FillIdText();
    ShowCredentialFields(false);
    vanta::ResumeAutoFocus();
    const char16_t* id = idEdit_.GetText();
    // With no id yet the player starts in the id edit; with a remembered one only the password is
    // missing.
    if (id == nullptr || *id == 0) {
        idEdit_.SetFocus();
    } else {
        passwordEdit_.SetFocus();
    }
    Activate();
    // Recorded now so that the first FollowDesktopSize does not take the current size for a change
    // and move the dialog.
    if (vanta::CCtrlDesktop* desktop = vanta::CCtrlBase::GetDesktop()) lastDesktop_ = desktop->rect;
    ApplyPortalEdition();
    // A remembered server that is still listed goes through RefreshServerList, which selects it
    // and may start the login at once. Otherwise the list is filled in random order.
    if (GetClientSettings().loginServerName[0] != 0 && FindServerByLoginName() != kServerNotFound) {
        RefreshServerList();
    } else {
        FillServerListRandomly();
    }
    // Any auto-login mode other than 0 opens the dialog short, without the id and password fields.
    // This comes after the list is filled, so it overrides what RefreshServerList showed.
    ShowCredentialFields(GetAutoLoginMode() == 0);
    SyncScrollBar();
    return CCtrlDialog::OnCreate();
}

void CLoginDlg::CenterWindow() {
    const vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr) return;
    // Centred across, 8 units above the bottom: on a 1024 by 768 desktop, a dialog 300 wide with a
    // full height of 200 goes to x 362, y 560.
    const Rect d = desktop->rect;
    // Read from the layout here: the creation centres the dialog before OnCreate has read its parts.
    PlaceOnDesktop(*desktop, (d.Width() - Width()) / 2, d.bottom - FullHeight() - d.top - kLoginDlgBottomGap, 0x1 | 0x4);
}

// Moves the dialog to (x, y), then up or down as far as needed to keep the
// whole window, caption included and at its full height, on the desktop
// (a desktop shorter than the dialog's bottom placement would push it off).
void CLoginDlg::PlaceOnDesktop(const vanta::CCtrlDesktop& desktop, int32_t x, int32_t y, uint32_t flags) {
    // Placed first and measured afterwards, because the caption's extent is known only from the
    // window's real rectangle.
    SetWindowPos(0, x, y, 0, 0, flags);
    Rect window{};
    GetWindowRect(&window);
    const Rect area = desktop.GetAbsRect();
    // Uses the full height even while the dialog is short, so showing the credential fields later
    // can't push its bottom off the desktop.
    const int32_t bottom = GetAbsRect().top + std::max(FullHeight(), Height());
    int32_t shift = 0;
    if (bottom > area.bottom) shift = area.bottom - bottom;
    // Tested last so that the top edge wins when the window doesn't fit. With the area's top at 0,
    // a window top of 20 and an overshoot of 50, the shift goes from -50 to -20: the caption stays
    // visible and the bottom hangs over.
    if (window.top + shift < area.top) shift = area.top - window.top;
    if (shift != 0) SetWindowPos(0, x, y + shift, 0, 0, flags);
}

void CLoginDlg::ShowCredentialFields(bool show) {
    const int32_t height = show ? fullHeight_ : shortHeight_;
    // A layout without this height gives 0 or less, and the dialog then keeps its size.
    if (height > 0) SetWindowPos(0, 0, 0, Width(), height, vanta::kNoMove | vanta::kNoZOrder);
    // The distance of the two buttons from the dialog's bottom edge. Height() is read after the
    // resize above, so they follow the new height.
    const int32_t chgY = ParamInt(BaseLayoutId(), u"LOGINBTN/CODE[@KEY='chgY']");
    for (vanta::CButton* b : {&loginButton_, &exitButton_}) {
        if (b->IsCreated()) b->SetWindowPos(0, b->rect.left, Height() - chgY, 0, 0, vanta::kNoSize | vanta::kNoZOrder);
    }
    for (vanta::CCtrlBase* c : {static_cast<vanta::CCtrlBase*>(&idEdit_), static_cast<vanta::CCtrlBase*>(&passwordEdit_),
                                static_cast<vanta::CCtrlBase*>(&saveIdBox_), static_cast<vanta::CCtrlBase*>(&idPicture_),
                                static_cast<vanta::CCtrlBase*>(&passwordPicture_)}) {
        c->ShowWindow(show ? 1 : 0);
    }
}

void CLoginDlg::RefreshServerList() {
    // Back from the character selection the player chooses the world again:
    // the list is shown, nothing logs in by itself.
    bool reselect = false;
    // The request is used up here; a later refresh may log in by itself again.
    if (IsServerReselectPending()) {
        if (IsAccountServerConnected()) loginStep_ = kStepLobbyConnect;
        reselect = true;
        SetServerReselectPending(false);
    }
    // Leaves the list alone once the client is closing or the login has passed the reset step, so
    // that a refresh can't disturb a login well under way.
    if (loginPhase_ == kLoginPhaseExit || loginStep_ > kStepReset) return;
    const bool known = CredentialsKnown();
    if (AccountLoggedIn()) {
        // Already logged in to the lobby as well, so there is no server left to choose.
        if (IsLobbyServerConnected() && (LobbyLoginState() & kSessionLoggedIn) != 0) return;
        ShowCredentialFields(false);
        // The account login still holds (a logout from the game keeps it):
        // whatever starts the flow next starts at the world's login, never
        // at a second account login with the emptied password edit. A flow
        // under way finishes its own step first.
        if (loginPhase_ != kLoginPhaseRunning) loginStep_ = kStepLobbyConnect;
        const ServerListTable& worlds = GetAccountServerTable();
        // With a single world and known credentials there is nothing to ask, so the login goes on
        // without filling the list. A player who came back to choose again still gets the list.
        if (known && worlds.count == 1 && !reselect) {
            loginPhase_ = kLoginPhaseRunning;
            return;
        }
        serverList_.ResetContent();
        for (uint32_t i = 0; i < worlds.count && i < kServerListCapacity; ++i) {
            serverList_.AddString(worlds.entries[i].name, 0xFFFFFFFF);
        }
        // A negative result, for no matching world, falls back to the first row.
        serverList_.SetCurSel(std::max(FindAccountServerByHost(), 0));
    } else {
        const ServerListTable& servers = GetServerListFileTable();
        if (known && servers.count == 1) {
            loginPhase_ = kLoginPhaseRunning;
            return;
        }
        serverList_.ResetContent();
        for (uint32_t i = 0; i < servers.count && i < kServerListCapacity; ++i) {
            serverList_.AddString(servers.entries[i].name, 0xFFFFFFFF);
        }
        serverList_.SetCurSel(std::max(FindServerByLoginName(), 0));
        ShowCredentialFields(true);
    }
    // Also lifts the lock that OnOK put on the dialog when it started the login.
    EnableAll();
    SyncScrollBar();
}

void CLoginDlg::EnableAll() {
    EnableWindow(1);
    // Enables every child without distinction, including ones an edition wants locked, so the
    // input mode has to be applied again afterwards.
    for (vanta::CCtrlBase* c = firstChild; c != nullptr; c = c->nextSibling) c->EnableWindow(1);
    // The edition rules on the edits hold over the blanket enable.
    SetInputMode(inputMode_);
}

void CLoginDlg::SetInputMode(int32_t mode) {
    inputMode_ = mode;
    const LocalSystemSwitches& s = GetLocalSystemSwitches();
    // The controls are enabled first and the edition rules then take some back: single sign-on
    // locks both edits, and the virtual keyboard outside the China variant locks the password
    // edit. Mode 1 locks the edits and the guest button; any other value is only stored.
    if (mode == 0) {
        idEdit_.EnableWindow(1);
        passwordEdit_.EnableWindow(1);
        guestIdButton_.EnableWindow(1);
        if (s.singleSignOn) {
            idEdit_.EnableWindow(0);
            passwordEdit_.EnableWindow(0);
        }
        if (s.virtualKeyboard && !KeyboardForChina()) passwordEdit_.EnableWindow(0);
    } else if (mode == 1) {
        idEdit_.EnableWindow(0);
        passwordEdit_.EnableWindow(0);
        guestIdButton_.EnableWindow(0);
    }
}

void CLoginDlg::SetCredentials(const char16_t* id, const char16_t* password) {
    // A null id or password empties its edit.
    idEdit_.SetText(id != nullptr ? id : u"");
    passwordEdit_.SetText(password != nullptr ? password : u"");
    TryAutoLogin();
}

void CLoginDlg::TryAutoLogin() {
    // Starts by itself only with exactly one server listed and no request to choose again, since
    // otherwise the player has a choice to make.
    if (!IsCreated() || serverList_.GetCount() != 1 || IsServerReselectPending()) return;
    if (!GetLocalSystemSwitches().singleSignOn || IsAccountServerConnected() || !CredentialsKnown()) return;
    // A login already running or part of the way through must not be thrown back to the account
    // step.
    if (loginPhase_ > 0 || loginStep_ > 0) return;
    loginPhase_ = kLoginPhaseRunning;
    loginStep_ = kStepAccountConnect;
}

void CLoginDlg::OnOK() {
    // A second press while a login is running is ignored here, as is one while the dialog is
    // hidden.
    if (!IsVisible() || loginPhase_ != kLoginPhaseIdle) return;
    GetClientSettings().block.KphUser = static_cast<uint8_t>(portalIndex_);
    // The id and password are needed only for the account login. With that connection still up the
    // next step is the world's login, and the portal edition hides these edits.
    if (!GetLocalSystemSwitches().kphLogin && !IsAccountServerConnected()) {
        for (vanta::CEditLine* edit : {&idEdit_, &passwordEdit_}) {
            const char16_t* text = edit->GetText();
            if (text == nullptr || *text == 0) {
                // The first empty edit gets the focus, the id before the password, and the dialog
                // stays idle.
                edit->SetFocus();
                return;
            }
        }
    }
    SettingsBlock& b = GetClientSettings().block;
    if (saveIdBox_.GetCheck()) {
        b.SettingsFlags |= kSettingsKeepID;
    } else {
        b.SettingsFlags &= ~kSettingsKeepID;
    }
    // Blocks further input until EnableAll runs. No login work is done here; the next Update runs
    // the first step.
    EnableWindow(0);
    loginPhase_ = kLoginPhaseRunning;
}

void CLoginDlg::OnCancel() {
    // Cancelling works only when idle, so a running login can't be broken off in the middle of a
    // step. Update carries out the exit.
    if (loginPhase_ != kLoginPhaseIdle) return;
    EnableWindow(0);
    loginPhase_ = kLoginPhaseExit;
}

int32_t CLoginDlg::OnCommand(int32_t id) {
    switch (id) {
        // A command from the server list counts as pressing the login button.
        case kLoginServerListId:
            OnOK();
            return 1;
        case kLoginGuestIdButtonId:
            OpenGuestIDCreateWnd();
            forceHidden = 0;
            // While the dialog is hidden, ActivateWhenDesktopActive passes activation to the guest
            // id window instead.
            ShowWindow(0);
            forceHidden = 1;
            return 1;
        case kLoginWebSiteButtonId:
            OpenWebAddress(LookupTextF("GAME_GUESTID_TO_ACCOUNT_SITE_URL"));
            return 1;
        case kLoginKeyboardButtonId:
            // In the China variant the button toggles, and the edit and the keyboard take turns:
            // opening the keyboard locks the password edit, closing it unlocks the edit. Otherwise
            // the button only opens the keyboard.
            if (KeyboardForChina()) {
                if (IsCreateVirtualKeyWndOpen()) {
                    passwordEdit_.EnableWindow(1);
                    CloseCreateVirtualKeyWnd();
                } else {
                    passwordEdit_.EnableWindow(0);
                    OpenCreateVirtualKeyWnd();
                }
            } else {
                OpenCreateVirtualKeyWnd();
            }
            return 1;
        default:
            return 0;
    }
}

int32_t CLoginDlg::OnMessage(uint32_t message, uint64_t wParam, int64_t lParam, int64_t* result) {
    if (message == vanta::kWmVScroll) {
        // The bar moves the list here. The opposite way, a list scrolled by other means, is picked
        // up in Update.
        serverList_.top = scrollBar_.position;
        return 1;
    }
    return CCtrlDialog::OnMessage(message, wParam, lParam, result);
}

std::u16string CLoginDlg::ServerName(int32_t row) const {
    const char16_t* text = serverList_.GetItemText(row);
    // A row without text gives an empty string, since building one from a null pointer is not
    // allowed.
    return text != nullptr ? text : u"";
}

void CLoginDlg::SyncScrollBar() {
    scrollBar_.SetRange(0, serverList_.GetCount());
    // At least one row a page, even before the list has worked out how many rows it shows.
    scrollBar_.page = std::max(serverList_.visibleRows, 1);
    scrollBar_.SetPos(serverList_.top);
}

void CLoginDlg::FollowDesktopSize() {
    const vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr) return;
    const Rect d = desktop->rect;
    // Only a change of size counts, so a dialog that was moved elsewhere is not pulled back on
    // every update.
    if (d.Width() == lastDesktop_.Width() && d.Height() == lastDesktop_.Height()) return;
    lastDesktop_ = d;
    PlaceOnDesktop(*desktop, (d.Width() - Width()) / 2, d.Height() - Height() - kLoginDlgBottomGap, 0x1 | 0x4 | 0x40);
}

void CLoginDlg::ActivateWhenDesktopActive() {
    vanta::CCtrlBase* active = vanta::CCtrlBase::GetActiveWindow();
    // Takes activation only from the desktop or from nothing, so another window that is active,
    // such as a message box, keeps it.
    if (active != nullptr && active != vanta::CCtrlBase::GetDesktop()) return;
    if (IsVisible()) {
        Activate();
    } else if (CGuestIDCreateWnd* guest = GetGuestIDCreateWnd()) {
        guest->Activate();
    }
}

void CLoginDlg::RequestExit() {
    DisconnectAccountServer();
    GetSessionStateBlock().accountState = kSessionIdle;
    RequestClientExit();
}

// With one account server listed a refused login ends the client, but only
// once the player has read why: while the refusal's box (or any other) is
// open the dialog holds, the login flow included, so nothing resets the
// refusal or starts the login again; the box's OK lets the client end.
bool CLoginDlg::ExitWhenSingleServerRefused() {
    // True makes Update stop for this pass; false lets it go on.
    if (GetServerListFileTable().count != 1 || IsAccountServerConnected()) return false;
    if ((GetSessionStateBlock().accountState & kSessionRefused) == 0) return false;
    if (!GetOpenMsgBoxes().empty()) return true;
    RequestExit();
    return true;
}

int32_t CLoginDlg::Update() {
    if (CCtrlDialog::Update() == 0) return 0;
    // Comes before the call that closes game windows and before the login step, so neither runs
    // while a refusal is being shown.
    if (ExitWhenSingleServerRefused()) return 1;
    CloseEveryGameWindow(1);
    // Catches a list that scrolled without the bar and brings the thumb into line.
    if (scrollBar_.position != serverList_.top) {
        scrollBar_.SetPos(serverList_.top);
        scrollBar_.UpdateThumb();
    }
    FollowDesktopSize();
    switch (loginPhase_) {
        case kLoginPhaseIdle:
            ActivateWhenDesktopActive();
            ResetWhenWorldListLost();
            break;
        case kLoginPhaseExit:
            RequestExit();
            break;
        case kLoginPhaseRunning:
            RunLoginStep();
            break;
        default:
            break;
    }
    return 1;
}

// The worlds listed after the account login belong to its connection: when
// that connection is lost, the dialog says so and starts over from the
// account servers.
void CLoginDlg::ResetWhenWorldListLost() {
    // Applies only while the dialog waits at the world choice: the account login was made, its
    // flag is still set, but the connection is gone.
    if (loginStep_ != kStepLobbyConnect || IsAccountServerConnected()) return;
    if ((GetSessionStateBlock().accountState & kSessionLoggedIn) == 0) return;
    FailWith("GAME_SMSG_CONNECTERROR_SAVER");
    StepReset();
}

CLoginDlg* GetLoginDlg() {
    CLoginDlg& dialog = LoginDlgModule().dialog;
    // The static object always exists, so callers get null while its window is not created.
    return dialog.IsCreated() ? &dialog : nullptr;
}

CLoginDlg* OpenLoginDlg(const vanta::WindowCreateParams* params) {
    CLoginDlg& dialog = LoginDlgModule().dialog;
    if (dialog.IsCreated()) {
        dialog.Activate();
        return &dialog;
    }
    vanta::CCtrlDesktop* desktop = GetLoginDesktop();
    if (desktop == nullptr) return nullptr;
    Rect box = LoginDlgPartRect(LoginDlgLayoutId(), u"BASE");
    // Single sign-on opens at the short height, as there is no id or password to type. The portal
    // edition is tested after it and replaces the box either way.
    if (GetLocalSystemSwitches().singleSignOn) {
        box = LoginDlgPartRect(BaseLayoutId(), u"BASE");
        box.bottom = box.top + ParamInt(BaseLayoutId(), u"BASE/CODE[@KEY='mincy']");
    }
    if (GetLocalSystemSwitches().kphLogin) box = LoginDlgPartRect(BaseLayoutId(), u"BASE2");
    const Rect rect{0, 0, box.Width(), box.Height()};
    if (!dialog.Create(LookupTextF("GAME_LOGIN_TITLE2").c_str(), 0x11C00000, rect, desktop, kLoginDlgId, params)) {
        return nullptr;
    }
    // Goes through GetLoginDlg, so the result is null if the window is no longer there after its
    // creation.
    return GetLoginDlg();
}

void CloseLoginDlg() {
    CLoginDlg& dialog = LoginDlgModule().dialog;
    if (dialog.IsCreated()) dialog.Destroy();
}

int32_t GetAutoLoginMode() { return LoginDlgModule().autoLoginMode; }
void SetAutoLoginMode(int32_t mode) { LoginDlgModule().autoLoginMode = mode; }

int32_t ComputeAutoLoginMode() {
    // Returns -1 when the account is already logged in, 1 when the credentials are known and one
    // server is listed, otherwise 0. Both -1 and 1 would make OnCreate hide the credential fields.
    if (AccountLoggedIn()) return -1;
    return CredentialsKnown() && GetServerListFileTable().count == 1 ? 1 : 0;
}

int64_t LoginClockSeconds() {
    platform::Clock& clock = platform::GetClock();
    // Whole seconds with the fraction dropped: a counter of 25000000 at 10000000 a second gives 2.
    // The lower bound of 1 keeps a zero frequency from dividing by zero.
    return clock.Counter() / std::max<int64_t>(clock.CounterFrequency(), 1);
}
