#pragma once
// War transport areas, another-world capture entries and cast entries.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct CellPoint {
    int32_t x = 0, y = 0;
};

struct TransportAreaRecord {
    int32_t mapId = 0;
    CellPoint cornerA[4];
    CellPoint cornerB[4];
};

class CBeginnerAreaInfoContainer {
public:
    bool Load(const char* text, size_t size);
    // A copy of the first record of the map in file order; all zero when none.
    TransportAreaRecord Find(int32_t mapId) const;
    static CBeginnerAreaInfoContainer& Instance();

private:
    std::vector<TransportAreaRecord> rows_;
};

struct CaptureRecord {
    int32_t id = 0;
    std::u16string title;
    int32_t groupId = 0;
    std::u16string groupName;
    int32_t value6 = 0;
    std::u16string text5;
    int32_t side = 0;
    int32_t values8[8] = {};
    int32_t pairFirst[3] = {}, pairSecond[3] = {};
    int32_t value22 = 0;
    int32_t rewardValues[3] = {};
    std::u16string rewardTexts[3];
    int32_t values29[3] = {};
    int32_t listFirst[10] = {}, listSecond[10] = {};
    int32_t shortFirst[5] = {}, shortSecond[5] = {};
    int32_t value62 = 0;
    std::u16string text63;
    std::u16string text7;
};

struct CaptureGroupRecord {
    int32_t groupId = 0;
    std::u16string groupName;
};

class CCaptureContainer {
public:
    using Selection = std::map<int32_t, CaptureRecord>;
    bool Load(const char* text, size_t size);
    // The group of a side (0 or 1); null for another side or an absent group.
    const CaptureGroupRecord* FindGroup(int32_t side, int32_t groupId) const;
    // Copies of the entries of the side and group, keyed 0, 1, ... in
    // ascending id; the walk stops at the first entry of the side whose group
    // is negative. A fresh collection per call.
    Selection SelectEntries(int32_t groupId, int32_t side) const;
    const CaptureRecord* Find(int32_t id) const;
    // The groups of a side (0 or 1) by group id; empty for another side.
    const std::map<int32_t, CaptureGroupRecord>& Groups(int32_t side) const;
    static CCaptureContainer& Instance();

private:
    std::map<int32_t, CaptureRecord> entries_;
    std::map<int32_t, CaptureGroupRecord> groups_[2];
};

struct CastRecord {
    int32_t castId = 0;
    uint8_t side = 0;
    uint8_t slot = 0;
    int32_t value3 = 0;
    uint8_t value4 = 255;
    std::u16string text;
};

// Casts by (cast id, side, slot), in file order: the another-world cast
// table and the story field cast table share the form.
class CCastInfoContainer {
public:
    using Slots = std::map<uint8_t, std::vector<CastRecord>>;
    explicit CCastInfoContainer(const char* file = "aa_castinfo.csv") : file_(file) {}
    // Rows with cast id 0 or a side other than 0 and 1 are skipped.
    bool Load(const char* text, size_t size);
    // A copy of the casts of (cast, side, slot); empty when any level is absent.
    std::vector<CastRecord> FindCasts(int32_t castId, uint8_t side, uint8_t slot) const;
    // The same list in place, or null.
    const std::vector<CastRecord>* FindCastList(int32_t castId, uint8_t side, uint8_t slot) const;
    static CCastInfoContainer& Instance();

private:
    const char* file_;
    std::map<int32_t, std::map<uint8_t, Slots>> rows_;
};
