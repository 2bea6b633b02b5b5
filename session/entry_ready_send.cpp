/*
 * Sends the chosen slot with the server-change flag reduced to 0 or 1.
 */
#include "session/entry_ready_send.h"

#include "session/game_send_layouts.h"
#include "session/game_session.h"

int32_t SendGameEntryReady(int32_t slot, bool serverChange) {
    return SendGameMsg<EntryReadyMsg>(0, slot, serverChange ? 1 : 0);
}
