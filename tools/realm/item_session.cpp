#include "tools/realm/item_session.h"

#include <algorithm>

namespace realm {

namespace {

constexpr uint32_t kSessionItemIdentified = 0x1;

uint32_t Be32At(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

RealmItem Known(uint32_t serial, uint32_t itemId, int16_t count, uint32_t flags = 0) {
    RealmItem item = RealmItemOf(serial, itemId, 2, count);
    item.flags = kSessionItemIdentified | flags;
    return item;
}

// The knight's blade as it is worn: 80 of 100 durability, strength 7
// where the table says 5 (the list's columns 17, 55 and 56).
RealmItem WornBlade(uint32_t serial) {
    RealmItem item = Known(serial, 5301, 1);
    item.words.assign(44, 0);
    item.words[4] = 7;
    item.words[42] = 80;
    item.words[43] = 100;
    return item;
}

}  // namespace

std::vector<RealmItem> RealmBag() {
    return {Known(1001, 5001, 12),       Known(1002, 5002, 1),  Known(1003, 5003, 1),  Known(1004, 100, 25),
            WornBlade(1005),             Known(1006, 5103, 3),  Known(1007, 5302, 1),  Known(1008, 5105, 40),
            Known(1009, 5303, 1),        Known(1010, 5107, 7),  Known(1011, 5108, 1, 0x80),
            Known(1012, 5109, 2, 0x40)};
}

std::vector<RealmItem> RealmWarehouse() {
    RealmItem sword = Known(200000001, 5002, 1);
    sword.place = 31;
    RealmItem potions = Known(200000002, 5001, 30);
    potions.place = 31;
    RealmItem candle = Known(200000003, 5303, 1);
    candle.place = 31;
    return {sword, potions, candle};
}

std::vector<std::vector<uint8_t>> WarehouseOpeningRecords(uint32_t warehouseId) {
    std::vector<std::vector<uint8_t>> records;
    records.push_back(WarehouseOpenRecord({warehouseId, 0, 300, 200, 0x3}, kRealmBankBalance));
    if (warehouseId == 0) {
        for (const RealmItem& item : RealmWarehouse()) records.push_back(ItemRecordMessage(2552, item));
    }
    records.push_back(EmptyRecord(2553));
    return records;
}

std::vector<std::vector<uint8_t>> TradeStartRecords() {
    std::vector<std::vector<uint8_t>> records;
    records.push_back(TradeStartRecord(kTradePartnerName, 0));
    records.push_back(ItemRecordMessage(2590, Known(3001, 5302, 1)));
    records.push_back(ItemRecordMessage(2590, Known(3002, 5001, 4)));
    records.push_back(TradeMoneyRecord(kTradePartnerGold));
    records.push_back(TradeStatesRecord({0, 0}, {0, 0}));
    return records;
}

ItemSession::ItemSession() : bag_(RealmBag()) {
    for (const RealmItem& item : RealmWarehouse()) warehouseIds_.push_back(item.itemId);
}

std::vector<std::vector<uint8_t>> ItemSession::Answer(const std::vector<uint8_t>& r) {
    if (r.size() < 2) return {};
    const int id = (r[0] << 8) | r[1];
    std::vector<std::vector<uint8_t>> out;
    const auto u64At = [&r](size_t at) {
        return static_cast<uint64_t>(Be32At(r, at)) << 32 | Be32At(r, at + 4);
    };
    if (id == 2556 && r.size() >= 8) {  // put in: serial, count
        const uint32_t serial = Be32At(r, 2);
        const uint16_t count = static_cast<uint16_t>(r[6] << 8 | r[7]);
        auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
        if (it == bag_.end() || count == 0 || count > it->count) {
            out.push_back(WarehouseResultRecord(2557, -5));
            return out;
        }
        out.push_back(WarehouseResultRecord(2557, 0));
        RealmItem stored = Known(nextWarehouseSerial_++, it->itemId, static_cast<int16_t>(count));
        stored.place = 31;
        if (count == it->count) {
            out.push_back(WordRecord(2510, serial));
            bag_.erase(it);
        } else {
            it->count = static_cast<int16_t>(it->count - count);
            out.push_back(ItemCountRecord(serial, static_cast<uint16_t>(it->count)));
        }
        // A new entry for an item the warehouse lacks; a stack it holds grows
        // on the client by the answer alone.
        if (std::find(warehouseIds_.begin(), warehouseIds_.end(), stored.itemId) == warehouseIds_.end()) {
            warehouseIds_.push_back(stored.itemId);
            out.push_back(ItemRecordMessage(2552, stored));
            out.push_back(EmptyRecord(2553));
        }
    } else if (id == 2554 && r.size() >= 8) {  // take out
        out.push_back(WarehouseResultRecord(2555, 0));
    } else if (id == 2559 && r.size() >= 10) {  // deposit
        bank_ += u64At(2);
        out.push_back(WarehouseMoneyRecord(2560, bank_));
    } else if (id == 2561 && r.size() >= 10) {  // withdraw
        const uint64_t amount = u64At(2);
        bank_ -= std::min(bank_, amount);
        out.push_back(WarehouseMoneyRecord(2562, bank_));
    } else if (id == 2558 && r.size() >= 6) {  // another warehouse
        out = WarehouseOpeningRecords(Be32At(r, 2));
    }
    return out;
}

std::string DescribeItemRequest(const std::vector<uint8_t>& r) {
    if (r.size() < 2) return {};
    const int id = (r[0] << 8) | r[1];
    switch (id) {
        case 2538: {
            // Two count-prefixed u32 arrays: the serials, then their places.
            const uint32_t count = r.size() >= 3 ? r[2] : 0;
            std::string line = "game server: bag order received (" + std::to_string(count) + " items):";
            for (uint32_t i = 0; i < count && i < 100; ++i) line += " " + std::to_string(Be32At(r, 3 + 4 * i));
            return line;
        }
        case 2530:
            if (r.size() < 9) return {};
            return "game server: item move " + std::to_string(Be32At(r, 2)) + " to place " + std::to_string(r[6]) +
                   " count " + std::to_string(r[7] << 8 | r[8]);
        case 2000: return "game server: item drop " + std::to_string(Be32At(r, 2));
        case 2556: return "game server: warehouse put " + std::to_string(Be32At(r, 2));
        case 2554: return "game server: warehouse take " + std::to_string(Be32At(r, 2));
        case 2551: return "game server: warehouse closed";
        case 2580: return "game server: trade lock " + std::to_string(r.size() > 2 ? r[2] : 0);
        case 2587: return "game server: trade offer";
        default: return {};
    }
}

}  // namespace realm
