/*
 * Carries the client through the game server login and what follows it. The version answer is
 * checked, then the handshake stores the challenge pair and sends either the password login or the
 * portal login. Both kinds of answer meet in OnGameServerLoginResult, which marks the session as
 * logged in or drops the connection. Connection lamp 3 and the game login state follow each step.
 * Later messages cover a server change, the end of a logout and the account flags.
 */
#include "protocol/game_login.h"

#include <cstring>
#include <string>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/logout_sequence.h"
#include "app/complete_logout.h"
#include "app/shop_buttons.h"
#include "core/text/text_table.h"
#include "game/server_events.h"
#include "nmw/pack.h"
#include "protocol/event_words.h"
#include "session/account_flags.h"
#include "session/game_send_layouts.h"
#include "session/game_session.h"
#include "session/send_text.h"
#include "session/login_digest.h"
#include "session/login_result_text.h"
#include "session/session_views.h"
#include "session/sessions.h"
#include "ui/framework/msg_box.h"
#include "windows/login/adapter_address.h"

namespace {

constexpr int32_t kLampGameLogin = 3;
constexpr int kLoginKeyTextSize = 33;
// The boxes that a server change ordered by the game server closes.
constexpr MsgBoxKind kServerChangeClosedBoxKinds[] = {8, 7};

// A change that comes before the desktop is created is dropped, not kept for later.
void SetLamp(int32_t index, int32_t state) {
    CDesktop& desktop = GetDesktop();
    if (desktop.IsCreated()) desktop.SetConnectionLamp(index, state);
}

// Lamp 3 under way and the game state word at 4: a login message goes out.
void MarkLoginSent() {
    SetLamp(kLampGameLogin, 1);
    SetGameLoginState(kSessionLoginUnderWay);
}

void ShowModalBox(const std::u16string& text) { ShowMsgBox(nullptr, text.c_str(), true, 0, 0, 0, 0, nullptr, 1); }

}  // namespace

int32_t SendGameServerLogin(const char* userId, const char* passwordText, const uint8_t* hardwareAddress,
                            int32_t loginFlag) {
    const GameSession& s = GetGameSession();
    // The digest mixes the password text with the challenge pair, so the handshake must have
    // stored that pair first. The message carries the digest and not the password itself.
    char digest[kLoginDigestSize];
    BuildLoginDigest(s.link.challenge1, passwordText, s.link.challenge2, digest);
    MarkLoginSent();
    // The address field has a fixed size, so a null pointer is sent as a run of zero bytes instead
    // of a shorter field.
    static const uint8_t kNoAddress[kHardwareAddressSize] = {};
    const int32_t result = SendGameMsg<LoginMsg>(
        TextField(userId), wire::ByteSpan{reinterpret_cast<const uint8_t*>(digest), kLoginDigestSize},
        wire::ByteSpan{hardwareAddress != nullptr ? hardwareAddress : kNoAddress, kHardwareAddressSize},
        static_cast<uint8_t>(loginFlag));
    // The message's span points into this buffer, so it may be wiped only after the send.
    WipeSecret(digest, sizeof digest);
    return result;
}

int32_t SendGameServerRelogin(const char* loginKey, char code, const char*) {
    // Unlike the password login, this digest leaves out the pair that the handshake has just
    // stored in the game link.
    int32_t c1 = GetPortalLoginStore().challenge1;
    int32_t c2 = GetPortalLoginStore().challenge2;
    char digest[kLoginDigestSize];
    BuildPortalLoginDigest(code, c1, loginKey, c2, digest);
    MarkLoginSent();
    const int32_t result = SendGameMsg<PortalLoginMsg>(
        TextField(loginKey), wire::ByteSpan{reinterpret_cast<const uint8_t*>(digest), kLoginDigestSize},
        static_cast<uint8_t>(code));
    WipeSecret(digest, sizeof digest);
    return result;
}

void OnGameServerLoginResult(NmwConnHandle conn, int32_t result, const uint8_t*, int32_t, uint32_t serverTime) {
    if (result == 0) {
        SetLamp(kLampGameLogin, 2);
        SetGameLoginState(kSessionLoggedIn);
        // The lobby is told which character slot entered the game, but only while its link is up.
        if (IsLobbyServerConnected()) SendLobbyGameLoginNotice(GetSelectedCharaSlot());
        // The server time becomes the clock's base and the running time restarts at 0, so both
        // count from this login.
        GetGameSession().clockBase = static_cast<int32_t>(serverTime);
        GetSessionStateBlock().runningTime = 0;
        RefreshChargeShopOpenButton();
        RefreshLotOfVYROpenButton();
        return;
    }
    ShowModalBox(LoginResultText(result, nullptr));
    // The refused state is set before the connection is dropped, so it is already in place while
    // the link closes.
    SetGameLoginState(kSessionRefused);
    DropConnection(conn);
}

