#include "field/map_tables.h"

#include <algorithm>
#include <cstdlib>

#include "core/archive/data_archive.h"
#include "core/csv/csv_parser.h"
#include "core/fs/read_buffer.h"
#include "core/thread/lock_manager.h"

namespace {

constexpr ArchiveId kTableArchive = 1;
constexpr int32_t kColumns = 16;

// Calls row(csv) for every row of the text; false without rows.
template <typename Row>
bool ForEachRow(const char* text, size_t size, Row&& row) {
    CCSVParser csv;
    if (text == nullptr || !csv.LoadText(text, size)) return false;
    csv.ReserveColumns(kColumns);
    for (int32_t r = 0; r < csv.RowCount(); ++r) {
        if (csv.SplitRow(r, true, ',')) row(csv);
    }
    return true;
}

float Float(const CCSVParser& csv, int32_t k) { return static_cast<float>(std::atof(csv.GetColumn(k))); }

std::string WithoutBlanks(const char* text) {
    std::string s(text);
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; }), s.end());
    return s;
}

}  // namespace

bool CMapTables::LoadAfterMapAmbient(const char* text, size_t size) {
    return ForEachRow(text, size, [this](const CCSVParser& csv) {
        ambient_.push_back({std::atoi(csv.GetColumn(0)), Float(csv, 1), Float(csv, 2), Float(csv, 3)});
    });
}

bool CMapTables::LoadMapTypes(const char* text, size_t size) {
    return ForEachRow(text, size, [this](const CCSVParser& csv) {
        MapTypeRow row;
        row.baseMapId = std::atoi(csv.GetColumn(0));
        row.value = std::atoi(csv.GetColumn(1));
        for (int32_t i = 0; i < 4; ++i) row.pictures[static_cast<size_t>(i)] = csv.GetColumn(2 + i);
        types_.push_back(std::move(row));
    });
}

bool CMapTables::LoadScreenBumpTable(const char* text, size_t size) {
    return ForEachRow(text, size, [this](const CCSVParser& csv) {
        bumps_.push_back({std::atoi(csv.GetColumn(0)), WithoutBlanks(csv.GetColumn(1)), Float(csv, 2), Float(csv, 3),
                          Float(csv, 4)});
    });
}

void CMapTables::LoadFromArchive() {
    const std::pair<const char*, bool (CMapTables::*)(const char*, size_t)> files[] = {
        {"aftermapambient.csv", &CMapTables::LoadAfterMapAmbient},
        {"it_maptype.csv", &CMapTables::LoadMapTypes},
        {"usescrbump.csv", &CMapTables::LoadScreenBumpTable},
    };
    for (const auto& [name, load] : files) {
        LockKeeper_LoadAndContainer locks;
        uint32_t size = 0;
        if (ReadArchiveFileToBuffer(kTableArchive, name, &size)) {
            (this->*load)(reinterpret_cast<const char*>(GetReadBuffer()), size);
        }
    }
}

void CMapTables::Clear() {
    ambient_.clear();
    types_.clear();
    bumps_.clear();
}

std::string CMapTables::FindMapTypePicture(int32_t mapId, int32_t pictureIndex) const {
    const int32_t base = mapId / 1000 * 1000;
    const int32_t number = static_cast<int8_t>(pictureIndex) / 2;
    if (number < 0 || number > 3) return {};
    for (const MapTypeRow& row : types_) {
        if (row.baseMapId == base) return row.pictures[static_cast<size_t>(number)];
    }
    return {};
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

CMapTables& GetMapTables() {
    static CMapTables tables;
    return tables;
}
