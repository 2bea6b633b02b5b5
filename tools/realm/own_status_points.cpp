#include "tools/realm/own_status_points.h"

#include "tools/realm/field_state_records.h"
#include "tools/realm/player_records.h"

namespace realm {

namespace {

constexpr uint16_t kOwnStatusRunSpeed = 330;  // the client's own default
constexpr int32_t kOwnStatusLevel = 12;
constexpr int32_t kOwnStatusExtra = 4;
// What the bag holds, in tenths: the payload (the status sheet's weight) and
// the capacity in use.
constexpr uint32_t kOwnPayload = 420;
constexpr uint32_t kOwnCapacityUse = 310;

}  // namespace

// STR 12, DEX 9, INT 5, VIT 10, AGI 8, MAG 5, with a sword's and a coat's
// bonuses, and 24 points to spend.
OwnStatusPoints::OwnStatusPoints() : base_{12, 9, 5, 10, 8, 5}, bonus_{3, 0, 0, 2, -1, 0}, points_(24) {}

std::vector<uint16_t> OwnStatusPoints::DerivedValues(const Stats& s) {
    const int32_t str = s[0], dex = s[1], intel = s[2], vit = s[3], agi = s[4], mag = s[5];
    const int32_t lv = kOwnStatusLevel;
    std::vector<uint16_t> v(19, 0);
    v[0] = kOwnStatusRunSpeed;
    v[1] = static_cast<uint16_t>(str * 2 + dex / 5 + lv);  // ATK
    v[2] = static_cast<uint16_t>(intel * 2 + mag + lv);    // MATK
    v[3] = static_cast<uint16_t>(vit + lv / 2);            // DEF
    v[4] = static_cast<uint16_t>(intel + mag + lv / 2);    // MDEF
    v[5] = static_cast<uint16_t>(dex + lv);                // short hit
    v[6] = static_cast<uint16_t>(dex + intel / 2 + lv);    // long hit
    v[7] = static_cast<uint16_t>(agi + lv);                // short avoid
    v[8] = static_cast<uint16_t>(agi + vit / 3 + lv);      // long avoid
    v[9] = static_cast<uint16_t>(100 + agi * 2 + dex / 2);  // attack speed
    v[10] = static_cast<uint16_t>(100 + dex * 2 + mag / 2);  // cast speed
    v[11] = static_cast<uint16_t>(vit / 3);                // ATK, MATK, DEF, MDEF rates
    v[12] = static_cast<uint16_t>(mag / 3);
    v[13] = static_cast<uint16_t>(vit / 2);
    v[14] = static_cast<uint16_t>(mag / 2);
    v[15] = static_cast<uint16_t>(3000 + str * 40);        // payload, capacity, weight in tenths
    v[16] = static_cast<uint16_t>(2000 + vit * 30);
    v[17] = static_cast<uint16_t>(kOwnPayload);
    return v;
}

std::array<uint32_t, 3> OwnStatusPoints::Maxima(const Stats& s) {
    return {static_cast<uint32_t>(300 + s[3] * 12), static_cast<uint32_t>(120 + s[5] * 6), 100};
}

std::vector<std::vector<uint8_t>> OwnStatusPoints::EntryRecords() const {
    std::array<std::vector<uint16_t>, 3> tables;
    for (int i = 0; i < kStats; ++i) {
        tables[0].push_back(static_cast<uint16_t>(base_[i]));
        tables[1].push_back(static_cast<uint16_t>(static_cast<int16_t>(bonus_[i])));
        tables[2].push_back(static_cast<uint16_t>(Cost(base_[i])));
    }
    tables[2].push_back(static_cast<uint16_t>(points_));
    tables[2].push_back(kOwnStatusExtra);
    const std::vector<uint16_t> derived = DerivedValues(base_);
    // The carry limits follow STR and VIT: payload and capacity use, then the
    // capacity and payload limits.
    const std::vector<uint8_t> load = PlayerPointsRecord({kOwnPayload, kOwnCapacityUse, derived[16], derived[15]});
    return {StatusBonusValuesRecord(tables), BaseStatusValuesRecord(derived), load};
}

std::vector<uint8_t> OwnStatusPoints::PreviewAnswer(const std::vector<uint16_t>& asked) {
    ++previews_;
    Stats stats = base_;
    for (size_t i = 0; i < asked.size() && i < stats.size(); ++i) stats[i] = asked[i];
    const std::array<uint32_t, 3> maxima = Maxima(stats);
    return StatusUpValuesRecord(DerivedValues(stats), {maxima[0], maxima[1], maxima[2]}, 0, 0);
}

std::vector<std::vector<uint8_t>> OwnStatusPoints::Assign(const std::vector<uint16_t>& increments) {
    Stats next = base_;
    int32_t points = points_;
    bool allowed = increments.size() <= static_cast<size_t>(kStats);
    for (size_t i = 0; allowed && i < increments.size(); ++i) {
        for (int32_t n = 0; n < increments[i]; ++n) {
            const int32_t cost = Cost(next[i]);
            if (points < cost || next[i] >= 100) {
                allowed = false;
                break;
            }
            points -= cost;
            ++next[i];
        }
    }
    if (allowed) {
        base_ = next;
        points_ = points;
        ++assignments_;
    } else {
        ++refusals_;
    }
    return EntryRecords();
}

}  // namespace realm
