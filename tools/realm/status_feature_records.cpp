/*
 * Builds records that carry lists, for the emotion words, the transmigration, the military gauge
 * and the another-world book. Each function is stateless: it starts a writer with the record's id,
 * appends the fields in the order the record has them and returns the bytes. That order is the
 * layout, so moving a call changes the record. List lengths are not compared with one another
 * here; matching them is up to the caller.
 */
#include "tools/realm/status_feature_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"

namespace realm {

std::vector<uint8_t> EmotionWordsRecord(uint16_t id, const std::vector<uint32_t>& words) {
    GameRecordWriter w(id);
    WriteU32s(w, words);
    return w.Record();
}

std::vector<uint8_t> TransMigrationInfoRecord(uint8_t layout, const std::vector<uint8_t>& rewards) {
    GameRecordWriter w(7901);
    w.U8(layout);
    WriteBytes(w, rewards);
    return w.Record();
}

std::vector<uint8_t> MilitaryGaugeRecord(const MilitaryGauge& g) {
    GameRecordWriter w(7041);
    WriteU32s(w, g.values);
    w.U32(g.single1).U32(g.single2).U8(g.kind);
    // Six single values whatever the vector's length: {7, 8} goes out as 7, 8, 0, 0, 0, 0, and a
    // seventh element would be left out.
    for (size_t k = 0; k < 6; ++k) w.U32(k < g.six.size() ? g.six[k] : 0);
    WriteU16s(w, g.pair1);
    WriteU16s(w, g.pair2);
    return w.Record();
}

}  // namespace realm

namespace realm {

std::vector<uint8_t> TalewindSkillListRecord(const std::vector<uint16_t>& ids, const std::vector<uint8_t>& levels) {
    GameRecordWriter w(9121);
    WriteU16s(w, ids);
    WriteBytes(w, levels);
    return w.Record();
}

std::vector<uint8_t> TalewindDistributeResultRecord(uint8_t result, const std::vector<uint16_t>& ids,
                                                    const std::vector<uint64_t>& amounts, uint64_t points) {
    GameRecordWriter w(9123);
    w.U8(result);
    WriteU16s(w, ids);
    WriteU64s(w, amounts);
    w.U64(points);
    return w.Record();
}

std::vector<uint8_t> TalewindBookUpdateRecord(const TalewindUpdate& u) {
    GameRecordWriter w(9125);
    w.U8(u.result).U8(u.tab).U8(u.page).U8(u.pageCount).U64(u.pool);
    WriteU16s(w, u.entryIds);
    WriteU64s(w, u.pieceMasks);
    WriteBytes(w, u.levels);
    // The array has a fixed size, so six lists are written even when some are empty, which keeps a
    // list's place equal to its index.
    for (const std::vector<uint64_t>& exps : u.skillExp) WriteU64s(w, exps);
    return w.Record();
}

}  // namespace realm
