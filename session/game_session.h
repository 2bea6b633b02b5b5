#pragma once
// The game-server session: the game server's middleware context, the one
// connection every game sender writes to, the own-close and NPC-access
// flags, the game state word, the challenge pair and the game clock. Main
// thread only; its callbacks run inside the frame's middleware poll.
#include <cstdint>

#include "nmw/conn.h"
#include "session/game_msg_ids.h"
#include "session/message_layout.h"
#include "session/record_writer.h"
#include "session/server_link.h"

// Protocol version of the game server and the number this client build
// identifies itself with after it.
inline constexpr uint32_t kGameProtocolVersion = 1057;
inline constexpr uint32_t kGameClientIdNumber = 0x47414D45;
inline constexpr int kGameParseCount = 180;

// The last move sent: its map cell and direction sector.
struct GameMoveFilter {
    bool sent = false;
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t sector = 0;
};

struct GameSession {
    ServerLink link;  // context, connection, own-close flag and the challenge pair
    int32_t npcAccess = 0;
    GameMoveFilter lastMove;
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

// Senders (results as record_writer.h): finished record bytes on the game
// connection or on a given one (a negative length is passed through), and a
// typed message M (game_send_layouts.h) with one value per field value.
int32_t SendGameServerRecord(const uint8_t* record, int32_t length);
int32_t SendGameServerRecordOn(NmwConnHandle conn, const uint8_t* record, int32_t length);
template <class M, class... A>
int32_t SendGameMsgOn(NmwConnHandle conn, A&&... values) {
    return SendMsg<M>(conn, kGameRecordBufferSize, static_cast<A&&>(values)...);
}
template <class M, class... A>
int32_t SendGameMsg(A&&... values) {
    return SendGameMsgOn<M>(GetGameSession().link.connection, static_cast<A&&>(values)...);
}
int32_t SendGameServerVersion();
int32_t SendGameServerKeepAlive();
int32_t SendLogoutRequest(int32_t mode);
int32_t SendCharaDetailRequest(NmwConnHandle conn, uint32_t charaId);

// Context callbacks.
int OnGameServerRecord(conn_t* conn, uint32_t serial, const unsigned char* record, int length);
void OnGameServerClosed(conn_t* conn, uint32_t serial, int reason);
