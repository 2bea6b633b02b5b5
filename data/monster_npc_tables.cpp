/*
 * Turns CSV text into records keyed by id for monsters, NPCs and their pictures, and indexes which
 * monsters belong to which maps. A Load call hands a row reader to the shared table loader, and a
 * monster or NPC reader that returns nothing leaves its row out. The finds then return pointers
 * into the maps, so a table has to be loaded first and a pointer must not outlive its row. The
 * monster guide's id list is a separate vector, filled from the loaded monsters by a later call.
 */
#include "data/monster_npc_tables.h"

#include <algorithm>
#include <cstring>

#include "data/combat_npc_table.h"
#include "data/table_decl.h"

namespace {

constexpr int32_t kFirstElementColumn = 47;
constexpr int32_t kElementCount = 7;
constexpr int32_t kFirstDropColumn = 113;

// A drop cell: -1 for "null", "0" or empty; else the number after an
// optional "P"/"p" and "_".
int32_t DropCell(const char* cell) {
    // The three texts are compared with the whole cell. The two prefix steps are independent, so
    // "P_501", "P501", "_501" and "501" all give 501.
    if (*cell == 0 || std::strcmp(cell, "null") == 0 || std::strcmp(cell, "0") == 0) return -1;
    if (*cell == 'P' || *cell == 'p') ++cell;
    if (*cell == '_') ++cell;
    return TableAtoi(cell);
}

// Index, 0 to 6, of the largest value in columns 47 to 53. Only a strictly greater value takes
// over, so a tie keeps the lower index: 10, 30, 30, 0, 0, 0, 0 gives 1, and seven equal values
// give 0.
int32_t MainElement(const TableRow& r) {
    int32_t best = r.Int(kFirstElementColumn);
    int32_t index = 0;
    for (int32_t i = 1; i < kElementCount; ++i) {
        const int32_t v = r.Int(kFirstElementColumn + i);
        if (v > best) {
            best = v;
            index = i;
        }
    }
    return index;
}

void ReadDrops(const TableRow& r, MonsterMasterRecord& m) {
    int32_t cells[8];
    for (int32_t j = 0; j < 8; ++j) cells[j] = DropCell(r.Raw(kFirstDropColumn + j));
    // The last of the eight cells is the sixth normal drop; cells 5 and 6, just before it, are the
    // rare ones.
    const int32_t normal[6] = {cells[0], cells[1], cells[2], cells[3], cells[4], cells[7]};
    for (int32_t i = 0; i < 6; ++i) {
        // The search covers only the slots already filled, so the first of two equal drops stays
        // and the later one becomes -1: 501, 502, 501 is stored as 501, 502, -1. Slots are not
        // closed up, so readers must skip -1 in the middle. Rare drops are compared only with each
        // other.
        const bool repeated = std::find(m.dropItems, m.dropItems + i, normal[i]) != m.dropItems + i;
        m.dropItems[i] = repeated ? -1 : normal[i];
    }
    m.rareDropItems[0] = cells[5];
    m.rareDropItems[1] = cells[6] == cells[5] ? -1 : cells[6];
}

std::optional<MonsterMasterRecord> ReadMonster(const TableRow& r) {
    MonsterMasterRecord m;
    m.id = r.Int(0);
    // A row with id 0 is dropped before its other columns are read.
    if (m.id == 0) return std::nullopt;
    m.name = r.Text(1);
    m.pictureId = r.Int(2);
    const std::u16string type = r.Text(3);
    // Kind and flags are both parsed from the one text in column 3.
    m.kind = ParseMonsterKind(type.c_str());
    m.flags = ParseMonsterFlags(type.c_str());
    m.scale = r.Float(6);
    m.markFlag = r.UInt8(8);
    m.value9 = r.Int(9);
    m.level = r.Int16(10);
    m.mainElement = MainElement(r);
    m.baseExp = r.Int(108);
    m.jobExp = r.Int(109);
    ReadDrops(r, m);
    m.guideListing = r.Int(122);
    m.guideNumber = r.Int(123);
    return m;
}

std::optional<NpcMasterRecord> ReadNpc(const TableRow& r) {
    NpcMasterRecord n;
    n.id = r.Int(0);
    if (n.id == 0) return std::nullopt;
    n.name = r.Text(1);
    // Column 2 is kept twice, as narrow text and as a number.
    n.mapText = r.Narrow(2);
    n.mapId = r.Int(2);
    n.value3 = r.Int(3);
    n.value4 = r.Int(4);
    n.value5 = r.Int(5);
    n.scale = r.Float(6);
    n.value7 = r.Int(7);
    n.value8 = r.Int(8);
    n.pictureId = r.Int(9);
    n.idleMotion = r.Int16(10);
    n.value11 = r.UInt8(11);
    n.value12 = r.UInt8(12);
    n.value13 = r.UInt8(13);
    n.text16 = r.Text(16);
    return n;
}

// Returns a copy, so a caller may change the result without touching the index; an absent key
// gives an empty list.
std::vector<int32_t> ListOf(const std::map<int32_t, std::vector<int32_t>>& map, int32_t key) {
    const std::vector<int32_t>* list = FindIntKeyRecord(map, key);
    return list ? *list : std::vector<int32_t>{};
}

}  // namespace

