#pragma once
// The game-server session: the game server's middleware context, the one
// connection every game sender writes to, the own-close and NPC-access
// flags, the game state word, the challenge pair and the game clock. Main
// thread only; its callbacks run inside the frame's middleware poll.
#include <cstdint>

#include "nmw/conn.h"
#include "session/server_link.h"

// Protocol version of the game server and the number this client build
// identifies itself with after it.
inline constexpr uint32_t kGameProtocolVersion = 1057;
inline constexpr uint32_t kGameClientIdNumber = 0x47414D45;
inline constexpr int kGameParseCount = 180;
// Game senders build their records in a buffer of this size.
inline constexpr int kGameSendBufferSize = 32768;

// Game message ids of the session.
enum : uint16_t {
    kGameMsgVersion = 10,
    kGameMsgVersionAnswer = 11,
    kGameMsgChallengeAck = 13,
    kGameMsgChallenge = 15,
    kGameMsgLogin = 16,
    kGameMsgLoginResult = 17,
    kGameMsgLogoutDone = 29,
    kGameMsgLogout = 30,
    kGameMsgLogoutRequest = 31,
    kGameMsgLoginLampOff = 35,
    kGameMsgKeepAlive = 50,
    kGameMsgKeepAliveAnswer = 51,
    kGameMsgCharaDetailRequest = 524,
    kGameMsgEventEnd = 1501,
    kGameMsgPortalLogin = 10050,
    kGameMsgPortalLoginResult = 10051,
};


struct GameSession {
    ServerLink link;  // context, connection and own-close flag
    int32_t npcAccess = 0;
    int32_t challenge[2] = {0, 0};
    int32_t clockBase = 0;
};
GameSession& GetGameSession();

int32_t CreateGameServerContext(int32_t options);
void DestroyGameServerContext();
bool HasGameServerContext();
int32_t ConnectGameServer(const char* host, int32_t port);
void DisconnectGameServer();
void LogoutGameServer();
bool IsGameServerConnected();
bool IsGameServerWritable();

// The game state word (idle 1, version sent 2, login under way 4, logged in
// 8, refused 16).
int32_t GetGameLoginState();
void SetGameLoginState(int32_t state);
// Server time: the login result's base plus the whole seconds elapsed since.
int32_t GetGameServerTime();

// Senders: 0 sent, -1 no connection or no room, -2 a field over its cap.
int32_t SendGameServerRecord(const uint8_t* record, int32_t length);
// The same on a given connection (a negative length is passed through).
int32_t SendGameServerRecordOn(NmwConnHandle conn, const uint8_t* record, int32_t length);
int32_t SendGameServerVersion();
int32_t SendGameServerKeepAlive();
int32_t SendLogoutRequest(int32_t mode);
int32_t SendCharaDetailRequest(NmwConnHandle conn, uint32_t charaId);

// Context callbacks.
int OnGameServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length);
void OnGameServerClosed(conn_t* conn, uint32_t serial, int reason);
