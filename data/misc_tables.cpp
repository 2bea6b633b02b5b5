/*
 * Turns the text of each table into rows held by its container and answers lookups on them. A Load
 * passes a layout and a row function to a shared reader: LoadRowList fills the vectors,
 * LoadKeyedTable fills maps whose key is a field of the record, and ReadTableRows serves the
 * tables that store their rows by hand. Item transformations are the exception to one row per
 * record, since a header row and the level rows after it build a single entry. Lookups that return
 * a pointer point into the container's own rows, so a later Load may leave that pointer dangling.
 */
#include "data/misc_tables.h"

#include <cstring>
#include <string_view>

#include "data/item_container.h"
#include "data/table_decl.h"

namespace {

constexpr size_t kMissionTextChars = 512;
constexpr size_t kActcubeTextChars = 1600;
// Fills the top byte of a group colour, because the table supplies only the three lower channels.
constexpr uint32_t kKWarAlpha = 0x84000000u;

// The position in this list is the number stored as statIndex, from MAX_HP at 0 to MDEF_MAX at 24.
// Inserting or reordering names renumbers the bonuses of loaded entries, so code that uses those
// numbers has to change with it.
constexpr std::u16string_view kTransformStats[] = {
    u"MAX_HP",      u"MAX_MP",     u"MAX_SP",      u"MOVE_SPEED", u"ATK_MAX",     u"MATK_MAX",    u"DEF_MINUS",
    u"MDEF_MINUS",  u"SHORT_HIT",  u"DIST_HIT",    u"MAG_HIT",    u"SHORT_AVOID", u"DIST_AVOID",  u"MAGREGIST",
    u"CRITICAL",    u"CRIAVOID",   u"HEALRATE",    u"MAGHEALRATE", u"ALL",        u"MAX_PAY",     u"MAX_CAPA",
    u"ATK_MINUS",   u"MATK_MINUS", u"DEF_MAX",     u"MDEF_MAX"};

// Compares the whole name, case included. An unknown or empty name gives -1, which
// ReadTransformLevel takes as the end of the bonus list.
int32_t TransformStatOf(const std::u16string& name) {
    for (size_t i = 0; i < std::size(kTransformStats); ++i) {
        if (kTransformStats[i] == name) return static_cast<int32_t>(i);
    }
    return -1;
}

bool IsTransformHeader(const TableRow& r) {
    std::u16string head = r.Text(0);
    // A cell longer than 10 characters is judged by its first 9, so "TRANSFORM_01" counts as a
    // header. A cell of exactly 10 characters is compared whole.
    if (head.size() > 10) head.resize(9);
    return head == u"TRANSFORM";
}

// Column 0 is the level value and the bonuses follow as name and value pairs: p = 0 reads columns
// 1 and 2, p = 4 reads columns 9 and 10.
void ReadTransformLevel(const TableRow& r, TransformLevel& level) {
    level.levelValue = r.Int(0);
    for (int32_t p = 0; p < 5; ++p) {
        const int32_t stat = TransformStatOf(r.Text(1 + 2 * p));
        if (stat < 0) {
            // Marks the end of the list. The bonuses after it keep their default statIndex 0,
            // which is also the number of MAX_HP, so readers must stop at -1 instead of walking
            // all five.
            level.bonuses[p] = TransformBonus{-1, 0};
            return;
        }
        level.bonuses[p] = TransformBonus{stat, r.Int(2 + 2 * p)};
    }
}

// Reads the cell through Int16 although the target fields are 32 bits wide, so the stored number
// is a widened 16-bit value.
int32_t Widened16(const TableRow& r, int32_t k) { return r.Int16(k); }

}  // namespace

bool CLoadModelContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &LoadModelEntry::id, TableLayout{"loading_model.csv", 64}, text, size,
                          [](const TableRow& r) {
                              LoadModelEntry e;
                              e.id = r.Int(0);
                              e.pictureId = r.Int(1);
                              e.scale = r.Float(2);
                              // A scale of 0 would shrink the model to nothing, so it is replaced
                              // by 1, the field's own default.
                              if (e.scale == 0.0f) e.scale = 1.0f;
                              e.posX = r.Float(3);
                              e.posY = r.Float(4);
                              e.posZ = r.Float(5);
                              e.motion = r.Int16(6);
                              return std::optional(e);
                          });
}
const LoadModelEntry* CLoadModelContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }
// The container is built on the first call and shared by later callers. The language makes that
// construction thread-safe, but nothing here guards the rows while Load changes them.
CLoadModelContainer& CLoadModelContainer::Instance() {
    static CLoadModelContainer instance;
    return instance;
}

