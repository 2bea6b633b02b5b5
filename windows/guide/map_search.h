#pragma once
// The monster search list window and the map's marks (least versions): the
// monsters offered for a search, the cells the monster and boss searches
// marked, and the minimap's marks of server cell areas.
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

// The minimap's marks of server cell areas {attribute, x, y}, and its reloads.
struct MinimapMarks {
    std::vector<std::array<uint32_t, 3>> cellAreas;
    bool open = false;
    int32_t reloads = 0;
    void Reload() {
        if (open) ++reloads;
    }
};
MinimapMarks& GetMinimapMarks();
