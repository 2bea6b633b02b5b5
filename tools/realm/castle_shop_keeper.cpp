// The castle expansion shop and the laboratory card on the realm.
#include "tools/realm/castle_shop_keeper.h"

#include <algorithm>
#include <iterator>

#include "tools/castle_shop_samples.h"
#include "tools/realm/event_script_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

// The refusals are signed bytes on the wire: 0xFF is -1 and 0xFE is -2.
constexpr uint8_t kShopGranted = 0, kShopNotObtainable = 0xFF, kShopTooFewPoints = 0xFE;

// The table's expansions (in id order) with their starting states.
constexpr int8_t kShopStartStates[] = {2, 2, 1, 1, 2, 0, 0, 1, 1, 0};
// States belong to ids by position only, so a table that grows without a matching state must stop
// the build.
static_assert(std::size(kShopStartStates) == tools::kSampleExpansionTableIds.size());

// An expansion's EX point cost: the shop's own from their rows; the garden
// gate, the awning and the lantern hall cost their ids.
int64_t ShopExpansionCost(int32_t id) {
    for (const tools::SampleShopExpansion& e : tools::kSampleShopExpansions) {
        if (e.id == id) return e.cost;
    }
    return id;
}

// The position in the id table is also the index into states_; -1 marks an id outside the table
// and must be tested before indexing.
int32_t ShopExpansionIndex(int32_t id) {
    const auto& ids = tools::kSampleExpansionTableIds;
    const auto* at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end() ? -1 : static_cast<int32_t>(at - ids.begin());
}

// A record without a full id gives -1, which no 16-bit id can equal.
int32_t CastleShopRecordId(const std::vector<uint8_t>& r) { return r.size() < 2 ? -1 : (r[0] << 8) | r[1]; }

int32_t ShopRequestedId(const std::vector<uint8_t>& r) { return r.size() < 4 ? -1 : (r[2] << 8) | r[3]; }

// 8222: the first word is the EX points' low half.
std::vector<uint8_t> ShopPointsRecord(uint64_t points) {
    return GameRecordWriter(8222).U32(static_cast<uint32_t>(points)).U32(static_cast<uint32_t>(points >> 32)).Record();
}

}  // namespace

CastleShopKeeper::CastleShopKeeper()
    : states_(std::begin(kShopStartStates), std::end(kShopStartStates)), exPoints_(tools::kSampleCastleExPoints) {}

// The states are sent in id table order without their ids, so the order of states_ must not
// change.
std::vector<std::vector<uint8_t>> CastleShopKeeper::OpeningRecords() const {
    GameRecordWriter list(8340);
    PutBytes(list, states_);
    return {ShopPointsRecord(exPoints_), list.Record()};
}

int32_t CastleShopKeeper::State(int32_t expansionId) const {
    const int32_t i = ShopExpansionIndex(expansionId);
    return i < 0 ? -1 : static_cast<int8_t>(states_[static_cast<size_t>(i)]);
}

std::vector<std::vector<uint8_t>> CastleShopKeeper::Answer(const std::vector<uint8_t>& r) {
    if (CastleShopRecordId(r) == 8341) ++closings_;
    if (CastleShopRecordId(r) != 8342 || r.size() < 4) return {};
    // Counted before the request is judged, so refused requests count as closings too.
    ++closings_;  // the answer closes the shop
    const int32_t id = ShopRequestedId(r);
    const int32_t i = ShopExpansionIndex(id);
    // Only state 1 can be bought. The index test comes first because an unknown id has no entry in
    // states_.
    if (i < 0 || states_[static_cast<size_t>(i)] != 1) return {GameRecordWriter(8343).U8(kShopNotObtainable).Record()};
    const auto cost = static_cast<uint64_t>(ShopExpansionCost(id));
    // Compared before subtracting because the points are unsigned: a cost of 500 taken from 300
    // would wrap to a huge balance. A refusal changes neither points nor states.
    if (cost > exPoints_) return {GameRecordWriter(8343).U8(kShopTooFewPoints).Record()};
    exPoints_ -= cost;
    // Marks the expansion as obtained, so a second request for it is refused as not obtainable and
    // costs nothing.
    states_[static_cast<size_t>(i)] = 2;
    return {ShopPointsRecord(exPoints_), GameRecordWriter(8343).U8(kShopGranted).Record()};
}

std::string CastleShopKeeper::Describe(const std::vector<uint8_t>& r) {
    const int32_t id = CastleShopRecordId(r);
    if (id == 8341) return "game server: castle expansion shop closed";
    if (id == 8342 && r.size() >= 4) {
        return "game server: castle expansion asked for (" + std::to_string(ShopRequestedId(r)) + ")";
    }
    return {};
}

// Independent of CastleShopKeeper: holding the card back until the shop has closed is up to the
// caller.
std::vector<uint8_t> LaboCardRecord() { return LaboWindowRecord(1, 12, 7, "Spark coil tested"); }

}  // namespace realm
