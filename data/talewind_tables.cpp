/*
 * Fills three tables owned by the caller and answers lookups in them. The loaders add to what a
 * table already holds and do not clear it first. Keys are narrowed while loading, and the lookups
 * narrow their arguments the same way, so both sides must change together. A miss gives null, an
 * empty entry or 0, depending on the lookup.
 */
#include "data/talewind_tables.h"

#include <algorithm>

#include "data/table_decl.h"

namespace {

constexpr size_t kMarkerChars = 64;

}  // namespace

bool LoadExLooksTable(ExLooksTable& table, const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"exlooks.csv", 64}, [&](const TableRow& r) {
        const uint8_t first = r.UInt8(0), second = r.UInt8(1);
        // Keeps the indexes inside maps[4][3]. UInt8 takes the low byte, so -1 arrives as 255 and
        // is refused, while 256 arrives as 0 and passes.
        if (first > 3 || second > 2) return;
        table.maps[first][second].insert_or_assign(r.Int8(2), ExLooksEntry{r.Narrow(3), r.Narrow(4)});
    });
}

bool LoadTalewindRewardTable(TalewindRewardTable& table, const char* text, size_t size) {
    // Starts at -1 so that the first marker row opens section 0; rows ahead of any marker are put
    // in section 0 as well.
    int32_t section = -1;
    return ReadTableRows(text, size, TableLayout{"talewind_reward.csv", 128}, [&](const TableRow& r) {
        if (r.Text(0, kMarkerChars).find(u"TW") != std::u16string::npos) {
            ++section;
            return;
        }
        const int32_t target = std::max(section, 0);
        if (target >= TalewindRewardTable::kSections) return;
        const int32_t id = r.Int(0);
        // emplace keeps the first row of an id within its section.
        table.sections[target].emplace(id, TalewindRewardEntry{id, r.Int(1), r.Narrow(2)});
    });
}

bool LoadTalewindRewardExpTable(TalewindRewardExpTable& table, const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"talewind_reward_exp.csv", 128},
                         [&](const TableRow& r) { table.emplace(r.Int(0), r.Int64(1)); });
}

const ExLooksEntry& FindExLooks(const ExLooksTable& table, int32_t first, int32_t second, int32_t code) {
    // Static, so the returned reference stays valid after the call.
    static const ExLooksEntry kEmpty;
    const auto f = static_cast<uint8_t>(first), s = static_cast<uint8_t>(second);
    if (f > 3 || s > 2) return kEmpty;
    // The int8_t cast mirrors the loader: a code of 200 is stored under -56 and found again by
    // passing 200.
    const ExLooksEntry* e = FindIntKeyRecord(table.maps[f][s], static_cast<int8_t>(code));
    return e ? *e : kEmpty;
}

const TalewindRewardEntry* FindTalewindReward(const TalewindRewardTable& table, int32_t section, int32_t id) {
    if (section < 0 || section >= TalewindRewardTable::kSections) return nullptr;
    return FindIntKeyRecord(table.sections[section], id);
}

std::string GetTalewindRewardLabel(const TalewindRewardTable& table, int32_t section, int32_t id) {
    const TalewindRewardEntry* e = FindTalewindReward(table, section, id);
    return e ? e->label : std::string();
}

int64_t GetTalewindNextExp(const TalewindRewardExpTable& table, int32_t level) {
    // level + 1 would overflow here.
    if (level == INT32_MAX) return 0;
    const int64_t* exp = FindIntKeyRecord(table, level + 1);
    return exp ? *exp : 0;
}

ExLooksTable& GetExLooksTable() {
    static ExLooksTable table;
    return table;
}

TalewindRewardTable& GetTalewindRewardTable() {
    static TalewindRewardTable table;
    return table;
}

TalewindRewardExpTable& GetTalewindRewardExpTable() {
    static TalewindRewardExpTable table;
    return table;
}
