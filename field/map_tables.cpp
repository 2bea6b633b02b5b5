/*
 * Parses three comma-separated tables into row lists and answers per-map lookups from them.
 * LoadFromArchive empties the lists, then ReadTable fetches each file and hands its text to the
 * matching loader. The loaders only append, so running one twice without Clear doubles its rows.
 * Pictures are looked up by the map's thousand base, screen bumps by the exact map id, and ambient
 * factors by the key from AmbientKey, which ApplyAmbient multiplies into a model's materials.
 */
#include "field/map_tables.h"

#include <algorithm>
#include <cstdlib>

#include "core/archive/data_archive.h"
#include "core/csv/csv_parser.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"
#include "engine3d/model.h"
#include "field/field_map.h"

namespace {

constexpr ArchiveId kMapTableArchive = 1;

// The text-grid form: every blank and tab removed from the whole text, empty
// lines and lines beginning "#" skipped, the others split at ",".
std::vector<std::vector<std::string>> TextGrid(const char* text, size_t size) {
    std::vector<std::vector<std::string>> lines;
    std::string line;
    const auto flush = [&] {
        if (!line.empty() && line[0] != '#') {
            // Starting with one cell keeps empty fields in place: "5,,x" gives three cells, the
            // middle one empty, so column numbers stay right.
            std::vector<std::string> cells(1);
            for (char c : line) {
                if (c == ',') {
                    cells.emplace_back();
                } else {
                    cells.back().push_back(c);
                }
            }
            lines.push_back(std::move(cells));
        }
        line.clear();
    };
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') continue;
        // A "\r\n" pair flushes twice; the second flush finds an empty line and adds nothing.
        if (c == '\r' || c == '\n') {
            flush();
        } else {
            line.push_back(c);
        }
    }
    // Takes the last line when the text does not end in a line break.
    flush();
    return lines;
}

float AtoF(const std::string& s) { return static_cast<float>(std::atof(s.c_str())); }

// Scales in place and leaves alpha as it was.
void ScaleColour(platform::gfx::ColorValue& c, float r, float g, float b) {
    c.r *= r;
    c.g *= g;
    c.b *= b;
}

// Reads a table file of the table archive and hands its text to load.
template <typename Load>
void ReadTable(const char* name, Load&& load) {
    // Held to the end of the function, so the lock covers the filling of the read buffer as well
    // as the parsing of its text.
    LockKeeper_Load keeper;
    uint32_t size = 0;
    // A file that cannot be read just leaves its list empty.
    if (!ReadArchiveFileToBuffer(kMapTableArchive, name, &size)) return;
    LockKeeper_Container container;
    load(reinterpret_cast<const char*>(GetReadBuffer()), size);
}

}  // namespace

bool CMapTables::LoadAfterMapAmbient(const char* text, size_t size) {
    const auto lines = TextGrid(text, size);
    for (const auto& cells : lines) {
        if (cells.size() < 4) continue;
        ambient_.push_back(MapAmbientRow{std::atoi(cells[0].c_str()), AtoF(cells[1]), AtoF(cells[2]), AtoF(cells[3])});
    }
    return !lines.empty();
}

bool CMapTables::LoadMapTypes(const char* text, size_t size) {
    const auto lines = TextGrid(text, size);
    for (const auto& cells : lines) {
        if (cells.size() < 2) continue;
        MapTypeRow row;
        row.baseMapId = std::atoi(cells[0].c_str());
        row.unused = std::atoi(cells[1].c_str());
        for (size_t k = 0; k < row.pictures.size(); ++k) {
            // Cells 2 to 5 hold the pictures; those a short line lacks stay empty strings.
            if (k + 2 < cells.size()) row.pictures[k] = cells[k + 2];
        }
        mapTypes_.push_back(std::move(row));
    }
    return !lines.empty();
}

