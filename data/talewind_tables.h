#pragma once
// Extra look, talewind reward and talewind reward experience tables (plain
// global tables).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct ExLooksEntry {
    std::string look1;
    std::string look2;
};

struct ExLooksTable {
    std::map<int8_t, ExLooksEntry> maps[4][3];
};

struct TalewindRewardEntry {
    int32_t id = 0;
    int32_t value1 = 0;
    std::string label;
};

struct TalewindRewardTable {
    static constexpr int32_t kSections = 8;
    std::map<int32_t, TalewindRewardEntry> sections[kSections];
};

using TalewindRewardExpTable = std::map<int32_t, int64_t>;

bool LoadExLooksTable(ExLooksTable& table, const char* text, size_t size);
// Rows whose first column holds "TW" start the next section; rows of a
// ninth or later section are dropped.
bool LoadTalewindRewardTable(TalewindRewardTable& table, const char* text, size_t size);
bool LoadTalewindRewardExpTable(TalewindRewardExpTable& table, const char* text, size_t size);

// The entry, or the shared empty entry.
const ExLooksEntry& FindExLooks(const ExLooksTable& table, int32_t first, int32_t second, int32_t code);
// Null for a section outside 0..7 or an absent id.
const TalewindRewardEntry* FindTalewindReward(const TalewindRewardTable& table, int32_t section, int32_t id);
std::string GetTalewindRewardLabel(const TalewindRewardTable& table, int32_t section, int32_t id);
// The experience of level + 1, 0 when none.
int64_t GetTalewindNextExp(const TalewindRewardExpTable& table, int32_t level);

ExLooksTable& GetExLooksTable();
TalewindRewardTable& GetTalewindRewardTable();
TalewindRewardExpTable& GetTalewindRewardExpTable();
