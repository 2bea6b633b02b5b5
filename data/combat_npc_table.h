#pragma once
// The combat NPC table and the classifiers of character type texts.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct CombatNpcRecord {
    int32_t id = 0;
    std::u16string name;
    int32_t pictureId = 0;
    int32_t kind = 0;
    uint32_t flags = 0;
    float scale = 0;
    uint8_t value5 = 0;
    int32_t values[7] = {};
};

class CCombatNPCContainer {
public:
    bool Load(const char* text, size_t size);
    const CombatNpcRecord* Find(int32_t id) const;
    static CCombatNPCContainer& Instance();

private:
    std::map<int32_t, CombatNpcRecord> rows_;
};

// Index of the first kind word ("NONE", "HUMAN", ... "EVENT") found anywhere
// in the text; "ANIMAL" gives 8 when "WATER_ANIMAL" occurs too; 0 for none.
int32_t ClassifyCharaKind(const char16_t* text);
// Bit i set for every flag word i ("_NONE" .. "_NOCAMCHK") found in the text.
uint32_t ParseCharaFlags(const char16_t* text);
