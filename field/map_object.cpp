/*
 * Turns map object footprints and offsets on the cell grid and steps objects through their state
 * slots. RotateOffset, FootprintRect and BuildFootprintQueue share one direction code, where 2, 4
 * and 6 are quarter turns and other values count as unturned, so the queue's codes line up with
 * the rectangle's cells. The state step comes from one clock shared by all objects, which
 * constructing an object or setting a period restarts.
 */
#include "field/map_object.h"

#include "engine3d/game_model.h"

void MapObjectTemplate::RotateOffset(int32_t direction, float* x, float* z) const {
    const float ox = offsetX, oz = offsetZ;
    if ((flags & kTemplateNoRotate) != 0) direction = 0;
    switch (direction) {
        case 2: *x = oz; *z = -ox; break;
        case 4: *x = -ox; *z = -oz; break;
        case 6: *x = -oz; *z = ox; break;
        default: *x = ox; *z = oz; break;
    }
}

CellRect MapObjectTemplate::FootprintRect(int32_t x, int32_t y, int32_t direction) const {
    const int32_t w = width, h = depth, ox = originX, oy = originY;
    if (direction == 0 || (flags & kTemplateNoRotate) != 0) return {x - ox, y - oy, x - ox + w - 1, y - oy + h - 1};
    // e and f are the cells beyond the origin in width and depth. A 3 x 2 footprint with origin
    // (0, 0) at cell (10, 10), direction 2, has e = 2 and f = 1 and covers (9, 10) to (10, 12).
    const int32_t e = w - ox - 1, f = h - oy - 1;
    switch (direction) {
        case 2: return {x - f, y - ox, x + oy, y + e};
        case 4: return {x - e, y - f, x + ox, y + oy};
        case 6: return {x - oy, y - e, x + f, y + ox};
        default: return {x - ox, y - oy, x + e, y + f};
    }
}

std::deque<uint8_t> MapObjectTemplate::BuildFootprintQueue(int32_t direction) const {
    if ((flags & kTemplateNoRotate) != 0) direction = 0;
    const int32_t w = width, h = depth, n = w * h;
    std::deque<uint8_t> queue;
    for (int32_t i = 0; i < n; ++i) {
        int32_t k = i;
        switch (direction) {
            // For 3 x 2 cells, direction 2 reads mask bits 3, 0, 4, 1, 5, 2.
            case 2: k = i / h + w * (h - 1 - i % h); break;
            case 4: k = n - 1 - i; break;
            case 6: k = (i % h + 1) * w - i / h - 1; break;
            default: break;
        }
        // Cells past the 1024 mask bits count as empty.
        const bool bit = k >= 0 && static_cast<size_t>(k) < kMaskBits && mask.test(static_cast<size_t>(k));
        queue.push_back(bit ? 1 : 0);
    }
    return queue;
}

float& CMapObject::StateClock() {
    static float clock = 0.0f;
    return clock;
}

CMapObject::CMapObject() { StateClock() = 0.0f; }

CMapObject::~CMapObject() = default;

void CMapObject::SetSlotName(uint32_t k, const char* name) {
    if (k < kSlots) slots[k].textureName = name == nullptr ? "" : name;
}

const std::string* CMapObject::GetSlotName(uint32_t k) const { return k < kSlots ? &slots[k].textureName : nullptr; }

int32_t CMapObject::GetSlotValue(uint32_t k) const { return k < kSlots ? slots[k].value : 0; }

void CMapObject::SetPeriod(uint32_t p) {
    period = p;
    StateClock() = 0.0f;
    stateIndex = 0;
}

void CMapObject::AnimateStates() {
    if (period == 0 || slotCount == 0) return;
    const float clock = StateClock();
    // A clock outside the range of uint32_t counts as 0, since converting it would be undefined.
    // At 2500 ms with period 1000 and 3 slots the index is 2; at 3000 it is 0 again.
    const uint32_t ms = clock > 0.0f && clock < 4294967295.0f ? static_cast<uint32_t>(clock) : 0u;
    stateIndex = ms / period % static_cast<uint32_t>(slotCount);
}

void CMapObject::ClearModel() {
    if (model) model->Clear();
}
