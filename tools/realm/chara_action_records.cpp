/*
 * Builds single game server messages as byte vectors: a function opens a writer with the message
 * id, appends the fields in wire order and returns the finished bytes. The functions keep no state
 * and do not depend on each other, so they can be called in any order. Order and width of the
 * writes are the message format, and a swapped pair of equal types would still compile.
 */
#include "tools/realm/chara_action_records.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

std::vector<uint8_t> CharaValuesRecord(uint32_t charaId, uint32_t a, uint32_t b) {
    return GameRecordWriter(4007).U32(charaId).U32(a).U32(b).Record();
}

std::vector<uint8_t> EmotionRecord(uint32_t charaId, uint32_t emotionId) {
    return GameRecordWriter(4631).U32(charaId).U32(emotionId).Record();
}

std::vector<uint8_t> ActionCommandRecord(uint32_t charaId, int16_t command) {
    // The cast keeps the bits of a negative command: -1 is sent as 0xFFFF.
    return GameRecordWriter(4638).U32(charaId).U16(static_cast<uint16_t>(command)).Record();
}

std::vector<uint8_t> BondListRecord(uint32_t charaId, const std::string& name, int8_t position, uint32_t a,
                                    uint8_t b) {
    return GameRecordWriter(8171).U32(charaId).Text(name).U8(static_cast<uint8_t>(position)).U32(a).U8(b).Record();
}

std::vector<uint8_t> BondCountRecord(uint32_t value, uint32_t bondValue, int8_t count) {
    return GameRecordWriter(8172).U32(value).U32(bondValue).U8(static_cast<uint8_t>(count)).Record();
}

std::vector<uint8_t> TitleSetRecord(uint8_t result, const std::vector<uint32_t>& ids) {
    GameRecordWriter w(9241);
    w.U8(result);
    WriteU32List(w, ids);
    return w.Record();
}

std::vector<uint8_t> PlayerTitlesRecord(uint32_t charaId, const std::vector<uint32_t>& ids) {
    GameRecordWriter w(9242);
    w.U32(charaId);
    WriteU32List(w, ids);
    return w.Record();
}

// The id is a parameter because both title tables share this layout. The three lists are written
// one after another as given, without a check that their lengths agree.
std::vector<uint8_t> TitleTableRecord(uint16_t id, const std::vector<uint32_t>& ids, const std::vector<uint64_t>& a,
                                      const std::vector<uint64_t>& b) {
    GameRecordWriter w(id);
    WriteU32List(w, ids);
    WriteU64List(w, a);
    WriteU64List(w, b);
    return w.Record();
}

// Four parameters of one type: the compiler will not notice a swap, so keep to flags and values of
// the first set, then of the second.
std::vector<uint8_t> TitleFlagsRecord(const std::vector<uint64_t>& flags1, const std::vector<uint64_t>& values1,
                                      const std::vector<uint64_t>& flags2, const std::vector<uint64_t>& values2) {
    GameRecordWriter w(9545);
    WriteU64List(w, flags1);
    WriteU64List(w, values1);
    WriteU64List(w, flags2);
    WriteU64List(w, values2);
    return w.Record();
}

std::vector<uint8_t> LevelUpRecord(const RealmLevelUp& u) {
    GameRecordWriter w(575);
    w.U32(u.charaId).U8(u.level).U8(u.jobLevel).U32(u.exp).U32(u.jobExp).U64(u.value1).U64(u.value2);
    // The array fixes the number at five, so no count is written before them.
    for (uint16_t v : u.classValues) w.U16(v);
    return w.U8(u.kind).Record();
}

// The cash shop session writes this message 2542 itself with the same four fields, so a change of
// layout has to be made in both places.
std::vector<uint8_t> PointUpdateRecord(uint32_t points, int8_t kind, uint32_t value) {
    return GameRecordWriter(2542).U32(points).U8(static_cast<uint8_t>(kind)).U32(value).U32(0).Record();
}

std::vector<uint8_t> Notice7336Record(uint32_t value, const std::string& text) {
    return GameRecordWriter(7336).U32(value).Text(text).Record();
}

}  // namespace realm
