#pragma once
// The world map's positions of maps (least version): where an ordinary field
// map stands on its continent's picture. The world map window itself (its
// continent pictures, marks and clicks) is not built; the continent it shows
// is kept here for the callers that ask about the shown continent.
#include <cstdint>

struct WorldMapPoint {
    int32_t x = -1024;
    int32_t y = -1024;
    bool Has() const { return x != -1024 && y != -1024; }
};

class CWorldMap {
public:
    static CWorldMap& Instance();
    int32_t GetShownContinent() const { return shownContinent_; }
    void SetShownContinent(int32_t continent) { shownContinent_ = continent; }

    // The pixel position on the continent picture of an ordinary field map
    // (ids 10,000,000..19,999,999): its area's place node on the continent,
    // or the node of its sub-map when the place names that sub-map; (-1024,
    // -1024) when there is none. Continent -1 is the shown one; without the
    // any-continent flag a map of another continent than the shown one has
    // no position (result 1). Result 0 for other maps and missing nodes.
    int32_t GetFieldMapPos(WorldMapPoint& out, int32_t mapId, int32_t continent, bool anyContinent) const;

private:
    int32_t shownContinent_ = 0;
};
