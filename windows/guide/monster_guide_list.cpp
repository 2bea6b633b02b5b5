/*
 * Creates the shared list and the map window on first use; an open map counts in fronts, whatever
 * canOpen says.
 */
#include "windows/guide/monster_guide_list.h"

MonsterGuideList& GetMonsterGuideList() {
    static MonsterGuideList list;
    return list;
}

bool WorldMapWindow::ShowOrOpen() {
    if (open) {
        ++fronts;
        return true;
    }
    if (!canOpen) return false;
    open = true;
    return true;
}

WorldMapWindow& GetWorldMapWindow() {
    static WorldMapWindow window;
    return window;
}
