/*
 * Reads three enhancement tables into maps keyed by id, and answers what reinforcement raises from
 * a table built into the code. The row readers turn a keyword column into a small number, its
 * place in a list. For reinforcement, the boost kind and item type code first give an equipment
 * class; kind and class together then select one built-in row, which holds the status index and
 * the amounts. The built-in lookups need no Load.
 */
#include "data/enhance_tables.h"

#include <cstring>
#include <initializer_list>

#include "data/table_decl.h"

namespace {

// Index of the text in the list plus 1, 0 when absent (exact comparison).
int32_t NamedKind(const char* text, std::initializer_list<const char*> names) {
    int32_t i = 1;
    for (const char* name : names) {
        if (std::strcmp(text, name) == 0) return i;
        ++i;
    }
    return 0;
}

std::optional<ItemBoostRecord> ReadBoost(const TableRow& r) {
    ItemBoostRecord b;
    b.id = r.Int(0);
    b.levelStep = r.Int(3);
    ReadIntColumns(r, b.rates, 5);
    // The order of the names is the numbering: "HP" is 1 and "ELEMENT_DARK" is 10, and kinds 1 to
    // 10 are the ones kReinforceEffects has rows for. A name inserted earlier would shift all
    // later kinds away from those rows.
    b.kind = NamedKind(r.Raw(4), {"HP", "POWER", "MAGIC", "CRITICAL", "ELEMENT_FIRE", "ELEMENT_WATER", "ELEMENT_WIND",
                                  "ELEMENT_EARTH", "ELEMENT_LIGHT", "ELEMENT_DARK", "RATEUP", "NOTRESET",
                                  "ELEMENT_RATEUP_NOTKEEP", "ELEMENT_RATEUP"});
    return b;
}

std::optional<CardAssemblyRecord> ReadAssembly(const TableRow& r) {
    CardAssemblyRecord a;
    a.id = r.Int(1);
    ReadIntColumns(r, a.values, 3);
    // The keyword is in column 0 here and the id in column 1, the reverse of what the other tables
    // might suggest.
    a.kind = NamedKind(r.Raw(0), {"CARD_RATEUP", "CARD_PREVENT"});
    return a;
}

std::optional<SlotEnchantRecord> ReadEnchant(const TableRow& r) {
    SlotEnchantRecord s;
    s.id = r.Int(0);
    s.value3 = r.Int(3);
    s.value4 = r.Int(4);
    ReadIntColumns(r, s.values, 5);
    // "SLOT_MATERIAL" must stay first, because FirstMaterialFor looks for kind 1.
    s.kind = NamedKind(r.Raw(2), {"SLOT_MATERIAL", "SLOT_RATEUP", "SLOT_PREVENT"});
    return s;
}

// One row for each pair of kind and equipClass. A statusIndex of -1 means that the pair raises no
// status.
struct ReinforceEffectRow {
    int32_t kind;
    int32_t equipClass;
    int32_t statusIndex;
    int32_t amounts[30];
};

// Each list must hold exactly 30 values to fill amounts: a longer one does not compile, and a
// shorter one would leave zeros at the end.
#define VYR_REPEAT30(v) v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v
#define VYR_POWER_STEPS 10, 3, 5, 3, 6, 3, 7, 3, 8, 13, 13, 3, 9, 3, 15, 15, 10, 3, 11, 20, 20, 3, 12, 3, 22, 22, 13, 3, 14, 25
#define VYR_CRITICAL_STEPS 5, 1, 3, 2, 4, 3, 4, 3, 5, 9, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 5

// The searches take the first match, so a pair should appear once. GetReinforceEquipClass never
// gives class 0 for kind 1, so that zero row is reached only by asking FindReinforceAmounts for it
// directly.
constexpr ReinforceEffectRow kReinforceEffects[] = {
    {1, 0, -1, {VYR_REPEAT30(0)}},
    {1, 1, 0, {100, 20, 70, 30, 80, 40, 90, 50, 100, 150, 150, 60, 110, 70, 200,
               200, 120, 80, 130, 250, 250, 90, 140, 100, 250, 250, 150, 110, 160, 400}},
    {2, 0, 3, {VYR_POWER_STEPS}},
    {2, 1, 5, {VYR_POWER_STEPS}},
    {3, 0, 4, {VYR_POWER_STEPS}},
    {3, 1, 6, {10, 2, 5, 2, 6, 3, 6, 3, 6, 15, 15, 4, 7, 4, 10, 10, 7, 4, 7, 15, 15, 5, 8, 5, 15, 15, 8, 5, 8, 25}},
    {4, 0, 13, {VYR_CRITICAL_STEPS}},
    {4, 1, 14, {VYR_CRITICAL_STEPS}},
    {5, 0, 19, {VYR_REPEAT30(5)}},
    {5, 1, 19, {VYR_REPEAT30(5)}},
    {6, 0, 20, {VYR_REPEAT30(5)}},
    {6, 1, 20, {VYR_REPEAT30(5)}},
    {7, 0, 21, {VYR_REPEAT30(5)}},
    {7, 1, 21, {VYR_REPEAT30(5)}},
    {8, 0, 22, {VYR_REPEAT30(5)}},
    {8, 1, 22, {VYR_REPEAT30(5)}},
    {9, 0, 23, {VYR_REPEAT30(4)}},
    {9, 1, 23, {VYR_REPEAT30(4)}},
    {10, 0, 24, {VYR_REPEAT30(4)}},
    {10, 1, 24, {VYR_REPEAT30(4)}},
};

#undef VYR_REPEAT30
#undef VYR_POWER_STEPS
#undef VYR_CRITICAL_STEPS

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

bool OneOf(int32_t v, std::initializer_list<int32_t> values) {
    for (int32_t x : values) {
        if (v == x) return true;
    }
    return false;
}

}  // namespace

