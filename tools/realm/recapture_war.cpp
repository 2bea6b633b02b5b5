/*
 * Turns the war's state into the records a client gets. gauges_ and owners_ run parallel to
 * kRealmRecaptureMaps, so one index means one map in all three. OpeningRecords leaves the state
 * alone; Advance moves it on and sends the full list again.
 */
#include "tools/realm/recapture_war.h"

#include <algorithm>

#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kRecaptureList = 7115;
constexpr uint16_t kRecaptureTimer = 7117;
constexpr uint8_t kRecaptureStep = 10;

// A counted byte list.
void WriteRecaptureBytes(GameRecordWriter& w, const std::array<uint8_t, 4>& bytes) {
    w.Bytes(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

std::vector<uint8_t> RecaptureWar::ListRecord() const {
    GameRecordWriter w(kRecaptureList);
    w.U8(1);  // the map the player is on comes first
    WriteU32List(w, std::vector<uint32_t>(kRealmRecaptureMaps.begin(), kRealmRecaptureMaps.end()));
    WriteRecaptureBytes(w, gauges_);
    WriteRecaptureBytes(w, owners_);
    return w.Record();
}

RecaptureWar::Records RecaptureWar::OpeningRecords() const {
    GameRecordWriter timer(kRecaptureTimer);
    timer.U32(kRealmRecaptureSeconds);
    return {timer.Record(), ListRecord()};
}

RecaptureWar::Records RecaptureWar::Advance() {
    bool changed = false;
    for (size_t i = 0; i < gauges_.size(); ++i) {
        if (owners_[i] > 0) continue;
        // The cap keeps the last step within 100: a gauge of 35 climbs to 95 in six calls, then
        // stops at 100, not 105.
        gauges_[i] = static_cast<uint8_t>(std::min(100, gauges_[i] + kRecaptureStep));
        if (gauges_[i] >= 100) owners_[i] = 1;
        changed = true;
    }
    if (!changed) return {};
    return {ListRecord()};
}

}  // namespace realm
