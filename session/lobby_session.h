#pragma once
// The lobby-server session: version check, challenge login, the hand-over to
// the game server chosen for the selected character and the lobby side of a
// game-server change. The connection stays open during play.
#include <cstdint>

#include "nmw/conn.h"
#include "session/lobby_msg_ids.h"
#include "session/message_layout.h"

struct RecordArgs;

constexpr uint32_t kLobbyProtocolVersion = 1018;
// Identifies this client build to the lobby server.
constexpr uint32_t kLobbyClientId = 0x4C4F4231;
constexpr int32_t kLobbyParseCount = 90;

// Lamps of the lobby on the desktop.
constexpr int32_t kLampLobbyConnection = 0;
constexpr int32_t kLampLobbyLogin = 1;

int32_t CreateLobbyServerContext(int32_t options);
void DestroyLobbyServerContext();
// Told when the lobby's context is made (true) and destroyed (false): what
// sends over the lobby only while it has a context (the ring emblems) hears
// it here. One listener; nullptr for none.
using LobbyContextListener = void (*)(bool created);
void SetLobbyContextListener(LobbyContextListener listener);
bool HasLobbyServerContext();
int32_t ConnectLobbyServer(const char* host, int32_t port);
void DisconnectLobbyServer();
int32_t LogoutLobbyServer();
bool IsLobbyServerConnected();
bool IsLobbyServerWritable();
// The lobby connection the client dropped is still being freed.
bool IsLobbyServerClosing();

// The lobby's state word (1 idle, 2 version sent, 4 challenge, 8 logged in, 16 refused).
int32_t& LobbyLoginState();
// The character slot last sent with message 167.
int8_t GetSelectedCharaSlot();
void SetSelectedCharaSlot(int8_t slot);
// The map id the server-change sequence records for the next game server.
int32_t& LobbyServerChangeMapId();

// Senders: 0 sent, -1 no connection or no room, -2 a field over its bound,
// another negative code when the middleware refused the record.
int32_t SendLobbyServerVersion();
// Digest over the lobby challenge pair and the password text; lamp 1 := 1.
int32_t SendLobbyServerLogin(const char* user_id, const char* password_text, const uint8_t hardware_address[6],
                             uint32_t token_flag);
int32_t SendLobbyPortalLogin(const char* user_id, const char* password_text, char letter, uint8_t code);
int32_t SendLobbyServerKeepAlive();
int32_t SendLobbyGameLoginNotice(int32_t slot);
int32_t SendLobbyServerChangeRequest();
int32_t SendLobbyGameServerRequest(uint32_t map_id);
// Sends message M (lobby_msg_ids.h) on the lobby connection with one value
// per field value; results as record_writer.h.
NmwConnHandle LobbyConnection();
template <class M, class... A>
int32_t SendLobbyMsg(A&&... values) {
    return SendMsg<M>(LobbyConnection(), kSessionRecordBufferSize, static_cast<A&&>(values)...);
}

// Context callbacks.
int OnLobbyServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length);
void OnLobbyServerClosed(conn_t* conn, uint32_t serial, int reason);

// Handlers of the session's messages.
int32_t OnLobbyServerProtocolVersion(const RecordView<LobbyVersionAnswerMsg>& msg);    // 2
int32_t OnLobbyServerChallenge(const RecordView<LobbyChallengeMsg>& msg);              // 30
int32_t OnLobbyGuestLoginResult(const RecordView<LobbyGuestLoginResultMsg>& msg);      // 32
int32_t OnLobbyGameEntryReady(const RecordView<LobbyGameEntryReadyMsg>& msg);          // 43
int32_t OnLobbyServerChangeAnswer(const RecordView<LobbyServerChangeAnswerMsg>& msg);  // 49
int32_t OnGameServerAddress(const RecordView<LobbyGameServerAddressMsg>& msg);         // 51
int32_t OnLobbyServerLoginResult(const RecordView<LobbyLoginResultMsg>& msg);          // 281
// 261: the game server is asked for the ring emblems (game message 6878).
int32_t OnLobbyRingEmblemRelay(const RecordView<LobbyRingEmblemRelayMsg>& msg);
