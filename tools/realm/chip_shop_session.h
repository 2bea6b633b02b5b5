#pragma once
// The realm's DEM chip shop: two chip types (1590 with their ids and names),
// after the character's base and job experience amounts that pay for chips
// (565 in amounts), each type's exhibits on request (1592 answered with
// 1593, one 1594 per chip, 1595), a purchase (1596) paid from both amounts
// (the new amounts in a 565; a basket they do not cover is refused with
// 1597 -1) whose chips come into the bag (serials 1360-1369, item updates)
// and the close (1591).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

class ChipShopSession {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    static constexpr int64_t kStartBaseExperience = 5000;
    static constexpr int64_t kStartJobExperience = 100;
    // The types' record that opens the shop.
    static std::vector<uint8_t> OpeningRecord();
    // The amounts the chips are paid with, then the types' record.
    Records OpeningRecords() const;
    // The experience values record of the two amounts as they stand.
    std::vector<uint8_t> AmountsRecord() const;
    int64_t BaseExperience() const { return baseExperience_; }
    int64_t JobExperience() const { return jobExperience_; }
    Records Answer(const std::vector<uint8_t>& record);
    static std::string Describe(const std::vector<uint8_t>& record);
    // The last purchase: item ids and counts as read.
    const std::vector<std::pair<uint32_t, uint32_t>>& LastPurchase() const { return lastPurchase_; }
    int32_t Closes() const { return closes_; }

private:
    std::vector<std::pair<uint32_t, uint32_t>> lastPurchase_;
    uint32_t nextSerial_ = 1360;
    int64_t baseExperience_ = kStartBaseExperience;
    int64_t jobExperience_ = kStartJobExperience;
    int32_t closes_ = 0;
};

}  // namespace realm
