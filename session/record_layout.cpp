/*
 * Walks a layout table over a received record and adds one RecordValue per field repeat to args.
 * Scalars are stored in the value itself; byte fields, arrays and string lists are copied into
 * arena buffers that the value points to, so args must not be used after the arena is reset or
 * gone. Each reader returns the next read position or a negative code, and the first failure ends
 * the walk. Nothing here clears the arena or args, so the caller passes them in ready for a new
 * record.
 */
#include "session/record_layout.h"

#include "nmw/pack.h"

namespace {

constexpr int kNoRoom = -2;

// The default branch serves U64, as ReadRecordFields sends only the four scalar kinds here.
int ReadScalar(FieldKind kind, const uint8_t* record, int length, int pos, RecordValue& v) {
    switch (kind) {
        case FieldKind::U8: {
            uint8_t x = 0;
            pos = nmw_get_u8(record, length, pos, &x);
            v.value = x;
            return pos;
        }
        case FieldKind::U16: {
            uint16_t x = 0;
            pos = nmw_get_u16(record, length, pos, &x);
            v.value = x;
            return pos;
        }
        case FieldKind::U32: {
            uint32_t x = 0;
            pos = nmw_get_u32(record, length, pos, &x);
            v.value = x;
            return pos;
        }
        default: {
            uint64_t x = 0;
            pos = nmw_get_u64(record, length, pos, &x);
            v.value = x;
            return pos;
        }
    }
}

int ReadBuffered(const RecordField& f, const uint8_t* record, int length, int pos, RecordArena& arena,
                 RecordValue& v) {
    const int cap = static_cast<int>(f.capacity);
    // count goes in as the buffer's room in elements and comes back as the number read.
    int count = cap;
    switch (f.kind) {
        case FieldKind::Bytes: {
            auto* buf = static_cast<uint8_t*>(arena.Take(f.capacity + 1));
            if (buf == nullptr) return kNoRoom;
            pos = nmw_get_bytes(record, length, pos, buf, &count);
            // The buffer has capacity + 1 bytes, so this index is inside it even when count equals
            // the capacity.
            if (pos >= 0) buf[count] = 0;
            v.data = buf;
            break;
        }
        case FieldKind::U16Array: {
            auto* buf = static_cast<uint16_t*>(arena.Take(f.capacity * sizeof(uint16_t)));
            if (buf == nullptr) return kNoRoom;
            pos = nmw_get_u16_array(record, length, pos, buf, &count);
            v.data = buf;
            break;
        }
        case FieldKind::U32Array: {
            auto* buf = static_cast<uint32_t*>(arena.Take(f.capacity * sizeof(uint32_t)));
            if (buf == nullptr) return kNoRoom;
            pos = nmw_get_u32_array(record, length, pos, buf, &count);
            v.data = buf;
            break;
        }
        case FieldKind::U64Array: {
            auto* buf = static_cast<uint64_t*>(arena.Take(f.capacity * sizeof(uint64_t)));
            if (buf == nullptr) return kNoRoom;
            pos = nmw_get_u64_array(record, length, pos, buf, &count);
            v.data = buf;
            break;
        }
        default: {
            auto** slots = static_cast<char**>(arena.Take(f.capacity * sizeof(char*)));
            const size_t each = f.textLength + 1;
            auto* text = static_cast<char*>(arena.Take(static_cast<size_t>(f.capacity) * each));
            if (slots == nullptr || text == nullptr) return kNoRoom;
            // Each string owns a fixed slot of textLength + 1 bytes: with textLength 15, string 2
            // starts at text + 32.
            for (uint32_t i = 0; i < f.capacity; ++i) slots[i] = text + i * each;
            pos = nmw_get_string_array(record, length, pos, slots, &count, static_cast<int>(each));
            v.data = slots;
            break;
        }
    }
    v.count = pos >= 0 ? count : 0;
    return pos;
}

}  // namespace

void* RecordArena::Take(size_t n) {
    const size_t size = RecordArenaSlot(n);
    // used_ never exceeds the arena size, so the subtraction cannot wrap. Sizes are rounded up, 5
    // bytes to 8, which keeps the next block aligned.
    if (size > kRecordArenaSize - used_) return nullptr;
    void* p = bytes_ + used_;
    used_ += size;
    return p;
}

int ReadRecordFields(const RecordField* fields, int fieldCount, const uint8_t* record, int length, int position,
                     RecordArena& arena, RecordArgs& args) {
    int pos = position;
    for (int i = 0; i < fieldCount; ++i) {
        const RecordField& f = fields[i];
        const bool scalar = f.kind == FieldKind::U8 || f.kind == FieldKind::U16 || f.kind == FieldKind::U32 ||
                            f.kind == FieldKind::U64;
        for (int k = 0; k < f.repeat; ++k) {
            RecordValue v;
            pos = scalar ? ReadScalar(f.kind, record, length, pos, v) : ReadBuffered(f, record, length, pos, arena, v);
            if (pos < 0) return pos;
            // A value beyond the 128 that args can hold fails the record with the same -2 as a
            // full arena.
            if (!args.Add(v)) return kNoRoom;
        }
    }
    return pos;
}
