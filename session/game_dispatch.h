#pragma once
// Receive dispatch of server records: one table row per message id with the
// id's field layout and its handler. The game server's table is one instance;
// the rows of further ids are added to that table, not as new code paths.
#include <cstdint>

#include "nmw/conn.h"
#include "session/record_layout.h"

// A handler gets the connection handle and the fields in wire order; its
// result goes back to the middleware (negative closes the connection).
using RecvHandler = int32_t (*)(const RecordArgs& args);

// What a row does with a record whose fields read.
enum class RecvUse : uint8_t {
    Handled,  // calls the handler
    Pending,  // no handler built yet: dropped with 0
    Ignored,  // the client never acts on this message: dropped with 0
};

struct RecvRow {
    uint16_t id;
    const RecordField* fields;
    uint8_t fieldCount;
    RecvHandler handler;  // null unless the row is Handled
    RecvUse use;
};

struct RecvTable {
    const RecvRow* rows;  // sorted by id, each id once
    int32_t count;
};

// Parse-error hook: (connection, code) -> result.
using RecvErrorHook = int32_t (*)(NmwConnHandle conn, int32_t code);

// Code handed to the error hook for an id without a row.
inline constexpr int32_t kRecvNoEntry = -65;

const RecvRow* FindRecvRow(const RecvTable& table, uint16_t id);

// Reads the id at bytes 0-1 and the row's fields from byte 2, then calls the
// row's handler and returns its result. A record shorter than 2 bytes, an id
// without a row or fields that do not read give 0 and call no handler; the
// hook (when given) gets -65 for a missing row and the reader's code for a
// failed field unless that code is -46.
int32_t DispatchRecord(const RecvTable& table, RecvErrorHook hook, NmwConnHandle conn, const uint8_t* record,
                       int32_t length);

// The game server's receive table and parser.
const RecvTable& GameRecvTable();
int32_t ParseGameServerMessage(conn_t* conn, uint32_t serial, const uint8_t* record, int32_t length);
// The game parser's error hook: ignores its arguments and returns 0.
int32_t OnGameParseError(NmwConnHandle conn, int32_t code);
