/*
 * Holds the one session state block and passes the shell's close calls on to the lobby and account
 * sessions.
 */
#include "session/sessions.h"

namespace {

SessionStateBlock g_states;

}  // namespace

SessionStateBlock& GetSessionStateBlock() { return g_states; }


int32_t CloseLobbySession() { return LogoutLobbyServer(); }
int32_t CloseAccountSession() { return CloseAccountServer(); }


