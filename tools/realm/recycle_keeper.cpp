// The realm's recycling on the item session's bag.
#include "tools/realm/recycle_keeper.h"

#include <algorithm>

#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"
#include "tools/realm/transform_keeper.h"

namespace realm {

namespace {

constexpr uint16_t kRecycleAsk = 8810, kRecycleEnd = 8821, kRecycleDeliver = 8822;
constexpr uint16_t kRecycleCampaignStart = 8800;
constexpr uint16_t kRecycleItemGone = 2510;
constexpr uint16_t kRecycleFullGauge = 10000, kRecycleGaugeStep = 2000;
constexpr uint16_t kRecycleFullRate = 100;
constexpr uint32_t kRecycleCampaignSeconds = 3600;
constexpr uint32_t kRecycleIdentified = 0x1;
constexpr int8_t kRecycleRefused = -1;

// The flags are set after RealmItemOf and replace whatever it put there.
RealmItem RecyclePiece(uint32_t serial, uint32_t itemId, int16_t count) {
    RealmItem item = RealmItemOf(serial, itemId, 2, count);
    item.flags = kRecycleIdentified;
    return item;
}

// A delivery: a count byte and the serials, a count byte and the quantities.
bool ReadRecycleDelivery(const std::vector<uint8_t>& r, std::vector<uint32_t>& serials, std::vector<uint16_t>& counts) {
    if (r.size() < 3) return false;
    const size_t n = r[2];
    // With two pieces the serials fill bytes 3 to 10, the second count byte is at 11 and the
    // quantities at 12 to 15, so 16 bytes are needed.
    const size_t countsAt = 3 + 4 * n;
    // The first test must come first, as it keeps the read of the second count byte inside the
    // record. Both counts have to agree; bytes after the quantities are ignored. A delivery of no
    // pieces passes here, and Answer refuses it by itself.
    if (countsAt >= r.size() || r[countsAt] != n || countsAt + 1 + 2 * n > r.size()) return false;
    for (size_t i = 0; i < n; ++i) {
        serials.push_back(ServiceRecordBe32(r, 3 + 4 * i));
        counts.push_back(static_cast<uint16_t>(r[countsAt + 1 + 2 * i] << 8 | r[countsAt + 2 + 2 * i]));
    }
    return true;
}

}  // namespace

std::vector<RealmItem> RecyclePieces() {
    return {RecyclePiece(kRecycleNails, 6471, 5), RecyclePiece(kRecyclePot, 6472, 1), RecyclePiece(kRecycleBoots, 6473, 3)};
}

// Zero also marks an item as not recyclable: Answer refuses a whole delivery that contains one.
uint32_t RecyclePointsOf(uint32_t itemId) {
    switch (itemId) {
        case 6471: return 20;
        case 6472: return 150;
        case 6473: return 40;
        default: return 0;
    }
}

std::vector<uint8_t> RecycleOpenRecord(uint16_t gauge, uint32_t points) {
    return GameRecordWriter(8811).U16(gauge).U32(points).Record();
}

std::vector<uint8_t> RecycleDeliveryOpenRecord(uint16_t gauge, uint32_t points, uint16_t rateB, uint16_t rateA) {
    return GameRecordWriter(8820).U16(gauge).U32(points).U16(rateB).U16(rateA).Record();
}

std::vector<uint8_t> RecycleResultRecord(int8_t result, uint16_t gauge, uint32_t points) {
    // A refusal of -1 travels as the byte 0xff.
    return GameRecordWriter(8823).U8(static_cast<uint8_t>(result)).U16(gauge).U32(points).Record();
}

std::vector<uint8_t> RecycleCampaignRecord(uint16_t id, int32_t endTime, uint32_t mask) {
    return GameRecordWriter(id).U32(static_cast<uint32_t>(endTime)).U32(mask).Record();
}

// A delivery is handled in two passes: the first checks each piece against the bag, the second
// takes them. One bad piece therefore refuses the whole delivery before the bag, the points or the
// gauge have changed.
std::vector<std::vector<uint8_t>> RecycleKeeper::Answer(const std::vector<uint8_t>& r, std::vector<RealmItem>& bag,
                                                        uint32_t nowSeconds) {
    std::vector<std::vector<uint8_t>> out;
    const int id = ServiceRecordId(r);
    // Asking changes nothing; both windows open with the current gauge and points.
    if (id == kRecycleAsk) {
        out.push_back(RecycleOpenRecord(gauge_, points_));
        out.push_back(RecycleDeliveryOpenRecord(gauge_, points_, kRecycleFullRate, kRecycleFullRate));
        return out;
    }
    if (id != kRecycleDeliver) return out;
    std::vector<uint32_t> serials;
    std::vector<uint16_t> counts;
    bool fits = ReadRecycleDelivery(r, serials, counts) && !serials.empty();
    for (size_t i = 0; fits && i < serials.size(); ++i) {
        const auto it = std::find_if(bag.begin(), bag.end(), [&](const RealmItem& x) { return x.serial == serials[i]; });
        // The end test guards the reads of the item after it. A stack whose count is zero or less
        // is taken as a single piece.
        fits = it != bag.end() && counts[i] >= 1 && counts[i] <= std::max<int16_t>(it->count, 1) &&
               RecyclePointsOf(it->itemId) > 0;
    }
    if (!fits) {
        out.push_back(RecycleResultRecord(kRecycleRefused, gauge_, points_));
        return out;
    }
    uint64_t gained = 0;
    for (size_t i = 0; i < serials.size(); ++i) {
        auto it = std::find_if(bag.begin(), bag.end(), [&](const RealmItem& x) { return x.serial == serials[i]; });
        gained += static_cast<uint64_t>(RecyclePointsOf(it->itemId)) * counts[i];
        // A stack used up leaves the bag, and its record is built before the erase because it
        // reads the item. Otherwise the client gets the remaining count: 3 of 5 nails give 60
        // points and leave 2.
        if (counts[i] >= it->count) {
            out.push_back(WordRecord(kRecycleItemGone, it->serial));
            bag.erase(it);
        } else {
            it->count = static_cast<int16_t>(it->count - counts[i]);
            out.push_back(ItemCountRecord(it->serial, static_cast<uint16_t>(it->count)));
        }
    }
    // Summed in 64 bits and then capped. From the starting 999,999,800, a pot and three boots
    // bring 150 + 120 = 270, which stops at 1,000,000,000.
    points_ = static_cast<uint32_t>(std::min<uint64_t>(points_ + gained, 1000000000u));
    // Noted before the gauge moves, so the campaign starts on the delivery that fills it and not
    // on later ones, when it stays full.
    const bool wasFull = gauge_ >= kRecycleFullGauge;
    // From the starting 4999 the gauge goes to 6999, 8999 and then 10000, so the third accepted
    // delivery fills it.
    gauge_ = static_cast<uint16_t>(std::min<int>(gauge_ + kRecycleGaugeStep, kRecycleFullGauge));
    out.push_back(RecycleResultRecord(0, gauge_, points_));
    if (!wasFull && gauge_ >= kRecycleFullGauge) {
        // The end time is absolute, an hour after the caller's clock, and follows the result in
        // the answer.
        out.push_back(RecycleCampaignRecord(kRecycleCampaignStart, static_cast<int32_t>(nowSeconds + kRecycleCampaignSeconds),
                                            kRecycleCampaignMask));
    }
    return out;
}

// Works from the record alone, without the bag, so it also describes deliveries that Answer
// refuses. Three of serial 1427 read as "1427x3".
std::string DescribeRecycleRequest(const std::vector<uint8_t>& r) {
    switch (ServiceRecordId(r)) {
        case kRecycleAsk: return "game server: recycle asked";
        case kRecycleEnd: return "game server: recycle delivery ended";
        case kRecycleDeliver: {
            std::vector<uint32_t> serials;
            std::vector<uint16_t> counts;
            if (!ReadRecycleDelivery(r, serials, counts)) return "game server: malformed recycle delivery";
            std::string line = "game server: recycle delivery of";
            for (size_t i = 0; i < serials.size(); ++i) line += " " + std::to_string(serials[i]) + "x" + std::to_string(counts[i]);
            return line;
        }
        default: return {};
    }
}

}  // namespace realm