bool CItemBoostContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &ItemBoostRecord::id, TableLayout{"itemboost.csv"}, text, size, ReadBoost);
}
const ItemBoostRecord* CItemBoostContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }
CItemBoostContainer& CItemBoostContainer::Instance() {
    static CItemBoostContainer instance;
    return instance;
}

bool CCardAssemblyContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &CardAssemblyRecord::id, TableLayout{"card_assembly.csv"}, text, size, ReadAssembly);
}
const CardAssemblyRecord* CCardAssemblyContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }
CCardAssemblyContainer& CCardAssemblyContainer::Instance() {
    static CCardAssemblyContainer instance;
    return instance;
}

bool CSlotEnchantContainer::Load(const char* text, size_t size) {
    return LoadKeyedTable(rows_, &SlotEnchantRecord::id, TableLayout{"slot_enchant.csv"}, text, size, ReadEnchant);
}
const SlotEnchantRecord* CSlotEnchantContainer::Find(int32_t id) const { return FindIntKeyRecord(rows_, id); }
const SlotEnchantRecord* CSlotEnchantContainer::FirstMaterialFor(int32_t level) const {
    constexpr int32_t kSlotMaterial = 1;
    // The map iterates in ascending id, so where level ranges overlap the lowest id wins. The
    // result points into the map and stays valid while that row remains there.
    for (const auto& [id, row] : rows_) {
        if (row.kind == kSlotMaterial && row.value3 <= level && level <= row.value4) return &row;
    }
    return nullptr;
}
CSlotEnchantContainer& CSlotEnchantContainer::Instance() {
    static CSlotEnchantContainer instance;
    return instance;
}

// The code sets do not overlap, so the order of the tests does not affect the answer. Each set
// then limits which kinds are allowed: code 57 with kind 3 gives 1, but with kind 2 gives -1.
// Class 0 is a valid answer, so callers must test for a negative value and not for zero.
int32_t GetReinforceEquipClass(int32_t kind, int32_t code) {
    if (OneOf(code, {57, 58, 81})) return kind == 3 ? 1 : -1;
    if (OneOf(code, {59, 68, 75, 76, 78, 79})) return InRange(kind, 1, 4) ? 1 : -1;
    if (code == 64) return (kind == 2 || kind == 3) ? 1 : -1;
    if (InRange(code, 93, 106) || OneOf(code, {108, 109}) || InRange(code, 112, 117)) return InRange(kind, 2, 4) ? 0 : -1;
    if (InRange(code, 118, 121)) return InRange(kind, 2, 10) ? 0 : -1;
    if (InRange(code, 122, 125) || code == 127) return InRange(kind, 1, 10) ? 1 : -1;
    return -1;
}

int32_t GetReinforceStatusIndex(int32_t kind, int32_t code) {
    const int32_t equipClass = GetReinforceEquipClass(kind, code);
    if (equipClass < 0) return -1;
    // Kind 2 with code 118 has class 0 and finds the row with status 3; kind 2 with code 122 has
    // class 1 and finds status 5.
    for (const ReinforceEffectRow& row : kReinforceEffects) {
        if (row.kind == kind && row.equipClass == equipClass) return row.statusIndex;
    }
    return -1;
}

// Takes the class and not the item type code, so callers get it from GetReinforceEquipClass first.
// A class of -1 matches no row and gives null. The array is static and is indexed from 0 to 29.
const int32_t* FindReinforceAmounts(int32_t kind, int32_t equipClass) {
    for (const ReinforceEffectRow& row : kReinforceEffects) {
        if (row.kind == kind && row.equipClass == equipClass) return row.amounts;
    }
    return nullptr;
}
