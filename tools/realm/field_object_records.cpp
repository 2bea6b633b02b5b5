/*
 * Turns plain values into the records that show, move and remove objects on the field. The
 * functions keep no state: each one starts a writer with the message id, appends the fields in
 * wire order and returns the finished bytes. The order and width of the chained calls are the
 * message layout, so reordering the calls or changing a width changes what the receiver reads.
 */
#include "tools/realm/field_object_records.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

std::vector<uint8_t> PetAppearRecord(const RealmPet& p) {
    return GameRecordWriter(4655)
        .U32(p.objectId).U8(p.kind).U32(p.ownerId).U32(p.value1).U8(p.value2).U32(p.value3).U8(p.value4)
        .U8(p.cellX).U8(p.cellY).U16(0).U8(p.direction).U64(p.hp).U64(p.maxHp)
        .Record();
}

std::vector<uint8_t> PetLeaveRecord(uint32_t objectId, uint8_t keep) {
    return GameRecordWriter(4660).U32(objectId).U8(keep).Record();
}

// The owner value comes before the object id here, while the pet record starts with its object id.
std::vector<uint8_t> GolemAppearRecord(const RealmGolem& g) {
    return GameRecordWriter(6100)
        .U32(g.ownerValue).U32(g.objectId).U8(g.cellX).U8(g.cellY).U16(0).U8(g.direction).U32(g.modelItemId)
        .U8(g.kind).Text(g.name).Text(g.comment).U32(0).U32(0)
        .Record();
}

// The key names this effect in later records: PlacedEffectMoveRecord takes a key of the same width
// in the same first position.
std::vector<uint8_t> PlacedEffectRecord(uint32_t key, uint16_t skillId, uint8_t cellX, uint8_t cellY, uint16_t speed,
                                        uint8_t recordKey, uint8_t direction) {
    return GameRecordWriter(5025).U32(key).U16(skillId).U8(cellX).U8(cellY).U16(speed).U8(recordKey).U8(direction)
        .Record();
}

std::vector<uint8_t> MapObjectAppearRecord(const RealmMapObject& o) {
    return GameRecordWriter(3000)
        .U32(o.objectId).Text(o.name).U8(o.cellX).U8(o.cellY).U8(o.kind).U32(o.entryValue).Text(o.sign)
        .U32(o.ownerValue)
        .Record();
}

// The caller picks the message id and nothing checks it, so it must belong to a message whose body
// is exactly one 32-bit id.
std::vector<uint8_t> ObjectIdRecord(uint16_t id, uint32_t objectId) { return GameRecordWriter(id).U32(objectId).Record(); }

std::vector<uint8_t> CharaWordRecord(uint16_t id, uint32_t charaId, uint32_t value) {
    return GameRecordWriter(id).U32(charaId).U32(value).Record();
}

std::vector<uint8_t> CharaByteRecord(uint16_t id, uint32_t charaId, uint8_t value) {
    return GameRecordWriter(id).U32(charaId).U8(value).Record();
}

std::vector<uint8_t> ServerMessageBoxRecord(const std::string& text) { return GameRecordWriter(5110).Text(text).Record(); }

std::vector<uint8_t> MapKindsRecord(uint16_t id, const std::vector<uint32_t>& kinds) {
    // The writer needs a name because WriteU32List takes it by non-const reference, which a
    // temporary cannot bind to. An empty list still writes its count of zero.
    GameRecordWriter w(id);
    WriteU32List(w, kinds);
    return w.Record();
}

// The cast keeps the bits of a negative speed, so -1 travels as 0xFFFF and the reader has to take
// the field as signed.
std::vector<uint8_t> MoveSpeedRecord(uint32_t objectId, int16_t speed) {
    return GameRecordWriter(4665).U32(objectId).U16(static_cast<uint16_t>(speed)).Record();
}

std::vector<uint8_t> PlacedEffectMoveRecord(uint32_t key, int16_t x, int16_t z) {
    return GameRecordWriter(5035).U32(key).U16(static_cast<uint16_t>(x)).U16(static_cast<uint16_t>(z)).Record();
}

std::vector<uint8_t> CellMoveRecord(uint32_t objectId, uint8_t cellX, uint8_t cellY) {
    return GameRecordWriter(4505).U32(objectId).U8(cellX).U8(cellY).U16(0).Record();
}

}  // namespace realm
