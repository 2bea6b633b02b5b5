#pragma once
// The small per-map tables read once when the map task starts: ambient
// colour factors applied to loaded models ("aftermapambient.csv"), the
// pictures of tile-grid map families ("it_maptype.csv") and the screen bump
// settings ("usescrbump.csv"). Lists keep file order and every lookup takes
// the first matching row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct dxModel;

struct MapAmbientRow {
    int32_t mapId = 0;
    float red = 1.0f, green = 1.0f, blue = 1.0f;
};

struct MapTypeRow {
    int32_t baseMapId = 0;
    int32_t unused = 0;
    std::array<std::string, 4> pictures;
};

struct ScreenBumpRow {
    int32_t mapId = 0;
    std::string texture;  // blanks removed
    float scrollU = 0.0f;
    float scrollV = 0.0f;
    float strength = 0.0f;
};

// Which model an ambient factor is applied to: the ground and free display
// objects also cut kind 11 maps down to their thousand base, map objects not.
enum class AmbientTarget { Ground, MapObject, FreeDisplay };

class CMapTables {
public:
    // Each appends the rows of its text; false for a text without rows.
    bool LoadAfterMapAmbient(const char* text, size_t size);
    bool LoadMapTypes(const char* text, size_t size);
    bool LoadScreenBumpTable(const char* text, size_t size);
    // Reads the three files from the table archive.
    void LoadFromArchive();
    void Clear();

    // The picture name (index / 2) of the first row of the map's thousand
    // base; nothing for indexes outside 0..7 or without a row.
    std::optional<std::string> FindMapTypePicture(int32_t mapId, int8_t pictureIndex) const;
    // The first row of the map; false (out cleared) without one.
    bool FindScreenBumpRow(int32_t mapId, ScreenBumpRow* out) const;
    // The key the current map's ambient rows are found under.
    static int32_t AmbientKey(int32_t currentMapId, AmbientTarget target);
    // Multiplies the model's material colours by every row of the key.
    void ApplyAmbient(dxModel& model, int32_t key) const;

    const std::vector<MapAmbientRow>& AmbientRows() const { return ambient_; }
    const std::vector<MapTypeRow>& MapTypeRows() const { return mapTypes_; }
    const std::vector<ScreenBumpRow>& ScreenBumpRows() const { return bumps_; }

private:
    std::vector<MapAmbientRow> ambient_;
    std::vector<MapTypeRow> mapTypes_;
    std::vector<ScreenBumpRow> bumps_;
};
