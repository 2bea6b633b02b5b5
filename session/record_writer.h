#pragma once
// The sending half of the record layouts: the values of one message are
// written after its id, field by field as its layout says, into a buffer of
// the session's record size, and the record goes out only when the
// connection has room for all of it. Every session (game, lobby, account)
// sends through here, so every sender reports the same results:
//    0  the record was handed to the middleware
//   -1  the connection's free send space is smaller than the record (also
//       when there is no connection)
//   -2  an array or byte field over its cap, or a field that does not fit
//       the record buffer
//   any other negative code a push or the middleware returned, unchanged.
// Nothing is sent on any failure.
#include <cstdint>

#include "nmw/conn.h"
#include "session/record_layout.h"

// Record buffer sizes: game senders build in 32768 bytes, lobby and account
// senders in 65536.
inline constexpr int kGameRecordBufferSize = 32768;
inline constexpr int kSessionRecordBufferSize = 65536;

inline constexpr int32_t kSendNoRoom = -1;
inline constexpr int32_t kSendOverCap = -2;

// One value handed to a field: scalars in `value`; byte fields and arrays
// as `data` and an element count. A string list is sent from an array of
// zero-ended texts.
struct SendArg {
    uint64_t value = 0;
    const void* data = nullptr;
    int32_t count = 0;
};

// Writes the fields from `position` on; the position after the last field,
// or the first failure (-2 over a cap or past the buffer, a push's code, -2
// when the values do not match the layout's count).
int WriteRecordFields(const RecordField* fields, int fieldCount, const SendArg* args, int argCount, uint8_t* buffer,
                      int capacity, int position);

// Builds the record (id, then the fields) in a buffer of `bufferSize` bytes
// (at most 65536) and sends it on the connection with the results above.
int32_t SendLayoutRecord(NmwConnHandle connection, int bufferSize, uint16_t id, const RecordField* fields,
                         int fieldCount, const SendArg* args, int argCount);

// Sends finished record bytes: -1 without room, the middleware's code when
// it refuses them, else 0 (a negative length is returned unchanged).
int32_t SendRecordBytes(NmwConnHandle connection, const uint8_t* record, int32_t length);
