#include "windows/guide/world_map.h"

#include "data/world_map_tables.h"

namespace {

constexpr int32_t kWorldMapFieldFirst = 10000000;
constexpr int32_t kWorldMapFieldEnd = 20000000;
constexpr int32_t kWorldMapPlaceNode = 0;
constexpr int32_t kWorldMapSubPlaceNode = 1;

}  // namespace

CWorldMap& CWorldMap::Instance() {
    static CWorldMap map;
    return map;
}

int32_t CWorldMap::GetFieldMapPos(WorldMapPoint& out, int32_t mapId, int32_t continent, bool anyContinent) const {
    out = WorldMapPoint{};
    if (mapId < kWorldMapFieldFirst || mapId >= kWorldMapFieldEnd) return 0;
    const int32_t millions = mapId / 1000000;
    if (!anyContinent && millions != shownContinent_ + 10) return 1;
    const int32_t k = continent == -1 ? shownContinent_ : continent;
    if (millions != k + 10) return 0;
    const int32_t area = mapId / 1000 % 1000;
    const int32_t sub = mapId % 1000;
    const CWorldMapInfoContainer& nodes = CWorldMapInfoContainer::Instance();
    const WorldMapInfoRecord* node = nodes.Find(area, kWorldMapPlaceNode, k);
    if (node == nullptr) return 0;
    if (node->detailId > 0 && node->detailId == sub) {
        node = nodes.Find(area * 1000 + sub, kWorldMapSubPlaceNode, k);
        if (node == nullptr) return 0;
    }
    out = WorldMapPoint{node->x + 16, node->y + 36};
    return 1;
}
