#include "tools/realm/knight_war_session.h"

#include "session/record_layout.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/status_feature_records.h"

namespace realm {

namespace {

constexpr uint32_t kKnightWarStepMs = 12000;
constexpr uint32_t kKnightWarSeconds = 25 * 60;
constexpr uint32_t kKnightWarRuleState = 2;

std::vector<uint8_t> KnightWarU32Record(uint16_t id, std::initializer_list<uint32_t> values) {
    GameRecordWriter w(id);
    for (const uint32_t v : values) w.U32(v);
    return w.Record();
}

std::vector<uint8_t> KnightWarPrizeRecord(uint8_t index, uint32_t kind, const U32List& values, const TextList& names) {
    static constexpr RecordField kPrizeFields[] = {FU8(), FU32(), FU32s(10), FStrs(47, 10)};
    return WriteLayoutRecord(7025, kPrizeFields, 4, {LayoutValue(index), LayoutValue(kind), LayoutValue(values),
                                                     LayoutValue(names)});
}

}  // namespace

KnightWarSession::Records KnightWarSession::RegistrationRecords() {
    // 7000: seconds, the four counts, the four group ids, the map and the rule.
    return {KnightWarU32Record(7000, {20 * 60 + 30, 12, 9, 15, 7, 1, 2, 3, 4, kRealmKnightWarMap, 2})};
}

KnightWarSession::Records KnightWarSession::CastleRecords() {
    // 4105: seconds, the two sides' counts.
    return {KnightWarU32Record(4105, {8 * 60, 24, 19})};
}

KnightWarSession::Records KnightWarSession::BattleRecords(uint32_t ownId) {
    Records records;
    // The own character stands in the east army (group bit 1).
    records.push_back(KnightWarU32Record(7015, {ownId, 0x01}));
    // 7004: seconds, the four armies' points, the group ids, the war state.
    records.push_back(KnightWarU32Record(7004, {kKnightWarSeconds, 1250, 980, 1420, 610, 1, 2, 3, 4, kKnightWarRuleState}));
    // 7006: gauge 40 percent, the battle's start; a favour rule (2) for the
    // east for ten minutes and a hardship rule (3) in the first slot for five.
    GameRecordWriter rules(7006);
    rules.U8(40).U8(1).U8(2).U8(1).U32(600).U8(3).U32(300).U8(0).U32(0).U8(0).U32(0);
    records.push_back(rules.Record());
    GameRecordWriter handicap(7007);
    WriteU16List(handicap, {150});
    records.push_back(handicap.Record());
    GameRecordWriter items(7008);
    items.U8(10).U8(3);  // maximum, count
    records.push_back(items.Record());
    records.push_back(KnightWarU32Record(7010, {36, 12}));
    return records;
}

KnightWarSession::Records KnightWarSession::MilitaryGaugeRecords() {
    MilitaryGauge g;
    g.values = {1250, 980, 1420, 610};
    g.single1 = 36;  // the player's points A and B
    g.single2 = 48;
    g.kind = 1;  // the east army
    // Army bonus bits 0 and 2, exercise bit 1; the second set (the leading
    // army's) army bits 1 and 3, exercise bit 0; this world 1, next world 2.
    g.six = {0x5, 0x2, 0xA, 0x1, 1, 2};
    g.pair1 = {150, 0};   // the second column
    g.pair2 = {125, 110};  // the first column
    return {MilitaryGaugeRecord(g)};
}

KnightWarSession::Records KnightWarSession::WorldGaugeRecords() {
    GameRecordWriter w(7042);
    WriteU32List(w, {3100, 2400, 1800, 900});
    w.U32(1);  // this world
    WriteU16List(w, {120, 105});
    w.U32(2);  // the rival world
    for (const uint32_t id : {1u, 2u, 3u, 4u}) w.U32(id);
    return {w.Record()};
}

KnightWarSession::Records KnightWarSession::ResultRecords() {
    Records records;
    GameRecordWriter result(7020);
    result.U32(1);
    const uint8_t sides[] = {3, 1, 2, 4};  // the places' groups: south won, east second
    result.Bytes(sides, 4);
    WriteU32List(result, {1420, 1250, 980, 610});
    WriteU32List(result, {});
    for (const uint32_t g : {120u, 45u, 30u, static_cast<uint32_t>(-15), 20u, 10u, 330u}) result.U32(g);
    records.push_back(result.Record());
    records.push_back(KnightWarPrizeRecord(0, 1, {31, 27, 22, 18, 15}, {"Brandt", "Wren", "Marla", "Oswin", "Tilde"}));
    records.push_back(KnightWarPrizeRecord(1, 2, {410, 388, 240}, {"Wren", "Brandt", "Ilse"}));
    return records;
}

KnightWarSession::Records KnightWarSession::Tick(uint32_t nowMs, bool mapEntered, uint32_t ownId) {
    if (!mapEntered || step_ >= 6) return {};
    if (dueMs_ == 0) dueMs_ = nowMs + 2000;
    if (static_cast<int32_t>(nowMs - dueMs_) < 0) return {};
    dueMs_ = nowMs + kKnightWarStepMs;
    switch (step_++) {
        case 0: return RegistrationRecords();
        case 1: return CastleRecords();
        case 2: return BattleRecords(ownId);
        case 3: return MilitaryGaugeRecords();
        case 4: return WorldGaugeRecords();
        default: return ResultRecords();
    }
}

}  // namespace realm
