/*
 * Writes skill messages from plain structs and lists, without keeping state. The layouts are fixed
 * by the order of the writes, except that the result record gains a field for one id. List lengths
 * are not compared, so lists that describe the same targets or cells must be matched by the
 * caller.
 */
#include "tools/realm/skill_records.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

std::vector<uint8_t> SkillStartRecord(const RealmSkillStart& s) {
    return GameRecordWriter(5001)
        .U16(s.skillId).U8(static_cast<uint8_t>(s.result)).U32(s.casterId).U32(s.castTime).U32(s.targetId)
        .U8(s.cellX).U8(s.cellY).U8(s.key).U8(s.lastByte)
        .Record();
}

std::vector<uint8_t> SkillCancelRecord(uint32_t charaId) { return GameRecordWriter(5002).U32(charaId).U8(0).Record(); }

std::vector<uint8_t> SkillResultRecord(uint16_t id, const RealmSkillResult& r) {
    GameRecordWriter w(id);
    w.U16(r.skillId).Bytes(r.results.data(), static_cast<int>(r.results.size())).U32(r.casterId);
    // Only 5010 has this word, between the caster and the targets; for other ids extraId is
    // ignored.
    if (id == 5010) w.U32(r.extraId);
    WriteU32List(w, r.targets);
    w.U8(r.byte1).U8(r.byte2);
    WriteU64List(w, r.a);
    WriteU64List(w, r.b);
    WriteU64List(w, r.c);
    WriteU32List(w, r.d);
    return w.U8(r.key).Record();
}

std::vector<uint8_t> SkillCellEffectsRecord(uint16_t skillId, const std::vector<uint8_t>& xs,
                                            const std::vector<uint8_t>& ys,
                                            const std::array<std::vector<uint8_t>, 7>& layers) {
    GameRecordWriter w(5020);
    w.U16(skillId).Bytes(xs.data(), static_cast<int>(xs.size())).Bytes(ys.data(), static_cast<int>(ys.size()));
    // The array type fixes the number of layers at seven, so an empty layer still gets its own
    // write and the later ones keep their places.
    for (const auto& layer : layers) w.Bytes(layer.data(), static_cast<int>(layer.size()));
    return w.Record();
}

std::vector<uint8_t> SkillAreaResultRecord(uint32_t key, const std::vector<uint32_t>& targets,
                                           const std::vector<uint64_t>& a, const std::vector<uint32_t>& d) {
    GameRecordWriter w(5040);
    w.U32(key);
    WriteU32List(w, targets);
    WriteU64List(w, a);
    // Two empty lists hold the places that b and c have in SkillResultRecord, so that d stays the
    // last list.
    WriteU64List(w, {});
    WriteU64List(w, {});
    WriteU32List(w, d);
    return w.Record();
}

}  // namespace realm
