// The smith's reinforcement on the item session's bag.
#include "tools/realm/smith_reinforce.h"

#include <algorithm>

#include "tools/realm/item_session.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

// TakesPartInReinforce tests the stones and charms as inclusive ranges, 5711 to 5713 and 5721 to
// 5723, so the ids within a group must stay consecutive and in this order.
constexpr uint32_t kReinforceSword = 5701, kReinforceVest = 5702;
constexpr uint32_t kReinforcePower = 5711, kReinforceVital = 5712, kReinforceFire = 5713;
constexpr uint32_t kReinforceLuck = 5721, kReinforceKeep = 5722, kReinforceSure = 5723;
constexpr int16_t kReinforceTop = 30;

// Gives 0 when fewer than four bytes are left at the offset. AnswerReinforce asks for 18 bytes
// first, which covers its last read at 14 to 17, so a 0 there was really sent.
uint32_t ReinforceBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

bool TakesPartInReinforce(const RealmItem& i) {
    return i.itemId == kReinforceSword || i.itemId == kReinforceVest || (i.itemId >= kReinforcePower && i.itemId <= kReinforceFire) ||
           (i.itemId >= kReinforceLuck && i.itemId <= kReinforceSure);
}

// The level step of a material (as the sample boost table gives it).
int16_t ReinforceStep(uint32_t materialId) { return materialId == kReinforceVital ? 2 : 1; }

}  // namespace

std::vector<RealmItem> SmithReinforcePieces() {
    auto piece = [](uint32_t serial, uint32_t itemId, int16_t count) {
        RealmItem item = RealmItemOf(serial, itemId, 2, count);
        item.flags = 0x1;  // identified
        return item;
    };
    RealmItem vest = piece(1241, kReinforceVest, 1);
    // With the vest at the risk level, 3 < 3 is false in AnswerReinforce, so a try without a
    // rate-up charm fails.
    vest.reinforceLevel = kSmithReinforceRiskLevel;  // a failure to meet
    return {piece(1240, kReinforceSword, 1), vest, piece(1242, kReinforcePower, 5),
            piece(1243, kReinforceVital, 3),  piece(1244, kReinforceFire, 1), piece(1245, kReinforceLuck, 2),
            piece(1246, kReinforceKeep, 1),   piece(1247, kReinforceSure, 1)};
}

// Rebuilt from the bag on each call, in bag order. A stack adds one serial whatever its count.
std::vector<uint8_t> SmithReinforceListRecord(const std::vector<RealmItem>& bag) {
    std::vector<uint32_t> serials;
    for (const RealmItem& i : bag) {
        if (TakesPartInReinforce(i)) serials.push_back(i.serial);
    }
    return ReinforceOpenRecord(serials, kSmithReinforcePrice, 1, kSmithReinforceRate, 0);
}

std::vector<RealmItem> ItemSession::GiveReinforcePieces(std::vector<std::vector<uint8_t>>& out) {
    std::vector<RealmItem> given;
    // The pieces go out once per session: a later call returns an empty list and leaves bag and
    // records alone.
    if (reinforcePiecesGiven_) return given;
    reinforcePiecesGiven_ = true;
    for (const RealmItem& piece : SmithReinforcePieces()) {
        bag_.push_back(piece);
        out.push_back(ItemRecordMessage(2023, piece));
        given.push_back(piece);
    }
    return given;
}

// The return value tells whether the record was one of these messages, not whether the work
// succeeded: a refused request and 5063, which gets no answer, also return true.
bool ItemSession::AnswerReinforce(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    if (r.size() < 2) return false;
    const int id = (r[0] << 8) | r[1];
    if (id == 5063) return true;
    if (id != 5061 || r.size() < 18) return false;
    // Base serial, material id, rate-up and not-reset charm ids.
    const uint32_t baseSerial = ReinforceBe32(r, 2), materialId = ReinforceBe32(r, 6);
    const uint32_t rateUpId = ReinforceBe32(r, 10), notResetId = ReinforceBe32(r, 14);
    auto bySerial = [this](uint32_t serial) {
        return std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
    };
    auto byId = [this](uint32_t itemId) {
        return std::find_if(bag_.begin(), bag_.end(), [itemId](const RealmItem& i) { return i.itemId == itemId; });
    };
    // Every piece is looked up before anything changes, so a refused request leaves the bag as it
    // was. A charm id of 0 means none was chosen.
    const bool lacking = bySerial(baseSerial) == bag_.end() || byId(materialId) == bag_.end() ||
                         (rateUpId != 0 && byId(rateUpId) == bag_.end()) ||
                         (notResetId != 0 && byId(notResetId) == bag_.end());
    if (lacking) {
        out.push_back(ReinforceResultRecord(kSmithReinforceLacking, 0));
        return true;
    }
    RealmItem& base = *bySerial(baseSerial);
    const int16_t before = base.reinforceLevel;
    // The outcome is fixed, with no random roll: a base at +2 succeeds without a charm, one at +3
    // needs the rate-up id.
    const bool success = before < kSmithReinforceRiskLevel || rateUpId != 0;
    if (success) {
        // A vital stone takes +3 to +5, and +29 to +30 because the sum of 31 is capped.
        base.reinforceLevel = static_cast<int16_t>(std::min<int>(before + ReinforceStep(materialId), kReinforceTop));
    } else if (notResetId == 0) {
        base.reinforceLevel = 0;
    }
    // The base is a reference into the bag, so its record is built before TakeFromBag works on
    // that vector.
    out.push_back(ItemRecordMessage(2023, base));
    // Material and charms are used up on failure too.
    for (const uint32_t used : {materialId, rateUpId, notResetId}) {
        if (used == 0) continue;
        out.push_back(TakeFromBag(bag_, byId(used), 1));
    }
    out.push_back(ReinforceResultRecord(success ? 1 : 0, 0));
    // Sent last, so that the client's list matches the bag after the pieces were used.
    out.push_back(SmithReinforceListRecord(bag_));
    return true;
}

}  // namespace realm
