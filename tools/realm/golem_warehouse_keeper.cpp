// The own golem's warehouse and the farm's harvest box in the realm: their
// openings, the takes into the chosen bag and the closes.
#include <algorithm>
#include <string>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"

namespace realm {

namespace {

// Big-endian read with no bounds check: the caller must know that r holds at + 4 bytes, which the
// 6136 and 8513 branches ensure by testing the size first.
uint32_t WarehouseKeeperBe32(const std::vector<uint8_t>& r, size_t at) {
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// Items start in place 40. A take into the bag must overwrite place afterwards, as both take
// branches do.
RealmItem KeptItem(uint32_t serial, uint32_t itemId, int16_t count) {
    RealmItem item = RealmItemOf(serial, itemId, 40, count);
    item.flags = 0x1;
    return item;
}

std::vector<uint8_t> WarehouseAnswer(uint32_t code) {
    GameRecordWriter w(6137);
    w.U32(code);
    return w.Record();
}

std::vector<uint8_t> HarvestAnswer(uint32_t code) {
    GameRecordWriter w(8514);
    w.U32(code).U32(0).U8(0);
    return w.Record();
}

}  // namespace

std::vector<RealmItem> RealmGolemWarehouse() {
    return {KeptItem(400000001, 5001, 7), KeptItem(400000002, 5002, 1), KeptItem(400000003, 100, 15)};
}

std::vector<std::pair<uint32_t, uint8_t>> RealmHarvest() { return {{100, 12}, {5001, 3}, {5105, 1}}; }

// The order is the protocol: one 6131 header, a 6134 for each stored item, then an empty 6135 as
// the end mark. An empty warehouse still gives the header and the end mark.
std::vector<std::vector<uint8_t>> GolemWarehouseOpeningRecords(const std::vector<RealmItem>& stored) {
    std::vector<std::vector<uint8_t>> records;
    GameRecordWriter open(6131);
    open.U8(0).U32(kRealmOwnGolemSerial).Text("Keep the potions dry");
    records.push_back(open.Record());
    for (const RealmItem& item : stored) records.push_back(ItemRecordMessage(6134, item));
    records.push_back(GameRecordWriter(6135).Record());
    return records;
}

// Splits the pairs into two parallel lists, so the count at an index belongs to the item id at the
// same index.
std::vector<uint8_t> HarvestBoxRecord(const std::vector<std::pair<uint32_t, uint8_t>>& harvest) {
    std::vector<uint32_t> ids;
    std::vector<uint8_t> counts;
    for (const auto& [id, count] : harvest) {
        ids.push_back(id);
        counts.push_back(count);
    }
    GameRecordWriter w(8511);
    WriteU32List(w, ids);
    w.Bytes(counts.data(), static_cast<int>(counts.size()));
    return w.Record();
}

// Returns true when the record was one of these messages, even if nothing was added to out, and
// false to leave it to the caller. The record must hold at least its two id bytes, which are read
// at once.
bool ItemSession::AnswerGolemWarehouse(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    const int id = (r[0] << 8) | r[1];
    if (id == 6130) {  // the own golem's warehouse order done: it opens with its items
        for (std::vector<uint8_t>& record : GolemWarehouseOpeningRecords(golemStored_)) out.push_back(std::move(record));
        return true;
    }
    if (id == 6136) {  // serial, count, bag tab
        // Nine bytes: id 2, serial 4, count 2, tab 1.
        if (r.size() < 9) {
            out.push_back(WarehouseAnswer(static_cast<uint32_t>(-1)));
            return true;
        }
        const uint32_t serial = WarehouseKeeperBe32(r, 2);
        // Signed on purpose of the range test below: the bytes FF FF read as -1 and fail count <
        // 1.
        const auto count = static_cast<int16_t>(r[6] << 8 | r[7]);
        const uint8_t tab = r[8];
        auto it = std::find_if(golemStored_.begin(), golemStored_.end(), [serial](const RealmItem& x) { return x.serial == serial; });
        // The end test must stay first, since the later tests read through the iterator.
        if (it == golemStored_.end() || count < 1 || count > it->count || tab > 3) {
            out.push_back(WarehouseAnswer(static_cast<uint32_t>(-2)));
            return true;
        }
        // The taken part gets a fresh serial because the rest of the stack may stay stored under
        // the old one: taking 5 of 7 leaves 2 there. It is built before the erase below, which
        // makes the iterator invalid.
        RealmItem taken = KeptItem(nextBagSerial_++, it->itemId, count);
        // Tabs 0 to 3 become places 2 to 5, the same range the 8513 request names directly.
        taken.place = static_cast<uint8_t>(tab + 2);
        it->count = static_cast<int16_t>(it->count - count);
        if (it->count == 0) golemStored_.erase(it);
        bag_.push_back(taken);
        out.push_back(ItemUpdateRecord(taken));
        out.push_back(WarehouseAnswer(0));
        return true;
    }
    if (id == 6132) {  // in the golem scene the harvest box opens once the warehouse closes
        // The box is sent at most once while harvestShown_ stays set; later closes are still
        // consumed, with no answer.
        if (golemScene_ && !harvestShown_) {
            harvestShown_ = true;
            out.push_back(HarvestBoxRecord(harvest_));
        }
        return true;
    }
    if (id == 8513) {  // item id, count, bag kind
        if (r.size() < 8) return true;
        const uint32_t itemId = WarehouseKeeperBe32(r, 2);
        const uint8_t count = r[6];
        const uint8_t bag = r[7];
        // Crops have no serial until they are taken, so they are found by item id.
        auto it = std::find_if(harvest_.begin(), harvest_.end(), [itemId](const auto& h) { return h.first == itemId; });
        if (it == harvest_.end() || count < 1 || count > it->second || bag < 2 || bag > 5) {
            out.push_back(HarvestAnswer(static_cast<uint32_t>(-1)));
            return true;
        }
        it->second = static_cast<uint8_t>(it->second - count);
        if (it->second == 0) harvest_.erase(it);
        // Uses the requested itemId, not the iterator, which is no longer valid if the last of the
        // crop was just taken.
        RealmItem crop = KeptItem(nextBagSerial_++, itemId, count);
        crop.place = bag;
        bag_.push_back(crop);
        out.push_back(ItemUpdateRecord(crop));
        out.push_back(HarvestAnswer(0));
        return true;
    }
    // 8512 is consumed without an answer; other ids are not handled here.
    return id == 8512;
}

}  // namespace realm
