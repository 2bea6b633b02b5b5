/*
 * Flattens one character description into message 525, a single run of fields in fixed order,
 * without checking any value.
 */
#include "tools/realm/chara_detail_records.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

std::vector<uint8_t> CharaDetailFullRecord(const RealmCharaDetail& d) {
    GameRecordWriter w(525);
    w.U32(d.objectId).U32(d.charaId).Text(d.name);
    for (uint8_t v : d.looks123) w.U8(v);
    w.U16(d.hairStyle).U8(d.hairColour).U16(d.secondHairStyle).U8(d.secondHairColour).U16(d.face);
    // These zeros, like the later ones, fill places for which the struct has no member; dropping
    // one would shift every field behind it.
    w.U8(0).U8(0).U8(0).U8(0);
    WriteU32List(w, d.equipment);
    // Sent in array order: left, right, extra graphics.
    for (const auto& list : d.weapons) WriteU16List(w, list);
    w.U32(d.ridePetItem).U8(0).U32(0).U8(0).Text(d.textA).U8(0).U32(0).Text(d.textB).U8(0);
    w.Text(d.sign).Text(d.secondSign).U8(d.secondSignFlag).U32(d.scale).U16(d.poseAction).U8(d.equipDisplay);
    w.U32(0).U32(0).U32(0).U32(d.stateBits);
    w.U8(0).U8(d.posture).U8(0).U8(0).U8(0);
    w.U32(0).U32(0).U8(d.bond).U16(0).U16(d.serverValue);
    for (const auto& list : d.links) WriteU32List(w, list);
    w.U32(0);
    WriteU32List(w, d.seat);
    WriteU32List(w, d.titles);
    return w.Record();
}

}  // namespace realm
