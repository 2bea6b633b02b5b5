#include "tools/realm/status_feature_records.h"

#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"

namespace realm {

std::vector<uint8_t> EmotionWordsRecord(uint16_t id, const std::vector<uint32_t>& words) {
    GameRecordWriter w(id);
    WriteU32s(w, words);
    return w.Record();
}

std::vector<uint8_t> TransMigrationInfoRecord(uint8_t layout, const std::vector<uint8_t>& rewards) {
    GameRecordWriter w(7901);
    w.U8(layout);
    WriteBytes(w, rewards);
    return w.Record();
}

std::vector<uint8_t> MilitaryGaugeRecord(const MilitaryGauge& g) {
    GameRecordWriter w(7041);
    WriteU32s(w, g.values);
    w.U32(g.single1).U32(g.single2).U8(g.kind);
    for (size_t k = 0; k < 6; ++k) w.U32(k < g.six.size() ? g.six[k] : 0);
    WriteU16s(w, g.pair1);
    WriteU16s(w, g.pair2);
    return w.Record();
}

}  // namespace realm
