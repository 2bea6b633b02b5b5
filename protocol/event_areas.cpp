/*
 * Turns three server messages into calls on the current field map's event object, which holds the
 * area state.
 */
#include "protocol/event_areas.h"

#include "core/fs/client_log.h"
#include "field/event_areas.h"
#include "field/field_map.h"

namespace {

constexpr int8_t kAreaDone = -1;

CFieldEvents& Events() { return CFieldMap::Instance().Events(); }

}  // namespace

int32_t OnFieldObjectState(const RecordView<EventAreaAddMsg>& msg) {
    using namespace event_area_msgs;
    const uint16_t key = msg.Get<Key>();
    const uint8_t x1 = msg.Get<Rect>(0), y1 = msg.Get<Rect>(1), x2 = msg.Get<Rect>(2), y2 = msg.Get<Rect>(3);
    // Both corners are inclusive, so equal ones are valid: (5, 7)-(5, 7) is an area of one cell.
    if (x1 > x2 || y1 > y2) {
        WriteClientLogF(1, 0, "event area %u with cells (%u, %u)-(%u, %u) out of order, dropped", key, x1, y1, x2, y2);
        return 0;
    }
    CFieldEvents& events = Events();
    // Only a return of 0 switches the areas on and starts their effects; otherwise both stay as
    // they were.
    if (events.AddEventArea(key, x1, y1, x2, y2, static_cast<int32_t>(msg.Get<EffectId>())) == 0) {
        events.SetAreasActive(true);
        events.SpawnAreaEffects();
    }
    return 0;
}

int32_t OnFieldObjectsRefresh(const RecordView<EventAreaEffectsMsg>&) {
    Events().SpawnAreaEffects();
    return 0;
}

int32_t OnFieldObjectRemove(const RecordView<EventAreaResultMsg>& msg) {
    using namespace event_area_msgs;
    // The flag is compared as a signed byte, so 0xFF matches -1; other values leave the area
    // alone.
    if (static_cast<int8_t>(msg.Get<Flag>()) == kAreaDone) Events().EventAreaDone(msg.Get<Key>());
    return 0;
}
