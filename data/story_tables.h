#pragma once
// Story field tables (capture points, casts, talk lines, walls) and the
// story unit tables.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/another_tables.h"
#include "data/area_tables.h"

struct StoryCaptureRecord {
    int32_t kind = 0;
    int32_t id = 0;
    std::u16string text4;
    int32_t group = 0;
    std::u16string name;
    int32_t value6 = 0;
    std::u16string text5;
    int32_t value10 = 0, value11 = 0;
    std::u16string text7;
    int32_t value8 = 0;
    int32_t values12[6] = {};
    int32_t value24 = 0;
    int32_t slotValues[8] = {};
    std::u16string slotTexts[8];
    int32_t listA[3] = {}, listB[3] = {}, listC[3] = {};
    int32_t listD[8] = {}, listE[8] = {};
    int32_t listF[7] = {}, listG[7] = {};
    int32_t value74 = 0;
    int32_t pairKey = 0;
    int32_t pairSide = 0;  // 0 or 1
    std::u16string text75;
    std::u16string text9;
};

struct StoryCapturePair {
    int32_t pairKey = 0;
    int32_t group = 0;
    int32_t ids[2] = {};
};

struct StoryGroupName {
    int32_t group = 0;
    std::u16string name;
};

class CStoryFieldContainer {
public:
    using List = std::map<int32_t, StoryCaptureRecord>;
    using PairList = std::map<int32_t, StoryCapturePair>;
    bool Load(const char* text, size_t size);
    // Copies of the records of the kind and group in ascending id, numbered
    // from 0; the walk stops at the first record of the kind whose group is
    // negative and not the one asked for.
    List CollectGroup(int32_t kind, int32_t group) const;
    const StoryGroupName* FindGroupName(int32_t kind, int32_t group) const;
    // The lowest group that has a name under the kind, or -1.
    int32_t FirstGroupOfKind(int32_t kind) const;
    // The groups that have a name under the kind, lowest first.
    std::vector<int32_t> GroupsOfKind(int32_t kind) const;
    const StoryCapturePair* FindPair(int32_t pairKey) const;
    // The record of side index (0 or 1) of the pair, or null.
    const StoryCaptureRecord* GetPairRecord(int32_t pairKey, int32_t index) const;
    PairList CollectPairsOfGroup(int32_t group) const;
    const StoryCaptureRecord* Find(int32_t id) const;
    static CStoryFieldContainer& Instance();

private:
    std::map<int32_t, StoryCaptureRecord> captures_;
    std::map<int32_t, StoryCapturePair> pairs_;
    std::map<int32_t, std::map<int32_t, StoryGroupName>> names_;
};

using StoryCastEntry = CastRecord;

class CStoryFieldCastInfoContainer : public CCastInfoContainer {
public:
    CStoryFieldCastInfoContainer() : CCastInfoContainer("storyfield_castinfo.csv") {}
    static CStoryFieldCastInfoContainer& Instance();
};

class CStoryFieldTalkContainer : public CAnotherTalkContainer {
public:
    CStoryFieldTalkContainer() : CAnotherTalkContainer("storyfield_talk.csv", false) {}
    static CStoryFieldTalkContainer& Instance();
};

struct StoryWallRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0, value = 0;
};

struct StoryWall {
    int32_t wallId = 0;
    std::vector<StoryWallRect> rects;
};

class CStoryFieldWallContainer {
public:
    bool Load(const char* text, size_t size);
    const StoryWall* Find(int32_t wallId) const;
    static CStoryFieldWallContainer& Instance();

private:
    std::map<int32_t, StoryWall> rows_;
};

struct StoryUnitBase {
    int32_t id = 0;
    int32_t a[3] = {}, b[3] = {}, c[3] = {}, d[3] = {};
};

struct StoryUnitEffect {
    int32_t id = 0;
    std::u16string name;
    int32_t values[6] = {};
};

struct StoryUnitCondition {
    int32_t values[7] = {};  // values[0] is the id
};

struct StoryUnitEffectOne {
    int32_t id = 0, subId = 0;
    int32_t value2 = 0;
    std::u16string text;
    int32_t value4 = 0;
    int32_t first[5] = {}, second[5] = {};
    uint32_t flags = 0;
};

struct StoryUnitCombination {
    int32_t id = 0;
    std::set<int32_t> bigIds;
    std::set<int32_t> races;
    std::set<int32_t> smallIds;
};

class CStoryUnitContainer {
public:
    bool LoadBase(const char* text, size_t size);
    bool LoadEffect(const char* text, size_t size);
    bool LoadCombination(const char* text, size_t size);
    bool LoadCondition(const char* text, size_t size);
    bool LoadEffectOne(const char* text, size_t size);
    const StoryUnitEffectOne* Find(int32_t id, int32_t subId) const;
    const StoryUnitCondition* FindCondition(int32_t id) const;
    const StoryUnitBase* FindBase(int32_t id) const;
    const StoryUnitEffect* FindEffect(int32_t id) const;
    const StoryUnitCombination* FindCombination(int32_t id) const;
    // The effects in ascending effect id, and the condition sets.
    const std::map<int32_t, StoryUnitEffect>& Effects() const { return effects_; }
    const std::map<int32_t, StoryUnitCombination>& Combinations() const { return combinations_; }
    static CStoryUnitContainer& Instance();

private:
    std::map<int32_t, StoryUnitBase> base_;
    std::map<int32_t, StoryUnitEffect> effects_;
    std::map<int32_t, StoryUnitCondition> conditions_;
    std::map<int32_t, std::map<int32_t, StoryUnitEffectOne>> effectOne_;
    std::map<int32_t, StoryUnitCombination> combinations_;
};
