/*
 * Loads the world map nodes and positions, the auto-run tables, overlapping map names, light
 * directions and the travel memo list, and answers lookups on them. Each loader gives its rows to
 * a shared table reader and adds the table's own rule for ending a row or the whole table. Several
 * build a local container and move it into the member afterwards, so a lookup does not meet a
 * half-filled table. Some lookups return pointers into the members, which a reload can invalidate,
 * and others return copies.
 */
#include "data/world_map_tables.h"

#include <algorithm>

#include "data/table_decl.h"

namespace {

// Reads rows into a fresh container until the first row whose column 0 is
// below 1; false when the text holds no row.
template <typename Container, typename Read>
bool LoadUntilEnd(Container& target, const char* file, const char* text, size_t size, Read read) {
    // Rows are collected here so that a failed read leaves the target as it was.
    Container rows;
    bool ended = false;
    if (!ReadTableRows(text, size, TableLayout{file}, [&](const TableRow& r) {
            // The reader goes on calling this for the remaining rows, so the flag is what keeps
            // rows after the end marker out, even those with a positive id. If the first row is
            // the marker, the target becomes empty and the result is still true.
            if (ended || r.Int(0) < 1) {
                ended = true;
                return;
            }
            read(rows, r);
        })) {
        return false;
    }
    target = std::move(rows);
    return true;
}

}  // namespace

bool CWorldMapNodeContainer::Load(const char* text, size_t size) {
    // The text's rows replace the table's; a text without rows (empty or
    // only comments) leaves no node of an earlier load behind.
    std::map<int32_t, WorldMapNodeRecord> rows;
    const bool read = LoadKeyedTableFirstWins(rows, &WorldMapNodeRecord::nodeId, TableLayout{"worldmap_node.csv"},
                                              text, size, [](const TableRow& r) {
                                                  WorldMapNodeRecord n{r.Int(0), r.Int(1), r.Int(2), r.Int(3), {}};
                                                  // Column 4 holds a single link without a value. It
                                                  // may be 0 while pairs still follow from column 5,
                                                  // so it does not end the list.
                                                  if (r.Int(4) > 0) n.links.push_back(WorldMapLink{r.Int(4), 0});
                                                  // Pairs of node id and value run until the row ends
                                                  // or an id is not above 0. For 7,1,0,5 from column 5
                                                  // on, the link to 7 with value 1 is added and the 0
                                                  // in column 7 ends the loop.
                                                  for (int32_t k = 5; k < r.ColumnCount() && r.Int(k) > 0; k += 2) {
                                                      n.links.push_back(WorldMapLink{r.Int(k), r.Int(k + 1)});
                                                  }
                                                  return std::optional(std::move(n));
                                              });
    // Moved in whatever the read returned; testing the result first would keep old nodes after a
    // text without rows.
    rows_ = std::move(rows);
    return read;
}
const WorldMapNodeRecord* CWorldMapNodeContainer::Find(int32_t nodeId) const { return FindIntKeyRecord(rows_, nodeId); }
CWorldMapNodeContainer& CWorldMapNodeContainer::Instance() {
    static CWorldMapNodeContainer instance;
    return instance;
}

bool CWorldMapInfoContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"worldmap_info.csv"}, text, size, [](const TableRow& r) {
        return std::optional(WorldMapInfoRecord{r.Int(0), r.Int(1), r.Int(2), r.Int(3), r.Int(4), r.Int(5)});
    });
}
const WorldMapInfoRecord* CWorldMapInfoContainer::Find(int32_t mapNumber, int32_t entryKind, int32_t worldNumber) const {
    // The key is made of three values, so the list is walked, and the first row in file order wins
    // when several match.
    for (const WorldMapInfoRecord& w : rows_) {
        if (w.mapNumber == mapNumber && w.entryKind == entryKind && w.worldNumber == worldNumber) return &w;
    }
    return nullptr;
}
CWorldMapInfoContainer& CWorldMapInfoContainer::Instance() {
    static CWorldMapInfoContainer instance;
    return instance;
}

bool CAutorunSubMapContainer::Load(const char* text, size_t size) {
    return LoadUntilEnd(rows_, "autorun_submap.csv", text, size, [](auto& rows, const TableRow& r) {
        // A later row with the same id replaces the earlier one, the opposite of the node table.
        rows.insert_or_assign(r.Int(0), AutorunSubMapRecord{r.Int(0), r.Int(1), r.Int(2)});
    });
}
AutorunSubMapRecord CAutorunSubMapContainer::Find(int32_t subMapId) const {
    const AutorunSubMapRecord* s = FindIntKeyRecord(rows_, subMapId);
    // Returned by value, so an unknown id gives a default record and callers need no null check;
    // GetParentMap builds on this.
    return s ? *s : AutorunSubMapRecord{};
}
int32_t CAutorunSubMapContainer::GetParentMap(int32_t subMapId) const { return Find(subMapId).parentMapId; }
CAutorunSubMapContainer& CAutorunSubMapContainer::Instance() {
    static CAutorunSubMapContainer instance;
    return instance;
}

