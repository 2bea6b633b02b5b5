#pragma once
// The account, lobby and game server sessions as the shell uses them.
#include <cstdint>

// Session state of a logged-in session.
constexpr int32_t kSessionLoggedIn = 8;

struct SessionStateBlock {
    int32_t accountState = 0;
    int32_t lobbyState = 0;
    int32_t gameState = 0;
    float runningTime = 0;  // seconds; the root task adds each frame's time
};
SessionStateBlock& GetSessionStateBlock();

// Middleware contexts of the three sessions, created at start-up and freed at shutdown.
int32_t CreateAccountServerContext(int32_t connections);
int32_t CreateLobbyServerContext(int32_t connections);
int32_t CreateGameServerContext(int32_t connections);
void DestroyAccountServerContext();
void DestroyLobbyServerContext();
void DestroyGameServerContext();
bool HasAccountServerContext();
bool HasLobbyServerContext();
bool HasGameServerContext();

void LogoutGameServer();
int32_t CloseLobbySession();
int32_t CloseAccountSession();
void DisconnectGameServer();
void DisconnectLobbyServer();
void DisconnectAccountServer();

void SendAccountServerKeepAlive();
void SendLobbyServerKeepAlive();
void SendGameServerKeepAlive();
void RunDelayedGameSends();

bool IsGameServerConnected();
bool IsLobbyServerConnected();
bool IsAccountServerConnected();
