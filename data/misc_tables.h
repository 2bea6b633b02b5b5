/*
 * Pairs plain row records with one container per table, each filled by Load and reached through a
 * shared Instance(). Most lookups return a pointer into the container's rows, or null when nothing
 * matches, while a few return copies with default values instead. Three containers also keep state
 * outside their rows: the collected traps, the war's group ids and the multi-level flag of the
 * last transformation found. Those values depend on the order of calls, so callers sharing an
 * instance also share them.
 */
#pragma once
// Loading-screen models, missions and their steps, map traps, partner
// act-cubes, foods, equipment and types, the world knight-war groups, item
// transformations, the items whose details can be unlocked and the map
// information icons.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct LoadModelEntry {
    int32_t id = 0;
    int32_t pictureId = 0;
    float scale = 1.0f;
    float posX = 0, posY = 0, posZ = 0;
    int16_t motion = 0;
};

class CLoadModelContainer {
public:
    bool Load(const char* text, size_t size);
    const LoadModelEntry* Find(int32_t id) const;
    static CLoadModelContainer& Instance();

private:
    std::map<int32_t, LoadModelEntry> rows_;
};

struct MissionInfoEntry {
    int32_t missionId = 0;
    std::u16string name;
    // The number in a name such as value2 is the table column it was read from; the other records
    // here follow the same rule.
    int32_t value2 = 0, value3 = 0, value4 = 0;
    int32_t npcIdA = 0, npcIdB = 0;
    std::u16string text7, text8;
};

class CMissionInfoContainer {
public:
    bool Load(const char* text, size_t size);
    const MissionInfoEntry* Find(int32_t missionId) const;
    static CMissionInfoContainer& Instance();

private:
    std::vector<MissionInfoEntry> rows_;
};

// A count of -1 means the count was not read. Targets are filled from the front, so the first id
// below 1 ends the list.
struct MissionTarget {
    int32_t id = -1;
    int32_t count = -1;
};

struct MissionStepEntry {
    int32_t missionId = -1;
    int32_t step = -1;
    std::u16string instruction;
    int32_t stepValue = -1;
    int32_t targetKind = -1;
    int32_t targetMap = -1;
    MissionTarget targets[3];
};

class CMissionDetailContainer {
public:
    bool Load(const char* text, size_t size);
    const MissionStepEntry* Find(int32_t missionId, int32_t step) const;
    static CMissionDetailContainer& Instance();

private:
    std::vector<MissionStepEntry> rows_;
};

struct TrapPlacement {
    int32_t values[4] = {};
};

struct TrapEntry {
    int32_t groupId = 0;
    int32_t mapId = 0;
    TrapPlacement placement;
};

class CTrapInfoContainer {
public:
    bool Load(const char* text, size_t size);
    // Appends the placements of the group (when not 0) or of the map.
    void CollectTraps(int32_t groupId, int32_t mapId);
    // Gives write access so the caller can empty the list between queries. References to its
    // elements may not survive the next CollectTraps, which can reallocate the vector.
    std::vector<TrapPlacement>& Result() { return result_; }
    static CTrapInfoContainer& Instance();

private:
    std::vector<TrapEntry> rows_;
    std::vector<TrapPlacement> result_;
};

struct ActcubeEntry {
    int16_t cubeId = 0;
    int32_t itemId = 0;
    std::u16string name;
    int32_t value2 = 0, value4 = 0;
    uint8_t value17 = 0, value16 = 0;
    int16_t skillId = 0;
    std::u16string description;
    int32_t value5 = 0;
    uint8_t value20 = 0;
    // Bits 0 to 9 hold columns 6 to 15, lowest column first.
    uint16_t flags = 0;
    int32_t processId = 0;
    int32_t value22 = 0, value23 = 0, value24 = 0, value25 = 0;
};

class CActcubeInfoContainer {
public:
    bool Load(const char* text, size_t size);
    // Searches by the cube's own id, FindByItem by the item id; both walk the rows, so their cost
    // grows with the table.
    const ActcubeEntry* Find(int32_t cubeId) const;
    const ActcubeEntry* FindByItem(int32_t itemId) const;
    static CActcubeInfoContainer& Instance();

private:
    std::vector<ActcubeEntry> rows_;
};

struct ActcubeProcessEntry {
    int32_t processId = 0;
    int32_t termsNumber = 0;
};

class CActcubeProcessContainer {
public:
    bool Load(const char* text, size_t size);
    const ActcubeProcessEntry* Find(int32_t processId) const;
    static CActcubeProcessContainer& Instance();

private:
    std::vector<ActcubeProcessEntry> rows_;
};

// Copied whole into the item details.
struct PetEquipEntry {
    // No member has a default, so a record must be created with empty braces; otherwise the
    // unfilled ranges hold indeterminate bytes.
    int32_t itemId;
    // The unfilled ranges hold no table data but keep the later members at their offsets:
    // stats2to4 starts at byte 20, stat5 at 32 and stats6to21 at 38. Removing one would shift
    // everything after it in the copied record.
    uint8_t unfilled0[16];
    int16_t stats2to4[3];
    int16_t unfilled1[3];
    int16_t stat5;
    int16_t unfilled2[2];
    int16_t stats6to21[16];
    int16_t unfilled3[2];
    int16_t stats22to28[7];
    uint8_t bytes29to38[10];  // the last is the partner level the item needs
    int16_t weaponKind;       // 1 "BLOW", 2 "SLASH", 3 "STAB"
    int32_t partnerType;
};
// The members add up to 104 with no padding, ending with weaponKind at byte 98 and partnerType at
// 100. The check catches a change of size, but not two members of equal size being swapped.
static_assert(sizeof(PetEquipEntry) == 104, "the partner equipment record is 104 bytes");

