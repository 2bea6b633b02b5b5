/*
 * Passes each lobby record to the shared dispatcher with the lobby's own table.
 */
#include "session/lobby_dispatch.h"

#include "session/game_dispatch.h"

int32_t ParseLobbyServerMessage(NmwConnHandle connection, const uint8_t* record, int32_t length) {
    return DispatchRecord(LobbyRecvTable(), nullptr, connection, record, length);
}