bool CMonsterContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &MonsterMasterRecord::id, TableLayout{"monster.csv", 128}, text, size, ReadMonster);
}

const MonsterMasterRecord* CMonsterContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

const MonsterMasterRecord* CMonsterContainer::FindByName(const std::u16string& name) const {
    for (const auto& [id, row] : rows_) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

CMonsterContainer& CMonsterContainer::Instance() {
    static CMonsterContainer instance;
    return instance;
}

std::vector<int32_t>& GetMonsterGuideIds() {
    static std::vector<int32_t> ids;
    return ids;
}

MonsterGuideSearch& GetMonsterGuideSearch() {
    static MonsterGuideSearch search;
    return search;
}

// Run this once per list: a second call on the same vector would add the same ids again.
void AppendMonsterGuideIds(const CMonsterContainer& monsters, std::vector<int32_t>& ids) {
    for (const auto& [id, row] : monsters.Rows()) {
        if (row.guideListing > 0) ids.push_back(id);
    }
}

int32_t ParseMonsterKind(const char16_t* text) { return ClassifyCharaKind(text); }
uint32_t ParseMonsterFlags(const char16_t* text) { return ParseCharaFlags(text); }

bool CMonsterGroupContainer::Load(const char* text, size_t size) {
    // A row links one map to one monster, and both indexes are extended together so that they stay
    // mirror images. Repeated pairs are kept, and the lists follow file order.
    return ReadTableRows(text, size, TableLayout{"monstergroup.csv"}, [&](const TableRow& r) {
        const int32_t mapId = r.Int(0), monsterId = r.Int(6);
        monstersOfMap_[mapId].push_back(monsterId);
        mapsOfMonster_[monsterId].push_back(mapId);
    });
}

std::vector<int32_t> CMonsterGroupContainer::GetMonstersOfMap(int32_t mapId) const {
    return ListOf(monstersOfMap_, mapId);
}

std::vector<int32_t> CMonsterGroupContainer::GetMapsOfMonster(int32_t monsterId) const {
    return ListOf(mapsOfMonster_, monsterId);
}

CMonsterGroupContainer& CMonsterGroupContainer::Instance() {
    static CMonsterGroupContainer instance;
    return instance;
}

bool CNPCContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &NpcMasterRecord::id, TableLayout{"npc.csv", 64}, text, size, ReadNpc);
}

const NpcMasterRecord* CNPCContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }

CNPCContainer& CNPCContainer::Instance() {
    static CNPCContainer instance;
    return instance;
}

bool C2DNpcGrpContainer::Load(const char* text, size_t size, uint32_t codePage) {
    // Has to run before the layout is built, because the layout takes the code page from the same
    // variable.
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &NpcGroupPortrait::id, TableLayout{"npcgrp.csv", 256, codePage}, text, size,
                          [](const TableRow& r) {
                              return std::optional(NpcGroupPortrait{r.Int(0), r.Text(1), r.UInt8(3), r.UInt8(4)});
                          });
}

const NpcGroupPortrait* C2DNpcGrpContainer::Find(int32_t id) const {
    // One shared row stands in for missing ids, so its id field is 0 and not the id asked for.
    // Without a matching row, Find(7) returns this default while Find(0) and Find(-3) return null.
    static const NpcGroupPortrait kDefault;
    if (const NpcGroupPortrait* row = FindIntKeyRecord(rows_, id)) return row;
    return id > 0 ? &kDefault : nullptr;
}

C2DNpcGrpContainer& C2DNpcGrpContainer::Instance() {
    static C2DNpcGrpContainer instance;
    return instance;
}

bool CNpcFaceGrpContainer::Load(const char* text, size_t size, uint32_t codePage) {
    SkipUtf8Mark(text, size, codePage);
    return LoadKeyedTable(rows_, &NpcFacePicture::id, TableLayout{"npc_face_pict.csv", 256, codePage}, text, size,
                          [](const TableRow& r) { return std::optional(NpcFacePicture{r.Int(0), r.Text(1)}); });
}

// Follows the same rule as the portrait lookup: a missing id above 0 gives a shared row with an
// empty picture name, and null is left for ids of 0 or less.
const NpcFacePicture* CNpcFaceGrpContainer::Find(int32_t id) const {
    static const NpcFacePicture kDefault;
    if (const NpcFacePicture* row = FindIntKeyRecord(rows_, id)) return row;
    return id > 0 ? &kDefault : nullptr;
}

CNpcFaceGrpContainer& CNpcFaceGrpContainer::Instance() {
    static CNpcFaceGrpContainer instance;
    return instance;
}
