/*
 * Builds the byte records of item, trade, warehouse, shop, stall and repair messages, each from
 * its arguments alone and with no state kept between calls. A GameRecordWriter starts with the
 * message id, takes the fields in the order of the calls and gives the bytes back through
 * Record(), so the order of the calls is the message format. The two item lists go out column by
 * column, one field of all items before the next field. A single item goes out as a row, either
 * directly or as the bytes of ItemRecordBytes wrapped into a field.
 */
#include "tools/realm/game_item_records.h"

#include "tools/realm/record_lists.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

// How many 16-bit columns the full list takes from an item's words. They follow twelve other
// columns, so they are columns 13 to 56.
constexpr int kListWordColumns = 44;

// Each column carries its own count before its values, so an empty list still writes a count of 0
// for every column. The function f picks the field.
template <class F>
void U32Column(GameRecordWriter& w, const std::vector<RealmItem>& items, F f) {
    WriteCount(w, items.size());
    for (const RealmItem& i : items) w.U32(f(i));
}

template <class F>
void U16Column(GameRecordWriter& w, const std::vector<RealmItem>& items, F f) {
    WriteCount(w, items.size());
    for (const RealmItem& i : items) w.U16(f(i));
}

// The values are gathered first because Bytes writes the length itself and needs it before the
// data. That is why no WriteCount stands here.
template <class F>
void ByteColumn(GameRecordWriter& w, const std::vector<RealmItem>& items, F f) {
    std::vector<uint8_t> bytes;
    for (const RealmItem& i : items) bytes.push_back(f(i));
    w.Bytes(bytes.data(), static_cast<int>(bytes.size()));
}

// Items may bring fewer words than there are columns. The missing ones read as 0, which keeps all
// columns equally long.
uint16_t Word(const RealmItem& item, size_t k) { return k < item.words.size() ? item.words[k] : 0; }

}  // namespace

// Fields not given here keep the defaults of RealmItem, such as no flags and no sale price.
RealmItem RealmItemOf(uint32_t serial, uint32_t itemId, uint8_t place, int16_t count) {
    RealmItem i;
    i.serial = serial;
    i.itemId = itemId;
    i.place = place;
    i.count = count;
    return i;
}

// The listed count repeats the stack's count, so the whole stack is on sale: a count of 5 gives a
// saleCount of 5.
RealmItem SaleItemOf(uint32_t serial, uint32_t itemId, int16_t count, int64_t price) {
    RealmItem item = RealmItemOf(serial, itemId, 2, count);
    item.flags = 0x1;  // identified
    item.salePrice = price;
    item.saleCount = static_cast<uint16_t>(count);
    return item;
}

// The result has no message id, as it is meant to be put inside another record. The fixed fields
// make 210 bytes, and the empty name adds only its length prefix, so it stays below the field's
// limit of 512.
std::vector<uint8_t> ItemRecordBytes(const RealmItem& item) {
    GameRecordWriter w(0);
    w.U32(item.serial).U32(item.itemId).U32(0).U8(item.place).U32(item.lookItemId).U32(item.flags);
    w.U16(0).U16(static_cast<uint16_t>(item.reinforceLevel)).U16(0).U16(item.slotCount);
    for (uint32_t card : item.cards) w.U32(card);
    // The price and the listed count are written here and once more after the durability. Both
    // places have to carry the same values.
    w.U8(0).U16(static_cast<uint16_t>(item.count)).U64(static_cast<uint64_t>(item.salePrice)).U16(item.saleCount);
    // The sum is 31, the number of parameters P1 to P31.
    constexpr size_t kPartParams = 2 + 9 + 2 + 6 + 1 + 11;
    // All 31 places are written whatever the vector holds: 3 values are followed by 28 zeros, and
    // values past the 31st are left out. Later fields would shift otherwise.
    for (size_t i = 0; i < kPartParams; ++i) {
        w.U16(i < item.partParams.size() ? static_cast<uint16_t>(item.partParams[i]) : 0);
    }
    for (int i = 0; i < 7 + 9; ++i) w.U16(0);
    w.U16(item.durability).U16(item.maxDurability);
    w.U64(static_cast<uint64_t>(item.salePrice)).U16(item.saleCount).U64(0).U16(0);
    w.U16(0).Bytes(nullptr, 0);  // no custom name
    w.U8(0).U32(static_cast<uint32_t>(item.remainSeconds)).U8(0).U8(0).U8(0);
    std::vector<uint8_t> bytes = w.Record();
    // The writer's constructor puts a two-byte id in front, which has no place inside a field.
    bytes.erase(bytes.begin(), bytes.begin() + 2);  // the writer's id
    return bytes;
}