bool CMissionInfoContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"mission_info.csv"}, text, size, [](const TableRow& r) {
        // The values are matched to the fields by position, columns 0 to 8 in order, so reordering
        // the members of MissionInfoEntry would shift the data.
        return std::optional(MissionInfoEntry{r.Int(0), r.Text(1), r.Int(2), r.Int(3), r.Int(4), r.Int(5), r.Int(6),
                                              r.Text(7), r.Text(8, kMissionTextChars)});
    });
}
const MissionInfoEntry* CMissionInfoContainer::Find(int32_t missionId) const {
    return FindRecordInVectorById(rows_, &MissionInfoEntry::missionId, missionId);
}
CMissionInfoContainer& CMissionInfoContainer::Instance() {
    static CMissionInfoContainer instance;
    return instance;
}

bool CMissionDetailContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"mission_instructions.csv"}, text, size, [](const TableRow& r) {
        MissionStepEntry s;
        s.missionId = r.Int(0);
        s.step = r.Int(1);
        s.instruction = r.Text(2);
        s.stepValue = r.Int(3);
        s.targetKind = r.Int(4);
        s.targetMap = r.Int(5);
        // Target pairs sit in columns 6-7, 8-9 and 10-11. The first id below 1 is stored but ends
        // the loop before its count is read. Cells 120, 5, 0 give {120, 5}, {0, -1} and an
        // untouched {-1, -1}.
        for (int32_t k = 0; k < 3; ++k) {
            s.targets[k].id = r.Int(6 + 2 * k);
            if (s.targets[k].id < 1) break;
            s.targets[k].count = r.Int(7 + 2 * k);
        }
        return std::optional(std::move(s));
    });
}
// A mission has one row per step, so both numbers have to match; the first such row in table order
// is returned.
const MissionStepEntry* CMissionDetailContainer::Find(int32_t missionId, int32_t step) const {
    for (const MissionStepEntry& s : rows_) {
        if (s.missionId == missionId && s.step == step) return &s;
    }
    return nullptr;
}
CMissionDetailContainer& CMissionDetailContainer::Instance() {
    static CMissionDetailContainer instance;
    return instance;
}

bool CTrapInfoContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"trap_info.csv"}, text, size, [](const TableRow& r) {
        TrapEntry t{r.Int(0), r.Int(1), {}};
        // Fills the four values from column 2 onwards, that is columns 2 to 5.
        ReadIntColumns(r, t.placement.values, 2);
        return std::optional(t);
    });
}
void CTrapInfoContainer::CollectTraps(int32_t groupId, int32_t mapId) {
    for (const TrapEntry& t : rows_) {
        // A positive group selects by group and ignores the map, 0 selects by map, and a negative
        // group matches nothing.
        const bool match = groupId != 0 ? (groupId > 0 && t.groupId == groupId) : t.mapId == mapId;
        // Earlier results are kept, so a caller that wants only this query's placements has to
        // clear Result() first.
        if (match) result_.push_back(t.placement);
    }
}
CTrapInfoContainer& CTrapInfoContainer::Instance() {
    static CTrapInfoContainer instance;
    return instance;
}

