#pragma once
// Flying castle foundations, furniture, furniture seats and heaven areas.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

struct FoundationRecord {
    int32_t rowNumber = 0;
    std::u16string name;
    int32_t castleMapId = 0;
    int32_t firstPartVariant = 0;
    int32_t secondPartVariant = 0;
};

class CFCastleFoundationContainer {
public:
    // Rows are keyed by their position in the file, a header row included.
    bool Load(const char* text, size_t size);
    // The first row (by position) of the castle map, or null.
    const FoundationRecord* FindByNumber(int32_t castleMapId) const;
    // The row at a position (the foundation's id), or null; the number of rows.
    const FoundationRecord* FindRow(int32_t row) const;
    int32_t Count() const { return static_cast<int32_t>(rows_.size()); }
    static CFCastleFoundationContainer& Instance();

private:
    std::map<int32_t, FoundationRecord> rows_;
};

struct FurnitureRecord {
    int32_t id = 0;
    std::u16string name;
    int32_t pictureId = 0;
    int32_t value3 = 0, value4 = 0;
    float scale = 0;
    int32_t value6 = 0;
    int32_t value7 = 0, value8 = 0;
    uint8_t flag13 = 0, flag14 = 0, flag15 = 0;
    int32_t value10 = 0, value12 = 0;
};

class CFurnitureContainer {
public:
    bool Load(const char* text, size_t size);
    const FurnitureRecord* Find(int32_t id) const;
    static CFurnitureContainer& Instance();

private:
    std::map<int32_t, FurnitureRecord> rows_;
};

struct FurnitureRideRecord {
    int32_t id = 0;
    std::string seatCodes[10];
    std::u16string seatLabels[10];
};

class CFurnitureRideContainer {
public:
    bool Load(const char* text, size_t size);
    const FurnitureRideRecord* Find(int32_t id) const;
    static CFurnitureRideContainer& Instance();

private:
    std::map<int32_t, FurnitureRideRecord> rows_;
};

struct HeavenRecord {
    int8_t id = 0;
    std::u16string name;
};

class CHeavenContainer {
public:
    bool Load(const char* text, size_t size);
    // The id is taken as an 8-bit signed value.
    const HeavenRecord* Find(int32_t id) const;
    static CHeavenContainer& Instance();

private:
    std::map<int8_t, HeavenRecord> rows_;
};
