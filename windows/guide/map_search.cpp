#include "windows/guide/map_search.h"

#include "windows/guide/mini_map.h"

CMobSearchListWnd& CMobSearchListWnd::Instance() {
    static CMobSearchListWnd window;
    return window;
}

void CMobSearchListWnd::SetList(const uint32_t* ids, int32_t count) {
    monsterIds.assign(ids, ids + (count > 0 ? count : 0));
    open = true;
}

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
