#pragma once
// World route nodes, world map positions, auto-run sub-maps and names, map
// name alternatives, light directions and the travel memo's map list.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct WorldMapLink {
    int32_t nodeId = 0;
    int32_t value = 0;  // 0 or less costs 50 in the route search
};

struct WorldMapNodeRecord {
    int32_t nodeId = 0;
    int32_t mapId = 0;
    int32_t fare = 0;
    int32_t itemId = 0;
    std::vector<WorldMapLink> links;
};

class CWorldMapNodeContainer {
public:
    // Replaces the table; the first row of a node id is kept.
    bool Load(const char* text, size_t size);
    const WorldMapNodeRecord* Find(int32_t nodeId) const;
    const std::map<int32_t, WorldMapNodeRecord>& Rows() const { return rows_; }
    static CWorldMapNodeContainer& Instance();

private:
    std::map<int32_t, WorldMapNodeRecord> rows_;
};

struct WorldMapInfoRecord {
    int32_t mapNumber = 0;
    int32_t worldNumber = 0;
    int32_t entryKind = 0;
    int32_t x = 0, y = 0;
    int32_t detailId = 0;
};

class CWorldMapInfoContainer {
public:
    bool Load(const char* text, size_t size);
    const WorldMapInfoRecord* Find(int32_t mapNumber, int32_t entryKind, int32_t worldNumber) const;
    const std::vector<WorldMapInfoRecord>& Rows() const { return rows_; }
    static CWorldMapInfoContainer& Instance();

private:
    std::vector<WorldMapInfoRecord> rows_;
};

struct AutorunSubMapRecord {
    int32_t subMapId = 0;
    int32_t parentMapId = 0;
    int32_t keepTargetCell = 0;
};

class CAutorunSubMapContainer {
public:
    // Replaces the table; reading stops at the first row whose id is below 1.
    bool Load(const char* text, size_t size);
    // A copy of the record; all zero when absent.
    AutorunSubMapRecord Find(int32_t subMapId) const;
    int32_t GetParentMap(int32_t subMapId) const;
    static CAutorunSubMapContainer& Instance();

private:
    std::map<int32_t, AutorunSubMapRecord> rows_;
};

struct AutoRunMapNameRecord {
    int32_t mapId = 0;
    int32_t listed = 0;
    std::u16string name;
};

class CAutoRunMapNameContainer {
public:
    // Replaces the table; reading stops at the first row whose id is below 1.
    bool Load(const char* text, size_t size);
    const std::vector<AutoRunMapNameRecord>& Rows() const { return rows_; }
    static CAutoRunMapNameContainer& Instance();

private:
    std::vector<AutoRunMapNameRecord> rows_;
};

struct MapNameOverlapEntry {
    int32_t mapId = 0;
    std::u16string name;
};

class CMapNameOverlapContainer {
public:
    bool Load(const char* text, size_t size);
    // The alternatives of the map; empty when none.
    std::vector<MapNameOverlapEntry> Find(int32_t mapId) const;
    static CMapNameOverlapContainer& Instance();

private:
    std::map<int32_t, std::vector<MapNameOverlapEntry>> rows_;
};

struct LightDirRecord {
    int32_t mapId = 0;
    float x = 0, y = 0, z = 0;
};

class CLightDirContainer {
public:
    bool Load(const char* text, size_t size);
    const LightDirRecord* Find(int32_t mapId) const;
    static CLightDirContainer& Instance();

private:
    std::map<int32_t, LightDirRecord> rows_;
};

struct MapListRecord {
    int32_t mapId = 0;
    std::u16string area;
    std::u16string subArea;
    int32_t skip = 0;
};

struct MapListGroupEntry {
    std::u16string subArea;
    std::vector<int32_t> mapIds;
};

class CMapListContainer {
public:
    bool Load(const char* text, size_t size);
    const MapListRecord* FindRow(int32_t mapId) const;
    const std::vector<std::u16string>& Areas() const { return areas_; }
    // The sub-areas of an area in order; null for an unknown area.
    const std::vector<MapListGroupEntry>* FindArea(const std::u16string& area) const;
    static CMapListContainer& Instance();

private:
    std::vector<MapListRecord> rows_;
    std::vector<std::u16string> areas_;
    std::map<std::u16string, std::vector<MapListGroupEntry>> groups_;
};
