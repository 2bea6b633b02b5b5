/*
 * Builds an outgoing record from a layout table and a flat list of values, then hands it to the
 * middleware in one call. SendLayoutRecord pushes the id, lets WriteRecordFields add the fields,
 * and passes the end position or the negative code to SendRecordBytes, which sends the bytes or
 * returns the code. Position and error share one int, so a negative must be tested for before the
 * next push.
 */
#include "session/record_writer.h"

#include <algorithm>

#include "nmw/pack.h"
#include "nmw/proto.h"

namespace {

constexpr int kLargestRecord = 65536;

int WriteScalar(FieldKind kind, uint64_t value, uint8_t* buffer, int capacity, int pos) {
    switch (kind) {
        case FieldKind::U8:
            return nmw_push_u8(buffer, pos, capacity, static_cast<uint8_t>(value));
        case FieldKind::U16:
            return nmw_push_u16(buffer, pos, capacity, static_cast<uint16_t>(value));
        case FieldKind::U32:
            return nmw_push_u32(buffer, pos, capacity, static_cast<uint32_t>(value));
        default:
            return nmw_push_u64(buffer, pos, capacity, value);
    }
}

int WriteCounted(const RecordField& f, const SendArg& a, uint8_t* buffer, int capacity, int pos) {
    if (a.count < 0 || (a.data == nullptr && a.count > 0)) return kSendOverCap;
    // A capacity of 0 sets no cap here; only the record buffer then limits the field.
    if (f.capacity != 0 && static_cast<uint32_t>(a.count) > f.capacity) return kSendOverCap;
    // An empty field may come with null data; the push still gets a valid address, and the 64-bit
    // type aligns it for the integer arrays.
    static const uint64_t kNothing = 0;
    const void* data = a.data != nullptr ? a.data : &kNothing;
    switch (f.kind) {
        case FieldKind::Bytes:
            return nmw_push_bytes(buffer, pos, capacity, data, a.count);
        case FieldKind::U16Array:
            return nmw_push_u16_array(buffer, pos, capacity, static_cast<const uint16_t*>(data), a.count);
        case FieldKind::U32Array:
            return nmw_push_u32_array(buffer, pos, capacity, static_cast<const uint32_t*>(data), a.count);
        case FieldKind::U64Array:
            return nmw_push_u64_array(buffer, pos, capacity, static_cast<const uint64_t*>(data), a.count);
        default: {
            const auto* texts = static_cast<const char* const*>(data);
            for (int i = 0; a.data != nullptr && i < a.count; ++i) {
                if (texts[i] == nullptr) return kSendOverCap;
            }
            return nmw_push_string_array(buffer, pos, capacity, texts, a.count, static_cast<int>(f.textLength) + 1);
        }
    }
}

bool IsScalar(FieldKind kind) {
    return kind == FieldKind::U8 || kind == FieldKind::U16 || kind == FieldKind::U32 || kind == FieldKind::U64;
}

}  // namespace

int WriteRecordFields(const RecordField* fields, int fieldCount, const SendArg* args, int argCount, uint8_t* buffer,
                      int capacity, int position) {
    // Checked before the loop so that args[arg] stays within argCount.
    if (RecordLayoutValueCount(fields, fieldCount) != argCount) return kSendOverCap;
    int pos = position;
    int arg = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const RecordField& f = fields[i];
        // arg runs on across repeats and fields: a first field repeated twice takes args 0 and 1,
        // the next field starts at 2.
        for (int k = 0; k < f.repeat; ++k, ++arg) {
            pos = IsScalar(f.kind) ? WriteScalar(f.kind, args[arg].value, buffer, capacity, pos)
                                   : WriteCounted(f, args[arg], buffer, capacity, pos);
            if (pos < 0) return pos;
        }
    }
    return pos;
}

int32_t SendLayoutRecord(NmwConnHandle connection, int bufferSize, uint16_t id, const RecordField* fields,
                         int fieldCount, const SendArg* args, int argCount) {
    uint8_t record[kLargestRecord];
    // The lower limit leaves room for the 16-bit id; the upper one is the size of record.
    const int capacity = std::clamp(bufferSize, 2, kLargestRecord);
    int n = nmw_push_u16(record, 0, capacity, id);
    if (n >= 0) n = WriteRecordFields(fields, fieldCount, args, argCount, record, capacity, n);
    const int32_t result = SendRecordBytes(connection, record, n);
    // Login records carry digests: nothing of a record stays on the stack.
    volatile uint8_t* wipe = record;
    // After a failure n is negative and does not tell how far the writing got, so the whole usable
    // capacity is cleared. Without volatile the compiler could drop these stores, as the buffer is
    // not read again.
    for (int i = 0; i < (n > 0 ? n : capacity); ++i) wipe[i] = 0;
    return result;
}

int32_t SendRecordBytes(NmwConnHandle connection, const uint8_t* record, int32_t length) {
    if (length < 0) return length;
    if (nmw_conn_writable(connection) < length) return kSendNoRoom;
    const int sent = nmw_send_record(connection.conn, connection.serial, record, length);
    return sent < 0 ? sent : 0;
}
