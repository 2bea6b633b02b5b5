#pragma once
// Receive dispatch of the lobby server: one table row per message id with its
// field layout and its handler. The table, which names every handler, is
// protocol/lobby_recv_table.cpp; the lobby features add their rows there.
#include <cstdint>

#include "nmw/conn.h"

struct RecvTable;

const RecvTable& LobbyRecvTable();
// Reads the record's id and fields and calls the id's handler: a record under
// 2 bytes, an id without a row or fields that do not read give 0 and call
// nothing; otherwise the handler's result (negative closes the connection).
int32_t ParseLobbyServerMessage(NmwConnHandle connection, const uint8_t* record, int32_t length);
