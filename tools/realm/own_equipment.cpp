#include "tools/realm/own_equipment.h"

#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint32_t kOwnItemIdentified = 0x1;

RealmItem Item(uint32_t serial, uint32_t itemId, uint8_t place) {
    RealmItem item = RealmItemOf(serial, itemId, place);
    item.flags = kOwnItemIdentified;
    return item;
}

}  // namespace

std::vector<RealmItem> OwnEquipmentItems() {
    return {
        Item(7001, 5003, 6),   // leather helm on the head
        Item(7002, 5304, 10),  // silver pendant
        Item(7003, 7880, 11),  // traveller's coat
        Item(7004, 5307, 12),  // wool trousers
        Item(7005, 5305, 13),  // canvas pack
        Item(7006, 5002, 14),  // short sword in the right hand
        Item(7007, 7882, 15),  // round shield in the left
        Item(7008, 7881, 16),  // road boots
        Item(7009, 5306, 2),   // an iron helm in the inventory
    };
}

std::vector<std::vector<uint8_t>> OwnEquipmentRecords() {
    std::vector<std::vector<uint8_t>> records;
    for (const RealmItem& item : OwnEquipmentItems()) records.push_back(ItemUpdateRecord(item));
    records.push_back(ElementValuesRecord({12, 0, 3, 0, 0, 5, 0}, {4, 8, 2, 2, 15, 0, 1}));
    return records;
}

}  // namespace realm

namespace realm {

std::vector<std::vector<uint8_t>> InspectedEquipmentRecords(const std::string& name, bool dem) {
    constexpr uint16_t kAnswer = 611, kItem = 613, kPart = 614, kEnd = 615;  // the name is 612
    std::vector<std::vector<uint8_t>> records{ByteRecord(kAnswer, dem ? 1 : 0), CharaEquipInfoNameRecord(name)};
    for (const RealmItem& item : {Item(8101, 5003, 6), Item(8102, 7880, 11), Item(8103, 5002, 14),
                                  Item(8104, 7881, 16), Item(8105, 5304, 10)}) {
        records.push_back(ItemRecordMessage(kItem, item));
    }
    if (dem) {
        // The sample table's visor, core and striker arm, in the part places 6, 11 and 14.
        for (const RealmItem& part : {Item(2281, 6961, 6), Item(2282, 6962, 11), Item(2283, 6963, 14)}) {
            records.push_back(ItemRecordMessage(kPart, part));
        }
    }
    records.push_back(EmptyMessage(kEnd));
    return records;
}

}  // namespace realm
