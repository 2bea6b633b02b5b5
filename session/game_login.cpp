/*
 * Carries out the login to the game server, from its challenge to its answer.
 * OnGameServerHandshake stores the challenge pair and chooses between the portal and the password
 * login. The chosen sender builds a digest, marks the login as under way, and packs and sends the
 * record. Both kinds of answer meet in OnGameServerLoginResult, which either starts the game clock
 * or refuses and drops the connection.
 */
#include "session/game_login.h"

#include <cstring>
#include <string>

#include "app/client_entry.h"
#include "app/desktop/desktop.h"
#include "app/logout_sequence.h"
#include "app/complete_logout.h"
#include "app/shop_buttons.h"
#include "core/text/text_table.h"
#include "nmw/pack.h"
#include "session/game_session.h"
#include "session/login_digest.h"
#include "session/login_result_text.h"
#include "session/sessions.h"
#include "ui/framework/msg_box.h"
#include "windows/login/adapter_address.h"

namespace {

constexpr int32_t kLampGameLogin = 3;
// Sized for the password login: the id, three byte fields with one extra byte each, and the 4-byte
// flag. The portal login fits too, having no hardware address and a single code byte at the end.
constexpr int kLoginRecordSize = 2 + 1 + kLoginUserIdMax + 1 + kLoginDigestMax + 1 + kHardwareAddressSize + 4;
constexpr int kLoginKeyTextSize = 33;

void SetLamp(int32_t index, int32_t state) {
    CDesktop& desktop = GetDesktop();
    // Without a created desktop there is no lamp to set, and the login goes on without it.
    if (desktop.IsCreated()) desktop.SetConnectionLamp(index, state);
}

// Lamp 3 under way and the game state word at 4: a login message goes out.
void MarkLoginSent() {
    SetLamp(kLampGameLogin, 1);
    SetGameLoginState(kSessionLoginUnderWay);
}

void ShowModalBox(const std::u16string& text) { ShowMsgBox(nullptr, text.c_str(), true, 0, 0, 0, 0, nullptr, 1); }

// Counts the ending zero, so "abc" gives 4 and an empty text 1, while null gives 0.
int TextBytes(const char* text) { return text != nullptr ? static_cast<int>(std::strlen(text)) + 1 : 0; }

// A byte field over its cap: -2, nothing sent.
int PushCapped(uint8_t* buffer, int index, int capacity, const void* bytes, int n, int cap) {
    // An earlier failure passes straight through, so pushes can be chained and checked once at the
    // end.
    if (index < 0) return index;
    if (n > cap) return -2;
    return nmw_push_bytes(buffer, index, capacity, bytes, n);
}

}  // namespace

int32_t SendGameServerLogin(const char* userId, const char* passwordText, const uint8_t* hardwareAddress,
                            int32_t loginFlag) {
    const GameSession& s = GetGameSession();
    char digest[kLoginDigestSize];
    // Uses the pair stored by OnGameServerHandshake, so this must not run before the challenge has
    // arrived.
    BuildLoginDigest(s.challenge[0], passwordText, s.challenge[1], digest);
    MarkLoginSent();

    uint8_t record[kLoginRecordSize];
    int n = nmw_push_u16(record, 0, sizeof record, kGameMsgLogin);
    n = PushCapped(record, n, sizeof record, userId, TextBytes(userId), kLoginUserIdMax);
    n = PushCapped(record, n, sizeof record, digest, kLoginDigestSize, kLoginDigestMax);
    n = PushCapped(record, n, sizeof record, hardwareAddress, kHardwareAddressSize, kHardwareAddressSize);
    // Only the low byte of the flag survives, though it is sent as a 32-bit field: 0x101 goes out
    // as 1.
    if (n >= 0) n = nmw_push_u32(record, n, sizeof record, static_cast<uint8_t>(loginFlag));
    // Every packing failure is reported as -2, whichever push caused it; nothing is sent then.
    const int32_t result = n < 0 ? -2 : SendGameServerRecord(record, n);
    // The wipe has to follow the send, which still reads the record.
    WipeSecret(digest, sizeof digest);
    WipeSecret(record, sizeof record);
    return result;
}

