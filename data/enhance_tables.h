#pragma once
// Item and card enhancement: boost items, card assembly and slot extension
// materials, and the built-in table of what reinforcement raises.
#include <cstddef>
#include <cstdint>
#include <map>

struct ItemBoostRecord {
    int32_t id = 0;
    int32_t levelStep = 0;
    int32_t rates[30] = {};
    int32_t kind = 0;  // "HP" 1 .. "ELEMENT_RATEUP" 14, else 0
};

struct CardAssemblyRecord {
    int32_t id = 0;
    int32_t values[4] = {};
    int32_t kind = 0;  // "CARD_RATEUP" 1, "CARD_PREVENT" 2, else 0
};

struct SlotEnchantRecord {
    int32_t id = 0;
    int32_t value3 = 0, value4 = 0;
    int32_t values[10] = {};
    int32_t kind = 0;  // "SLOT_MATERIAL" 1, "SLOT_RATEUP" 2, "SLOT_PREVENT" 3, else 0
};

class CItemBoostContainer {
public:
    bool Load(const char* text, size_t size);
    const ItemBoostRecord* Find(int32_t id) const;
    static CItemBoostContainer& Instance();

private:
    std::map<int32_t, ItemBoostRecord> rows_;
};

class CCardAssemblyContainer {
public:
    bool Load(const char* text, size_t size);
    const CardAssemblyRecord* Find(int32_t id) const;
    static CCardAssemblyContainer& Instance();

private:
    std::map<int32_t, CardAssemblyRecord> rows_;
};

class CSlotEnchantContainer {
public:
    bool Load(const char* text, size_t size);
    const SlotEnchantRecord* Find(int32_t id) const;
    // The first slot material (kind 1) in id order whose level range
    // (value3..value4, both inclusive) holds the level; null when none.
    const SlotEnchantRecord* FirstMaterialFor(int32_t level) const;
    static CSlotEnchantContainer& Instance();

private:
    std::map<int32_t, SlotEnchantRecord> rows_;
};

// 1, 0 or -1 (the item type cannot be reinforced with this boost kind).
int32_t GetReinforceEquipClass(int32_t kind, int32_t itemTypeCode);
// The status reinforcement raises, or -1.
int32_t GetReinforceStatusIndex(int32_t kind, int32_t itemTypeCode);
// The 30 amounts per reinforcement level of (kind, class), or null.
const int32_t* FindReinforceAmounts(int32_t kind, int32_t equipClass);
