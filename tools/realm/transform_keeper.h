#pragma once
// The realm's item transforms. The bag holds pieces that transform (serials
// 1420..1426): the ember blade (a one-item and a three-item transform: the
// kind selection), the iron lance (two one-item transforms: the candidate
// list), the ash staff (one two-item transform: the material window), the
// moon charms and star shards they take, and a flame blade already
// transformed (undone by 7872). A transform request (7870) whose serials
// fit the row's items is carried out on the bag (the materials leave, the
// base item becomes the result, new serials from 1430) and answered 7871
// 0; one that does not fit is answered -1. The rows mirror the sample
// table "item_transform.csv".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/realm/game_item_records.h"

namespace realm {

// A big-endian u32 of a client record (0 past its end) and the record's id
// (-1 for a record too short), as the transform and recycle keepers read them.
inline uint32_t ServiceRecordBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}
inline int ServiceRecordId(const std::vector<uint8_t>& r) { return r.size() >= 2 ? (r[0] << 8) | r[1] : -1; }

inline constexpr uint32_t kTransformEmberBlade = 1420, kTransformMoonCharm = 1421, kTransformStarShards = 1422;
inline constexpr uint32_t kTransformIronLance = 1423, kTransformAshStaff = 1424, kTransformSecondCharm = 1425;
inline constexpr uint32_t kTransformFlameBlade = 1426;
inline constexpr uint32_t kTransformFirstNewSerial = 1430, kTransformLastNewSerial = 1439;

struct RealmTransformRow {
    uint32_t transformId;
    uint32_t resultItemId;
    std::vector<uint32_t> itemIds;  // the base item first
};
const std::vector<RealmTransformRow>& RealmTransformRows();

std::vector<RealmItem> TransformPieces();

// The request's answer as the realm works it out on the bag: the records
// for the client (item changes, then 7871 or 7873); empty for other records.
class TransformKeeper {
public:
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& record, std::vector<RealmItem>& bag);
    // Transform requests answered so far.
    int32_t Answered() const { return answered_; }

private:
    int32_t answered_ = 0;
    uint32_t nextSerial_ = kTransformFirstNewSerial;
};

// A line for the terminal about a transform request; empty for others.
std::string DescribeTransformRequest(const std::vector<uint8_t>& record);
std::vector<uint8_t> TransformResultRecord(uint16_t id, int32_t result);

}  // namespace realm
