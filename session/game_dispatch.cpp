/*
 * Turns a raw record into a handler call: the id selects a table row, the row's layout turns the
 * bytes into arguments, and the row's handler receives them. The game and account parsers share
 * DispatchRecord and differ in the table and error hook they pass.
 */
#include "session/game_dispatch.h"

#include <algorithm>

namespace {

constexpr int32_t kTooShort = -46;

}  // namespace

const RecvRow* FindRecvRow(const RecvTable& table, uint16_t id) {
    const RecvRow* end = table.rows + table.count;
    const RecvRow* row = std::lower_bound(table.rows, end, id, [](const RecvRow& r, uint16_t v) { return r.id < v; });
    // The search yields the first id not below the wanted one, so equality must still be checked.
    return row != end && row->id == id ? row : nullptr;
}

int32_t DispatchRecord(const RecvTable& table, RecvErrorHook hook, NmwConnHandle conn, const uint8_t* record,
                       int32_t length) {
    if (record == nullptr || length < 2) return 0;
    // High byte first: bytes 0x01 and 0xFD give id 509.
    const uint16_t id = static_cast<uint16_t>(record[0] << 8 | record[1]);
    const RecvRow* row = FindRecvRow(table, id);
    if (row == nullptr) {
        if (hook != nullptr) hook(conn, kRecvNoEntry);
        return 0;
    }
    // Arena and arguments end with this call, so a handler must copy whatever it keeps.
    RecordArena arena;
    RecordArgs args;
    args.conn = conn;
    const int pos = ReadRecordFields(row->fields, row->fieldCount, record, length, 2, arena, args);
    if (pos < 0) {
        if (hook != nullptr && pos != kTooShort) hook(conn, pos);
        return 0;
    }
    return row->use == RecvUse::Handled && row->handler != nullptr ? row->handler(args) : 0;
}

int32_t ParseGameServerMessage(conn_t* conn, uint32_t serial, const uint8_t* record, int32_t length) {
    return DispatchRecord(GameRecvTable(), OnGameParseError, NmwConnHandle{conn, serial}, record, length);
}

int32_t OnGameParseError(NmwConnHandle, int32_t) { return 0; }
