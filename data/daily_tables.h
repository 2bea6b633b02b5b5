/*
 * Declares the records and containers for four independent tables. Each container owns its records
 * and hands out pointers or references into its own storage, so callers must not free them.
 * Lookups by key can return null, and the containers start empty until their loads have run.
 * Instance gives one shared object per container type.
 */
#pragma once
// Status assignment, daily dungeons, everyday stamps and the free choice shop.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

struct StatusAssignRecord {
    int32_t group = 0;
    int32_t level = 0;
    int32_t targets[6] = {};  // targets[i] for status i + 1
};

class CStatusAssignContainer {
public:
    // Size of the level array and exclusive upper limit of a group: 0 to 12 are accepted, and
    // level rows outside that are skipped.
    static constexpr int32_t kGroupCount = 13;
    bool LoadLevels(const char* text, size_t size);
    bool LoadPriorities(const char* text, size_t size);
    const StatusAssignRecord* FindLevel(int32_t group, int32_t level) const;
    // Status numbers (1..6) in raising order, or null.
    const std::vector<int32_t>* FindPriority(int32_t group) const;
    static CStatusAssignContainer& Instance();

private:
    // One map per group, keyed by level. The group is a plain array index, so it must be
    // range-checked before use.
    std::map<int32_t, StatusAssignRecord> levels_[kGroupCount];
    // Keyed by group, without the limit that applies to the level maps.
    std::map<int32_t, std::vector<int32_t>> priorities_;
};

struct DailyDungeonRecord {
    int32_t id = 0;
    std::u16string texts[3];
    int32_t values[12] = {};
    std::u16string description;
};

class CDailyDgnContainer {
public:
    bool Load(const char* text, size_t size);
    const std::list<DailyDungeonRecord>& Rows() const { return rows_; }
    static CDailyDgnContainer& Instance();

private:
    std::list<DailyDungeonRecord> rows_;
};

struct StampReward {
    int32_t a = 0, b = 0, c = 0, d = 0;
    std::string label;
};

struct EverydayStampRecord {
    int32_t id = 0;
    int32_t value2 = 0, value3 = 0;
    std::string label;
    std::u16string name;
    // In column order; empty when the first group of columns starts with two zeros.
    std::vector<StampReward> rewards;
};

class CEverydayStampContainer {
public:
    bool Load(const char* text, size_t size);
    const EverydayStampRecord* Find(int32_t id) const;
    static CEverydayStampContainer& Instance();

private:
    std::map<int32_t, EverydayStampRecord> rows_;
};

struct ItemChoiceRecord {
    int32_t id = 0;
    int32_t value1 = 0;
    // Held in 64 bits, so a price may exceed 2147483647.
    int64_t price = 0;
};

class CItemChoiceContainer {
public:
    bool Load(const char* text, size_t size);
    const ItemChoiceRecord* Find(int32_t id) const;
    // Every row by item id, ascending.
    const std::map<int32_t, ItemChoiceRecord>& Rows() const { return rows_; }
    static CItemChoiceContainer& Instance();

private:
    std::map<int32_t, ItemChoiceRecord> rows_;
};
