#pragma once
// The monster search list and the minimap state's search results: the
// monsters offered for a search, the cells the monster and boss searches
// marked (the minimap draws them), and the gates the server adds to the
// minimap (its cell objects).
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CMobSearchListWnd {
public:
    static CMobSearchListWnd& Instance();
    void Reset() { *this = CMobSearchListWnd{}; }
    void SetList(const uint32_t* ids, int32_t count);

    bool open = false;
    std::vector<uint32_t> monsterIds;
};

using MapCell = std::pair<uint8_t, uint8_t>;

struct MapSearchMarks {
    std::vector<MapCell> monsters;
    uint32_t monsterStampMs = 0;  // when the monster marks were last cleared
    std::vector<MapCell> bosses;
};
MapSearchMarks& GetMapSearchMarks();

// The minimap's extra gates {id, x, y} added by the server's cell objects,
// whether the minimap is open, the reloads the server asked for and the
// scene flag that keeps a hidden minimap hidden on reload.
struct MinimapMarks {
    std::vector<std::array<uint32_t, 3>> cellAreas;
    bool open = false;
    bool stageMap = false;
    int32_t reloads = 0;
    // Reloads the open minimap (its picture, marks and style).
    void Reload();
};
MinimapMarks& GetMinimapMarks();