int32_t SendGameServerRelogin(const char* loginKey, char code, const char*) {
    // The portal digest takes its pair from the portal login store, not from the session's
    // challenge.
    int32_t c1 = GetPortalLoginStore().challenge1;
    int32_t c2 = GetPortalLoginStore().challenge2;
    char digest[kLoginDigestSize];
    BuildPortalLoginDigest(code, c1, loginKey, c2, digest);
    MarkLoginSent();

    uint8_t record[kLoginRecordSize];
    int n = nmw_push_u16(record, 0, sizeof record, kGameMsgPortalLogin);
    n = PushCapped(record, n, sizeof record, loginKey, TextBytes(loginKey), kLoginUserIdMax);
    n = PushCapped(record, n, sizeof record, digest, kLoginDigestSize, kLoginDigestMax);
    if (n >= 0) n = nmw_push_u8(record, n, sizeof record, static_cast<uint8_t>(code));
    const int32_t result = n < 0 ? -2 : SendGameServerRecord(record, n);
    WipeSecret(digest, sizeof digest);
    return result;
}

void OnGameServerLoginResult(NmwConnHandle conn, int32_t result, const uint8_t*, int32_t, uint32_t serverTime) {
    if (result == 0) {
        SetLamp(kLampGameLogin, 2);
        SetGameLoginState(kSessionLoggedIn);
        if (IsLobbyServerConnected()) SendLobbyGameLoginNotice(GetSelectedCharaSlot());
        // The base and the running time are set as a pair, so time counted before this login is
        // not added to the server's time.
        GetGameSession().clockBase = static_cast<int32_t>(serverTime);
        GetSessionStateBlock().runningTime = 0;
        RefreshChargeShopOpenButton();
        RefreshLotOfVYROpenButton();
        return;
    }
    ShowModalBox(LoginResultText(result, nullptr));
    SetGameLoginState(kSessionRefused);
    DropConnection(conn);
}

int32_t OnGameServerProtocolVersion(const RecordArgs& args) {
    // A matching version needs no action. A mismatch drops this connection and closes the lobby
    // and account connections as well.
    if (args.U32(0) == kGameProtocolVersion) return 0;
    ShowModalBox(LookupTextF("GAME_SMSG_LOGIN_ERR_PROTO_VERSION"));
    DropConnection(args.conn);
    DisconnectLobbyServer();
    DisconnectAccountServer();
    return 0;
}

int32_t OnGameServerHandshake(const RecordArgs& args) {
    GameSession& s = GetGameSession();
    // Stored before the branch, although only the password login reads the pair from here.
    s.challenge[0] = args.I32(0);
    s.challenge[1] = args.I32(1);
    const LocalSystemSwitches& switches = GetLocalSystemSwitches();
    if (switches.kphLogin) {
        // The store holds up to 32 key bytes without room for an ending zero.
        char key[kLoginKeyTextSize] = {};
        std::memcpy(key, GetPortalLoginStore().loginKey, sizeof GetPortalLoginStore().loginKey);
        SendGameServerRelogin(key, GetPortalCodeChar(), nullptr);
        return 0;
    }
    std::string password = GetLoginPasswordText(switches.singleSignOn);
    // The flag tells the server which kind of text the digest was made from: 1 for single sign-on,
    // 0 for the typed password.
    SendGameServerLogin(GetLoginUserId().c_str(), password.c_str(), GetAdapterAddress(),
                        switches.singleSignOn ? 1 : 0);
    // The local copy of the password text is cleared once the login has used it.
    WipeSecret(password.data(), password.size());
    return 0;
}

int32_t OnGameServerLoginAnswer(const RecordArgs& args) {
    // The indexes follow the row's layout: 0 is the result, 1 the bytes, 2 the time.
    OnGameServerLoginResult(args.conn, args.I32(0), args.Bytes(1), args.Count(1), args.U32(2));
    return 0;
}

int32_t OnGameServerPortalLoginAnswer(const RecordArgs& args) {
    // This layout has no byte field, so the time is at index 1 instead of 2.
    OnGameServerLoginResult(args.conn, args.I32(0), nullptr, 0, args.U32(1));
    return 0;
}

int32_t OnGameServerLoginLampOff(const RecordArgs&) {
    SetLamp(kLampGameLogin, 0);
    return 0;
}

int32_t OnGameServerLogoutDone(const RecordArgs&) {
    CompleteLogout();
    return 0;
}
