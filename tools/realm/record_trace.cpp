/*
 * Prints one line per record to standard output while a process-wide switch is on, and returns at
 * once while it is off.
 */
#include <cstdio>
#include <string>

#include "tools/realm/record_trace.h"

namespace realm {

namespace {

bool g_trace = false;
constexpr size_t kTracedBytes = 12;

const char* ServerLabel(RecordServer server) {
    switch (server) {
        case RecordServer::Account: return "account";
        case RecordServer::Lobby: return "lobby";
        case RecordServer::Game: return "game";
    }
    return "?";
}

}  // namespace

void SetRecordTrace(bool on) { g_trace = on; }
bool RecordTraceOn() { return g_trace; }

void TraceRecord(RecordServer server, bool toServer, const uint8_t* record, size_t length) {
    if (!g_trace) return;
    // Big-endian: 0f 9f gives 3999. The null and length tests come before the bytes are read.
    const uint16_t id = record != nullptr && length >= 2 ? static_cast<uint16_t>(record[0] << 8 | record[1]) : 0;
    // The first fields' bytes after the id, enough to tell a target or a flag.
    std::string fields;
    for (size_t i = 2; record != nullptr && i < length && i < 2 + kTracedBytes; ++i) {
        // Room for a space, two digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", record[i]);
        fields += hex;
    }
    // Marks a cut line: 14 bytes still fit whole, 15 do not.
    if (length > 2 + kTracedBytes) fields += " ..";
    std::printf("%s %s %u %s (%zu bytes)%s\n", ServerLabel(server), toServer ? "<-" : "->", id,
                RecordName(server, toServer, id), length, fields.c_str());
    // Flushed per line so that a piped trace keeps up with the run.
    std::fflush(stdout);
}

}  // namespace realm
