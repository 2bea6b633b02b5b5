/*
 * Keeps cell rectangles in order of arrival and answers attribute lookups from the newest back, so
 * where areas overlap, removing the top one uncovers the value beneath.
 */
#include "field/cell_areas.h"

#include <algorithm>

namespace {
bool Covers(const CellArea& a, int32_t x, int32_t y) {
    return x >= std::min(a.x1, a.x2) && x <= std::max(a.x1, a.x2) && y >= std::min(a.y1, a.y2) &&
           y <= std::max(a.y1, a.y2);
}
}  // namespace

CCellAreas& CCellAreas::Instance() {
    static CCellAreas areas;
    return areas;
}

void CCellAreas::Add(const CellArea& area) { areas_.push_back(area); }

bool CCellAreas::Remove(int32_t x1, int32_t y1, int32_t x2, int32_t y2, CellArea* removed) {
    // Corners must match as stored: an area added as (5, 5)-(2, 2) is not found by (2, 2)-(5, 5).
    // Of identical areas the oldest goes first.
    const auto it = std::find_if(areas_.begin(), areas_.end(), [&](const CellArea& a) {
        return a.x1 == x1 && a.y1 == y1 && a.x2 == x2 && a.y2 == y2;
    });
    if (it == areas_.end()) return false;
    if (removed) *removed = *it;
    areas_.erase(it);
    return true;
}

uint32_t CCellAreas::AttributeAt(int32_t x, int32_t y) const {
    for (auto it = areas_.rbegin(); it != areas_.rend(); ++it) {
        if (Covers(*it, x, y)) return it->attribute;
    }
    return 0;
}
