#include "tools/realm/field_state_records.h"

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"

namespace realm {

void WriteCount(GameRecordWriter& w, uint32_t count) {
    uint8_t prefix[9];
    const int size = nmw_pack_length(prefix, sizeof prefix, 0, count);
    w.Raw(prefix, size);
}

void WriteU16List(GameRecordWriter& w, const std::vector<uint16_t>& values) {
    WriteCount(w, static_cast<uint32_t>(values.size()));
    for (uint16_t v : values) w.U16(v);
}

void WriteU32List(GameRecordWriter& w, const std::vector<uint32_t>& values) {
    WriteCount(w, static_cast<uint32_t>(values.size()));
    for (uint32_t v : values) w.U32(v);
}

void WriteU64List(GameRecordWriter& w, const std::vector<uint64_t>& values) {
    WriteCount(w, static_cast<uint32_t>(values.size()));
    for (uint64_t v : values) w.U64(v);
}

std::vector<uint8_t> EventAreaRecord(uint16_t key, std::array<uint8_t, 4> cells, uint32_t effectId) {
    GameRecordWriter w(8850);
    w.U16(key);
    for (uint8_t c : cells) w.U8(c);
    return w.U32(effectId).Record();
}

std::vector<uint8_t> EventAreaEffectsRecord() { return GameRecordWriter(8851).Record(); }

std::vector<uint8_t> EventAreaResultRecord(int8_t flag, uint16_t key) {
    return GameRecordWriter(8853).U8(static_cast<uint8_t>(flag)).U16(key).Record();
}

}  // namespace realm