// Eleven columns, with neither the words nor the two zero u32 columns of the full list.
std::vector<uint8_t> ItemListShortRecord(const std::vector<RealmItem>& items) {
    GameRecordWriter w(2521);
    U32Column(w, items, [](const RealmItem& i) { return i.serial; });
    U32Column(w, items, [](const RealmItem& i) { return i.itemId; });
    ByteColumn(w, items, [](const RealmItem& i) { return i.place; });
    U32Column(w, items, [](const RealmItem& i) { return i.flags; });
    for (int k = 0; k < 3; ++k) U16Column(w, items, [](const RealmItem&) { return uint16_t{0}; });
    U16Column(w, items, [](const RealmItem& i) { return i.slotCount; });
    ByteColumn(w, items, [](const RealmItem&) { return uint8_t{0}; });
    U16Column(w, items, [](const RealmItem& i) { return static_cast<uint16_t>(i.count); });
    ByteColumn(w, items, [](const RealmItem&) { return uint8_t{0}; });
    return w.Record();
}

std::vector<uint8_t> ItemListRecord(const std::vector<RealmItem>& items) {
    GameRecordWriter w(2522);
    U32Column(w, items, [](const RealmItem& i) { return i.serial; });
    U32Column(w, items, [](const RealmItem&) { return 0u; });
    U32Column(w, items, [](const RealmItem& i) { return i.itemId; });
    ByteColumn(w, items, [](const RealmItem& i) { return i.place; });
    U32Column(w, items, [](const RealmItem& i) { return i.flags; });
    for (int k = 0; k < 3; ++k) U16Column(w, items, [](const RealmItem&) { return uint16_t{0}; });
    U16Column(w, items, [](const RealmItem& i) { return i.slotCount; });
    ByteColumn(w, items, [](const RealmItem&) { return uint8_t{0}; });
    U16Column(w, items, [](const RealmItem& i) { return static_cast<uint16_t>(i.count); });
    U32Column(w, items, [](const RealmItem&) { return 0u; });
    // The lambda captures k, so each pass writes the k-th word of every item as one column.
    for (size_t k = 0; k < kListWordColumns; ++k) {
        U16Column(w, items, [k](const RealmItem& i) { return Word(i, k); });
    }
    ByteColumn(w, items, [](const RealmItem&) { return uint8_t{0}; });
    return w.Record();
}

// One item without counts, 26 bytes with the id. The item id comes before the serial here, the
// other way round than in the lists.
std::vector<uint8_t> ItemUpdateRecord(const RealmItem& item) {
    return GameRecordWriter(2021)
        .U32(item.itemId)
        .U32(item.serial)
        .U8(item.place)
        .U32(item.flags)
        .U16(0)
        .U16(0)
        .U16(0)
        .U16(item.slotCount)
        .U8(0)
        .U16(static_cast<uint16_t>(item.count))
        .Record();
}

// The signed result keeps its bits in the cast, so -1 goes out as 0xFF.
std::vector<uint8_t> PickUpResultRecord(uint32_t groundId, int8_t result) {
    return GameRecordWriter(2022).U32(groundId).U8(static_cast<uint8_t>(result)).Record();
}

// The item's bytes get a length prefix here, so a reader can take them as one field.
std::vector<uint8_t> ItemRecordMessage(uint16_t id, const RealmItem& item) {
    const std::vector<uint8_t> bytes = ItemRecordBytes(item);
    return GameRecordWriter(id).Bytes(bytes.data(), static_cast<int>(bytes.size())).Record();
}

std::vector<uint8_t> TradeRequestResultRecord(int8_t result) {
    return GameRecordWriter(2571).U8(static_cast<uint8_t>(result)).Record();
}

std::vector<uint8_t> TradeRequestedRecord(const std::string& name) { return GameRecordWriter(2572).Text(name).Record(); }

std::vector<uint8_t> TradeStartRecord(const std::string& partner, uint32_t first) {
    return GameRecordWriter(2575).Text(partner).U32(first).Record();
}

std::vector<uint8_t> TradeErrorRecord(int8_t result) {
    return GameRecordWriter(2583).U8(static_cast<uint8_t>(result)).Record();
}

// Each pair is a field with its own length prefix, the own side first.
std::vector<uint8_t> TradeStatesRecord(std::array<uint8_t, 2> own, std::array<uint8_t, 2> partner) {
    return GameRecordWriter(2585).Bytes(own.data(), 2).Bytes(partner.data(), 2).Record();
}

