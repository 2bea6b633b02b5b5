#include "session/account_session.h"

#include "app/guest_limit.h"
#include "app/logout_sequence.h"
#include "app/settings/server_list.h"
#include "nmw/proto.h"
#include "core/text/text_table.h"
#include "session/game_dispatch.h"
#include "session/recv_row.h"
#include "session/login_result_text.h"
#include "session/record_builder.h"
#include "session/server_link.h"
#include "session/sessions.h"
#include "windows/login/chara_select.h"
#include "windows/login/guest_id_window.h"
#include "windows/login/login_dlg.h"

namespace {

struct AccountSession {
    ServerLink link;
    uint8_t channelType = 0;
};

AccountSession& Session() {
    static AccountSession session;
    return session;
}

int32_t& AccountState() { return GetSessionStateBlock().accountState; }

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
        return SendAccountMessage47();
    }
    ShowSessionBox(LoginResultText(result, ReceivedText(detail, kDetailChars).c_str()));
    AccountState() = kSessionRefused;
    DropConnection(connection);
    return 0;
}

int32_t OnAccountServerProtocolVersion(const RecordArgs& f) {
    if (f.U32(0) != kAccountProtocolVersion) {
        ShowSessionBox(LookupTextF("GAME_SMSG_LOGIN_ERR_PROTO_VERSION"));
        DisconnectAccountServer();
        AccountState() = kSessionRefused;
    }
    return 0;
}

int32_t OnAccountServerChallenge(const RecordArgs& f) {
    TakeChallenge(Session().link, f.I32(0), f.I32(1));
    AccountState() = kSessionLoginUnderWay;
    return 0;
}

int32_t OnAccountGuestLoginResult(const RecordArgs& f) {
    AccountLoginResult(f.conn, f.I32(0), nullptr, 0, "");
    SetGuestIdLimit(f.U32(2), f.I32(3));
    Session().channelType = static_cast<uint8_t>(f.U32(4));
    LoadTitleImages();
    return 0;
}

int32_t OnAccountServerLoginResult(const RecordArgs& f) {
    return AccountLoginResult(f.conn, f.I32(0), f.Bytes(2), f.Count(2), f.Text(3));
}

int32_t OnAccountMessage48(const RecordArgs& f) {
    if (f.U32(0) != 0) {
        SendAccountMessage47();
    } else {
        SendAccountMessage49();
    }
    return 0;
}

int32_t OnServerListClear(const RecordArgs&) {
    GetAccountServerTable().Clear();
    return 0;
}

// Entries past the table's 64 are dropped; the name and the address are cut
// to their fields.
int32_t OnServerListEntry(const RecordArgs& f) {
    GetAccountServerTable().Add(ReceivedText(f.Text(0), kServerNameChars),
                                ReceivedText(f.Text(1), sizeof(ServerListEntry::addressList)));
    return 0;
}

int32_t OnServerListEnd(const RecordArgs&) {
    if (CLoginDlg* dialog = GetLoginDlg()) dialog->RefreshServerList();
    return 0;
}

int32_t OnGuestIdResult(const RecordArgs& f) {
    DisconnectAccountServer();
    const int32_t code = f.I32(0);
    if (code == 0) {
        GetGuestIdWindow().SetResult(ReceivedText(f.Text(1), kGuestTextChars).c_str(),
                                     ReceivedText(f.Text(2), kGuestTextChars).c_str());
    } else if (code < 0) {
        GetGuestIdWindow().ResetToInput();
        if (code != kGuestIdServerText) {
            ShowSessionBox(LookupTextF("GAME_GUESTID_REQ_RESULT_%lld", -static_cast<long long>(code)));
            return 0;
        }
    } else {
        return 0;
    }
    ShowSessionBox(ReceivedText(f.Text(3), kGuestMessageChars));
    return 0;
}

constexpr RecordField kTwoU32[] = {FU32(2)};
constexpr RecordField kBytes200[] = {FBytes(200)};
constexpr RecordField kOneU32[] = {FU32()};
constexpr RecordField kGuestLoginFields[] = {FU32(4), FU8()};
constexpr RecordField kLoginResultFields[] = {FU32(2), FBytes(64), FBytes(32)};
constexpr RecordField kServerEntryFields[] = {FBytes(64), FBytes(512)};
constexpr RecordField kGuestIdFields[] = {FU32(), FBytes(64), FBytes(64), FBytes(512)};

