/*
 * Builds a timetable of three records: an event area near the character, the start of a camera
 * work and its stop. The events use the same type as the field event script, so a FieldEventPlayer
 * can play them, and they must stay in rising time order for it.
 */
#include "tools/realm/field_show.h"

#include "tools/realm/game_peer.h"

namespace realm {

namespace {

constexpr uint16_t kMsgEventAreaAdd = 8850;
constexpr uint16_t kMsgCameraWorkStop = 1562;
constexpr uint16_t kMsgCameraScript = 1563;

// Clamps instead of wrapping, so an area at the map's edge stays there: row 0 minus 1 gives 0, and
// column 254 plus 2 gives 255.
uint8_t Cell(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

// The place is used as it stands, with no step added, so the caller passes the cell after the map
// change. For cell (10, 10) the area covers columns 12 to 13 and rows 9 to 11.
std::vector<FieldEvent> FieldShowScript(const FieldEventPlace& p) {
    std::vector<FieldEvent> events;
    events.push_back({300, GameRecordWriter(kMsgEventAreaAdd)
                               .U16(kFieldShowAreaKey)
                               .U8(Cell(p.cellX + 2))
                               .U8(Cell(p.cellY - 1))
                               .U8(Cell(p.cellX + 3))
                               .U8(Cell(p.cellY + 1))
                               .U32(kFieldShowAreaEffect)
                               .Record()});
    // Played at once (deferred flag 0), outside any event script.
    events.push_back({1000, GameRecordWriter(kMsgCameraScript).U32(kFieldShowCameraWork).U8(0).Record()});
    events.push_back({kFieldShowCameraStopMs, GameRecordWriter(kMsgCameraWorkStop).Record()});
    return events;
}

}  // namespace realm
