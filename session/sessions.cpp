#include "session/sessions.h"

namespace {

SessionStateBlock g_states;

// No connection is ever opened in this build: the sessions only keep their
// contexts, and every sender finds its session not connected.
struct Contexts {
    bool account = false;
    bool lobby = false;
    bool game = false;
};
Contexts g_contexts;

}  // namespace

SessionStateBlock& GetSessionStateBlock() { return g_states; }

int32_t CreateAccountServerContext(int32_t) {
    g_contexts.account = true;
    return 0;
}
int32_t CreateLobbyServerContext(int32_t) {
    g_contexts.lobby = true;
    return 0;
}
int32_t CreateGameServerContext(int32_t) {
    g_contexts.game = true;
    return 0;
}
void DestroyAccountServerContext() { g_contexts.account = false; }
void DestroyLobbyServerContext() { g_contexts.lobby = false; }
void DestroyGameServerContext() { g_contexts.game = false; }
bool HasAccountServerContext() { return g_contexts.account; }
bool HasLobbyServerContext() { return g_contexts.lobby; }
bool HasGameServerContext() { return g_contexts.game; }

void LogoutGameServer() {}
int32_t CloseLobbySession() {
    DisconnectLobbyServer();
    return 0;
}
int32_t CloseAccountSession() {
    DisconnectAccountServer();
    return 0;
}
void DisconnectGameServer() {}
void DisconnectLobbyServer() {}
void DisconnectAccountServer() {}

void SendAccountServerKeepAlive() {}
void SendLobbyServerKeepAlive() {}
void SendGameServerKeepAlive() {}
void RunDelayedGameSends() {}

bool IsGameServerConnected() { return false; }
bool IsLobbyServerConnected() { return false; }
bool IsAccountServerConnected() { return false; }
