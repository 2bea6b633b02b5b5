#pragma once
// The realm's DEM chip warehouse: the chips the own character carries in
// the bag (serials 1350-1359) and the ones the warehouse keeps. The opening
// (7820 hidden, 7821 the stored chips, 7822 shown) and the answers: a put
// (7827) leaves the bag (item update or removal) and joins the stored chips
// (7828 with the chip id and count); a take (7825) leaves the stored chips
// and comes into the bag tab's store (item update, then 7826); a close (7823)
// is counted.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

// The chips' item ids and chip ids (the sample chip table's rows 3-5).
inline constexpr uint32_t kRealmRedChipItem = 6351, kRealmBlueChipItem = 6352, kRealmCoreChipItem = 6353;
inline constexpr uint16_t kRealmRedChip = 3, kRealmBlueChip = 4, kRealmCoreChip = 5;

// The chips in the own character's bag.
std::vector<RealmItem> ChipWarehouseBagItems();

class ChipWarehouseSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    ChipWarehouseSession();
    Records OpeningRecords() const;
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    // Stored count of a chip id, and the bag count of an item id.
    int32_t Stored(uint16_t chipId) const;
    int32_t InBag(uint32_t itemId) const;
    int32_t Closes() const { return closes_; }

private:
    std::map<uint16_t, int32_t> stored_;
    std::vector<RealmItem> bag_;
    uint32_t nextSerial_;
    int32_t closes_ = 0;
};

}  // namespace realm
