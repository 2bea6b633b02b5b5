#pragma once
// The small per-map tables read when the map task starts: the ground tints
// ("aftermapambient.csv"), the tile-grid pictures ("it_maptype.csv") and the
// maps with a screen bump ("usescrbump.csv"). Read on the main thread before
// any map load; read-only afterwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MapAmbientRow {
    int32_t mapId = 0;
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
};

struct MapTypeRow {
    int32_t baseMapId = 0;
    int32_t value = 0;
    std::array<std::string, 4> pictures;
};

struct ScreenBumpRow {
    int32_t mapId = 0;
    std::string texture;  // every blank removed
    float uSpeed = 0.0f;
    float vSpeed = 0.0f;
    float strength = 0.0f;
};

class CMapTables {
public:
    // Each parses its csv text; false for a text without rows.
    bool LoadAfterMapAmbient(const char* text, size_t size);
    bool LoadMapTypes(const char* text, size_t size);
    bool LoadScreenBumpTable(const char* text, size_t size);
    // Reads the three files from the table archive.
    void LoadFromArchive();
    void Clear();

    const std::vector<MapAmbientRow>& AmbientRows() const { return ambient_; }
    // Picture name number index / 2 of the first row of the map's thousand
    // base; empty when there is none.
    std::string FindMapTypePicture(int32_t mapId, int32_t pictureIndex) const;
    // The first row of the map id; false (out cleared) when there is none.
    bool FindScreenBumpRow(int32_t mapId, ScreenBumpRow* out) const;

private:
    std::vector<MapAmbientRow> ambient_;
    std::vector<MapTypeRow> types_;
    std::vector<ScreenBumpRow> bumps_;
};

CMapTables& GetMapTables();
