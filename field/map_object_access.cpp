/*
 * Finds the cell from which a character uses a map object by scanning its footprint and the ring
 * around it, and knows ropes by their template name.
 */
#include "field/map_object_access.h"

#include "field/map_object.h"
#include "field/map_object_manager.h"

namespace {

constexpr const char* kRopeTemplate = "fg_rope_01";

// The footprint rectangle at the object's cell, or its cell alone.
CellRect FootprintOf(const CMapObjectManager& objects, const CMapObject& object) {
    if (const MapObjectTemplate* t = objects.FindTemplate(object.templateName)) {
        return t->FootprintRect(object.cellX, object.cellY, object.direction);
    }
    return CellRect{object.cellX, object.cellY, object.cellX, object.cellY};
}

}  // namespace

bool IsRopeMapObject(const CMapObject& object) { return object.templateName == kRopeTemplate; }

bool FindMapObjectAccessCell(const CMapObjectManager& objects, const CMapObject& object, RouteCell from,
                             const AccessCellTest& walkable, RouteCell* out) {
    const CellRect rect = FootprintOf(objects, object);
    bool found = false;
    float best = 0.0f;
    // A lone cell (5, 5) gives a scan over 4 to 6 both ways, nine cells in all.
    for (int32_t y = rect.top - 1; y <= rect.bottom + 1; ++y) {
        for (int32_t x = rect.left - 1; x <= rect.right + 1; ++x) {
            // The ring can reach past the map edge, as with -1 beside column 0, so the test must
            // answer for such cells too.
            if (!walkable(x, y)) continue;
            const RouteCell cell{x, y};
            const float d = CellDistance(cell, from);
            if (found && d >= best) continue;
            found = true;
            best = d;
            *out = cell;
        }
    }
    return found;
}