bool CMapTables::LoadScreenBumpTable(const char* text, size_t size) {
    CCSVParser csv;
    if (!csv.LoadText(text, size)) return false;
    csv.ReserveColumns(5);
    for (int32_t row = 0; row < csv.RowCount(); ++row) {
        // A row that cannot be split ends the load, but the rows before it stay in the list.
        if (!csv.SplitRow(row, true, ',')) return false;
        ScreenBumpRow r;
        r.mapId = std::atoi(csv.GetColumn(0));
        r.texture = csv.GetColumn(1);
        // TextGrid strips blanks for the other two tables; this one goes through CCSVParser, so
        // the name is cleaned here.
        std::erase(r.texture, ' ');
        r.scrollU = static_cast<float>(std::atof(csv.GetColumn(2)));
        r.scrollV = static_cast<float>(std::atof(csv.GetColumn(3)));
        r.strength = static_cast<float>(std::atof(csv.GetColumn(4)));
        bumps_.push_back(std::move(r));
    }
    return true;
}

void CMapTables::LoadFromArchive() {
    // Read once per start of the map task; a second start reads them afresh.
    Clear();
    ReadTable("aftermapambient.csv", [this](const char* t, size_t n) { LoadAfterMapAmbient(t, n); });
    ReadTable("it_maptype.csv", [this](const char* t, size_t n) { LoadMapTypes(t, n); });
    ReadTable("usescrbump.csv", [this](const char* t, size_t n) { LoadScreenBumpTable(t, n); });
}

void CMapTables::Clear() {
    ambient_.clear();
    mapTypes_.clear();
    bumps_.clear();
}

std::optional<std::string> CMapTables::FindMapTypePicture(int32_t mapId, int8_t pictureIndex) const {
    if (pictureIndex < 0 || pictureIndex > 7) return std::nullopt;
    const int32_t base = MapThousandBase(mapId);
    for (const MapTypeRow& row : mapTypes_) {
        // Two neighbouring indexes share a picture: 0 and 1 give slot 0, 6 and 7 give slot 3. A
        // row with an empty slot returns an empty string, which is not the same as nullopt.
        if (row.baseMapId == base) return row.pictures[static_cast<size_t>(pictureIndex / 2)];
    }
    return std::nullopt;
}

bool CMapTables::FindScreenBumpRow(int32_t mapId, ScreenBumpRow* out) const {
    *out = ScreenBumpRow{};
    for (const ScreenBumpRow& row : bumps_) {
        if (row.mapId == mapId) {
            *out = row;
            return true;
        }
    }
    return false;
}

int32_t CMapTables::AmbientKey(int32_t currentMapId, AmbientTarget target) {
    const int32_t kind = MapKindOfId(currentMapId);
    // Kinds 7, 8, 17 and 18 are cut for every target, so all maps of one thousand share their
    // ambient rows.
    const bool cut = kind == 7 || kind == 8 || kind == 17 || kind == 18 ||
                     (kind == 11 && target != AmbientTarget::MapObject);
    return cut ? MapThousandBase(currentMapId) : currentMapId;
}

// There is no early exit: two rows of one key with red 0.5 leave a quarter of the red. The
// material itself is changed, so a second call on the same model scales it again.
void CMapTables::ApplyAmbient(dxModel& model, int32_t key) const {
    for (const MapAmbientRow& row : ambient_) {
        if (row.mapId != key) continue;
        for (const auto& part : model.parts) {
            for (uint32_t l = 0; l < kModelLodSlots; ++l) {
                dxModelLod* lod = part->Lod(l);
                // A part need not fill every detail slot.
                if (lod == nullptr) continue;
                platform::gfx::Material& m = lod->material.material;
                ScaleColour(m.diffuse, row.red, row.green, row.blue);
                ScaleColour(m.ambient, row.red, row.green, row.blue);
                ScaleColour(m.specular, row.red, row.green, row.blue);
                ScaleColour(m.emissive, row.red, row.green, row.blue);
            }
        }
    }
}
