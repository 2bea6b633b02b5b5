/*
 * Turns a table of field descriptions and a flat list of typed values into one game record.
 * WriteLayoutRecord walks both in step, and each LayoutValue checks the type it holds against the
 * field's kind before writing itself to the shared writer. Any mismatch abandons the partly filled
 * writer, so callers get a whole record or an empty vector.
 */
#include "tools/realm/layout_records.h"

#include "tools/realm/record_lists.h"

namespace realm {

namespace {

template <class T>
void WriteArray(GameRecordWriter& w, const std::vector<T>& values) {
    WriteCount(w, values.size());
    for (T v : values) {
        // The element size picks the writer call; the last branch takes any size other than 2 or
        // 4, so T should be 8 bytes wide there.
        if constexpr (sizeof(T) == 2) {
            w.U16(v);
        } else if constexpr (sizeof(T) == 4) {
            w.U32(v);
        } else {
            w.U64(v);
        }
    }
}

}  // namespace

bool LayoutValue::Write(GameRecordWriter& w, FieldKind kind) const {
    switch (kind) {
        case FieldKind::U8:
        case FieldKind::U16:
        case FieldKind::U32:
        case FieldKind::U64: {
            const uint64_t* v = std::get_if<uint64_t>(&v_);
            if (!v) return false;
            // Scalars are held as 64 bits and cut to the field's width without a range check: 300
            // in a U8 field goes out as 44.
            if (kind == FieldKind::U8) w.U8(static_cast<uint8_t>(*v));
            if (kind == FieldKind::U16) w.U16(static_cast<uint16_t>(*v));
            if (kind == FieldKind::U32) w.U32(static_cast<uint32_t>(*v));
            if (kind == FieldKind::U64) w.U64(*v);
            return true;
        }
        case FieldKind::Bytes: {
            const ByteList* v = std::get_if<ByteList>(&v_);
            // No count is written before the bytes, unlike the lists below.
            if (v) w.Bytes(v->data(), static_cast<int>(v->size()));
            return v != nullptr;
        }
        case FieldKind::U16Array: {
            const U16List* v = std::get_if<U16List>(&v_);
            if (v) WriteArray(w, *v);
            return v != nullptr;
        }
        case FieldKind::U32Array: {
            const U32List* v = std::get_if<U32List>(&v_);
            if (v) WriteArray(w, *v);
            return v != nullptr;
        }
        case FieldKind::U64Array: {
            const U64List* v = std::get_if<U64List>(&v_);
            if (v) WriteArray(w, *v);
            return v != nullptr;
        }
        case FieldKind::Strings: {
            const TextList* v = std::get_if<TextList>(&v_);
            if (!v) return false;
            WriteCount(w, v->size());
            for (const std::string& s : *v) w.Text(s);
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> WriteLayoutRecord(uint16_t id, const RecordField* fields, int fieldCount,
                                       std::initializer_list<LayoutValue> values) {
    GameRecordWriter w(id);
    const LayoutValue* next = values.begin();
    for (int f = 0; f < fieldCount; ++f) {
        for (int k = 0; k < fields[f].repeat; ++k) {
            // The end test must come first, since next may not be dereferenced there.
            if (next == values.end() || !next->Write(w, fields[f].kind)) return {};
            ++next;
        }
    }
    if (next != values.end()) return {};
    return w.Record();
}

}  // namespace realm
