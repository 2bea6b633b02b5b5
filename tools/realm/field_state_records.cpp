/*
 * Encodes field state messages, from event areas and weather to stamp cards and the monster guide,
 * as finished byte records. Each function is stateless and writes its arguments in wire order
 * behind a message id. Arrays come in two forms: std::array parameters have a length known to both
 * sides and go out bare, while vectors go through the list helpers, which put a count in front.
 * Swapping one form for the other shifts every field behind it.
 */
#include "tools/realm/field_state_records.h"

#include "nmw/pack.h"
#include "tools/realm/game_peer.h"

namespace realm {

// Packs the count into a local buffer and appends only the bytes the packer reports as used. The
// zero argument is the high half of the length; the fishing page reader in fish_keeper.cpp rejects
// a count whose high half is not zero.
void WriteCount(GameRecordWriter& w, uint32_t count) {
    uint8_t prefix[9];
    const int size = nmw_pack_length(prefix, sizeof prefix, 0, count);
    w.Raw(prefix, size);
}

// The count is in elements, not bytes: three values give a count of 3 followed by 6 bytes.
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

// The cells go out as first column, first row, last column, last row, the order in which
// FieldShowScript fills the same message. That script writes the 8850 layout itself, so a change
// to the layout has to be made in both places.
std::vector<uint8_t> EventAreaRecord(uint16_t key, std::array<uint8_t, 4> cells, uint32_t effectId) {
    GameRecordWriter w(8850);
    w.U16(key);
    for (uint8_t c : cells) w.U8(c);
    return w.U32(effectId).Record();
}

std::vector<uint8_t> EventAreaEffectsRecord() { return GameRecordWriter(8851).Record(); }

// The flag is signed but travels as a raw byte, so -1 is sent as 0xFF.
std::vector<uint8_t> EventAreaResultRecord(int8_t flag, uint16_t key) {
    return GameRecordWriter(8853).U8(static_cast<uint8_t>(flag)).U16(key).Record();
}

std::vector<uint8_t> PlayerPointsRecord(std::array<uint32_t, 4> points) {
    GameRecordWriter w(560);
    for (uint32_t p : points) w.U32(p);
    return w.Record();
}

std::vector<uint8_t> FieldChampRankRecord(uint32_t charaId, int32_t rank) {
    return GameRecordWriter(566).U32(charaId).U32(static_cast<uint32_t>(rank)).Record();
}

// The body is always 17 bytes: six single bytes, valueG, then five 16-bit words. No counts are
// written, so the array sizes in the signature are part of the format.
std::vector<uint8_t> PlayerBaseValuesRecord(std::array<uint8_t, 6> bytes, uint8_t valueG,
                                            std::array<uint16_t, 5> words) {
    GameRecordWriter w(570);
    for (uint8_t b : bytes) w.U8(b);
    w.U8(valueG);
    for (uint16_t v : words) w.U16(v);
    return w.Record();
}

std::vector<uint8_t> PlayerDualJobRecord(uint32_t jobId, uint32_t jointJobId, uint16_t index) {
    return GameRecordWriter(580).U32(jobId).U32(jointJobId).U16(index).Record();
}

std::vector<uint8_t> PlayerValueRecord(uint8_t result, uint32_t value) {
    return GameRecordWriter(617).U8(result).U32(value).Record();
}

std::vector<uint8_t> DailyDungeonFlagRecord(uint64_t flags) { return GameRecordWriter(618).U64(flags).Record(); }

std::vector<uint8_t> PlayerValueBRecord(uint32_t charaId, uint32_t value) {
    return GameRecordWriter(2544).U32(charaId).U32(value).Record();
}

// The rectangle's four numbers are 32-bit here, unlike the byte cells of an event area. The switch
// is written as an explicit 1 or 0 after the mask.
std::vector<uint8_t> GroundAttributeRecord(std::array<uint32_t, 4> rect, uint32_t mask, bool on) {
    GameRecordWriter w(3050);
    for (uint32_t v : rect) w.U32(v);
    return w.U32(mask).U8(on ? 1 : 0).Record();
}

std::vector<uint8_t> GroundAttributeLineRecord(uint32_t x, uint32_t y, uint32_t halfLength, uint8_t direction,
                                               uint32_t mask, bool on) {
    return GameRecordWriter(3051).U32(x).U32(y).U32(halfLength).U8(direction).U32(mask).U8(on ? 1 : 0).Record();
}

std::vector<uint8_t> WeatherRecord(uint8_t kind) { return GameRecordWriter(5052).U8(kind).Record(); }

std::vector<uint8_t> MiniMapMarkerRecord(uint8_t cellX, uint8_t cellY, uint32_t effectId) {
    return GameRecordWriter(3901).U8(cellX).U8(cellY).U32(effectId).Record();
}

std::vector<uint8_t> TheaterListRecord(uint32_t a, uint32_t b) { return GameRecordWriter(6810).U32(a).U32(b).Record(); }

std::vector<uint8_t> TheaterEntryRecord(uint32_t a, uint32_t b, const std::string& title, const std::string& text) {
    return GameRecordWriter(6811).U32(a).U32(b).Text(title).Text(text).Record();
}

std::vector<uint8_t> TheaterReadyRecord(uint32_t theaterId) { return GameRecordWriter(6812).U32(theaterId).Record(); }

// The size is passed along with the pointer, so the data may contain zero bytes and may be empty,
// as it is for the play command.
std::vector<uint8_t> ScreenCommandRecord(uint32_t command, const std::string& data) {
    return GameRecordWriter(6800).U32(command).Bytes(data.data(), static_cast<int>(data.size())).Record();
}

// Two counted lists of different widths sit around the single value a, and the five tail words
// follow without a count. Two values and one word give 1 + 8 + 4 + 1 + 2 + 20 = 36 body bytes, so
// a reader can find the tail only by reading both counts.
std::vector<uint8_t> WorldGaugeRecord(const RealmWorldGauge& g) {
    GameRecordWriter w(7042);
    WriteU32List(w, g.values);
    w.U32(g.a);
    WriteU16List(w, g.words);
    for (uint32_t v : g.tail) w.U32(v);
    return w.Record();
}

// Sends the whole card with a counted stamp list, whereas StampResultRecord carries just one row
// and its stamp.
std::vector<uint8_t> StampCardRecord(uint32_t cardId, const std::vector<uint16_t>& stamps) {
    GameRecordWriter w(7100);
    w.U32(cardId);
    WriteU16List(w, stamps);
    return w.Record();
}

std::vector<uint8_t> StampResultRecord(uint32_t cardId, uint8_t row, uint8_t stamp) {
    return GameRecordWriter(7105).U32(cardId).U8(row).U8(stamp).Record();
}

std::vector<uint8_t> MonsterGuideFlagsRecord(const std::vector<uint32_t>& words) {
    GameRecordWriter w(8840);
    WriteU32List(w, words);
    return w.Record();
}

std::vector<uint8_t> MonsterGuideEntryRecord(uint32_t entry) { return GameRecordWriter(8841).U32(entry).Record(); }

std::vector<uint8_t> MonsterGuideSearchRecord(uint8_t a, uint32_t b) {
    return GameRecordWriter(8842).U8(a).U32(b).Record();
}

std::vector<uint8_t> FaceExpressionRecord(uint32_t charaId, uint8_t expression, uint8_t noEmotion, uint8_t deferred) {
    return GameRecordWriter(7436).U32(charaId).U8(expression).U8(noEmotion).U8(deferred).Record();
}

}  // namespace realm
