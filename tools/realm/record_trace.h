#pragma once
// Short names of the records the realm speaks, and the trace that prints
// every record a peer receives or sends, one line each:
//   "game <- 3999 AttackRequest (8 bytes) 00 00 27 11 00 05"
//   "game -> 4001 AttackResult (47 bytes) 00 00 03 e9 00 00 27 11 00 00 00 00 .."
// ("<-" from the client, "->" to it), with the first twelve bytes after the
// id in hex. The trace is off until switched on
// (vyr_realm --trace 1).
#include <cstddef>
#include <cstdint>

namespace realm {

enum class RecordServer { Account, Lobby, Game };

// The record's name from the client's send operations and receive handlers;
// "?" for an id the realm does not know.
const char* RecordName(RecordServer server, bool toServer, uint16_t id);

void SetRecordTrace(bool on);
bool RecordTraceOn();
// Prints the trace line of a record (its first two bytes the id, big-endian)
// when the trace is on; records under two bytes print as id 0.
void TraceRecord(RecordServer server, bool toServer, const uint8_t* record, size_t length);

}  // namespace realm
