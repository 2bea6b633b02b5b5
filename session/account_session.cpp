/*
 * Keeps the single account-server connection and reacts to what arrives on it. A record enters
 * through OnAccountServerRecord, is validated, and goes through the receive table to a handler
 * that changes the session state word, the server table or a login screen. In a login the
 * challenge comes first, because the digest needs it, and a result handler then moves the state to
 * logged in or refused. The link and the channel type sit in one static object shared by handlers
 * and senders, while the state word lives in the common session state block.
 */
#include "session/account_session.h"

#include "services/guest_limit.h"
#include "services/logout_request.h"
#include "services/settings/server_list.h"
#include "nmw/proto.h"
#include "core/text/text_table.h"
#include "session/game_dispatch.h"
#include "session/login_result_text.h"
#include "session/send_text.h"
#include "session/server_link.h"
#include "session/session_views.h"
#include "session/sessions.h"

namespace {

struct AccountSession {
    ServerLink link;
    // Stays 0 until a guest login result or SetAccountChannelType writes it.
    // DisconnectAccountServer does not reset it.
    uint8_t channelType = 0;
};

AccountSession& AccountSessionState() {
    // Built on first use, so no caller depends on the order of static initialisation between
    // source files.
    static AccountSession session;
    return session;
}

// Returns a reference, so handlers assign the state through the call.
int32_t& AccountState() { return GetSessionStateBlock().accountState; }

// The one negative guest-id code that shows the server's own text instead of a text table entry.
constexpr int32_t kGuestIdServerText = -999;
constexpr size_t kDetailChars = 256;
constexpr size_t kGuestTextChars = 33;
constexpr size_t kGuestMessageChars = 513;
constexpr size_t kServerNameChars = 2048;

// Login result of messages 36 and 32.
int32_t AccountLoginResult(NmwConnHandle connection, int32_t result, const uint8_t* key, int32_t key_length,
                           const char* detail) {
    if (result == 0) {
        AccountState() = kSessionLoggedIn;
        StoreLoginKey(key, key_length);
        // The result of this send becomes the handler's result for message 36, while the guest
        // path drops it.
        return SendAccountMessage47();
    }
    ShowSessionBox(LoginResultText(result, ReceivedText(detail, kDetailChars).c_str()));
    // Set before the drop, so code that runs on the close already finds the refused state.
    AccountState() = kSessionRefused;
    DropConnection(connection);
    return 0;
}

}  // namespace

int32_t OnAccountServerProtocolVersion(const RecordView<AccountVersionAnswerMsg>& f) {
    if (f.Get<field::Version>() != kAccountProtocolVersion) {
        ShowSessionBox(LookupTextF("GAME_SMSG_LOGIN_ERR_PROTO_VERSION"));
        // The state is written after this disconnect, so refused is the value that remains.
        DisconnectAccountServer();
        AccountState() = kSessionRefused;
    }
    return 0;
}

int32_t OnAccountServerChallenge(const RecordView<AccountChallengeMsg>& f) {
    // SendAccountServerLogin makes its digest from this pair and must not run before the pair has
    // arrived.
    TakeChallenge(AccountSessionState().link, static_cast<int32_t>(f.Get<field::Challenge1>()),
                  static_cast<int32_t>(f.Get<field::Challenge2>()));
    AccountState() = kSessionLoginUnderWay;
    return 0;
}

int32_t OnAccountGuestLoginResult(const RecordView<AccountGuestLoginResultMsg>& f) {
    // A guest login has no key, hence null with length 0. The steps below run for a refused result
    // too.
    AccountLoginResult(f.Connection(), static_cast<int32_t>(f.Get<field::Result>()), nullptr, 0, "");
    SetGuestIdLimit(f.Get<GuestLimitKind>(), static_cast<int32_t>(f.Get<GuestLimitTime>()));
    AccountSessionState().channelType = f.Get<ChannelType>();
    LoadLoginTitleImages();
    return 0;
}

int32_t OnAccountServerLoginResult(const RecordView<AccountLoginResultMsg>& f) {
    const wire::ByteSpan key = f.Get<LoginKey>();
    return AccountLoginResult(f.Connection(), static_cast<int32_t>(f.Get<field::Result>()), key.data, key.count,
                              f.Get<LoginDetail>().Text());
}

int32_t OnAccountMessage48(const RecordView<AccountQuery48Msg>& f) {
    // Either answer's send result is dropped, so a failed answer still returns 0.
    if (f.Get<QueryFlag>() != 0) {
        SendAccountMessage47();
    } else {
        SendAccountMessage49();
    }
    return 0;
}

// A list arrives as clear, entries, end. Only the end handler refreshes the dialog, so these
// handlers do not show a half-filled table.
int32_t OnServerListClear(const RecordView<AccountServerListClearMsg>&) {
    GetAccountServerTable().Clear();
    return 0;
}

// Entries past the table's 64 are dropped; the name and the address are cut
// to their fields.
int32_t OnServerListEntry(const RecordView<AccountServerListEntryMsg>& f) {
    // Taking the address bound from the entry's own field keeps the two in step if the field is
    // resized.
    GetAccountServerTable().Add(ReceivedText(f.Get<ServerName>().Text(), kServerNameChars),
                                ReceivedText(f.Get<ServerAddress>().Text(), sizeof(ServerListEntry::addressList)));
    return 0;
}

