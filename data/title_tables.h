#pragma once
// Character titles (titles, condition texts, connecting words) and the bingo
// cells and line rewards.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct TitleRecord {
    int32_t id = 0;
    int32_t value1 = 0;
    std::u16string name;
    int32_t iconIndex = 0;
    std::u16string description;
    uint32_t sexMask = 0;
    uint32_t raceMask = 0;
    uint32_t baseJobMask = 0;
    uint32_t jobMask1 = 0, jobMask2 = 0, jobMask3 = 0;
    int32_t params[23] = {};
    int32_t conditionCount = 0;
    int32_t conditionIds[18] = {};
    int64_t conditionAmounts[18] = {};
};

struct TitleConditionRecord {
    int32_t id = 0;
    std::u16string text;
    int32_t value2 = 0, value3 = 0;
};

struct TitleConnectorRecord {
    int32_t id = 0;
    int32_t order = 0;  // position among the data rows of its file
    std::u16string text;
    std::u16string text2;
};

class CCharaTitleContainer {
public:
    bool LoadTitles(const char* text, size_t size);
    bool LoadConditions(const char* text, size_t size);
    bool LoadConnectors(const char* text, size_t size);
    const TitleRecord* FindTitle(int32_t id) const;
    const TitleConditionRecord* FindCondition(int32_t id) const;
    const TitleConnectorRecord* FindConnector(int32_t id) const;
    // The title a character shows: the left part's name, the connector's
    // composing text and the right part's name, joined without separators;
    // an id without a record adds nothing.
    std::u16string ComposeTitle(int32_t leftId, int32_t connectorId, int32_t rightId) const;
    // Every title and connector, in id order.
    const std::map<int32_t, TitleRecord>& Titles() const { return titles_; }
    const std::map<int32_t, TitleConnectorRecord>& Connectors() const { return connectors_; }
    static CCharaTitleContainer& Instance();

private:
    std::map<int32_t, TitleRecord> titles_;
    std::map<int32_t, TitleConditionRecord> conditions_;
    std::map<int32_t, TitleConnectorRecord> connectors_;
};

struct BingoCellRecord {
    int32_t id = 0;
    int32_t value6 = 0;
    std::u16string label;
    std::u16string detail;
};

struct BingoRewardRecord {
    int32_t line = 0;
    int32_t itemId = 0;
    int32_t titleId = 0;
    int32_t count = 0;
    // An item reward when both the item and the count are above 0, else the title.
    bool IsItemReward() const { return itemId > 0 && count > 0; }
};

class CBingoContainer {
public:
    bool LoadCells(const char* text, size_t size);
    bool LoadRewards(const char* text, size_t size);
    const BingoCellRecord* FindCell(int32_t id) const;
    const BingoRewardRecord* FindReward(int32_t line) const;
    static CBingoContainer& Instance();

private:
    std::map<int32_t, BingoCellRecord> cells_;
    std::map<int32_t, BingoRewardRecord> rewards_;
};
