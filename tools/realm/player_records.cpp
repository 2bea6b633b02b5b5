/*
 * Builds the bytes of game server messages by writing fields one after another on a
 * GameRecordWriter that was opened with the message id, then taking the result with Record(). The
 * order of the writes is the layout of the message, so swapping two calls or dropping a zero field
 * shifts what follows. Variable lists go through the Put helpers, which hand the same writer back
 * so that a chain can go on after them. The functions keep no state between calls.
 */
#include "tools/realm/player_records.h"

#include "tools/realm/record_lists.h"

namespace realm {

// The count is written for an empty list too, so the fields behind it can still be found. The
// writer comes in as a non-const reference, which a fresh temporary cannot bind to; that is why
// callers that start with a list first make a named writer.
GameRecordWriter& PutU16s(GameRecordWriter& w, const std::vector<uint16_t>& values) {
    WriteCount(w, values.size());
    for (uint16_t v : values) w.U16(v);
    return w;
}

GameRecordWriter& PutU32s(GameRecordWriter& w, const std::vector<uint32_t>& values) {
    WriteCount(w, values.size());
    for (uint32_t v : values) w.U32(v);
    return w;
}

GameRecordWriter& PutU64s(GameRecordWriter& w, const std::vector<uint64_t>& values) {
    WriteCount(w, values.size());
    for (uint64_t v : values) w.U64(v);
    return w;
}

// There is no WriteCount here, unlike in the three helpers above: the count is left to the
// writer's Bytes, and adding one would put it in twice.
GameRecordWriter& PutBytes(GameRecordWriter& w, const std::vector<uint8_t>& values) {
    return w.Bytes(values.data(), static_cast<int>(values.size()));
}

std::vector<uint8_t> GuideMarkerRecord(uint8_t cellX, uint8_t cellY, bool queued) {
    return GameRecordWriter(6700).U8(cellX).U8(cellY).U8(queued ? 1 : 0).Record();
}

std::vector<uint8_t> GuideMarkerClearRecord(bool queued) { return GameRecordWriter(6701).U8(queued ? 1 : 0).Record(); }

std::vector<uint8_t> ExperienceValuesRecord(uint32_t a, uint32_t b, uint8_t mode, uint32_t d, uint64_t talewind) {
    return GameRecordWriter(565).U32(a).U32(b).U8(mode).U32(d).U64(talewind).Record();
}

// The three values are copied into a vector for PutU64s, so they travel with a count of 3 in
// front, while the fourth value follows as a plain u32.
std::vector<uint8_t> CharaValuesRecord(uint16_t id, uint32_t objectId, const std::array<uint64_t, 3>& values,
                                       uint32_t fourth) {
    GameRecordWriter w(id);
    w.U32(objectId);
    return PutU64s(w, {values.begin(), values.end()}).U32(fourth).Record();
}

// The zeros after the job level hold the places of two u32 and two u64 fields. The five class
// levels go out as plain u16 values without a count, and kind is written behind them although it
// comes before them in the parameter list.
std::vector<uint8_t> CharaLevelRecord(uint32_t objectId, uint8_t level, uint8_t jobLevel, uint8_t kind,
                                      const std::array<uint16_t, 5>& classLevels) {
    GameRecordWriter w(575);
    w.U32(objectId).U8(level).U8(jobLevel).U32(0).U32(0).U64(0).U64(0);
    for (uint16_t v : classLevels) w.U16(v);
    return w.U8(kind).Record();
}

std::vector<uint8_t> StatusUpValuesRecord(const std::vector<uint16_t>& values, const std::vector<uint32_t>& wide,
                                          uint32_t a, uint32_t b) {
    GameRecordWriter w(601);
    PutU16s(w, values);
    return PutU32s(w, wide).U32(a).U32(b).Record();
}

// Each table carries its own count, so the three may differ in length and an empty one still takes
// its place.
std::vector<uint8_t> StatusBonusValuesRecord(const std::array<std::vector<uint16_t>, 3>& tables) {
    GameRecordWriter w(530);
    for (const auto& t : tables) PutU16s(w, t);
    return w.Record();
}

std::vector<uint8_t> BaseStatusValuesRecord(const std::vector<uint16_t>& values) {
    GameRecordWriter w(535);
    return PutU16s(w, values).Record();
}

std::vector<uint8_t> ElementValuesRecord(const std::vector<uint16_t>& row0, const std::vector<uint16_t>& row1) {
    GameRecordWriter w(547);
    PutU16s(w, row0);
    return PutU16s(w, row1).Record();
}

std::vector<uint8_t> ByteRecord(uint16_t id, uint8_t value) { return GameRecordWriter(id).U8(value).Record(); }

std::vector<uint8_t> WordRecord(uint16_t id, uint32_t value) { return GameRecordWriter(id).U32(value).Record(); }

// The value stands behind a zero byte and an empty list. The empty list still writes its count, so
// leaving it out would move the value forward.
std::vector<uint8_t> JobValueRecord(uint16_t value) {
    GameRecordWriter w(521);
    w.U8(0);
    return PutU16s(w, {}).U16(value).Record();
}

std::vector<uint8_t> PlayerValues529Record(uint8_t a, uint8_t b) {
    return GameRecordWriter(529).U8(a).U8(b).Record();
}

std::vector<uint8_t> CharaSubNameRecord(uint32_t charaId, const std::string& text) {
    return GameRecordWriter(6617).U32(charaId).Text(text).U8(0).Record();
}

std::vector<uint8_t> CharaRingRecord(uint32_t charaId, uint32_t ringId, const std::string& name) {
    return GameRecordWriter(6865).U32(charaId).U32(ringId).Text(name).U8(0).Record();
}

std::vector<uint8_t> GodSoulRecord(uint32_t state, uint32_t duration) {
    return GameRecordWriter(2543).U32(state).U32(duration).Record();
}

// Turns the rows into columns: skills 10 (level 2) and 11 (level 1) become the ids 10, 11 and the
// levels 2, 1, followed by the second and third bytes in the same way. One loop fills all four
// lists, so they have equal lengths and one index means the same skill in each.
std::vector<uint8_t> SkillListRecord(const std::vector<RealmSkill>& skills, uint8_t selector, uint8_t stored) {
    GameRecordWriter w(550);
    std::vector<uint16_t> ids;
    std::vector<uint8_t> levels, second, third;
    for (const RealmSkill& s : skills) {
        ids.push_back(s.id);
        levels.push_back(s.level);
        second.push_back(s.second);
        third.push_back(s.third);
    }
    PutU16s(w, ids);
    PutBytes(w, levels);
    PutBytes(w, second);
    PutBytes(w, third);
    return w.U8(selector).U8(stored).Record();
}

// The four points are plain u16 values without a count, since the array type fixes their number.
std::vector<uint8_t> SkillResultRecord(uint16_t id, uint16_t skill, const std::array<uint16_t, 4>& points,
                                       uint8_t result) {
    GameRecordWriter w(id);
    w.U16(skill);
    for (uint16_t p : points) w.U16(p);
    if (id == 556) w.U8(0);
    return w.U8(result).Record();
}

std::vector<uint8_t> SkillIdsRecord(uint16_t id, const std::vector<uint16_t>& skills) {
    GameRecordWriter w(id);
    return PutU16s(w, skills).Record();
}

// Both lists carry their own count and nothing here compares them, so the caller has to keep one
// level per skill in the same order.
std::vector<uint8_t> SkillIdsLevelsRecord(uint16_t id, const std::vector<uint16_t>& skills,
                                          const std::vector<uint8_t>& levels) {
    GameRecordWriter w(id);
    PutU16s(w, skills);
    return PutBytes(w, levels).Record();
}

// As with the skill lists, jobs and levels are counted separately and must be kept in step by the
// caller. The current job stands between them and the values.
std::vector<uint8_t> DualJobInfoRecord(uint8_t mode, const std::vector<uint16_t>& jobs,
                                       const std::vector<uint8_t>& levels, uint16_t current,
                                       const std::vector<uint16_t>& values) {
    GameRecordWriter w(8910);
    w.U8(mode);
    PutU16s(w, jobs);
    PutBytes(w, levels).U16(current);
    return PutU16s(w, values).Record();
}

std::vector<uint8_t> DualJobChangeResultRecord(uint8_t value, uint8_t result) {
    return GameRecordWriter(8913).U8(value).U8(result).Record();
}

std::vector<uint8_t> DualJobSkillLevelRecord(uint16_t skill, uint8_t level) {
    return GameRecordWriter(8915).U16(skill).U8(level).Record();
}

std::vector<uint8_t> CharaEquipInfoNameRecord(const std::string& name) {
    return GameRecordWriter(612).Text(name).Record();
}

std::vector<uint8_t> EmptyMessage(uint16_t id) { return GameRecordWriter(id).Record(); }

std::vector<uint8_t> LookChoicesRecord(const std::array<std::vector<uint16_t>, 3>& codes,
                                       const std::vector<uint32_t>& prices, const std::vector<uint8_t>& fourth) {
    GameRecordWriter w(691);
    for (const auto& c : codes) PutU16s(w, c);
    PutU32s(w, prices);
    return PutBytes(w, fourth).Record();
}

std::vector<uint8_t> LookValuesRecord(uint16_t a, uint8_t b, uint16_t c, uint8_t d, uint16_t e) {
    return GameRecordWriter(528).U16(a).U8(b).U16(c).U8(d).U16(e).Record();
}

// The item is turned into bytes first and then written as one byte array inside the record, not
// field by field.
std::vector<uint8_t> ItemReceivedRecord(uint8_t kind, const RealmItem& item) {
    const std::vector<uint8_t> bytes = ItemRecordBytes(item);
    return GameRecordWriter(515).U8(kind).Bytes(bytes.data(), static_cast<int>(bytes.size())).Record();
}

std::vector<uint8_t> ItemCountRecord(uint32_t serial, uint16_t count) {
    return GameRecordWriter(2511).U32(serial).U16(count).Record();
}

std::vector<uint8_t> ItemFlagsRecord(uint32_t serial, uint32_t flags) {
    return GameRecordWriter(2513).U32(serial).U32(flags).Record();
}

std::vector<uint8_t> ItemNameRecord(uint32_t serial, const std::string& name) {
    return GameRecordWriter(2514).U32(serial).Text(name).Record();
}

// The count is a field of its own and is not taken from the length of the values, which bring
// their own count.
std::vector<uint8_t> ItemSlotsRecord(uint32_t serial, const std::vector<uint32_t>& values, uint16_t count) {
    GameRecordWriter w(2517);
    w.U32(serial);
    return PutU32s(w, values).U16(count).Record();
}

std::vector<uint8_t> ItemExtraBytesRecord(uint32_t serial, uint8_t a, uint8_t b) {
    return GameRecordWriter(2518).U32(serial).U8(a).U8(b).Record();
}

// The cast keeps the bits of a negative result, so -1 travels as 0xFF.
std::vector<uint8_t> ItemMoveResultRecord(uint32_t serial, int8_t result, uint8_t location) {
    return GameRecordWriter(2531).U32(serial).U8(static_cast<uint8_t>(result)).U8(location).Record();
}

std::vector<uint8_t> ItemEquipResultRecord(uint32_t serial, uint8_t slot, int8_t result, uint32_t value) {
    return GameRecordWriter(2536).U32(serial).U8(slot).U8(static_cast<uint8_t>(result)).U32(value).Record();
}

std::vector<uint8_t> EquipViewRecord(const RealmEquipView& view) {
    GameRecordWriter w(2537);
    w.U32(view.objectId);
    PutU32s(w, view.items);
    for (const auto& look : view.looks) PutU16s(w, look);
    return w.U32(view.lookItem).U8(view.byte1).U8(view.byte2).Record();
}

std::vector<uint8_t> MoneyRecord(uint64_t money) { return GameRecordWriter(2540).U64(money).Record(); }

std::vector<uint8_t> LootNoticeRecord(uint32_t flag, const std::string& text) {
    return GameRecordWriter(10023).U32(flag).U32(0).Text(text).Record();
}

// A result of -1 travels as 0xFFFF. The five zero fields after valueA add up to nine bytes and
// keep the record at its full length.
std::vector<uint8_t> ItemUseResultRecord(uint32_t itemId, int16_t result, uint32_t userId, uint32_t valueA) {
    return GameRecordWriter(2501)
        .U32(itemId)
        .U16(static_cast<uint16_t>(result))
        .U32(userId)
        .U32(valueA)
        .U32(0)
        .U8(0)
        .U8(0)
        .U16(0)
        .U8(0)
        .Record();
}

// One layout serves several ids; for 2502 alone two zero bytes go between the targets and the
// three value lists. Each list has its own count, so an empty one is still present in the record.
std::vector<uint8_t> ItemUseHitRecord(uint16_t id, const RealmItemHit& hit) {
    GameRecordWriter w(id);
    w.U32(hit.itemId);
    PutBytes(w, hit.results).U32(hit.userId);
    PutU32s(w, hit.targets);
    if (id == 2502) w.U8(0).U8(0);
    for (const auto& list : hit.lists) PutU64s(w, list);
    return PutU32s(w, hit.d).Record();
}

}  // namespace realm
