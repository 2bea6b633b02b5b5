/*
 * Builds the timed records of a short scene around the own character and plays them by the clock.
 * FieldEventScript works out the records in advance from the entry place, Start takes the list
 * over, and Tick in the header sends from its front, stopping at the first event that is not due
 * or that the send refuses. The list must therefore stay sorted by time.
 */
#include "tools/realm/field_events.h"

#include <utility>

#include "tools/realm/field_message_ids.h"
#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kMsgMapChange = 4605;

std::vector<uint8_t> StatusChange(uint32_t id) {
    GameRecordWriter w(kMsgCharaStatus);
    w.U32(id);
    for (int i = 0; i < kStatusWords; ++i) w.U32(i == 0 ? kFieldEventStatusWord : 0);
    return w.U32(0).Record();
}

std::vector<uint8_t> AttackResult(uint32_t attacker) {
    return GameRecordWriter(kMsgAttackResult)
        .U32(attacker)
        .U32(kFieldEventTargetId)
        .U8(1)
        .U64(25)
        .U64(0)
        .U64(0)
        .U32(0)
        .U32(600)
        .U32(0)
        .Record();
}

// The apple on the cell east of the character's cell after the map change.
std::vector<uint8_t> GroundItem(const FieldEventPlace& p) {
    // The map change has moved the character three cells by now, so entry column 10 gives column
    // 14, one east of the new column 13. The entry column must be 251 or less for the sum to fit
    // its byte.
    return GameRecordWriter(kMsgGroundItemAppear)
        .U32(kFieldEventGroundItemId)
        .U32(kFieldEventGroundItem)
        .U8(static_cast<uint8_t>(p.cellX + kFieldEventCellStep + 1))
        .U8(p.cellY)
        .U16(1)
        .U32(0)
        .U32(0)
        .U8(0)
        .Text("")
        .U32(0)
        .U8(0)
        .Record();
}

}  // namespace

std::vector<uint8_t> MapChangeRecord(uint32_t mapId, uint8_t cellX, uint8_t cellY) {
    return GameRecordWriter(kMsgMapChange).U32(mapId).U8(cellX).U8(cellY).U8(2).U8(2).U8(0xFF).U8(0xFF).U8(0).U32(0).Record();
}

std::vector<FieldEvent> FieldEventScript(const FieldEventPlace& p) {
    std::vector<FieldEvent> events;
    events.push_back({500, StatusChange(p.ownObjectId)});
    events.push_back({1000, AttackResult(p.ownObjectId)});
    events.push_back(
        {3000, GameRecordWriter(kMsgPlayMotion).U32(p.ownObjectId).U16(kFieldEventMotion).U8(0).U32(10).U8(0).Record()});
    events.push_back({4000, MapChangeRecord(p.mapId, static_cast<uint8_t>(p.cellX + kFieldEventCellStep), p.cellY)});
    events.push_back({kFieldEventGroundItemAtMs, GroundItem(p)});
    return events;
}

std::vector<uint8_t> GroundItemPickedRecord(uint32_t groundId, uint32_t pickerId) {
    return GameRecordWriter(kMsgGroundItemLeave).U32(groundId).U8(1).U32(pickerId).Record();
}

// Replaces a timetable that is still running. Tick compares the unsigned difference to this start
// time, so a wrapping millisecond clock does no harm: from 0xFFFFFF00 to 0xF4 is 500 ms.
void FieldEventPlayer::Start(uint32_t nowMs, std::vector<FieldEvent> events) {
    events_ = std::move(events);
    next_ = 0;
    startMs_ = nowMs;
}

}  // namespace realm