class CUnionPetEquipContainer {
public:
    bool Load(const char* text, size_t size);
    const PetEquipEntry* Find(int32_t itemId) const;
    static CUnionPetEquipContainer& Instance();

private:
    std::vector<PetEquipEntry> rows_;
};

struct PetFoodEntry {
    int32_t itemId = 0;
    int32_t value1 = 0, value2 = 0, value4 = 0, value5 = 0, value6 = 0;
    // Read from column 3 although it stands last; Load fills this record by position, so the
    // member order matters.
    int32_t partnerType = 0;
};

class CUnionPetFoodContainer {
public:
    bool Load(const char* text, size_t size);
    const PetFoodEntry* Find(int32_t itemId) const;
    static CUnionPetFoodContainer& Instance();

private:
    std::vector<PetFoodEntry> rows_;
};

struct PetTypeEntry {
    std::u16string name;
    int32_t kindFlags = 0;
};

class CUnionPetTypeContainer {
public:
    bool Load(const char* text, size_t size);
    // Gives 0 for an unknown type, while GetName gives an empty string, so neither needs a null
    // check.
    int32_t GetKindFlags(int32_t typeId) const;
    std::u16string GetName(int32_t typeId) const;
    static CUnionPetTypeContainer& Instance();

private:
    std::map<int32_t, PetTypeEntry> rows_;
};

struct PetEquipChangeEntry {
    int32_t id = 0;
    // 0 when the kind name in the table is not recognised.
    int32_t itemKind = 0;
    int32_t value2 = 0, value3 = 0;
};

class CPetEquipChgContainer {
public:
    bool Load(const char* text, size_t size);
    PetEquipChangeEntry Get(int32_t id) const;
    // Empties the table; Get then returns zeroed records until the next Load.
    void Clear() { rows_.clear(); }
    static CPetEquipChgContainer& Instance();

private:
    std::map<int32_t, PetEquipChangeEntry> rows_;
};

struct KWarGroupRecord {
    int32_t groupId = -1;
    int32_t groupKind = -1;
    // A loaded record has 0x84 in the top byte, so a colour of 0 occurs only in the default
    // record.
    uint32_t colour = 0;
    int32_t value5 = -1;
};

class CWorldKWarInfoContainer {
public:
    bool Load(const char* text, size_t size);
    // A copy of the first record of the group; (-1, -1, 0, -1) when none.
    KWarGroupRecord Find(int32_t groupId) const;
    // The groups of the running war by side 0..3 (sent by the server).
    void SetGroupIds(int32_t id0, int32_t id1, int32_t id2, int32_t id3);
    int32_t GetGroupId(int32_t side) const;
    static CWorldKWarInfoContainer& Instance();

private:
    std::vector<KWarGroupRecord> rows_;
    // Zero until SetGroupIds is called, and untouched by Load.
    int32_t groupIds_[4] = {};
};

KWarGroupRecord FindKWarGroupRecord(int32_t groupId);
void SetKWarGroupIds(int32_t id0, int32_t id1, int32_t id2, int32_t id3);
// 0 for a side outside 0..3.
int32_t GetKWarGroupId(int32_t side);

struct TransformBonus {
    // Position in the stat name list used by Load; -1 ends the bonuses of a level. The default 0
    // is itself a valid stat, so it does not mark an empty slot.
    int32_t statIndex = 0;
    int32_t value = 0;
};

struct TransformLevel {
    // 0 marks a level that was not filled, and the levels after it are unused as well.
    int32_t levelValue = 0;
    TransformBonus bonuses[5];
};

struct TransformEntry {
    int32_t transformId = 0;
    int32_t itemId = 0;
    TransformLevel levels[5];
    // 1 when the entry has at least two levels, otherwise 0.
    uint8_t multiLevel = 0;
};

class CItemTransContainer {
public:
    bool Load(const char* text, size_t size);
    // Also records the entry's multi-level flag as the last one found.
    const TransformEntry* Find(int32_t transformId);
    // Read this directly after a successful Find, since the next successful one overwrites it. It
    // is 0 before the first.
    uint8_t LastMultiLevel() const { return lastMultiLevel_; }
    // (item id, transform id) of each transformation with a level of the
    // value, numbered from 0 in ascending transform id.
    std::map<int32_t, std::pair<int32_t, int32_t>> ListByLevelValue(int32_t levelValue) const;
    static CItemTransContainer& Instance();

private:
    std::map<int32_t, TransformEntry> rows_;
    // Changed by Find, which is why that lookup is not const.
    uint8_t lastMultiLevel_ = 0;
};

class CItemSpecContainer {
public:
    bool Load(const char* text, size_t size);
    const int32_t* Find(int32_t itemId) const;
    static CItemSpecContainer& Instance();

private:
    // Key and value are the same item id.
    std::map<int32_t, int32_t> rows_;
};

struct MapInfoEntry {
    int32_t id = 0;
    // Read from column 3, after the name and text in columns 1 and 2.
    int32_t iconId = 0;
    std::u16string name;
    std::u16string text;
};

class CMapObjIconContainer {
public:
    bool Load(const char* text, size_t size);
    const MapInfoEntry* Find(int32_t id) const;
    static CMapObjIconContainer& Instance();

private:
    std::map<int32_t, MapInfoEntry> rows_;
};