bool CActcubeInfoContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"partner_actcube.csv"}, text, size, [](const TableRow& r) {
        ActcubeEntry a;
        a.cubeId = r.Int16(0);
        a.itemId = r.Int(1);
        a.value2 = r.Int(2);
        a.name = r.Text(3);
        a.value4 = r.Int(4);
        a.value5 = r.Int(5);
        uint32_t flags = 0;
        // Packs columns 6 to 15 into bits 0 to 9. With 1 in columns 6 and 9 and 0 elsewhere the
        // result is 1 | 8 = 9. Cells must be 0 or 1, since a larger number would spill into the
        // bits of later columns.
        for (int32_t k = 0; k < 10; ++k) flags |= static_cast<uint32_t>(r.Int(6 + k)) << k;
        a.flags = static_cast<uint16_t>(flags);
        a.value16 = r.UInt8(16);
        a.value17 = r.UInt8(17);
        a.description = r.Text(18, kActcubeTextChars);
        a.skillId = r.Int16(19);
        a.value20 = r.UInt8(20);
        a.processId = r.Int(21);
        a.value22 = r.Int(22);
        a.value23 = r.Int(23);
        a.value24 = r.Int(24);
        a.value25 = r.Int(25);
        return std::optional(std::move(a));
    });
}
const ActcubeEntry* CActcubeInfoContainer::Find(int32_t cubeId) const {
    for (const ActcubeEntry& a : rows_) {
        // The stored 16-bit id is widened instead of narrowing the argument, so a number outside
        // the 16-bit range finds nothing rather than wrapping onto another cube.
        if (int32_t{a.cubeId} == cubeId) return &a;
    }
    return nullptr;
}
const ActcubeEntry* CActcubeInfoContainer::FindByItem(int32_t itemId) const {
    return FindRecordInVectorById(rows_, &ActcubeEntry::itemId, itemId);
}
CActcubeInfoContainer& CActcubeInfoContainer::Instance() {
    static CActcubeInfoContainer instance;
    return instance;
}

bool CActcubeProcessContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"partner_actcube_process.csv"}, text, size, [](const TableRow& r) {
        return std::optional(ActcubeProcessEntry{Widened16(r, 0), Widened16(r, 1)});
    });
}
const ActcubeProcessEntry* CActcubeProcessContainer::Find(int32_t processId) const {
    return FindRecordInVectorById(rows_, &ActcubeProcessEntry::processId, processId);
}
CActcubeProcessContainer& CActcubeProcessContainer::Instance() {
    static CActcubeProcessContainer instance;
    return instance;
}

bool CUnionPetEquipContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"partner_equip.csv"}, text, size, [](const TableRow& r) {
        // The record has no default member values, so the braces are what zero the unfilled ranges
        // before the record is copied whole.
        PetEquipEntry e{};
        e.itemId = r.Int(0);
        // The array length sets how many columns are read: three from column 2 here, and ten from
        // column 29 for the bytes below. Column 1 is not read.
        ReadIntColumns(r, e.stats2to4, 2);
        e.stat5 = r.Int16(5);
        ReadIntColumns(r, e.stats6to21, 6);
        ReadIntColumns(r, e.stats22to28, 22);
        ReadIntColumns(r, e.bytes29to38, 29);
        const char* kind = r.Raw(39);
        // The match is exact and case-sensitive; any other text gives 0.
        e.weaponKind = std::strcmp(kind, "BLOW") == 0 ? 1 : std::strcmp(kind, "SLASH") == 0 ? 2 : std::strcmp(kind, "STAB") == 0 ? 3 : 0;
        e.partnerType = r.Int(40);
        return std::optional(e);
    });
}
const PetEquipEntry* CUnionPetEquipContainer::Find(int32_t itemId) const {
    return FindRecordInVectorById(rows_, &PetEquipEntry::itemId, itemId);
}
CUnionPetEquipContainer& CUnionPetEquipContainer::Instance() {
    static CUnionPetEquipContainer instance;
    return instance;
}

bool CUnionPetFoodContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"partner_food.csv"}, text, size, [](const TableRow& r) {
        // Column 3 comes last because partnerType is the last member, after the values of columns
        // 4 to 6.
        return std::optional(PetFoodEntry{r.Int(0), r.Int(1), r.Int(2), r.Int(4), r.Int(5), r.Int(6), r.Int(3)});
    });
}
const PetFoodEntry* CUnionPetFoodContainer::Find(int32_t itemId) const {
    return FindRecordInVectorById(rows_, &PetFoodEntry::itemId, itemId);
}
CUnionPetFoodContainer& CUnionPetFoodContainer::Instance() {
    static CUnionPetFoodContainer instance;
    return instance;
}

