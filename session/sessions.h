#pragma once
// The account, lobby and game server sessions as the shell uses them.
#include <cstdint>

#include "session/game_session.h"

// Session state words (one per server kind).
constexpr int32_t kSessionIdle = 1;
constexpr int32_t kSessionVersionSent = 2;
constexpr int32_t kSessionLoginUnderWay = 4;
constexpr int32_t kSessionLoggedIn = 8;
constexpr int32_t kSessionRefused = 16;

struct SessionStateBlock {
    int32_t accountState = 0;
    int32_t lobbyState = 0;
    int32_t gameState = 0;
    float runningTime = 0;  // game clock: seconds since the game login result; the root task adds each frame's time
};
SessionStateBlock& GetSessionStateBlock();

#include "session/account_session.h"
#include "session/lobby_session.h"

// The shell's names for the client's own close of the lobby (its logout) and
// of the account server.
int32_t CloseLobbySession();
int32_t CloseAccountSession();

// Per-frame work of the game session after the poll (the character detail queue).
void RunDelayedGameSends();
