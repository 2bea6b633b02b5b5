#pragma once
// Level sync records and the war orders with their parameters.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SyncRecord {
    int32_t id = 0;
    int32_t syncLevel = 0;
    int32_t values[24] = {};
};

// The level a window shows: the synchronised level while a sync applies.
struct SyncedLevel {
    int32_t level = 0;
    bool capped = false;
};

class CSyncContainer {
public:
    bool Load(const char* text, size_t size);
    const SyncRecord* Find(int32_t id) const;
    // The sync row's level when the sync id is positive, its row exists and
    // the level reaches it; the level itself otherwise.
    SyncedLevel CapLevel(int32_t syncId, int32_t level) const;
    static CSyncContainer& Instance();

private:
    std::map<int32_t, SyncRecord> rows_;
};

struct WarOrderBlock {
    int32_t paramId = -1;  // from the block's second column
    int32_t group = -1;    // from its first column
    std::u16string text;
    int32_t value = -1;
    int32_t pairs[5][2] = {};
};

struct WarOrderInfo {
    int32_t id = -1;
    std::u16string name;
    std::u16string text;
    int32_t lastValue = -1;
    int32_t paramIds[3] = {-1, -1, -1};
    int32_t values[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t value16 = -1;
    WarOrderBlock blocks[3];
    int32_t listA[10] = {};
    int32_t listB[10] = {};
};

class CWarOrderInfoContainer {
public:
    bool Load(const char* text, size_t size);
    const WarOrderInfo* Find(int32_t id) const;
    static CWarOrderInfoContainer& Instance();

private:
    std::vector<WarOrderInfo> rows_;
};

struct WarOrderParam {
    int32_t id = 0;
    int32_t values[10] = {};
    int32_t reserved1 = -1;
    int32_t reserved2 = 0, reserved3 = 0;
    int32_t reserved4 = -1;
    int32_t value11 = 0;
    std::u16string text;
    int32_t value13 = 0, value14 = 0;
};

class CWarOrderParamContainer {
public:
    bool Load(const char* text, size_t size);
    const WarOrderParam* Find(int32_t id) const;
    static CWarOrderParamContainer& Instance();

private:
    std::vector<WarOrderParam> rows_;
};
