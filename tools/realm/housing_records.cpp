/*
 * Serialises golem, castle, garden, house, farm, fishing and mannequin values into game records,
 * one message per call. Lists are written by column, mostly with a one-byte count before each
 * column, so the same count is repeated for every column of one list. The order of the writer
 * calls is the message layout. The functions share no state and do not check their input.
 */
#include "tools/realm/housing_records.h"

#include "tools/realm/game_peer.h"

namespace realm {

namespace {

// The count keeps only its low 8 bits, so a list must have at most 255 entries: 256 would be
// written as 0 while its entries still followed.
void ByteCount(GameRecordWriter& w, size_t n) { w.U8(static_cast<uint8_t>(n)); }

void TextField(GameRecordWriter& w, const std::string& text) { w.Text(text); }

}  // namespace

// The caller picks the width that the message id expects. In byte form only the low 8 bits go out,
// so -1 is FF there and FFFFFFFF in the 32-bit form.
std::vector<uint8_t> ResultRecord(uint16_t id, int32_t result, bool byte) {
    GameRecordWriter w(id);
    if (byte) {
        w.U8(static_cast<uint8_t>(result));
    } else {
        w.U32(static_cast<uint32_t>(result));
    }
    return w.Record();
}

std::vector<uint8_t> GolemOrderRecord(int8_t error, uint8_t order) {
    return GameRecordWriter(6111).U8(static_cast<uint8_t>(error)).U8(order).Record();
}

std::vector<uint8_t> GolemShopSetOpenRecord(int8_t error, uint32_t serial, const std::string& title, uint8_t category,
                                            uint8_t flag) {
    GameRecordWriter w(6121);
    w.U8(static_cast<uint8_t>(error)).U32(serial);
    TextField(w, title);
    return w.U8(category).U8(flag).Record();
}

// The price of the goods is not part of this record; only item ids and counts are written.
std::vector<uint8_t> GolemReportRecord(uint16_t id, uint64_t money, const std::vector<GolemGoods>& items) {
    GameRecordWriter w(id);
    w.U32(0).U64(money);
    ByteCount(w, items.size());
    for (const GolemGoods& g : items) w.U32(g.itemId);
    ByteCount(w, items.size());
    for (const GolemGoods& g : items) w.U16(g.count);
    return w.Record();
}

// Like the report, but with a third column for the prices, and with the money at the end instead
// of before the lists.
std::vector<uint8_t> GolemHockListRecord(const std::vector<GolemGoods>& goods, uint64_t money) {
    GameRecordWriter w(6182);
    ByteCount(w, goods.size());
    for (const GolemGoods& g : goods) w.U32(g.itemId);
    ByteCount(w, goods.size());
    for (const GolemGoods& g : goods) w.U16(g.count);
    ByteCount(w, goods.size());
    for (const GolemGoods& g : goods) w.U64(g.price);
    return w.U64(money).Record();
}

std::vector<uint8_t> CastleEnterRecord(const CastleEntry& e) {
    GameRecordWriter w(8200);
    // The three entry bytes go out without a count, as their number is fixed.
    w.U32(e.mapId).U8(e.entry[0]).U8(e.entry[1]).U8(e.entry[2]).U32(e.ringId);
    ByteCount(w, e.castleItems.size());
    for (uint32_t item : e.castleItems) w.U32(item);
    return w.U16(e.x).U16(e.z).U16(e.direction).U8(e.hidden).U32(e.value).Record();
}

std::vector<uint8_t> CastleListPageRecord(uint32_t revision, uint32_t page, uint32_t pages,
                                          const std::vector<CastleListRow>& rows) {
    GameRecordWriter w(8207);
    w.U32(revision).U32(page).U32(pages);
    ByteCount(w, rows.size());
    for (const CastleListRow& r : rows) w.U32(r.ringId);
    ByteCount(w, rows.size());
    for (const CastleListRow& r : rows) w.U32(r.level);
    // Bytes needs contiguous data, so the flags are first gathered from the rows. It is given the
    // length as an argument, and no ByteCount is written before it, unlike the other columns.
    std::vector<uint8_t> flags;
    for (const CastleListRow& r : rows) flags.push_back(r.needAccess);
    w.Bytes(flags.data(), static_cast<int>(flags.size()));
    ByteCount(w, rows.size());
    for (const CastleListRow& r : rows) TextField(w, r.ringName);
    ByteCount(w, rows.size());
    for (const CastleListRow& r : rows) TextField(w, r.castleName);
    ByteCount(w, rows.size());
    for (const CastleListRow& r : rows) TextField(w, r.comment);
    return w.Record();
}

std::vector<uint8_t> CastleLevelRecord(uint16_t id, uint32_t level, uint32_t value) {
    return GameRecordWriter(id).U32(level).U32(value).Record();
}

// A fixed sample castle, one record per property, so a script can send the whole set in turn.
// Negative and scaled values appear in their wire form: -40 goes out as an unsigned 32-bit word,
// and the level value 456 stands for 45.6 %.
std::vector<std::vector<uint8_t>> CastleInformationRecords() {
    // Sent through Bytes with size + 1, so the terminating zero goes along: 7 letters make 8
    // bytes.
    const std::string name = "Skyhold";
    std::vector<std::vector<uint8_t>> records = {
        GameRecordWriter(8215).U8(1).Record(),
        GameRecordWriter(8216).U8(2).Record(),
        CastleLevelRecord(8217, 4, 456),
        GameRecordWriter(8218).U8(1).Record(),
        GameRecordWriter(8219).Bytes(name.c_str(), static_cast<int>(name.size() + 1)).Record(),
        GameRecordWriter(8220).U32(1200).Record(),
        GameRecordWriter(8221).U32(static_cast<uint32_t>(-40)).Record(),
        GameRecordWriter(8222).U64(uint64_t{350} << 32).Record(),
        CastleLevelRecord(8223, 3, 720),
        CastleLevelRecord(8224, 2, 150),
        CastleLevelRecord(8225, 1, 0),
        CastleLevelRecord(8226, 5, 999),
        GameRecordWriter(8227).U32(1767261600).Record(),
        GameRecordWriter(8229).U32(1767866400).Record(),
        GameRecordWriter(8231).U32(0xAu).Record(),
    };
    return records;
}

std::vector<uint8_t> CastleAreaAddRecord(uint32_t key, uint32_t effectId, uint16_t x, uint16_t z, uint16_t half) {
    return GameRecordWriter(8260).U32(key).U32(effectId).U16(x).U16(z).U16(half).Record();
}

// Writes the value and hidden fields and a closing zero word, none of which the house form 7171
// has; the two layouts are not interchangeable although they take the same struct.
std::vector<uint8_t> GardenFurnitureAppearRecord(const GardenFurniture& f) {
    GameRecordWriter w(8280);
    w.U32(f.objectId).U32(f.itemId).U32(f.value).U32(f.model);
    w.U16(f.x).U16(f.y).U16(f.z).U16(f.angleX).U16(f.direction).U16(f.angleZ);
    w.U8(f.hidden).U16(f.motion);
    TextField(w, f.name);
    return w.U32(0).Record();
}

// A fixed zero byte follows the model here. The value and hidden members of the struct are
// ignored.
std::vector<uint8_t> HouseFurnitureSetRecord(const GardenFurniture& f) {
    GameRecordWriter w(7171);
    w.U32(f.objectId).U32(f.itemId).U32(f.model).U8(0);
    w.U16(f.x).U16(f.y).U16(f.z).U16(f.angleX).U16(f.direction).U16(f.angleZ).U16(f.motion);
    TextField(w, f.name);
    return w.Record();
}

// Taking the array by reference makes the compiler reject any length but 8, so the eight words can
// go out without a count.
std::vector<uint8_t> FarmPlotRecord(uint32_t index, const uint32_t (&state)[8]) {
    GameRecordWriter w(8501);
    w.U32(index);
    for (uint32_t v : state) w.U32(v);
    return w.Record();
}

// kinds and ids are sized separately and not compared, so a caller that means them as pairs must
// keep them equally long.
std::vector<uint8_t> FishingResultRecord(const std::vector<uint8_t>& kinds, const std::vector<uint32_t>& ids,
                                         uint8_t alternative) {
    GameRecordWriter w(8551);
    w.Bytes(kinds.data(), static_cast<int>(kinds.size()));
    ByteCount(w, ids.size());
    for (uint32_t id : ids) w.U32(id);
    return w.U8(alternative).Record();
}

std::vector<uint8_t> BaitEquipResultRecord(uint32_t serial, int8_t state) {
    return GameRecordWriter(8557).U32(serial).U8(static_cast<uint8_t>(state)).Record();
}

// Only the two bit words vary. After them come four lists of five zero words, each with its count,
// and three runs of five zero bytes between and after them. The reader needs all of these even
// though they hold nothing.
std::vector<uint8_t> MannequinSlotsRecord(uint32_t openBits, uint32_t secondBits) {
    GameRecordWriter w(7230);
    w.U32(openBits).U32(secondBits);
    const std::vector<uint8_t> zeros(5, 0);
    ByteCount(w, 5);
    for (int i = 0; i < 5; ++i) w.U16(0);
    w.Bytes(zeros.data(), 5);
    // Two word lists follow each other here with no byte run between them.
    for (int k = 0; k < 2; ++k) {
        ByteCount(w, 5);
        for (int i = 0; i < 5; ++i) w.U16(0);
    }
    w.Bytes(zeros.data(), 5);
    ByteCount(w, 5);
    for (int i = 0; i < 5; ++i) w.U16(0);
    w.Bytes(zeros.data(), 5);
    return w.Record();
}

}  // namespace realm
