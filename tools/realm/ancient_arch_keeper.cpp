/*
 * Builds the record lists that take a character into the arch and set the scene there. There are
 * two paths: OfferRecords, Answer and ArrivalRecords for a capture the player picks, and
 * RoomRunEntryRecords followed by RoomRunRecords for a run that starts at once. The methods are
 * static and keep nothing between calls, so the caller holds the order and passes in the
 * character's cell each time. Within a list the order of the records is the order in which they
 * are meant to be sent.
 */
#include "tools/realm/ancient_arch_keeper.h"

#include <algorithm>

#include "nmw/pack.h"
#include "tools/guide_samples.h"
#include "tools/realm/field_object_records.h"
#include "tools/realm/map_events.h"
#include "tools/realm/social_records.h"
#include "tools/realm/field_events.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"
#include "tools/realm/record_lists.h"
#include "tools/war_samples.h"

namespace realm {
namespace {

constexpr uint16_t kArchAvailableMsg = 8101;
constexpr uint16_t kArchOpenMsg = 8102;
constexpr uint16_t kArchStartMsg = 8107;
constexpr uint16_t kArchStageResetMsg = 8108;
constexpr uint16_t kArchStageMsg = 8109;
constexpr uint16_t kArchEnvironmentMsg = 8110;
constexpr uint16_t kArchMemberStageMsg = 8111;
constexpr uint16_t kArchGimmickMsg = 8113;
constexpr uint16_t kArchStageStartMsg = 8114;
constexpr uint16_t kArchCastMsg = 8115;
constexpr uint16_t kArchTimeMsg = 8112;
constexpr uint16_t kArchNpcKindsMsg = 9003;
constexpr uint16_t kArchNpcAppearMsg = 9000;
constexpr uint32_t kArchBossSide = 1;  // an opponent
constexpr uint16_t kArchBossSpeed = 200;
constexpr uint8_t kArchBossFacing = 4;
constexpr uint64_t kArchBossHp = 100;
constexpr uint32_t kArchRoomCapture = 1;  // the sunken hall, whose cast the samples name
constexpr uint8_t kArchCentreStage = 13;
// The captures the character may enter (the sample capture table has a
// third, closed one in the same group).
const std::vector<uint32_t> kArchOpenCaptures = {1, 2, 4};

// The values come last as a list of their own, so gimmicks can carry different numbers of them:
// Answer sends three for gimmick 3 and two for gimmick 4.
std::vector<uint8_t> ArchGimmick(uint8_t section, uint32_t id, uint8_t step, uint32_t flags,
                                 const std::vector<uint32_t>& values) {
    GameRecordWriter w(kArchGimmickMsg);
    w.U8(section).U32(id).U8(step).U32(flags);
    return PutU32s(w, values).Record();
}

// The sum is made as an int, so it cannot wrap before it is clamped to 2..61: cell 5 with offset
// -14 gives -9 and becomes 2, cell 60 with offset 8 gives 68 and becomes 61. Near an edge, objects
// therefore stand closer than their offsets say.
uint8_t NearCell(uint8_t own, int offset) { return static_cast<uint8_t>(std::clamp(own + offset, 2, 61)); }

}  // namespace

std::vector<std::vector<uint8_t>> AncientArchKeeper::RoomRunEntryRecords(uint8_t cellX, uint8_t cellY) {
    return {GameRecordWriter(kArchStartMsg).U32(kArchRoomCapture).U32(kRealmArchSeconds).Record(),
            MapChangeRecord(kRealmArchMapId, cellX, cellY)};
}

std::vector<std::vector<uint8_t>> AncientArchKeeper::RoomRunRecords(int mode, uint8_t cellX, uint8_t cellY) {
    std::vector<std::vector<uint8_t>> out;
    GameRecordWriter reset(kArchStageResetMsg);
    reset.U8(1);
    // Two lists side by side, ids and one byte for each: gimmick 1 has 0 and gimmick 2 has 1.
    // Answer sends the same reset before its stage.
    PutU32s(reset, {1, 2});
    WriteBytes(reset, {0, 1});
    out.push_back(reset.Record());
    // Holds the stage the character is in, for the mate's record at the end. Any mode other than 2
    // is treated as mode 1 and stays in the centre room.
    uint8_t stage = kArchCentreStage;
    if (mode == 2) {
        stage = 1;
        GameRecordWriter hall(kArchStageMsg);
        hall.U8(stage).U32(static_cast<uint32_t>(tools::kSampleArchGreatHall)).U32(0);
        PutU32s(hall, {3, 4});
        WriteBytes(hall, {0, 0});
        PutU32s(hall, {8});
        out.push_back(hall.Record());
    } else {
        out.push_back(GameRecordWriter(kArchStageStartMsg).U32(kRealmArchSeconds).Record());
        // Stage and map are paired by index, so the two sample arrays must keep the same order and
        // hold at least four entries.
        for (int i = 0; i < 4; ++i) {
            out.push_back(GameRecordWriter(kArchEnvironmentMsg)
                              .U8(static_cast<uint8_t>(tools::kSampleArchRoomStages[i]))
                              .U32(static_cast<uint32_t>(tools::kSampleArchRoomMaps[i]))
                              .Record());
        }
    }
    // The cast: kind, slot and object id, then state, present, cell and level.
    const uint8_t cast[3][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    // The index ties three things together: the row of the cast, the row of the offsets and the
    // object id. With the character at cell 30, 30 the second one is kind 0, slot 1, id 119101 and
    // stands at 14, 36. Reordering one table alone would put the wrong object in a place.
    for (int i = 0; i < 3; ++i) {
        out.push_back(GameRecordWriter(kArchCastMsg)
                          .U8(cast[i][0])
                          .U8(cast[i][1])
                          .U32(static_cast<uint32_t>(119100 + i))
                          .U8(0)
                          .U8(1)
                          .U8(NearCell(cellX, kRealmArchCastOffsets[i][0]))
                          .U8(NearCell(cellY, kRealmArchCastOffsets[i][1]))
                          .U8(255)
                          .Record());
    }
    out.push_back(PartyMemberPositionRecord(kMapMateId, kRealmArchMapId, NearCell(cellX, kRealmArchMateOffset[0]),
                                            NearCell(cellY, kRealmArchMateOffset[1])));
    // The mate's stage must be the one chosen above, or she would be reported in another room than
    // the character.
    out.push_back(GameRecordWriter(kArchMemberStageMsg).U32(kMapMateId).U8(stage).Record());
    return out;
}

std::vector<std::vector<uint8_t>> AncientArchKeeper::ArrivalRecords(uint8_t cellX, uint8_t cellY) {
    std::vector<std::vector<uint8_t>> out;
    // The kind is announced before the appearance that uses it, and both must name the same NPC.
    out.push_back(MapKindsRecord(kArchNpcKindsMsg, {static_cast<uint32_t>(tools::kSampleArchBossNpc)}));
    out.push_back(GameRecordWriter(kArchNpcAppearMsg)
                      .U32(kRealmArchBossObjectId).U32(static_cast<uint32_t>(tools::kSampleArchBossNpc)).U32(kArchBossSide)
                      .U8(cellX).U8(NearCell(cellY, -3)).U16(kArchBossSpeed).U8(kArchBossFacing)
                      .U64(kArchBossHp).U64(kArchBossHp)
                      .Record());
    // The record carries the new total and not the addition: 1800 + 600 = 2400 seconds.
    out.push_back(GameRecordWriter(kArchTimeMsg).U32(kRealmArchSeconds + kRealmArchAddedSeconds).Record());
    return out;
}

std::vector<std::vector<uint8_t>> AncientArchKeeper::OfferRecords() {
    GameRecordWriter available(kArchAvailableMsg);
    PutU32s(available, kArchOpenCaptures);
    return {available.Record(), GameRecordWriter(kArchOpenMsg).U8(0).U32(0).Record()};
}

std::vector<std::vector<uint8_t>> AncientArchKeeper::Answer(const uint8_t* record, int length, uint8_t cellX,
                                                            uint8_t cellY) {
    uint32_t choice = 0;
    // The choice follows the two id bytes. It arrives unsigned, so a declined -1 is 0xFFFFFFFF;
    // the cast turns it and any other value with the top bit set negative, and a record too short
    // to hold a choice is dropped the same way.
    if (nmw_get_u32(record, length, 2, &choice) < 0 || static_cast<int32_t>(choice) < 0) return {};
    std::vector<std::vector<uint8_t>> out;
    out.push_back(GameRecordWriter(kArchStartMsg).U32(choice).U32(kRealmArchSeconds).Record());
    out.push_back(MapChangeRecord(kRealmArchMapId, cellX, cellY));
    // Stage 1: the entrance gimmicks (section 0), then five goals (section
    // 1, one done) and a sealed door (section 2).
    GameRecordWriter reset(kArchStageResetMsg);
    reset.U8(1);
    PutU32s(reset, {1, 2});
    WriteBytes(reset, {0, 1});
    out.push_back(reset.Record());
    GameRecordWriter stage(kArchStageMsg);
    stage.U8(1).U32(0).U32(0);
    PutU32s(stage, {3, 4, 5, 6, 7});
    // One byte for each goal id in the list before it, so the goal already done is number 5. Both
    // lists must keep the same length.
    WriteBytes(stage, {0, 0, 1, 0, 0});
    PutU32s(stage, {8});
    out.push_back(stage.Record());
    // Gimmicks 3 and 4 are the first two goals of the stage record, which therefore has to go out
    // before their details.
    out.push_back(ArchGimmick(1, 3, 0, 0x3, {2, 10, 600}));
    out.push_back(ArchGimmick(1, 4, 0, 0x1, {1, 3}));
    return out;
}

}  // namespace realm
