#pragma once
// The realm's recycling. The bag holds pieces to recycle (serials
// 1427..1429: five bent nails, a cracked pot, three old boots). The
// recycle request (8810, the shortcut menu's "Recycle") opens the point
// window (8811) and the delivery window (8820); a delivery (8822) of pieces
// the bag holds takes them, adds their points (the sample table's, at rate
// A 100) and fills the town's gauge by 2000; a full gauge starts a campaign
// (8800: an hour, three advantages). The answer is 8823. The player starts
// with 999,999,800 points, so a large delivery asks about the limit.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

inline constexpr uint32_t kRecycleNails = 1427, kRecyclePot = 1428, kRecycleBoots = 1429;
inline constexpr uint32_t kRecycleStartPoints = 999999800;
inline constexpr uint16_t kRecycleStartGauge = 4999;
inline constexpr uint32_t kRecycleCampaignMask = 0x205;

std::vector<RealmItem> RecyclePieces();
// The points the realm gives for one piece of an item (0 for others).
uint32_t RecyclePointsOf(uint32_t itemId);

class RecycleKeeper {
public:
    // The records for the client; empty for other records.
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record, std::vector<RealmItem>& bag,
                                             uint32_t nowSeconds);

private:
    uint16_t gauge_ = kRecycleStartGauge;
    uint32_t points_ = kRecycleStartPoints;
};

std::vector<uint8_t> RecycleOpenRecord(uint16_t gauge, uint32_t points);
std::vector<uint8_t> RecycleDeliveryOpenRecord(uint16_t gauge, uint32_t points, uint16_t rateB, uint16_t rateA);
std::vector<uint8_t> RecycleResultRecord(int8_t result, uint16_t gauge, uint32_t points);
std::vector<uint8_t> RecycleCampaignRecord(uint16_t id, int32_t endTime, uint32_t mask);
std::string DescribeRecycleRequest(const std::vector<uint8_t>& record);

}  // namespace realm
