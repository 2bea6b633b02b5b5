#pragma once
// Monsters (with the monster guide's id list and the map groups) and NPCs
// (with their portrait and face pictures).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct MonsterMasterRecord {
    int32_t id = 0;
    std::u16string name;
    int32_t pictureId = 0;
    int32_t kind = 0;
    uint32_t flags = 0;
    float scale = 0;
    uint8_t markFlag = 0;
    int16_t level = 0;
    int32_t value9 = 0;
    int32_t mainElement = 0;
    int32_t baseExp = 0;
    int32_t jobExp = 0;
    int32_t dropItems[6] = {-1, -1, -1, -1, -1, -1};
    int32_t rareDropItems[2] = {-1, -1};
    int32_t guideListing = 0;
    int32_t guideNumber = 0;
};

class CMonsterContainer {
public:
    bool Load(const char* text, size_t size);
    const MonsterMasterRecord* Find(int32_t id) const;
    // The first row in ascending id whose name equals the text exactly.
    const MonsterMasterRecord* FindByName(const std::u16string& name) const;
    const std::map<int32_t, MonsterMasterRecord>& Rows() const { return rows_; }
    static CMonsterContainer& Instance();

private:
    std::map<int32_t, MonsterMasterRecord> rows_;
};

// The ids the monster guide lists, filled once after the monster table.
std::vector<int32_t>& GetMonsterGuideIds();
// The monster guide's search values, set (or cleared) before the guide opens:
// a search mode (2 searches by item id or stamp number) and the value.
struct MonsterGuideSearch {
    uint8_t mode = 0;
    int32_t value = 0;
};
MonsterGuideSearch& GetMonsterGuideSearch();
// Appends the id of every monster whose guide listing is above 0, in
// ascending id order (the list is not emptied first).
void AppendMonsterGuideIds(const CMonsterContainer& monsters, std::vector<int32_t>& ids);

// The race of a type text and its flag words (the character type words).
int32_t ParseMonsterKind(const char16_t* text);
uint32_t ParseMonsterFlags(const char16_t* text);
constexpr int32_t GetMonsterFlagCount() { return 31; }

class CMonsterGroupContainer {
public:
    bool Load(const char* text, size_t size);
    std::vector<int32_t> GetMonstersOfMap(int32_t mapId) const;
    std::vector<int32_t> GetMapsOfMonster(int32_t monsterId) const;
    static CMonsterGroupContainer& Instance();

private:
    std::map<int32_t, std::vector<int32_t>> monstersOfMap_;
    std::map<int32_t, std::vector<int32_t>> mapsOfMonster_;
};

struct NpcMasterRecord {
    int32_t id = 0;
    std::u16string name;
    std::u16string text16;
    std::string mapText;
    int32_t mapId = 0;
    int32_t value5 = 0, value3 = 0, value4 = 0, value7 = 0, value8 = 0;
    int32_t pictureId = 0;
    float scale = 0;
    int16_t idleMotion = 0;
    uint8_t value11 = 0, value12 = 0, value13 = 0;
};

class CNPCContainer {
public:
    // "npc.csv" and "npc2.csv" fill the one table; a later row of an id wins.
    bool Load(const char* text, size_t size);
    const NpcMasterRecord* Find(int32_t id) const;
    const std::map<int32_t, NpcMasterRecord>& Rows() const { return rows_; }
    // Every row in key order.
    template <class F>
    void ForEach(F&& visit) const {
        for (const auto& [id, row] : rows_) visit(row);
    }
    static CNPCContainer& Instance();

private:
    std::map<int32_t, NpcMasterRecord> rows_;
};

struct NpcGroupPortrait {
    int32_t id = 0;
    std::u16string portraitName;
    uint8_t portraitParam3 = 0;
    uint8_t portraitParam4 = 0;
};

class C2DNpcGrpContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    // The row; the empty default row for an absent id above 0, else null.
    const NpcGroupPortrait* Find(int32_t id) const;
    static C2DNpcGrpContainer& Instance();

private:
    std::map<int32_t, NpcGroupPortrait> rows_;
};

struct NpcFacePicture {
    int32_t id = 0;
    std::u16string pictureName;
};

class CNpcFaceGrpContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const NpcFacePicture* Find(int32_t id) const;
    static CNpcFaceGrpContainer& Instance();

private:
    std::map<int32_t, NpcFacePicture> rows_;
};
