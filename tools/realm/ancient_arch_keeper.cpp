#include "tools/realm/ancient_arch_keeper.h"

#include "nmw/pack.h"
#include "tools/realm/field_events.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/player_records.h"
#include "tools/realm/record_lists.h"

namespace realm {
namespace {

constexpr uint16_t kArchAvailableMsg = 8101;
constexpr uint16_t kArchOpenMsg = 8102;
constexpr uint16_t kArchStartMsg = 8107;
constexpr uint16_t kArchStageResetMsg = 8108;
constexpr uint16_t kArchStageMsg = 8109;
constexpr uint16_t kArchGimmickMsg = 8113;
// The captures the character may enter (the sample capture table has a
// third, closed one in the same group).
const std::vector<uint32_t> kArchOpenCaptures = {1, 2, 4};

std::vector<uint8_t> ArchGimmick(uint8_t section, uint32_t id, uint8_t step, uint32_t flags,
                                 const std::vector<uint32_t>& values) {
    GameRecordWriter w(kArchGimmickMsg);
    w.U8(section).U32(id).U8(step).U32(flags);
    return PutU32s(w, values).Record();
}

}  // namespace

std::vector<std::vector<uint8_t>> AncientArchKeeper::OfferRecords() {
    GameRecordWriter available(kArchAvailableMsg);
    PutU32s(available, kArchOpenCaptures);
    return {available.Record(), GameRecordWriter(kArchOpenMsg).U8(0).U32(0).Record()};
}

std::vector<std::vector<uint8_t>> AncientArchKeeper::Answer(const uint8_t* record, int length, uint8_t cellX,
                                                            uint8_t cellY) {
    uint32_t choice = 0;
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
    WriteBytes(stage, {0, 0, 1, 0, 0});
    PutU32s(stage, {8});
    out.push_back(stage.Record());
    out.push_back(ArchGimmick(1, 3, 0, 0x3, {2, 10, 600}));
    out.push_back(ArchGimmick(1, 4, 0, 0x1, {1, 3}));
    return out;
}

}  // namespace realm
