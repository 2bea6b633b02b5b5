/*
 * Builds the timed records that populate a map around the player's arrival cell, and keeps track
 * of which map and cell that is. FieldCharacterScriptOfMap picks a cast by map id, Start stores it
 * with the start time, and Tick then sends it step by step. Positions are offsets from the arrival
 * cell, so the same script works wherever the player enters.
 */
#include "tools/realm/field_characters.h"

#include <algorithm>

#include "nmw/pack.h"
#include "tools/realm/field_message_ids.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kMsgPlayerAppear = 4620;
constexpr uint16_t kMsgPlayerLeave = 4625;
constexpr uint16_t kMsgNpcAppearAt = 1504;
constexpr uint16_t kMoveWalk = 6;

// Adds in int and clamps, so cell 1 moved by -3 becomes 0 instead of wrapping to 254. The upper
// bound is that of the byte, not the map's side.
uint8_t Offset(uint8_t cell, int delta) { return static_cast<uint8_t>(std::clamp(cell + delta, 0, 255)); }

std::vector<uint8_t> PlayerAppear(uint32_t id, uint8_t x, uint8_t y, uint8_t direction) {
    return GameRecordWriter(kMsgPlayerAppear)
        .U32(id).U8(x).U8(y).U16(330).U8(direction).U32(0xFFFFFFFFu).U8(0).U32(100).U32(100)
        .Record();
}

// FieldCombat::Observe reads these fields back in the same order, taking the two last values as
// hit points and their maximum, so both sides have to change together.
std::vector<uint8_t> MonsterAppear(uint32_t id, uint32_t monster, uint8_t x, uint8_t y, uint8_t direction) {
    return GameRecordWriter(kMsgMonsterAppear)
        .U32(id).U32(monster).U8(x).U8(y).U16(200).U8(direction).U64(50).U64(50)
        .Record();
}

std::vector<uint8_t> Leave(uint16_t message, uint32_t id) { return GameRecordWriter(message).U32(id).Record(); }

// A walk to a cell's centre (world units, the map's middle at the origin).
std::vector<uint8_t> MoveTo(uint32_t id, uint8_t x, uint8_t y, uint16_t side) {
    // A cell is 100 units wide, so this is half the map. With side 200, cell (100, 100) gives x =
    // 10050 - 10000 = 50 and z = 10000 - 10050 = -50; z is mirrored because cell rows grow
    // southwards.
    const int half = side * 50;
    const auto wx = static_cast<int16_t>(x * 100 + 50 - half);
    const auto wz = static_cast<int16_t>(half - (y * 100 + 50));
    return GameRecordWriter(kMsgCharaMove)
        .U32(id).U16(static_cast<uint16_t>(wx)).U16(static_cast<uint16_t>(wz)).U16(0xFFFF).U16(kMoveWalk)
        .Record();
}

}  // namespace

const char* FieldPlayerName(uint32_t id) {
    for (const FieldPlayer& p : kFieldPlayers) {
        if (p.id == id) return p.name;
    }
    return id == kStallKeeperId ? kStallKeeperName : nullptr;
}

std::vector<FieldStep> FieldCharacterScript(uint8_t x, uint8_t y, uint16_t side) {
    const uint32_t first = kFieldPlayers[0].id, second = kFieldPlayers[1].id;
    // Steps have to stay in rising time order, because Tick stops at the first one not yet due.
    // Monster 10003 shows why order counts: it appears, leaves at 6000 and returns under the same
    // id at 9000.
    return {
        {300, PlayerAppear(first, Offset(x, 2), y, 6)},
        {300, PlayerAppear(second, Offset(x, -2), Offset(y, 1), 2)},
        {300, MonsterAppear(10001, 40001, Offset(x, 1), Offset(y, -3), 4)},
        {300, MonsterAppear(10002, 40002, Offset(x, -3), Offset(y, -2), 0)},
        {300, MonsterAppear(10003, 40001, Offset(x, 3), Offset(y, 3), 5)},
        {300, GameRecordWriter(kMsgNpcAppearAt).U32(kFieldNpcId).U8(x).U8(Offset(y, -4)).U8(0).Record()},
        {300, GameRecordWriter(kMsgNpcAppearAt).U32(kFieldMerchantId).U8(Offset(x, 3)).U8(Offset(y, -3)).U8(0).Record()},
        {300, GameRecordWriter(kMsgNpcAppearAt).U32(kFieldStylistId).U8(Offset(x, -3)).U8(Offset(y, -3)).U8(0).Record()},
        {300, GameRecordWriter(kMsgNpcAppearAt).U32(kFieldSmithId).U8(Offset(x, -5)).U8(Offset(y, 2)).U8(0).Record()},
        {300, GameRecordWriter(kMsgNpcAppearAt).U32(kFieldMenderId).U8(Offset(x, 5)).U8(Offset(y, 2)).U8(0).Record()},
        {3000, MoveTo(first, Offset(x, 3), Offset(y, 2), side)},
        {3000, MoveTo(10002, Offset(x, -4), Offset(y, -1), side)},
        {6000, Leave(kMsgMonsterLeave, 10003)},
        {6000, Leave(kMsgPlayerLeave, second)},
        {9000, MonsterAppear(10003, 40001, Offset(x, 2), Offset(y, 4), 3)},
    };
}

std::vector<FieldStep> FieldCharacterScriptOfMap(uint32_t mapId, uint8_t x, uint8_t y, uint16_t side) {
    if (mapId == kFieldMeadowMapId) return FieldCharacterScript(x, y, side);
    if (mapId == kFieldFordMapId) {
        return {
            {300, PlayerAppear(kFieldPlayers[1].id, Offset(x, 3), Offset(y, -2), 2)},
            {300, MonsterAppear(10011, 40001, Offset(x, 5), Offset(y, 3), 6)},
            {4000, MoveTo(10011, Offset(x, 7), Offset(y, 4), side)},
        };
    }
    // With an empty script Done() is true at once and Tick sends nothing.
    return {};
}

void FieldMapPlace::Note(const std::vector<uint8_t>& record) {
    constexpr uint16_t kMsgMapChange = 4605;
    const int n = static_cast<int>(record.size());
    uint16_t id = 0;
    // Parsed into locals first, so a truncated record leaves the stored map and cell untouched.
    // The map starts at byte 2 and the cell follows at 6 and 7.
    uint32_t map = 0;
    uint8_t x = 0, y = 0;
    if (nmw_get_u16(record.data(), n, 0, &id) < 0 || id != kMsgMapChange) return;
    int pos = nmw_get_u32(record.data(), n, 2, &map);
    if (pos < 0 || (pos = nmw_get_u8(record.data(), n, pos, &x)) < 0 || nmw_get_u8(record.data(), n, pos, &y) < 0) return;
    mapId = map;
    cellX = x;
    cellY = y;
}

// Calling this again replaces the script and drops whatever steps were still unsent.
void FieldCharacters::Start(uint32_t nowMs, uint32_t mapId, uint8_t cellX, uint8_t cellY, uint16_t mapSide) {
    steps_ = FieldCharacterScriptOfMap(mapId, cellX, cellY, mapSide);
    started_ = true;
    next_ = 0;
    startMs_ = nowMs;
}

}  // namespace realm
