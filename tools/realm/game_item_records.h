#pragma once
// Records of the game server's item messages for the realm's scripts and the
// tests: item lists, item updates and pick-up answers, trade and warehouse.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace realm {

// One item as the realm sends it; fields not named here go out as 0.
struct RealmItem {
    uint32_t serial = 0;
    uint32_t itemId = 0;
    uint8_t place = 2;  // location code
    uint32_t flags = 0;
    uint32_t lookItemId = 0;  // the item whose look it wears (armor fusion)
    uint16_t slotCount = 0;
    int16_t reinforceLevel = 0;  // in the whole record only
    int16_t count = 1;
    // Durability and maximum durability, in the whole record only.
    uint16_t durability = 0;
    uint16_t maxDurability = 0;
    // Seconds of life left (whole record only; 0 none); its clock does not
    // run until it is used.
    int32_t remainSeconds = 0;
    // A stall's or golem shop's price (negative: a stall's sample) and the
    // count listed for sale.
    int64_t salePrice = 0;
    uint16_t saleCount = 0;
    std::vector<uint16_t> words;  // the full list's 16-bit columns 13.., in order
    std::array<uint32_t, 10> cards{};  // the iris cards in its card slots (whole record only)
    // A DEM part's parameter values P1..P31 (whole record only; missing ones go out as 0).
    std::vector<int16_t> partParams;
};

RealmItem RealmItemOf(uint32_t serial, uint32_t itemId, uint8_t place, int16_t count = 1);
// An identified item in the bag offered for sale (a stall's or a golem
// shop's): count units listed at the price (negative: shown only).
RealmItem SaleItemOf(uint32_t serial, uint32_t itemId, int16_t count, int64_t price);

// The whole item record (the bytes of a bytes<=512 field).
std::vector<uint8_t> ItemRecordBytes(const RealmItem& item);

std::vector<uint8_t> ItemListShortRecord(const std::vector<RealmItem>& items);
std::vector<uint8_t> ItemListRecord(const std::vector<RealmItem>& items);
std::vector<uint8_t> ItemUpdateRecord(const RealmItem& item);
std::vector<uint8_t> PickUpResultRecord(uint32_t groundId, int8_t result);
// A message whose one field is a whole item record (2023, 2552, 2590).
std::vector<uint8_t> ItemRecordMessage(uint16_t id, const RealmItem& item);

std::vector<uint8_t> TradeRequestResultRecord(int8_t result);
std::vector<uint8_t> TradeRequestedRecord(const std::string& name);
std::vector<uint8_t> TradeStartRecord(const std::string& partner, uint32_t first);
std::vector<uint8_t> TradeErrorRecord(int8_t result);
std::vector<uint8_t> TradeStatesRecord(std::array<uint8_t, 2> own, std::array<uint8_t, 2> partner);
std::vector<uint8_t> TradeMoneyRecord(uint64_t money);
// The trade and warehouse messages without fields (2553, 2588, 2592, 2593).
std::vector<uint8_t> EmptyRecord(uint16_t id);

std::vector<uint8_t> WarehouseOpenRecord(const std::array<uint32_t, 5>& values, uint64_t money);
// 2555 (take) or 2557 (keep).
std::vector<uint8_t> WarehouseResultRecord(uint16_t id, int32_t result);
// 2560 or 2562.
std::vector<uint8_t> WarehouseMoneyRecord(uint16_t id, uint64_t money);

// NPC shop lists (1537 buy, 1539 sell) and the event commands of sounds and
// value answers (1515, 1519, 1520, 1521).
std::vector<uint8_t> ShopBuyListRecord(uint32_t shopValue, const std::vector<uint32_t>& itemIds, uint64_t b,
                                       uint64_t c, uint8_t mode);
std::vector<uint8_t> ShopSellListRecord(uint32_t shopValue, uint32_t b, uint64_t c);
std::vector<uint8_t> EventValueRequestRecord(uint32_t value);
std::vector<uint8_t> EventSoundPlayRecord(uint32_t soundId, uint8_t mode, uint8_t option, uint32_t volume,
                                          uint8_t pan);
std::vector<uint8_t> EventSoundStopRecord(uint32_t soundId);
std::vector<uint8_t> EventSoundChangeRecord(uint32_t soundId, uint32_t value, uint8_t byte);

// Stalls: a result of 6401, 6414, 6422 or 6427; the comment (6402) and the
// set-up answer (6411); sale, browse, count and removal records.
std::vector<uint8_t> StallResultRecord(uint16_t id, int32_t result);
std::vector<uint8_t> StallCommentRecord(uint32_t charaId, uint8_t kind, const std::string& comment);
std::vector<uint8_t> StallSetupOpenRecord(int32_t result, const std::string& comment);
std::vector<uint8_t> StallItemSoldRecord(uint32_t serial, uint16_t count, uint64_t price);
// 6403 (closed), 6420 (browse open) and 6429 (item removed): one u32.
std::vector<uint8_t> StallIdRecord(uint16_t id, uint32_t value);
std::vector<uint8_t> StallItemCountRecord(uint32_t serial, uint16_t count);

// Item services: repair lists (5055, 5058), the reinforcement list (5060)
// and its result (5062).
std::vector<uint8_t> RepairOpenRecord(uint16_t id, const std::vector<uint32_t>& itemIds);
std::vector<uint8_t> ReinforceOpenRecord(const std::vector<uint32_t>& itemIds, uint32_t value1, uint8_t value2,
                                         uint16_t value3, uint8_t deferred);
std::vector<uint8_t> ReinforceResultRecord(int8_t result, uint16_t value);

}  // namespace realm
