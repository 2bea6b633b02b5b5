#pragma once
// DEM chip tables: the chips, their 9 x 9 shapes and the layer gauges.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct ChipRecord {
    int16_t chipId = 0;
    int32_t number = 0;
    std::u16string name;  // at most 32 characters
    int32_t kind = 0;
    int32_t value4 = 0, value5 = 0, value6 = 0;
    int32_t modelId = 0;
    int32_t requiredLevel = 0;
    int16_t value9 = 0;
    int32_t gageId = 0;
    int32_t value11 = 0, value12 = 0, value13 = 0;
    int32_t bonus[6] = {};
    int16_t value20 = 0, value21 = 0, value22 = 0;
    std::u16string text;  // at most 128 characters
};

struct ChipModelRecord {
    int32_t modelId = 0;
    int32_t centreColumn = 0;
    int32_t centreRow = 0;
    uint8_t cells[9][9] = {};  // 0 empty, 1..100 occupied, above 100 the anchor
};

struct ChipAmountGageRecord {
    int32_t gageId = 0;
    int32_t total[9] = {};  // total[i]: sum of the layer sizes 0..i
    int32_t size[9] = {};
};

class CChipContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    // The first chip in ascending number whose chip id equals the low 16 bits
    // of the argument; null when none.
    const ChipRecord* Find(int32_t chipId) const;
    const std::map<int32_t, ChipRecord>& Rows() const { return rows_; }
    static CChipContainer& Instance();

private:
    std::map<int32_t, ChipRecord> rows_;
};

class CChipModelContainer {
public:
    // Blocks of ten lines: a head line "model,<id>" and nine grid lines. False
    // when the text has no row or ends inside a block (earlier shapes stay).
    bool Load(const char* text, size_t size, uint32_t codePage);
    // The shape; null for an id of 0 or less, the all-zero shape otherwise.
    const ChipModelRecord* Find(int32_t modelId) const;
    static CChipModelContainer& Instance();

private:
    std::map<int32_t, ChipModelRecord> rows_;
};

class CChipAmountGageContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    // The gauge; null for an id of 0 or less, the all-zero gauge otherwise.
    const ChipAmountGageRecord* Find(int32_t gageId) const;
    static CChipAmountGageContainer& Instance();

private:
    std::map<int32_t, ChipAmountGageRecord> rows_;
};

// Where amount n (from 1) of a chip falls: the layer index, the remainder
// within it and that layer's size. A gauge whose layers cannot hold the
// amount answers layer 9 with size 0.
struct ChipLayerPosition {
    int32_t layer = 0;
    int32_t remainder = 0;
    int32_t size = 0;
};
ChipLayerPosition LocateChipLayer(const ChipAmountGageRecord& gage, int32_t amount);
