/*
 * Builds sample records for marks on the client's map: a war area with its leader and a boss, and
 * an abyss floor with a team, its target point and two gates. The functions hold no state and
 * return finished records, which the abyss floor lists in a set order: members, then values, then
 * gate cells. A values record is tied to its member by the key byte alone.
 */
#include "tools/realm/map_war_marks.h"

#include "tools/realm/field_events.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/social_feature_records.h"

namespace realm {

namespace {

constexpr uint16_t kMsgKnightWarLeader = 7016;
constexpr uint16_t kMsgKnightWarArea = 7026;
constexpr uint16_t kMsgBossSearchResult = 1690;
constexpr uint16_t kMsgAbyssTeamValues = 8951;
constexpr uint16_t kMsgAbyssTeamMember = 8954;
constexpr uint16_t kMsgCellAreaAdd = 3200;

// Only id, key, name and map vary between members; the other fields are the same for each.
std::vector<uint8_t> AbyssMemberRecord(uint32_t id, uint8_t key, const std::string& name, uint32_t mapId) {
    return GameRecordWriter(kMsgAbyssTeamMember)
        .U32(id).U8(key).Text(name).U8(1).U16(7).U8(40).U8(2).U32(mapId).U32(0).Record();
}

std::vector<uint8_t> AbyssValuesRecord(uint8_t key, uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    return GameRecordWriter(kMsgAbyssTeamValues).U8(key).U8(a).U8(b).U8(c).U8(d).Record();
}

// A one-cell ground object that the minimap lists as a gate (marker 1).
std::vector<uint8_t> GateCellRecord(uint32_t id, uint8_t x, uint8_t y) {
    return GameRecordWriter(kMsgCellAreaAdd).U32(id).U32(x).U32(y).U32(x).U32(y).U32(0).U8(1).Record();
}

}  // namespace

std::vector<std::vector<uint8_t>> MapWarMarkRecords() {
    return {GameRecordWriter(kMsgKnightWarArea).U32(kMapWarAreaMap).Record(),
            GameRecordWriter(kMsgKnightWarLeader).U8(1).U8(kMapWarLeaderX).U8(kMapWarLeaderY).Record(),
            SearchCellsRecord(kMsgBossSearchResult, {kMapWarBossX}, {kMapWarBossY})};
}

std::vector<uint8_t> MapAbyssEntryRecord(uint8_t cellX, uint8_t cellY) {
    return MapChangeRecord(kMapAbyssFloor, cellX, cellY);
}

std::vector<std::vector<uint8_t>> MapAbyssFloorRecords(uint32_t ownId, const std::string& ownName) {
    std::vector<std::vector<uint8_t>> records;
    records.push_back(AbyssMemberRecord(ownId, 0, ownName, kMapAbyssFloor));
    for (const RealmAbyssMate& mate : kMapAbyssMates) {
        records.push_back(AbyssMemberRecord(mate.id, mate.key, mate.name, mate.mapId));
    }
    // The own character is listed too (the minimap leaves it to its arrow).
    constexpr uint8_t kOwnKey = 4;
    // The own id is therefore sent twice, with key 0 first and key 4 here, and the own values
    // below use key 4.
    records.push_back(AbyssMemberRecord(ownId, kOwnKey, ownName, kMapAbyssFloor));
    for (const RealmAbyssMate& mate : kMapAbyssMates) {
        // Values carry the key and no id, so each mate's key must be the one sent in its member
        // record.
        records.push_back(AbyssValuesRecord(mate.key, mate.present, mate.colour, mate.x, mate.y));
    }
    // The arguments follow the mates' order: present 1, colour 0, cell (30, 30).
    records.push_back(AbyssValuesRecord(kOwnKey, 1, 0, 30, 30));
    // The team's target point: flag 1 and its cell (key 0 takes the last three values).
    records.push_back(AbyssValuesRecord(0, 0, 1, kMapAbyssTargetX, kMapAbyssTargetY));
    records.push_back(GateCellRecord(kMapAbyssGate, kMapAbyssGateX, kMapAbyssGateY));
    records.push_back(GateCellRecord(kMapAbyssSpecialGate, kMapAbyssSpecialGateX, kMapAbyssSpecialGateY));
    return records;
}

}  // namespace realm