bool CAutoRunMapNameContainer::Load(const char* text, size_t size) {
    return LoadUntilEnd(rows_, "mapname_autorun.csv", text, size, [](auto& rows, const TableRow& r) {
        // Repeated ids are kept as separate rows in file order.
        rows.push_back(AutoRunMapNameRecord{r.Int(0), r.Int(1), r.Text(2)});
    });
}
CAutoRunMapNameContainer& CAutoRunMapNameContainer::Instance() {
    static CAutoRunMapNameContainer instance;
    return instance;
}

bool CMapNameOverlapContainer::Load(const char* text, size_t size) {
    std::map<int32_t, std::vector<MapNameOverlapEntry>> rows;
    if (!ReadTableRows(text, size, TableLayout{"mapname_overlap.csv"}, [&](const TableRow& r) {
            // operator[] creates the list on the first row of a map and returns the same one
            // later, so several rows for one map add up. A row without pairs leaves an empty list,
            // which Find reports just like an unknown map.
            std::vector<MapNameOverlapEntry>& list = rows[r.Int(0)];
            // Steps over pairs of number and name. In 7,72,West,0,Never the first step adds West,
            // and the 0 in column 3 ends the row.
            for (int32_t k = 1; k < r.ColumnCount() && r.Int(k) > 0; k += 2) {
                list.push_back(MapNameOverlapEntry{r.Int(k), r.Text(k + 1)});
            }
        })) {
        return false;
    }
    rows_ = std::move(rows);
    return true;
}
std::vector<MapNameOverlapEntry> CMapNameOverlapContainer::Find(int32_t mapId) const {
    const std::vector<MapNameOverlapEntry>* list = FindIntKeyRecord(rows_, mapId);
    return list ? *list : std::vector<MapNameOverlapEntry>{};
}
CMapNameOverlapContainer& CMapNameOverlapContainer::Instance() {
    static CMapNameOverlapContainer instance;
    return instance;
}

bool CLightDirContainer::Load(const char* text, size_t size) {
    // A local map, so that a failed load keeps the directions already held.
    std::map<int32_t, LightDirRecord> rows;
    if (!LoadKeyedTable(rows, &LightDirRecord::mapId, TableLayout{"light_dir.csv"}, text, size, [](const TableRow& r) {
            return std::optional(LightDirRecord{r.Int(0), r.Float(1), r.Float(2), r.Float(3)});
        })) {
        return false;
    }
    rows_ = std::move(rows);
    return true;
}
const LightDirRecord* CLightDirContainer::Find(int32_t mapId) const { return FindIntKeyRecord(rows_, mapId); }
CLightDirContainer& CLightDirContainer::Instance() {
    static CLightDirContainer instance;
    return instance;
}

bool CMapListContainer::Load(const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"travelmemo_maplist.csv"}, [&](const TableRow& r) {
        MapListRecord m{r.Int(0), r.Text(1), r.Text(2), r.Int(3)};
        // areas_ records the order in which areas first appear; groups_ is there for finding one
        // area's entries.
        if (std::find(areas_.begin(), areas_.end(), m.area) == areas_.end()) areas_.push_back(m.area);
        std::vector<MapListGroupEntry>& groups = groups_[m.area];
        auto it = std::find_if(groups.begin(), groups.end(), [&](const MapListGroupEntry& g) { return g.subArea == m.subArea; });
        // A sub-area gets one entry at its first row, and later rows add their map id to it. Rows
        // 1,A,X then 3,A,X then 4,A,Z give area A the entries X with 1 and 3, and Z with 4.
        if (it == groups.end()) {
            groups.push_back(MapListGroupEntry{m.subArea, {m.mapId}});
        } else {
            it->mapIds.push_back(m.mapId);
        }
        // The move has to come last, since the steps above still read the area, sub-area and map
        // id from m.
        rows_.push_back(std::move(m));
    });
}
const MapListRecord* CMapListContainer::FindRow(int32_t mapId) const {
    return FindRecordInVectorById(rows_, &MapListRecord::mapId, mapId);
}
const std::vector<MapListGroupEntry>* CMapListContainer::FindArea(const std::u16string& area) const {
    // Uses find rather than operator[], which would add an empty area for an unknown name and
    // cannot be called on a const map.
    auto it = groups_.find(area);
    return it == groups_.end() ? nullptr : &it->second;
}
CMapListContainer& CMapListContainer::Instance() {
    static CMapListContainer instance;
    return instance;
}