bool CUnionPetTypeContainer::Load(const char* text, size_t size) {
    // The type id is only the map key and not part of PetTypeEntry, so the rows are stored by
    // hand. Nothing clears the map first: a repeated id replaces its entry, and ids absent from
    // the new text stay.
    return ReadTableRows(text, size, TableLayout{"partner_type.csv"}, [&](const TableRow& r) {
        PetTypeEntry t{r.Text(1), 0};
        uint32_t flags = 0;
        // Columns 2 to 11 become bits 0 to 9, again with one 0 or 1 cell per bit.
        for (int32_t k = 0; k < 10; ++k) flags |= static_cast<uint32_t>(r.Int(2 + k)) << k;
        t.kindFlags = static_cast<int32_t>(flags);
        rows_.insert_or_assign(r.Int(0), std::move(t));
    });
}
int32_t CUnionPetTypeContainer::GetKindFlags(int32_t typeId) const {
    const PetTypeEntry* t = FindIntKeyRecord(rows_, typeId);
    // Only the low 16 bits are handed out, which covers the ten flag bits. An unknown type gives
    // 0, the same as a type with no flag set.
    return t ? (t->kindFlags & 0xFFFF) : 0;
}
std::u16string CUnionPetTypeContainer::GetName(int32_t typeId) const {
    const PetTypeEntry* t = FindIntKeyRecord(rows_, typeId);
    return t ? t->name : std::u16string();
}
CUnionPetTypeContainer& CUnionPetTypeContainer::Instance() {
    static CUnionPetTypeContainer instance;
    return instance;
}

bool CPetEquipChgContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &PetEquipChangeEntry::id, TableLayout{"partner_equip_change.csv"}, text, size,
                          [](const TableRow& r) {
                              const int32_t kind = ItemKindOfName(r.Text(1));
                              // A kind name that ItemKindOfName answers with a negative number is
                              // stored as kind 0.
                              return std::optional(PetEquipChangeEntry{r.Int(0), kind < 0 ? 0 : kind, r.Int(2), r.Int(3)});
                          });
}
// Returns a copy, so the result outlives Clear. A missing id gives a record of zeros, and an id of
// 0 in the answer to a nonzero request tells the caller so.
PetEquipChangeEntry CPetEquipChgContainer::Get(int32_t id) const {
    const PetEquipChangeEntry* e = FindIntKeyRecord(rows_, id);
    return e ? *e : PetEquipChangeEntry{};
}
CPetEquipChgContainer& CPetEquipChgContainer::Instance() {
    static CPetEquipChgContainer instance;
    return instance;
}

bool CWorldKWarInfoContainer::Load(const char* text, size_t size) {
    return LoadRowList(rows_, TableLayout{"union_world_kwarinfo.csv"}, text, size, [](const TableRow& r) {
        // Columns 2, 3 and 4 go to bits 16-23, 8-15 and 0-7 under the fixed top byte: 255, 128, 0
        // gives 0x84FF8000.
        const uint32_t colour = kKWarAlpha | (uint32_t{r.UInt8(2)} << 16) | (uint32_t{r.UInt8(3)} << 8) | r.UInt8(4);
        return std::optional(KWarGroupRecord{r.Int(0), r.Int(1), colour, r.Int(5)});
    });
}
KWarGroupRecord CWorldKWarInfoContainer::Find(int32_t groupId) const {
    const KWarGroupRecord* k = FindRecordInVectorById(rows_, &KWarGroupRecord::groupId, groupId);
    return k ? *k : KWarGroupRecord{};
}
// These ids are kept apart from the table rows, so Load does not reset them and they are not
// checked against the table.
void CWorldKWarInfoContainer::SetGroupIds(int32_t id0, int32_t id1, int32_t id2, int32_t id3) {
    groupIds_[0] = id0;
    groupIds_[1] = id1;
    groupIds_[2] = id2;
    groupIds_[3] = id3;
}
// The result 0 covers both a side out of range and a side whose id has not been set.
int32_t CWorldKWarInfoContainer::GetGroupId(int32_t side) const { return (side < 0 || side > 3) ? 0 : groupIds_[side]; }
CWorldKWarInfoContainer& CWorldKWarInfoContainer::Instance() {
    static CWorldKWarInfoContainer instance;
    return instance;
}
KWarGroupRecord FindKWarGroupRecord(int32_t groupId) { return CWorldKWarInfoContainer::Instance().Find(groupId); }
void SetKWarGroupIds(int32_t id0, int32_t id1, int32_t id2, int32_t id3) {
    CWorldKWarInfoContainer::Instance().SetGroupIds(id0, id1, id2, id3);
}
int32_t GetKWarGroupId(int32_t side) { return CWorldKWarInfoContainer::Instance().GetGroupId(side); }

