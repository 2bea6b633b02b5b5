// The login flow: the login dialog's per-frame steps from the account server
// to the hand-over to the character selection.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "services/local_switches.h"
#include "services/desktop_view.h"
#include "services/server_change_view.h"
#include "services/settings/client_settings.h"
#include "services/settings/server_list.h"
#include "services/shell_state.h"
#include "core/util/md5_hex_string.h"
#include "core/fs/code_page.h"
#include "core/task/task.h"
#include "core/text/text_table.h"
#include "session/login_digest.h"
#include "session/sessions.h"
#include "windows/login/adapter_address.h"
#include "windows/login/chara_select.h"
#include "windows/login/login_dlg.h"
#include "windows/login/virtual_key_wnd.h"

namespace {

constexpr uint32_t kOutOfGameBit = 2;
constexpr int32_t kCharaSelectShowMessage = 1121;
constexpr size_t kPortalIdBytes = 32;
constexpr size_t kPortalPasswordBytes = 64;

// The pick is kept outside the dialog, in a static made on first use, so its name and index stay
// readable after the dialog has been destroyed.
struct ChosenServer {
    std::u16string name;
    uint8_t index = 0;
};

ChosenServer& Chosen() {
    static ChosenServer chosen;
    return chosen;
}

std::mt19937& LoginFlowDraws() {
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

// Returns a reference into the shared session block, so assigning to the result changes the state
// that later steps read.
int32_t& StateOf(bool lobby) {
    return lobby ? GetSessionStateBlock().lobbyState : GetSessionStateBlock().accountState;
}

bool IsReady(bool lobby) { return lobby ? IsLobbyServerWritable() : IsAccountServerWritable(); }

void SetLamp(int32_t index, int32_t state) { SetConnectionLamp(index, state); }

// Null text and a failed conversion both give an empty string, so callers cannot tell them from an
// id or password left blank.
std::string ToSystemText(const char16_t* text, size_t capacity) {
    std::vector<char> out(capacity, '\0');
    if (text == nullptr || WideToAnsi(text, out.data(), static_cast<int>(capacity)) == 0) return {};
    return std::string(out.data());
}

// Zero-fills the field and copies at most size - 1 bytes, so the text stays terminated and no old
// bytes remain behind a shorter one. With a size of 32, a text of 40 bytes keeps its first 31. The
// size must not be 0, since size - 1 would wrap.
void CopyText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The account stage picks from the server list file, the lobby stage from the table the account
// server filled.
const ServerListTable& TableOf(bool lobby) { return lobby ? GetAccountServerTable() : GetServerListFileTable(); }

}  // namespace

const std::u16string& GetChosenServerName() { return Chosen().name; }
uint8_t GetChosenServerIndex() { return Chosen().index; }

// Runs one step per call. A step moves the flow on by changing loginStep_, which takes effect at
// the next call; a step that leaves it alone is simply tried again.
void CLoginDlg::RunLoginStep() {
    switch (loginStep_) {
        case kStepAccountConnect:
            StepAccountConnect();
            break;
        case kStepAccountWaitConnection:
            StepWaitConnection(false);
            break;
        case kStepAccountWaitChallenge:
            StepWaitChallenge(false);
            break;
        case kStepAccountWaitResult:
            StepWaitResult(false);
            break;
        case kStepLobbyConnect:
            StepLobbyConnect();
            break;
        case kStepLobbyWaitConnection:
            StepWaitConnection(true);
            break;
        case kStepLobbyWaitChallenge:
            StepWaitChallenge(true);
            break;
        case kStepLobbyWaitResult:
            StepWaitResult(true);
            break;
        case kStepWaitFade:
            if (GetScreenFadeMode() == 0) loginStep_ = kStepWaitCharaSelect;
            break;
        case kStepWaitCharaSelect:
            StepWaitCharaSelect();
            break;
        case kStepReset:
            StepReset();
            break;
        default:
            break;
    }
}

// Disconnects nothing itself: the teardown happens when StepReset runs at the next call. Callers
// must not set loginStep_ afterwards, or the reset is lost.
void CLoginDlg::FailWith(const char* textKey) {
    ShowSessionBox(LookupTextF("%s", textKey));
    loginStep_ = kStepReset;
}

// The typed id becomes the saved id (settings and the current portal's);
// the password goes only to the login store, which keeps it masked.
void CLoginDlg::StoreCredentials() {
    ClientSettings& settings = GetClientSettings();
    SettingsBlock& b = settings.block;
    std::memset(b.ID, 0, sizeof b.ID);
    std::memset(b.SavedPassword, 0, sizeof b.SavedPassword);
    std::memset(settings.loginServerName, 0, sizeof settings.loginServerName);
    const std::string id = ToSystemText(idEdit_.GetText(), sizeof b.ID);
    std::string password = ToSystemText(passwordEdit_.GetText(), sizeof b.SavedPassword);
    CopyText(b.ID, sizeof b.ID, id);
    SetLoginCredentials(id, password);
    WipeSecret(password.data(), password.size());
    // The order must match the indexes of portals_, and the size of ID_T is used for all four
    // fields, so none may be smaller.
    char* portalFields[kPortalCount] = {b.ID_T, b.ID_P, b.ID_V, b.ID_O};
    for (int32_t i = 0; i < kPortalCount; ++i) {
        CopyText(portalFields[i], sizeof b.ID_T, ToSystemText(portals_[i].savedId.c_str(), sizeof b.ID_T));
    }
    // Must follow the loop, which has just written the portal's previous saved id into this same
    // field.
    CopyText(portalFields[portalIndex_], sizeof b.ID_T, id);
    b.Login = static_cast<uint8_t>(portalIndex_);
}

bool CLoginDlg::ConnectChosenServer(bool lobby) {
    const ServerListTable& table = TableOf(lobby);
    // The row is matched to the table by name, not by position. The first of several equal names
    // wins, and a name that is not found falls back to entry 0.
    const std::u16string selected = ServerName(serverList_.GetCurSel());
    uint32_t index = 0;
    for (uint32_t i = 0; i < table.count && i < kServerListCapacity; ++i) {
        if (selected == table.entries[i].name) {
            index = i;
            break;
        }
    }
    const ServerListEntry& entry = table.entries[index];
    Chosen().name = table.count > 0 ? entry.name : u"";
    // Only the low byte survives: an index of 300 is kept as 44.
    Chosen().index = static_cast<uint8_t>(entry.index & 0xFF);
    // strnlen stops at the end of the field even if the address list has no terminator. An empty
    // table gives no pairs and so ends in the error below.
    const std::vector<ServerAddressPair> pairs =
        table.count > 0 ? SplitServerAddressPairs(std::string_view(entry.addressList, strnlen(entry.addressList,
                                                                                            sizeof entry.addressList)))
                        : std::vector<ServerAddressPair>{};
    if (pairs.empty()) {
        FailWith("GAME_SMSG_CONNECTERROR_SAVER");
        return false;
    }
    // Both draws are independent, so with three pairs the second may land on the same address as
    // the first. At most two attempts are made, however many pairs there are.
    const ServerAddressPair& first = pairs[LoginFlowDraws()() % pairs.size()];
    const ServerAddressPair* second = pairs.size() >= 2 ? &pairs[LoginFlowDraws()() % pairs.size()] : nullptr;
    ClientSettings& settings = GetClientSettings();
    char* saved = lobby ? settings.host : settings.loginServerName;
    std::snprintf(saved, 128, "%s:%d", first.host.c_str(), static_cast<int>(first.port));
    // A lobby connection that already exists is reused. Returning true lets the caller go on to
    // StepWaitConnection, which proceeds once the connection is writable.
    if (lobby && (IsLobbyServerConnected() || IsLobbyServerWritable())) return true;
    const auto connect = [lobby](const ServerAddressPair& p) {
        return (lobby ? ConnectLobbyServer(p.host.c_str(), p.port) : ConnectAccountServer(p.host.c_str(), p.port)) == 0;
    };
    if (connect(first) || (second != nullptr && connect(*second))) return true;
    FailWith("GAME_SMSG_CONNECTERROR_SAVER");
    return false;
}

void CLoginDlg::StepAccountConnect() {
    // Has to run before ConnectChosenServer: it clears loginServerName, which the connection then
    // fills with the chosen address.
    StoreCredentials();
    // A fresh login waits for a fresh world list.
    GetAccountServerTable().Clear();
    // On failure FailWith has already chosen the reset step, so returning here keeps it from being
    // overwritten.
    if (!ConnectChosenServer(false)) return;
    accountWait_.Start();
    loginStep_ = kStepAccountWaitConnection;
}

void CLoginDlg::StepLobbyConnect() {
    // Back from the game the old world connection goes at the next poll;
    // the new one waits for it.
    if (IsLobbyServerClosing()) return;
    if (!ConnectChosenServer(true)) return;
    lobbyWait_.Start();
    loginStep_ = kStepLobbyWaitConnection;
}

void CLoginDlg::StepWaitConnection(bool lobby) {
    // Readiness is tested before the timeout, so a connection that becomes writable just as the
    // time runs out still counts.
    if (IsReady(lobby)) {
        if (lobby) SetLamp(0, 2);
        StateOf(lobby) = kSessionVersionSent;
        if (lobby) {
            SendLobbyServerVersion();
        } else {
            SendAccountServerVersion();
        }
        loginStep_ = lobby ? kStepLobbyWaitChallenge : kStepAccountWaitChallenge;
        return;
    }
    ConnectWait& wait = lobby ? lobbyWait_ : accountWait_;
    if (wait.RunOut(kLoginConnectTimeoutSeconds)) FailWith("GAME_SMSG_LOGIN_ERR_TIMEOUT");
}

// Sends either the launcher's id with an MD5 digest of its password, or the credentials that
// StoreCredentials put in the login store.
void CLoginDlg::SendLogin(bool lobby) {
    const LocalSystemSwitches& s = GetLocalSystemSwitches();
    if (s.kphLogin) {
        const LauncherValues& l = GetShellState().launcher;
        const std::string id = ToSystemText(l.accountId.c_str(), kPortalIdBytes);
        std::string password = ToSystemText(l.password.c_str(), kPortalPasswordBytes);
        const char* hex = Md5HexString(password.c_str());
        // The digest is copied first because the text returned by Md5HexString is wiped on the
        // next line, before anything is sent.
        std::string digest(hex);
        WipeSecret(const_cast<char*>(hex), digest.size());
        WipeSecret(password.data(), password.size());
        // Keeps the low seven bits of the first character, so 0x0141 becomes 0x41; an empty text
        // gives a zero character.
        const char letter = l.s.empty() ? '\0' : static_cast<char>(l.s[0] & 0x7F);
        SetPortalCodeChar(letter);  // the game login signs with it later
        if (lobby) {
            SendLobbyPortalLogin(id.c_str(), digest.c_str(), letter, 0);
        } else {
            SendAccountServerPortalLogin(id.c_str(), digest.c_str(), letter, 0);
        }
        WipeSecret(digest.data(), digest.size());
        return;
    }
    std::string text = GetLoginPasswordText(s.singleSignOn);
    const uint32_t flag = s.singleSignOn ? 1 : 0;
    if (lobby) {
        SendLobbyServerLogin(GetLoginUserId().c_str(), text.c_str(), GetAdapterAddress(), flag);
    } else {
        SendAccountServerLogin(GetLoginUserId().c_str(), text.c_str(), GetAdapterAddress(), flag);
    }
    // The wipe must wait until after the send, which is given a pointer into this string.
    WipeSecret(text.data(), text.size());
}

// Leaving this step right after SendLogin is what keeps the login from being sent again on the
// next frame. A refusal resets without a message box of its own, and it is tested before the
// connection so that a server that refuses and then hangs up is not reported as a connection
// error.
void CLoginDlg::StepWaitChallenge(bool lobby) {
    const int32_t state = StateOf(lobby);
    if (state == kSessionLoginUnderWay) {
        SendLogin(lobby);
        loginStep_ = lobby ? kStepLobbyWaitResult : kStepAccountWaitResult;
    } else if (state == kSessionRefused) {
        loginStep_ = kStepReset;
    } else if (!IsReady(lobby)) {
        FailWith("GAME_SMSG_CONNECTERROR_SAVER");
    }
}

void CLoginDlg::StepWaitResult(bool lobby) {
    const int32_t state = StateOf(lobby);
    if (state == kSessionLoggedIn) {
        if (lobby) {
            loginStep_ = kStepWaitFade;
            return;
        }
        // The step already points at the lobby while the phase goes idle, so the next start
        // continues with the chosen world. Both are set before RefreshServerList because that may
        // start the login itself, and a later assignment would undo it.
        loginStep_ = kStepLobbyConnect;
        loginPhase_ = kLoginPhaseIdle;
        // The world list may have come with the answer.
        if (GetAccountServerTable().count > 0) RefreshServerList();
    } else if (state != kSessionRefused) {
        // No time limit, but a lost connection ends the wait.
        if (!(lobby ? IsLobbyServerConnected() : IsAccountServerConnected())) FailWith("GAME_SMSG_CONNECTERROR_SAVER");
    } else {
        if (lobby) {
            DisconnectLobbyServer();
        } else {
            DisconnectAccountServer();
        }
        loginStep_ = kStepReset;
    }
}

void CLoginDlg::StepWaitCharaSelect() {
    // Until the manager exists nothing is changed, and the test is repeated at the next call.
    if (GetCharaSelectManager() == nullptr) return;
    EndDialog(kIdOk);
    // Clears this one bit and leaves the others: a value of 7 becomes 5.
    ClientStateWord &= ~kOutOfGameBit;
    if (TaskNode* select = FindCharaSelectTask()) {
        Task_SendMessage(select, 0, kTaskMsgNotification, kCharaSelectShowMessage, 0);
    }
    CloseCreateVirtualKeyWnd();
}

// Both sessions are closed and their states set to idle, so the next attempt does not meet an old
// refusal. Step and phase are put back before the list is refreshed, since the refresh may start a
// new login, and the list is loaded first so that the refresh works on the reloaded entries.
void CLoginDlg::StepReset() {
    SetLamp(0, 0);
    DisconnectLobbyServer();
    GetSessionStateBlock().lobbyState = kSessionIdle;
    DisconnectAccountServer();
    GetSessionStateBlock().accountState = kSessionIdle;
    loginStep_ = kStepAccountConnect;
    loginPhase_ = kLoginPhaseIdle;
    LoadServerList();
    RefreshServerList();
    EnableWindow(1);
    SetInputMode(inputMode_);
    ResetGameServerLeave();
}
