/*
 * Builds each record by chaining its fields onto a GameRecordWriter that is started with the
 * message id. The functions share no state, and the order of the chained calls is the order of the
 * fields, so moving a call changes the layout. Signed results and page numbers are cast to the
 * unsigned type of the same width, which keeps their bits: a result of -1 is written as 0xFF.
 * Items are first turned into bytes by ItemRecordBytes and then appended.
 */
#include "tools/realm/trance_records.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

std::vector<uint8_t> TranceRecord(uint32_t trancerId, uint32_t hostId, int8_t result) {
    return GameRecordWriter(6011).U32(trancerId).U32(hostId).U8(static_cast<uint8_t>(result)).Record();
}

std::vector<uint8_t> TranceReleaseRecord(uint32_t trancerId, uint32_t hostId, uint8_t place, uint8_t cellX,
                                         uint8_t cellY, uint8_t direction) {
    return GameRecordWriter(6016).U32(trancerId).U32(hostId).U8(place).U8(cellX).U8(cellY).U8(direction).Record();
}

std::vector<uint8_t> TranceCastTimeRecord(uint32_t durationMs) {
    return GameRecordWriter(6020).U32(durationMs).Record();
}

std::vector<uint8_t> TransCatalogEntryRecord(uint32_t value, const std::string& name, const RealmItem& item) {
    const std::vector<uint8_t> bytes = ItemRecordBytes(item);
    return GameRecordWriter(6031).U32(value).Text(name).Bytes(bytes.data(), static_cast<int>(bytes.size())).Record();
}

std::vector<uint8_t> TransCatalogPageRecord(int16_t page) {
    return GameRecordWriter(6032).U16(static_cast<uint16_t>(page)).Record();
}

// The writer is a named variable here because the list helpers take it as an argument and cannot
// be part of the chain. Both lists must stay between c and d, as they are written in the order in
// which the struct declares them.
std::vector<uint8_t> TransStatusRecord(const RealmTransStatus& s) {
    GameRecordWriter w(6034);
    w.U8(static_cast<uint8_t>(s.result)).U32(s.a).U32(s.b).U8(s.c);
    WriteU32List(w, s.words);
    WriteU16List(w, s.values);
    return w.U8(s.d).U8(s.e).Record();
}

std::vector<uint8_t> TransItemInfoRecord(uint32_t value, const RealmItem& item) {
    const std::vector<uint8_t> bytes = ItemRecordBytes(item);
    return GameRecordWriter(6036).U32(value).Bytes(bytes.data(), static_cast<int>(bytes.size())).Record();
}

std::vector<uint8_t> ItemTranceRecord(uint32_t serial, int8_t result, uint32_t value) {
    return GameRecordWriter(6051).U32(serial).U8(static_cast<uint8_t>(result)).U32(value).Record();
}

std::vector<uint8_t> ItemTranceReleaseRecord(int8_t result) {
    return GameRecordWriter(6053).U8(static_cast<uint8_t>(result)).Record();
}

std::vector<uint8_t> CharaLinkRecord(uint32_t charaId, uint8_t slot, std::array<uint32_t, 3> values) {
    return GameRecordWriter(6054).U32(charaId).U8(slot).U32(values[0]).U32(values[1]).U32(values[2]).Record();
}

// The last byte is fixed at 0 and callers cannot set it.
std::vector<uint8_t> CharaLinkShowRecord(uint32_t charaId, uint8_t a, uint8_t b) {
    return GameRecordWriter(7390).U32(charaId).U8(a).U8(b).U8(0).Record();
}

}  // namespace realm
