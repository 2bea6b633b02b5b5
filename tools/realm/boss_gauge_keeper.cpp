/*
 * Builds the three records that place the boss near a given cell and tie it to the field's cast.
 * The NPC id joins the kind list to the arrival, and the object id joins the arrival to the cast
 * record, so these must stay the same across them. Nothing is kept between calls.
 */
#include "tools/realm/boss_gauge_keeper.h"

#include <algorithm>

#include "tools/realm/field_object_records.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kBossMsgMapNpcKinds = 9003;
constexpr uint16_t kBossMsgNpcAppear = 9000;
constexpr uint16_t kBossMsgCast = 7363;
constexpr uint32_t kBossSideOpponent = 1;
constexpr uint16_t kBossRunSpeed = 200;
constexpr uint8_t kBossFacingSouth = 4;
constexpr uint8_t kBossCastKindCombatNpc = 0;

// Adds as int and clamps before narrowing, so a cell at the edge can't wrap: with -3, cell 10
// gives 7 and cell 2 gives 0, not 255.
uint8_t BossCell(uint8_t cell, int delta) { return static_cast<uint8_t>(std::clamp(cell + delta, 0, 255)); }

}  // namespace

std::vector<std::vector<uint8_t>> BossGaugeRecords(uint8_t cellX, uint8_t cellY) {
    const uint8_t x = cellX;
    const uint8_t y = BossCell(cellY, -3);
    std::vector<std::vector<uint8_t>> records;
    records.push_back(MapKindsRecord(kBossMsgMapNpcKinds, {kRealmBossNpcId}));
    records.push_back(GameRecordWriter(kBossMsgNpcAppear)
                          .U32(kRealmBossObjectId).U32(kRealmBossNpcId).U32(kBossSideOpponent)
                          .U8(x).U8(y).U16(kBossRunSpeed).U8(kBossFacingSouth)
                          .U64(kRealmBossHp).U64(kRealmBossMaxHp)
                          .Record());
    // Kind, cast slot, object id; then variant, present, cell and talk value.
    records.push_back(GameRecordWriter(kBossMsgCast)
                          .U8(kBossCastKindCombatNpc).U8(kRealmBossCastSlot).U32(kRealmBossObjectId)
                          .U8(0).U8(1).U8(x).U8(y).U8(100)
                          .Record());
    return records;
}

}  // namespace realm