// Sorted by id.
constexpr RecvRow kAccountRows[] = {
    MakeRecvRow(kAccountMsgVersionAnswer, kTwoU32, OnAccountServerProtocolVersion),
    MakeRecvRow(4, kBytes200, nullptr),
    MakeRecvRow(11, kOneU32, nullptr),
    MakeRecvRow(kAccountMsgChallenge, kTwoU32, OnAccountServerChallenge),
    MakeRecvRow(kAccountMsgGuestLoginResult, kGuestLoginFields, OnAccountGuestLoginResult),
    MakeRecvRow(kAccountMsgLoginResult, kLoginResultFields, OnAccountServerLoginResult),
    MakeRecvRow(kAccountMsgQuery48, kOneU32, OnAccountMessage48),
    MakeRecvRow(kAccountMsgServerListClear, OnServerListClear),
    MakeRecvRow(kAccountMsgServerListEntry, kServerEntryFields, OnServerListEntry),
    MakeRecvRow(kAccountMsgServerListEnd, OnServerListEnd),
    MakeRecvRow(kAccountMsgGuestIdResult, kGuestIdFields, OnGuestIdResult),
};
constexpr RecvTable kAccountTable{kAccountRows, static_cast<int32_t>(std::size(kAccountRows))};

int32_t SendBuilt(const RecordBuilder& builder) { return builder.Send(Session().link.connection); }

}  // namespace

const RecvTable& AccountRecvTable() { return kAccountTable; }

int32_t CreateAccountServerContext(int32_t options) {
    return CreateLinkContext(Session().link, options, kAccountParseCount, OnAccountServerClosed,
                             OnAccountServerRecord);
}

void DestroyAccountServerContext() { DestroyLinkContext(Session().link); }
bool HasAccountServerContext() { return Session().link.context != nullptr; }

int32_t ConnectAccountServer(const char* host, int32_t port) { return ConnectLink(Session().link, host, port); }

void DisconnectAccountServer() {
    DisconnectLink(Session().link);
    if (GetLoginDlg() != nullptr && IsBackFromCharaSelect()) {
        LoadServerList();
        GetLoginDlg()->RefreshServerList();
    }
}

int32_t CloseAccountServer() {
    Session().link.closeRequested = 1;
    DisconnectAccountServer();
    return 0;
}

bool IsAccountServerConnected() { return IsLinkConnected(Session().link); }
bool IsAccountServerWritable() { return IsLinkWritable(Session().link); }
uint8_t GetAccountChannelType() { return Session().channelType; }
void SetAccountChannelType(uint8_t type) { Session().channelType = type; }

int32_t SendAccountServerVersion() {
    RecordBuilder b(kAccountMsgVersion);
    b.U32(kAccountProtocolVersion).U32(kAccountClientId);
    return SendBuilt(b);
}

int32_t SendAccountServerLogin(const char* user_id, const char* password_text, const uint8_t hardware_address[6],
                               uint32_t login_flag) {
    return SendLinkLogin(Session().link, kAccountMsgLogin, user_id, password_text, hardware_address, login_flag);
}

int32_t SendAccountServerPortalLogin(const char* id_text, const char* password_text, char code, uint8_t value) {
    RecordBuilder b(kAccountMsgPortalLogin);
    b.Text(id_text, 64).Text(password_text, 64);
    b.U32(static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(code)))).U8(value);
    return SendBuilt(b);
}

int32_t SendAccountMessage47() { return SendBuilt(RecordBuilder(kAccountMsgNotice47)); }
int32_t SendAccountMessage49() { return SendBuilt(RecordBuilder(kAccountMsgNotice49)); }

int32_t SendGuestIdRequest(const char* text) {
    RecordBuilder b(kAccountMsgGuestIdRequest);
    b.U32(kAccountProtocolVersion).Text(text, 256);
    return SendBuilt(b);
}

int32_t SendAccountServerKeepAlive() {
    RecordBuilder b(kAccountMsgKeepAlive);
    b.U32(0);
    return SendBuilt(b);
}

int OnAccountServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length) {
    if (!IsValidMessageRecord(record, length)) return 0;
    return ParseAccountServerMessage(NmwConnHandle{conn, serial}, record, length);
}

int32_t ParseAccountServerMessage(NmwConnHandle connection, const uint8_t* record, int length) {
    return DispatchRecord(kAccountTable, nullptr, connection, record, length);
}

void OnAccountServerClosed(conn_t* conn, uint32_t serial, int) {
    ServerLink& link = Session().link;
    if (!IsLinkConnection(link, conn, serial)) return;
    ReportLinkClosed(link);
}
