#pragma once
// The account-server session: protocol version, challenge login, the account's
// kind, the server list and guest ids.
#include <cstddef>
#include <cstdint>

#include "nmw/conn.h"
#include "session/account_msg_ids.h"

constexpr uint32_t kAccountProtocolVersion = 1000;
// Identifies this client build to the account server.
constexpr uint32_t kAccountClientId = 0x56415231;
constexpr int32_t kAccountParseCount = 90;

int32_t CreateAccountServerContext(int32_t options);
void DestroyAccountServerContext();
bool HasAccountServerContext();
int32_t ConnectAccountServer(const char* host, int32_t port);
void DisconnectAccountServer();
int32_t CloseAccountServer();
bool IsAccountServerConnected();
bool IsAccountServerWritable();

// Senders: 0 sent, -1 no connection or no room, -2 a field over its bound,
// another negative code when the middleware refused the record.
int32_t SendAccountServerVersion();
// The digest is made from the account challenge pair and the password text
// (the MD5 hex text of the password, or the single-sign-on text).
int32_t SendAccountServerLogin(const char* user_id, const char* password_text, const uint8_t hardware_address[6],
                               uint32_t login_flag);
int32_t SendAccountServerPortalLogin(const char* id_text, const char* password_text, char code, uint8_t value);
int32_t SendAccountMessage47();
int32_t SendAccountMessage49();
// `text` is the UTF-8 guest-id request text with its zero byte.
int32_t SendGuestIdRequest(const char* text);
int32_t SendAccountServerKeepAlive();

// Callbacks of the account context.
int OnAccountServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length);
void OnAccountServerClosed(conn_t* conn, uint32_t serial, int reason);
int32_t ParseAccountServerMessage(NmwConnHandle connection, const uint8_t* record, int length);

// The account's kind from message 32.
uint8_t GetAccountChannelType();
// Sets the channel type as the log-in result does (tests, local sessions).
void SetAccountChannelType(uint8_t type);
// The receive table (one row per message id).
struct RecvTable;
const RecvTable& AccountRecvTable();

// Handlers of the account messages.
int32_t OnAccountServerProtocolVersion(const RecordView<AccountVersionAnswerMsg>& f);  // 2
int32_t OnAccountServerChallenge(const RecordView<AccountChallengeMsg>& f);            // 30
int32_t OnAccountGuestLoginResult(const RecordView<AccountGuestLoginResultMsg>& f);    // 32
int32_t OnAccountServerLoginResult(const RecordView<AccountLoginResultMsg>& f);        // 36
int32_t OnAccountMessage48(const RecordView<AccountQuery48Msg>& f);                    // 48
int32_t OnServerListClear(const RecordView<AccountServerListClearMsg>& f);             // 50
int32_t OnServerListEntry(const RecordView<AccountServerListEntryMsg>& f);             // 51
int32_t OnServerListEnd(const RecordView<AccountServerListEndMsg>& f);                 // 52
int32_t OnGuestIdResult(const RecordView<AccountGuestIdResultMsg>& f);                 // 54