int32_t OnServerListEnd(const RecordView<AccountServerListEndMsg>&) {
    RefreshLoginServerList();
    return 0;
}

// Code 0 shows the issued id and then the server's text. Code -3 reopens the input and shows text
// GAME_GUESTID_REQ_RESULT_3, -999 reopens it with the server's text, and a positive code shows
// nothing.
void ApplyGuestIdResult(int32_t code, const char* guest_id, const char* password, const char* text) {
    if (code == 0) {
        ShowGuestIdIssued(ReceivedText(guest_id, kGuestTextChars), ReceivedText(password, kGuestTextChars));
    } else if (code < 0) {
        ShowGuestIdInput();
        if (code != kGuestIdServerText) {
            // Widened before negation, so even the lowest int32_t value can be negated, and the
            // type matches %lld.
            ShowSessionBox(LookupTextF("GAME_GUESTID_REQ_RESULT_%lld", -static_cast<long long>(code)));
            return;
        }
    } else {
        return;
    }
    ShowSessionBox(ReceivedText(text, kGuestMessageChars));
}

int32_t OnGuestIdResult(const RecordView<AccountGuestIdResultMsg>& f) {
    DisconnectAccountServer();
    ApplyGuestIdResult(static_cast<int32_t>(f.Get<GuestIdCode>()), f.Get<GuestId>().Text(),
                       f.Get<GuestPassword>().Text(), f.Get<GuestMessage>().Text());
    return 0;
}

namespace {

// The message type comes first so that callers name it alone and the value types are deduced. The
// connection is read from the link at each call, so a send after a reconnect uses the new one.
template <class M, class... A>
int32_t SendAccountMsg(A&&... values) {
    return SendMsg<M>(AccountSessionState().link.connection, kSessionRecordBufferSize, static_cast<A&&>(values)...);
}

}  // namespace

int32_t CreateAccountServerContext(int32_t options) {
    return CreateLinkContext(AccountSessionState().link, options, kAccountParseCount, OnAccountServerClosed,
                             OnAccountServerRecord);
}

void DestroyAccountServerContext() { DestroyLinkContext(AccountSessionState().link); }
bool HasAccountServerContext() { return AccountSessionState().link.context != nullptr; }

int32_t ConnectAccountServer(const char* host, int32_t port) { return ConnectLink(AccountSessionState().link, host, port); }

void DisconnectAccountServer() {
    DisconnectLink(AccountSessionState().link);
    // On the login dialog after a return from character select, the list is loaded again first and
    // then redrawn from the result.
    if (IsLoginDialogOpen() && IsBackFromCharaSelect()) {
        LoadServerList();
        RefreshLoginServerList();
    }
}

int32_t CloseAccountServer() {
    // Raised before the disconnect, so close handling started by it can already see the request.
    AccountSessionState().link.closeRequested = 1;
    DisconnectAccountServer();
    return 0;
}

bool IsAccountServerConnected() { return IsLinkConnected(AccountSessionState().link); }
bool IsAccountServerWritable() { return IsLinkWritable(AccountSessionState().link); }
uint8_t GetAccountChannelType() { return AccountSessionState().channelType; }
void SetAccountChannelType(uint8_t type) { AccountSessionState().channelType = type; }

int32_t SendAccountServerVersion() { return SendAccountMsg<AccountVersionMsg>(kAccountProtocolVersion, kAccountClientId); }

int32_t SendAccountServerLogin(const char* user_id, const char* password_text, const uint8_t hardware_address[6],
                               uint32_t login_flag) {
    return SendLinkLogin(AccountSessionState().link, kAccountMsgLogin, user_id, password_text, hardware_address, login_flag);
}

int32_t SendAccountServerPortalLogin(const char* id_text, const char* password_text, char code, uint8_t value) {
    // The cast through signed char gives the same number whether plain char is signed or not: byte
    // 0xF0 becomes -16, and 65 stays 65.
    return SendAccountMsg<AccountPortalLoginMsg>(TextField(id_text), TextField(password_text),
                                                 static_cast<int32_t>(static_cast<signed char>(code)), value);
}

int32_t SendAccountMessage47() { return SendAccountMsg<AccountNotice47Msg>(); }
int32_t SendAccountMessage49() { return SendAccountMsg<AccountNotice49Msg>(); }

int32_t SendGuestIdRequest(const char* text) {
    return SendAccountMsg<AccountGuestIdRequestMsg>(kAccountProtocolVersion, TextField(text));
}

int32_t SendAccountServerKeepAlive() { return SendAccountMsg<AccountKeepAliveMsg>(0); }

int OnAccountServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    // An invalid record is dropped with 0 and never reaches the parser.
    if (!IsValidMessageRecord(record, length)) return 0;
    return ParseAccountServerMessage(NmwConnHandle{conn, serial}, record, length);
}

int32_t ParseAccountServerMessage(NmwConnHandle connection, const uint8_t* record, int length) {
    // No error hook is given, so an unknown id or unreadable fields are dropped silently.
    return DispatchRecord(AccountRecvTable(), nullptr, connection, record, length);
}

void OnAccountServerClosed(conn_t* conn, uint32_t serial, int) {
    ServerLink& link = AccountSessionState().link;
    // Both handle and serial must match the current link. Otherwise a late close of an earlier
    // connection would be reported as the loss of the present one.
    if (!IsLinkConnection(link, conn, serial)) return;
    ReportLinkClosed(link);
}
