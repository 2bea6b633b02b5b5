#pragma once
// Declarative layouts of received server messages. A layout is a list of
// fields in wire order; one reader walks it over a record and fills a fixed
// arena with the values, so that a handler gets every field in wire order
// without a hand-written parser per message.
//
// Field forms (integers big-endian on the wire, counts in the middleware's
// variable-length form):
//   u8, u16, u32, u64     one value
//   bytes<=N              count, then count bytes; handed over in an N+1 byte
//                         buffer whose byte after the last one read is zero,
//                         so a text without its own zero still ends inside it
//   u16/u32/u64[<=N]      count, then count values; host order in the buffer
//   str<=L[<=N]           count of strings, then per string a count and its
//                         bytes; each string in an L+1 byte buffer, zero-ended
// A count above N, or a string longer than L, fails the whole record.
#include <cstddef>
#include <cstdint>

#include "nmw/conn.h"

enum class FieldKind : uint8_t { U8, U16, U32, U64, Bytes, U16Array, U32Array, U64Array, Strings };

struct RecordField {
    FieldKind kind;
    uint16_t repeat;      // k in "k x F": k fields of this form one after another
    uint32_t capacity;    // N of byte fields, arrays and string lists
    uint32_t textLength;  // L of string lists
};

// Notation helpers for layout tables.
constexpr RecordField FU8(uint16_t k = 1) { return {FieldKind::U8, k, 0, 0}; }
constexpr RecordField FU16(uint16_t k = 1) { return {FieldKind::U16, k, 0, 0}; }
constexpr RecordField FU32(uint16_t k = 1) { return {FieldKind::U32, k, 0, 0}; }
constexpr RecordField FU64(uint16_t k = 1) { return {FieldKind::U64, k, 0, 0}; }
constexpr RecordField FBytes(uint32_t n, uint16_t k = 1) { return {FieldKind::Bytes, k, n, 0}; }
constexpr RecordField FU16s(uint32_t n, uint16_t k = 1) { return {FieldKind::U16Array, k, n, 0}; }
constexpr RecordField FU32s(uint32_t n, uint16_t k = 1) { return {FieldKind::U32Array, k, n, 0}; }
constexpr RecordField FU64s(uint32_t n, uint16_t k = 1) { return {FieldKind::U64Array, k, n, 0}; }
constexpr RecordField FStrs(uint32_t l, uint32_t n, uint16_t k = 1) { return {FieldKind::Strings, k, n, l}; }

// Values and buffers of one record; lives in the parser's frame.
inline constexpr size_t kRecordArenaSize = 32768;
inline constexpr int kRecordValueMax = 128;

struct RecordValue {
    uint64_t value = 0;          // scalars
    const void* data = nullptr;  // byte fields, arrays, string lists (const char* const*)
    int32_t count = 0;           // elements of byte fields, arrays and string lists
};

struct RecordArgs {
    NmwConnHandle conn{};

    int32_t Size() const { return size_; }
    uint32_t U32(int i) const { return static_cast<uint32_t>(values_[i].value); }
    int32_t I32(int i) const { return static_cast<int32_t>(values_[i].value); }
    uint64_t U64(int i) const { return values_[i].value; }
    int32_t Count(int i) const { return values_[i].count; }
    const void* Data(int i) const { return values_[i].data; }
    const uint8_t* Bytes(int i) const { return static_cast<const uint8_t*>(values_[i].data); }
    // A byte field read as a zero-ended text; always ends inside its buffer.
    const char* Text(int i) const { return static_cast<const char*>(values_[i].data); }
    const uint16_t* U16s(int i) const { return static_cast<const uint16_t*>(values_[i].data); }
    const uint32_t* U32s(int i) const { return static_cast<const uint32_t*>(values_[i].data); }
    const uint64_t* U64s(int i) const { return static_cast<const uint64_t*>(values_[i].data); }
    const char* const* Strings(int i) const { return static_cast<const char* const*>(values_[i].data); }

    // Used by the reader.
    void Clear() { size_ = 0; }
    bool Add(const RecordValue& v) {
        if (size_ >= kRecordValueMax) return false;
        values_[size_++] = v;
        return true;
    }

private:
    int32_t size_ = 0;
    RecordValue values_[kRecordValueMax];
};

class RecordArena {
public:
    // Zero-filled storage of n bytes aligned to 8, or null when full.
    void* Take(size_t n);
    void Reset() { used_ = 0; }

private:
    size_t used_ = 0;
    alignas(8) unsigned char bytes_[kRecordArenaSize];
};

// Reads the layout's fields from position on. Returns the position after the
// last field, or the failing reader's negative middleware code (-2 a scalar
// past the end or a count over its capacity, -46 contents past the end, -26 a
// count form that is not supported). Bytes after the last field are ignored.
int ReadRecordFields(const RecordField* fields, int fieldCount, const uint8_t* record, int length, int position,
                     RecordArena& arena, RecordArgs& args);

// Arena bytes and values the layout needs at most (layout tables are checked
// against kRecordArenaSize and kRecordValueMax at compile time).
constexpr size_t RecordArenaSlot(size_t n) { return ((n == 0 ? 1 : n) + 7) & ~static_cast<size_t>(7); }

constexpr size_t RecordFieldArenaBytes(const RecordField& f) {
    switch (f.kind) {
        case FieldKind::Bytes:
            return RecordArenaSlot(f.capacity + 1);
        case FieldKind::U16Array:
            return RecordArenaSlot(f.capacity * sizeof(uint16_t));
        case FieldKind::U32Array:
            return RecordArenaSlot(f.capacity * sizeof(uint32_t));
        case FieldKind::U64Array:
            return RecordArenaSlot(f.capacity * sizeof(uint64_t));
        case FieldKind::Strings:
            return RecordArenaSlot(f.capacity * sizeof(char*)) +
                   RecordArenaSlot(static_cast<size_t>(f.capacity) * (f.textLength + 1));
        default:
            return 0;
    }
}

constexpr size_t RecordLayoutArenaBytes(const RecordField* fields, int fieldCount) {
    size_t total = 0;
    for (int i = 0; i < fieldCount; ++i) total += RecordFieldArenaBytes(fields[i]) * fields[i].repeat;
    return total;
}

constexpr int RecordLayoutValueCount(const RecordField* fields, int fieldCount) {
    int total = 0;
    for (int i = 0; i < fieldCount; ++i) total += fields[i].repeat;
    return total;
}
