/*
 * Shows one timed effect on a minimap cell, once the record has passed checks that leave the
 * present markers alone when it is dropped.
 */
#include "protocol/minimap_marker.h"

#include <limits>

#include "core/fs/client_log.h"
#include "field/ground_attribute.h"
#include "windows/guide/mini_map.h"

namespace {
constexpr int32_t kMarkerDurationMs = 5000;
}  // namespace

int32_t OnMiniMapMarker(const RecordView<MiniMapMarkerMsg>& msg) {
    using namespace minimap_marker;
    if (!IsMiniMapOpen()) return 0;
    CMiniMap& map = CMiniMap::Instance();
    const int32_t x = msg.Get<Cell>(0);
    const int32_t y = msg.Get<Cell>(1);
    const uint32_t effect = msg.Get<EffectId>();
    const CGroundAttribute& grid = CGroundAttribute::Current();
    // Cells come from unsigned bytes, so only the upper edge needs a test: at width 100, x 99
    // passes and 100 is dropped.
    if (x >= grid.Width() || y >= grid.Height()) {
        WriteClientLogF(1, 0, "minimap marker on cell (%d, %d) outside the map, dropped\n", x, y);
        return 0;
    }
    // From 0x80000000 up, the cast below would give a negative id.
    if (effect > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
        WriteClientLogF(1, 0, "minimap marker with effect id %u, dropped\n", effect);
        return 0;
    }
    map.ClearMarkers();
    map.AddTimedEffect(static_cast<int32_t>(effect), x, y, kMarkerDurationMs, 0);
    return 0;
}