int32_t OnGameServerProtocolVersion(const RecordView<GameVersionAnswerMsg>& msg) {
    // A matching version needs no reply from here; the login goes on when the challenge message
    // arrives.
    if (msg.Get<field::Version>() == kGameProtocolVersion) return 0;
    ShowModalBox(LookupTextF("GAME_SMSG_LOGIN_ERR_PROTO_VERSION"));
    // A client of the wrong version cannot use the other servers' sessions for this game either,
    // so all three links are closed.
    DropConnection(msg.Connection());
    DisconnectLobbyServer();
    DisconnectAccountServer();
    return 0;
}

int32_t OnGameServerHandshake(const RecordView<GameChallengeMsg>& msg) {
    GameSession& s = GetGameSession();
    // The game pair is the game link's own; the portal store keeps the
    // account and lobby pairs.
    s.link.challenge1 = static_cast<int32_t>(msg.Get<field::Challenge1>());
    s.link.challenge2 = static_cast<int32_t>(msg.Get<field::Challenge2>());
    const LocalSystemSwitches& switches = GetLocalSystemSwitches();
    // This switch selects the portal login, which needs the stored key and code character but no
    // user id or password.
    if (switches.kphLogin) {
        // The store holds up to 32 key bytes without room for an ending zero.
        char key[kLoginKeyTextSize] = {};
        std::memcpy(key, GetPortalLoginStore().loginKey, sizeof GetPortalLoginStore().loginKey);
        SendGameServerRelogin(key, GetPortalCodeChar(), nullptr);
        return 0;
    }
    std::string password = GetLoginPasswordText(switches.singleSignOn);
    SendGameServerLogin(GetLoginUserId().c_str(), password.c_str(), GetAdapterAddress(),
                        switches.singleSignOn ? 1 : 0);
    // The digest is built from this text inside the call above, so the wipe has to come after it.
    WipeSecret(password.data(), password.size());
    return 0;
}

int32_t OnGameServerLoginAnswer(const RecordView<GameLoginResultMsg>& msg) {
    const wire::ByteSpan text = msg.Get<LoginText>();
    OnGameServerLoginResult(msg.Connection(), static_cast<int32_t>(msg.Get<field::Result>()), text.data, text.count,
                            msg.Get<field::ServerTime>());
    return 0;
}

int32_t OnGameServerPortalLoginAnswer(const RecordView<GamePortalLoginResultMsg>& msg) {
    // This answer has no text field. The shared routine does not read its text arguments, so null
    // and 0 are enough.
    OnGameServerLoginResult(msg.Connection(), static_cast<int32_t>(msg.Get<field::Result>()), nullptr, 0,
                            msg.Get<field::ServerTime>());
    return 0;
}

int32_t OnMainServerChange(const RecordView<MainServerChangeMsg>& msg) {
    SetLamp(kLampGameLogin, 0);
    // The change needs both other links. If either is gone, the game link is closed too and the
    // character selection is told that the connection was lost.
    if (!IsAccountServerConnected() || !IsLobbyServerConnected()) {
        DisconnectGameServer();
        NotifyCharaSelect(kCharaSelectMsgConnectionLost);
        return 0;
    }
    // The event holds a leading 0 and then the three received words in order: 2, 5, 1 is queued as
    // 0, 2, 5, 1.
    EventWords().Word(0).Word(msg.Get<0>(0)).Word(msg.Get<0>(1)).Word(msg.Get<0>(2)).Post(COMM_SVRCHG);
    GetDesktop().CloseMsgBoxes(kServerChangeClosedBoxKinds);
    return 0;
}

int32_t OnGameServerLogoutDone(const RecordView<GameLogoutDoneMsg>&) {
    CompleteLogout();
    return 0;
}

int32_t OnAccountFlags(const RecordView<AccountFlagsMsg>& msg) {
    SetAccountFlags(msg.Get<0>());
    return 0;
}
