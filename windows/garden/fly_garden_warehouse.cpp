/*
 * Removes a serial or changes a listed one's count; an unknown serial adds nothing, yet an open
 * window still counts a refresh.
 */
#include "windows/garden/fly_garden_warehouse.h"

CFlyGardenWareHouseList& CFlyGardenWareHouseList::Instance() {
    static CFlyGardenWareHouseList list;
    return list;
}

void CFlyGardenWareHouseList::Remove(uint32_t serial) {
    items_.erase(serial);
    Refresh();
}

void CFlyGardenWareHouseList::SetCount(uint32_t serial, int32_t count) {
    auto it = items_.find(serial);
    if (it != items_.end()) it->second = count;
    Refresh();
}
