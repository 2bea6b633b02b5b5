/*
 * Holds the search marks and extra gates in function-local statics, and reloads the minimap while
 * it is open.
 */
#include "windows/guide/map_search.h"

#include "windows/guide/mini_map.h"

MapSearchMarks& GetMapSearchMarks() {
    static MapSearchMarks marks;
    return marks;
}

MinimapMarks& GetMinimapMarks() {
    static MinimapMarks marks;
    return marks;
}

void MinimapMarks::Reload() {
    if (!open) return;
    ++reloads;
    ReloadMiniMapIfOpen();
}