std::vector<uint8_t> TradeMoneyRecord(uint64_t money) { return GameRecordWriter(2591).U64(money).Record(); }

std::vector<uint8_t> EmptyRecord(uint16_t id) { return GameRecordWriter(id).Record(); }

// The five values have no count in front, as their number is fixed by the array type.
std::vector<uint8_t> WarehouseOpenRecord(const std::array<uint32_t, 5>& values, uint64_t money) {
    GameRecordWriter w(2550);
    for (uint32_t v : values) w.U32(v);
    return w.U64(money).Record();
}

std::vector<uint8_t> WarehouseResultRecord(uint16_t id, int32_t result) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).Record();
}

std::vector<uint8_t> WarehouseMoneyRecord(uint16_t id, uint64_t money) {
    return GameRecordWriter(id).U64(money).Record();
}

// The count belongs to the item ids only. The two 64-bit values and the mode follow the list, so
// their offset depends on its length.
std::vector<uint8_t> ShopBuyListRecord(uint32_t shopValue, const std::vector<uint32_t>& itemIds, uint64_t b,
                                       uint64_t c, uint8_t mode) {
    GameRecordWriter w(1537);
    w.U32(shopValue);
    WriteCount(w, itemIds.size());
    for (uint32_t id : itemIds) w.U32(id);
    return w.U64(b).U64(c).U8(mode).Record();
}

// The list at the end is always empty, written as a count of 0.
std::vector<uint8_t> ShopSellListRecord(uint32_t shopValue, uint32_t b, uint64_t c) {
    GameRecordWriter w(1539);
    w.U32(shopValue).U32(b).U64(c);
    WriteCount(w, size_t{0});
    return w.Record();
}

std::vector<uint8_t> EventValueRequestRecord(uint32_t value) { return GameRecordWriter(1515).U32(value).Record(); }

std::vector<uint8_t> EventSoundPlayRecord(uint32_t soundId, uint8_t mode, uint8_t option, uint32_t volume,
                                          uint8_t pan) {
    return GameRecordWriter(1519).U32(soundId).U8(mode).U8(option).U32(volume).U8(pan).Record();
}

std::vector<uint8_t> EventSoundStopRecord(uint32_t soundId) { return GameRecordWriter(1520).U32(soundId).Record(); }

std::vector<uint8_t> EventSoundChangeRecord(uint32_t soundId, uint32_t value, uint8_t byte) {
    return GameRecordWriter(1521).U32(soundId).U32(value).U8(byte).Record();
}

std::vector<uint8_t> StallResultRecord(uint16_t id, int32_t result) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(result)).Record();
}

std::vector<uint8_t> StallCommentRecord(uint32_t charaId, uint8_t kind, const std::string& comment) {
    return GameRecordWriter(6402).U32(charaId).U8(kind).Text(comment).Record();
}

std::vector<uint8_t> StallSetupOpenRecord(int32_t result, const std::string& comment) {
    return GameRecordWriter(6411).U32(static_cast<uint32_t>(result)).Text(comment).Record();
}

std::vector<uint8_t> StallItemSoldRecord(uint32_t serial, uint16_t count, uint64_t price) {
    return GameRecordWriter(6415).U32(serial).U16(count).U64(price).Record();
}

std::vector<uint8_t> StallIdRecord(uint16_t id, uint32_t value) { return GameRecordWriter(id).U32(value).Record(); }

std::vector<uint8_t> StallItemCountRecord(uint32_t serial, uint16_t count) {
    return GameRecordWriter(6428).U32(serial).U16(count).Record();
}

std::vector<uint8_t> RepairOpenRecord(uint16_t id, const std::vector<uint32_t>& itemIds) {
    GameRecordWriter w(id);
    WriteCount(w, itemIds.size());
    for (uint32_t v : itemIds) w.U32(v);
    return w.Record();
}

// The list stands first, and the four single values follow it even when it is empty.
std::vector<uint8_t> ReinforceOpenRecord(const std::vector<uint32_t>& itemIds, uint32_t value1, uint8_t value2,
                                         uint16_t value3, uint8_t deferred) {
    GameRecordWriter w(5060);
    WriteCount(w, itemIds.size());
    for (uint32_t v : itemIds) w.U32(v);
    return w.U32(value1).U8(value2).U16(value3).U8(deferred).Record();
}

// Two zero words fill up the record, which is 9 bytes long with its id.
std::vector<uint8_t> ReinforceResultRecord(int8_t result, uint16_t value) {
    return GameRecordWriter(5062).U8(static_cast<uint8_t>(result)).U16(value).U16(0).U16(0).Record();
}

}  // namespace realm