// Reads blocks: a header row opens an entry and up to five level rows fill it. The open entry and
// its level count live outside the row function because they must last from one row to the next.
bool CItemTransContainer::Load(const char* text, size_t size) {
    std::optional<TransformEntry> open;
    int32_t levels = 0;
    auto close = [&] {
        // Stores the finished entry, replacing one with the same id, and does nothing when no
        // entry is open. An entry with a header but no levels is stored too.
        if (open) rows_.insert_or_assign(open->transformId, *open);
        open.reset();
    };
    const bool any = ReadTableRows(text, size, TableLayout{"item_transform.csv"}, [&](const TableRow& r) {
        // A nonzero first cell means a level row while an entry has room. A header gets past this
        // test only because its text reads as 0. A sixth level row falls through, closes the entry
        // and is dropped as no header, as are further rows until the next header.
        if (open && levels < 5 && r.Int(0) != 0) {
            // Set when the second level arrives, so an entry with a single level keeps 0.
            if (levels >= 1) open->multiLevel = 1;
            ReadTransformLevel(r, open->levels[levels++]);
            return;
        }
        close();
        if (!IsTransformHeader(r)) return;
        open = TransformEntry{};
        open->transformId = r.Int(1);
        open->itemId = r.Int(2);
        levels = 0;
    });
    // No row follows the last block to close it, so without this call the last transformation
    // would be lost.
    close();
    return any;
}

const TransformEntry* CItemTransContainer::Find(int32_t transformId) {
    const TransformEntry* e = FindIntKeyRecord(rows_, transformId);
    // A failed search leaves the flag of the previous successful one in place.
    if (e) lastMultiLevel_ = e->multiLevel;
    return e;
}

std::map<int32_t, std::pair<int32_t, int32_t>> CItemTransContainer::ListByLevelValue(int32_t levelValue) const {
    std::map<int32_t, std::pair<int32_t, int32_t>> list;
    int32_t next = 0;
    for (const auto& [id, e] : rows_) {
        for (const TransformLevel& level : e.levels) {
            // Levels that were not filled hold 0, so 0 ends the list. Asking for level value 0
            // therefore gives an empty result.
            if (level.levelValue == 0) break;
            if (level.levelValue == levelValue) {
                // The key counts matches, not ids: if transformations 10 and 30 match and 20 does
                // not, they get keys 0 and 1. The break after it lists an entry once even if two
                // of its levels share the value.
                list.emplace(next++, std::make_pair(e.itemId, e.transformId));
                break;
            }
        }
    }
    return list;
}

CItemTransContainer& CItemTransContainer::Instance() {
    static CItemTransContainer instance;
    return instance;
}

bool CItemSpecContainer::Load(const char* text, size_t size) {
    // The id is stored as both key and value, so the map acts as a set and a non-null Find result
    // simply means the item is listed.
    return ReadTableRows(text, size, TableLayout{"item_spec_open.csv"},
                         [&](const TableRow& r) { rows_.insert_or_assign(r.Int(0), r.Int(0)); });
}
const int32_t* CItemSpecContainer::Find(int32_t itemId) const { return FindIntKeyRecord(rows_, itemId); }
CItemSpecContainer& CItemSpecContainer::Instance() {
    static CItemSpecContainer instance;
    return instance;
}

bool CMapObjIconContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &MapInfoEntry::id, TableLayout{"map_info.csv", 64}, text, size,
                          [](const TableRow& r) -> std::optional<MapInfoEntry> {
                              // A row whose id reads as 0 yields no record.
                              if (r.Int(0) == 0) return std::nullopt;
                              // The icon id comes from column 3 but is the second member, ahead of
                              // the texts from columns 1 and 2.
                              return MapInfoEntry{r.Int(0), r.Int(3), r.Text(1), r.Text(2)};
                          });
}
const MapInfoEntry* CMapObjIconContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }
CMapObjIconContainer& CMapObjIconContainer::Instance() {
    static CMapObjIconContainer instance;
    return instance;
}
