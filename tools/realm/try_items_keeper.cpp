/*
 * Hands out the realm's three trial items as inventory updates and answers possession requests,
 * one reply record for each well-formed request. InventoryRecords needs no object, while Answer
 * notes the last serial and place for the getters to report.
 */
#include "tools/realm/try_items_keeper.h"

#include "nmw/pack.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/trance_records.h"

namespace realm {

namespace {

constexpr uint16_t kMsgItemTrance = 6050;
constexpr uint32_t kTryItemJudged = 0x1;
constexpr int8_t kTryItemPossessedForm = 1;

}  // namespace

bool TryItemsKeeper::Handles(uint16_t id) { return id == kMsgItemTrance; }

std::vector<std::vector<uint8_t>> TryItemsKeeper::InventoryRecords() {
    std::vector<std::vector<uint8_t>> records;
    for (const auto& [serial, itemId] : {std::pair{kRealmOwlSerial, kRealmOwlItem}, std::pair{kRealmDyeSerial, kRealmDyeItem},
                                         std::pair{kRealmDanceBookSerial, kRealmDanceBookItem}}) {
        RealmItem item = RealmItemOf(serial, itemId, 2);
        item.flags = kTryItemJudged;
        records.push_back(ItemUpdateRecord(item));
    }
    return records;
}

std::vector<std::vector<uint8_t>> TryItemsKeeper::Answer(const std::vector<uint8_t>& record) {
    const uint8_t* bytes = record.data();
    const int length = static_cast<int>(record.size());
    uint16_t id = 0;
    uint32_t serial = 0;
    uint8_t place = 0;
    if (nmw_get_u16(bytes, length, 0, &id) < 0 || id != kMsgItemTrance) return {};
    // nmw_get_u32 returns the offset after the value, so pos is 6 and the place is the seventh
    // byte. A record cut short gets an empty answer and leaves the noted serial and place as they
    // were.
    const int pos = nmw_get_u32(bytes, length, 2, &serial);
    if (pos < 0 || nmw_get_u8(bytes, length, pos, &place) < 0) return {};
    serial_ = serial;
    place_ = place;
    return {ItemTranceRecord(serial, kTryItemPossessedForm, place)};
}

}  // namespace realm
