#pragma once
// The minimap state's search results: the cells the monster and boss
// searches marked (the minimap draws them), and the gates the server adds to
// the minimap (its cell objects). The monsters offered for a search are the
// monster search list's (mob_search_list.h).
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

using MapCell = std::pair<uint8_t, uint8_t>;

struct MapSearchMarks {
    std::vector<MapCell> monsters;
    uint32_t monsterStampMs = 0;  // when the monster marks were last cleared
    std::vector<MapCell> bosses;
};
MapSearchMarks& GetMapSearchMarks();

// The minimap's extra gates {id, x, y} added by the server's cell objects,
// whether the minimap is open and the reloads the server asked for.
struct MinimapMarks {
    std::vector<std::array<uint32_t, 3>> cellAreas;
    bool open = false;
    int32_t reloads = 0;
    // Reloads the open minimap (its picture, marks and style).
    void Reload();
};
MinimapMarks& GetMinimapMarks();
