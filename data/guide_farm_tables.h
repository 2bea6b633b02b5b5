#pragma once
// The event guide's categories and steps, flying-castle expansions and
// their functions, seed beds, farm units, cultivation actions, the farm and
// fishing guide books, and the bait and rod sets.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct EventCategoryRecord {
    int32_t index = 0;  // from 0
    std::u16string name;  // at most 18 characters
    std::u16string pictureName;
};

class CEventCategoryContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const EventCategoryRecord* Find(int32_t index) const;
    static CEventCategoryContainer& Instance();

private:
    std::map<int32_t, EventCategoryRecord> rows_;
};

struct EventStepRecord {
    int32_t id = 0;  // the step's progress id
    int32_t destinationMap = 0;
    int32_t targetMap = 0;
    int32_t targetNpcId = 0;
    std::u16string eventName;   // at most 18 characters
    std::u16string targetText;  // at most 32 characters
    std::u16string stepText;    // "$R" marks a line break
    // The event's place among its category's events in file order (-1 on
    // the rows that continue an event).
    int32_t groupOrdinal = -1;
    // Category, event and step indexes (from 0) and the difficulty index
    // (0 low, 1 middle, 2 high).
    int32_t category = 0, group = 0, stepNumber = 0, difficulty = 0;
    std::u16string helpText;  // at most 32 characters; "0" reads as empty
    int32_t weight = 0;       // percentage points of the event's progress
    int32_t value7 = 0;
    int32_t targetX = 0, targetY = 0;
};

class CEventProgressContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const EventStepRecord* Find(int32_t id) const;
    const EventStepRecord* FindByGroupOrdinal(int32_t category, int32_t ordinal) const;
    const EventStepRecord* FindStep(int32_t category, int32_t group, int32_t stepNumber) const;
    static CEventProgressContainer& Instance();

private:
    std::map<int32_t, EventStepRecord> rows_;
};

struct ExpansionRecord {
    int16_t id = 0;
    std::u16string name;  // at most 32 characters
    std::u16string description;
    int32_t displayNumber = 0;
    int32_t categoryNumber = 0;
    std::u16string categoryName;
};

class CExpansionContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    // 16-bit id; "unknown expansion" for an absent id above 0, else null.
    const ExpansionRecord* Find(int32_t id) const;
    const ExpansionRecord* FindByCategory(int32_t category) const;
    // Every record in key order.
    const std::map<int16_t, ExpansionRecord>& Rows() const { return rows_; }
    static CExpansionContainer& Instance();

private:
    std::map<int16_t, ExpansionRecord> rows_;
};

struct ExpansionFuncRecord {
    int16_t id = 0;
    std::u16string name;
    uint8_t level = 0;
    uint8_t kind = 0;  // 1 booth, 2 furnish, 3 shop, 4 NPC, 0 none
    std::u16string effectText;
};

class CExpansionFuncContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    // The first row of (id, level); the default record when none.
    const ExpansionFuncRecord& Find(int32_t id, int32_t level) const;
    static CExpansionFuncContainer& Instance();

private:
    std::vector<ExpansionFuncRecord> rows_;  // kept rows in file order
};

struct SeedBedRecord {
    int32_t bedId = 0;
    int32_t emptyBedModel = 0;
    int8_t requiredFarmLevel = 0;
    int32_t x = 0, z = 0;
    int32_t bedGroup = 0;
};

class CFarmContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const SeedBedRecord* Find(int32_t bedId) const;
    int32_t FindFirstBedOfGroup(int32_t group) const;
    static CFarmContainer& Instance();

private:
    std::map<int32_t, SeedBedRecord> rows_;
};

class CUnitContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    // The unit value, -1 when absent.
    int32_t GetUnitValue(int32_t unitId) const;
    static CUnitContainer& Instance();

private:
    std::map<int32_t, int8_t> rows_;
};

struct CultivateRecord {
    int32_t id = 0;
    std::u16string name;
    uint8_t flags = 0;
};

class CCultivateContainer {
public:
    bool Load(const char* text, size_t size);
    const std::vector<CultivateRecord>& Rows() const { return rows_; }
    static CCultivateContainer& Instance();

private:
    std::vector<CultivateRecord> rows_;
};

struct FarmBookRecord {
    int32_t id = 0;
    std::u16string category;
    int32_t page = 0;
    int32_t bookValue = 0;
    int32_t rankItemId[8] = {};
    int32_t rankValue1[8] = {}, rankValue2[8] = {}, rankValue3[8] = {}, rankValue4[8] = {};
};

class CFarmGuideBookContainer {
public:
    bool Load(const char* text, size_t size);
    const FarmBookRecord* FindById(int32_t id) const;
    // The id of the category's page, -1 when none.
    int32_t FindPageEntry(const std::u16string& category, int32_t page) const;
    int32_t CountEntries(const std::u16string& category) const;
    const std::vector<std::u16string>& Categories() const { return categories_; }
    static CFarmGuideBookContainer& Instance();

private:
    std::vector<FarmBookRecord> rows_;
    std::vector<std::u16string> categories_;
};

struct FishBookRecord {
    int32_t id = 0;
    int32_t value1 = 0;
    std::u16string category;
    int32_t page = 0;
    int32_t value4 = 0;
    uint8_t flags = 0;
    int32_t value11 = 0;
};

class CFishGuideBookContainer {
public:
    static constexpr size_t kIdsPerPage = 16;
    bool Load(const char* text, size_t size);
    const FishBookRecord* FindById(int32_t id) const;
    // At most 16 ids of the category's page, in file order.
    std::vector<int32_t> CollectPageIds(const std::u16string& category, int32_t page);
    int32_t CountPages(const std::u16string& category) const;
    const std::vector<std::u16string>& Categories() const { return categories_; }
    static CFishGuideBookContainer& Instance();

private:
    std::vector<FishBookRecord> rows_;
    std::vector<std::u16string> categories_;
    std::vector<int32_t> result_;
};

// A set of item ids (the bait and rod tables share the form).
class CFishBaitContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    bool Contains(int32_t id) const { return ids_.count(id) != 0; }
    static CFishBaitContainer& Instance();

private:
    std::set<int32_t> ids_;
};

class CFishRodContainer : public CFishBaitContainer {
public:
    static CFishRodContainer& Instance();
};
