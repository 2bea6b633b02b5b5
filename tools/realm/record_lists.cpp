/*
 * Helpers over GameRecordWriter for lists that carry their own count and for records made of plain
 * scalars.
 */
#include "tools/realm/record_lists.h"

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"

namespace realm {

void WriteCount(GameRecordWriter& w, size_t n) {
    uint8_t prefix[9];
    const int size = nmw_pack_length(prefix, sizeof prefix, 0, static_cast<uint32_t>(n));
    w.Raw(prefix, size);
}

void WriteU64s(GameRecordWriter& w, const std::vector<uint64_t>& values) {
    WriteCount(w, values.size());
    for (uint64_t v : values) w.U64(v);
}

void WriteBytes(GameRecordWriter& w, const std::vector<uint8_t>& values) {
    // No WriteCount here, unlike WriteU64s: the writer's Bytes is relied on for the count.
    w.Bytes(values.data(), static_cast<int>(values.size()));
}

std::vector<uint8_t> ScalarRecord(uint16_t id, std::initializer_list<Scalar> fields) {
    GameRecordWriter w(id);
    for (const Scalar& f : fields) {
        switch (f.width) {
            case 1: w.U8(static_cast<uint8_t>(f.value)); break;
            case 2: w.U16(static_cast<uint16_t>(f.value)); break;
            case 8: w.U64(f.value); break;
            // Any width other than 1, 2 or 8 goes out as four bytes; higher bits of the value are
            // dropped.
            default: w.U32(static_cast<uint32_t>(f.value)); break;
        }
    }
    return w.Record();
}

}  // namespace realm
