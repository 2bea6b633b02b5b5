#pragma once
// The monster guide's list on the world map (least versions of the guide
// list and of the world map window): the monsters the server names with
// their flags, the list before it, and the world map's open state. Main
// thread only.
#include <cstdint>
#include <utility>
#include <vector>

struct MonsterGuideList {
    std::vector<std::pair<uint32_t, uint8_t>> current;  // monster id and flag
    std::vector<std::pair<uint32_t, uint8_t>> last;
};
MonsterGuideList& GetMonsterGuideList();

struct WorldMapWindow {
    bool open = false;
    bool canOpen = true;  // false while the world map may not open (tests)
    int32_t fronts = 0;
    // Brings the map to the front or opens it; false when it cannot open.
    bool ShowOrOpen();
};
WorldMapWindow& GetWorldMapWindow();
