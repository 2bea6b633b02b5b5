#include "session/entry_ready_send.h"

#include "nmw/pack.h"
#include "session/game_session.h"

int32_t SendGameEntryReady(int32_t slot, bool serverChange) {
    uint8_t record[8];
    int n = nmw_push_u16(record, 0, sizeof(record), kGameMsgEntryReady);
    n = nmw_push_u32(record, n, sizeof(record), 0);
    n = nmw_push_u8(record, n, sizeof(record), static_cast<uint8_t>(slot));
    n = nmw_push_u8(record, n, sizeof(record), serverChange ? 1 : 0);
    return SendGameServerRecord(record, n);
}
