/*
 * Ends a logout: the account server is told first, and the game and lobby connections are dropped
 * last.
 */
#include "app/complete_logout.h"

#include "app/desktop/desktop.h"
#include "app/logout_sequence.h"
#include "session/account_session.h"
#include "session/sessions.h"

void CompleteLogout() {
    SendAccountMessage47();
    ResetLogoutSequence();
    GetDesktop().StartFade(1, 1.0f, 0, 0);
    DisconnectGameServer();
    DisconnectLobbyServer();
}
