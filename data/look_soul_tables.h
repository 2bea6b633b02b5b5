#pragma once
// Hair and face choices, the soul status blocks and the ancient-arch
// gimmicks.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct HairInfoData {
    int32_t itemId = 0;
    int32_t sex = 0;  // 0, 1, or 2 for both
    int32_t style = 0;
    int32_t colour = 0;
    int32_t selectable = 0;
    std::u16string styleName, colourName, text3, text4;
};

class CHairInfoContainer {
public:
    // Replaces the whole table when the text holds a row.
    bool Load(const char* text, size_t size);
    // The entries of the hair item (an empty list when none).
    const std::vector<HairInfoData>& Find(int32_t itemId) const;
    bool IsAllowed(int32_t itemId, int32_t sex) const;
    // A selectable entry of the style and colour for the sex (below 0: any).
    const HairInfoData* FindStyle(int32_t style, int32_t colour, int32_t sex) const;
    static CHairInfoContainer& Instance();

private:
    std::map<int32_t, std::vector<HairInfoData>> rows_;
};

struct FaceChangeEntry {
    int32_t id = 0;
    int16_t faceNumber = 0;
    int16_t modelNumber = 0;
    uint8_t variant = 0;
    std::u16string name;
};

class CFaceChangeContainer {
public:
    bool Load(const char* text, size_t size, uint32_t codePage);
    const FaceChangeEntry* Find(int32_t faceNumber) const;
    const FaceChangeEntry* FindBaseByModel(int32_t modelNumber) const;
    // The first row of that model number and variant.
    const FaceChangeEntry* FindByModelAndVariant(int32_t modelNumber, int32_t variant) const;
    // Every row in table order.
    const std::vector<FaceChangeEntry>& Rows() const { return rows_; }
    static CFaceChangeContainer& Instance();

private:
    std::vector<FaceChangeEntry> rows_;
};

struct FaceTypeEntry {
    int32_t faceId = 0;
    std::string modelCode;
    int32_t nameNumber = 0;
};

class CFaceTypeContainer {
public:
    bool Load(const char* text, size_t size);
    const FaceTypeEntry* Find(int32_t faceId) const;
    static CFaceTypeContainer& Instance();

private:
    std::vector<FaceTypeEntry> rows_;
};

// Copied whole into a status structure of the same layout.
struct SoulStatusBlock {
    int32_t values[5];
    int16_t slots[27];
};
static_assert(sizeof(SoulStatusBlock) == 5 * 4 + 27 * 2 + 2, "five values and 27 slots");

struct HartTransRecord {
    int32_t key = 0;
    int32_t firstNumber = 0;
    int32_t secondNumber = 0;
    SoulStatusBlock block{};
};

// Parameter index (0-18) of a status transfer record: 0-2 and 17-18 are the
// wide values, 3-16 the 16-bit ones; 0 outside the range.
int32_t HartTransParam(const HartTransRecord& record, int32_t index);

class CHartTransContainer {
public:
    bool Load(const char* text, size_t size);
    // The record of first * 1000 + second, or null.
    const HartTransRecord* Find(int32_t first, int32_t second) const;
    static CHartTransContainer& Instance();

private:
    std::map<int32_t, HartTransRecord> rows_;
};

struct GimmickPlacement {
    int32_t effectId = 0, cellX = 0, cellY = 0, value = 0;
};

struct GimmickMarker {
    int32_t x = 0, y = 0;
};

struct GimmickRecord {
    int32_t id = 0;
    int32_t value2 = 0;
    int32_t side0ValueC = 0;
    int32_t sideValueA[2] = {};
    int32_t sideValueB[2] = {};
    int32_t value68 = 0;
    int32_t markerKinds[2][3] = {};
    GimmickMarker markers[2][3];
    std::u16string name;
    std::u16string text67, text66;
    GimmickPlacement placements[2][5];
};

class CGimmickContainer {
public:
    bool Load(const char* text, size_t size);
    const GimmickRecord* Find(int32_t id) const;
    // The marker of a side; (-1, -1) when absent or negative; a negative
    // side 1 marker falls back to side 0's.
    GimmickMarker GetMarker(int32_t id, int32_t side, int32_t index) const;
    static CGimmickContainer& Instance();

private:
    std::map<int32_t, GimmickRecord> rows_;
};
