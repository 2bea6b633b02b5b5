#pragma once
// Partner tables: the parameter files read from a folder the user names,
// partner protect stages, rewards, skills and announcements, and the custom
// talk topics.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PartnerLevelParams {
    int32_t partnerId = 0;
    int32_t levels[111][25] = {};  // levels[n] for level n (1..110)
};

struct PartnerRelianceParams {
    int32_t key = 0;
    int32_t percent[25] = {};
    int32_t add[25] = {};
};

struct PartnerBonusParams {
    int32_t partnerId = 0;
    int32_t threshold = 0;
    int32_t bonus[25] = {};
};

class CPartnerParamContainer {
public:
    // Each reads one csv file below the folder (path of the file itself).
    // False when the file cannot be read or holds no row; the table is then
    // kept. The type, reliance and bonus tables are replaced, the level
    // table is added to.
    bool LoadTypeParams(const std::string& path);
    bool LoadRelianceParams(const std::string& path);
    bool LoadTalewindBonusParams(const std::string& path);
    bool LoadLevelParams(int32_t partnerId, const std::string& path);

    // The same on text already read.
    bool ParseTypeParams(const char* text, size_t size);
    bool ParseRelianceParams(const char* text, size_t size);
    bool ParseTalewindBonusParams(const char* text, size_t size);
    bool ParseLevelParams(int32_t partnerId, const char* text, size_t size);

    const PartnerLevelParams* FindLevelParams(int32_t partnerId) const;
    const PartnerRelianceParams* FindReliance(int32_t key) const;
    // The bonus of the greatest threshold not above the level, or null.
    const PartnerBonusParams* FindTalewindBonus(int32_t partnerId, int32_t level) const;
    // 0 when k0, k1 or k2 is absent; else the value under the greatest
    // column-3 key not above k3 (0 when every key is above it).
    int32_t GetTypeParam(int32_t k0, int32_t k1, int32_t k2, int32_t k3) const;
    static CPartnerParamContainer& Instance();

private:
    using TypeTable = std::map<int32_t, std::map<int32_t, std::map<int32_t, std::map<int32_t, int32_t>>>>;
    std::map<int32_t, PartnerLevelParams> levels_;
    std::map<int32_t, PartnerRelianceParams> reliance_;
    TypeTable types_;
    std::map<int32_t, std::map<int32_t, PartnerBonusParams>> bonuses_;
};

struct PartnerProtectEntry {
    int32_t id = 0;
    int32_t groupId = 0;
    int32_t order = 0;
    std::u16string name;
    std::u16string text;
    // Partner class, recommended level, member limit, reward id, the type
    // (combat NPC id) of the character the stage guards, and one more.
    int32_t values[6] = {};
    int32_t GuardedCombatNpc() const { return values[4]; }
};

struct PartnerProtectGroup {
    int32_t groupId = 0;
    std::map<int32_t, PartnerProtectEntry> entries;  // by order key
};

class CPartnerProtectContainer {
public:
    bool Load(const char* text, size_t size);
    // The first entry of the id over the groups in ascending id and their
    // entries in ascending order key.
    const PartnerProtectEntry* FindEntry(int32_t id) const;
    // The n-th group in ascending id, or null.
    const PartnerProtectGroup* GetGroupAt(int32_t n) const;
    // The group of a stage number, or null.
    const PartnerProtectGroup* FindGroup(int32_t stageNumber) const;
    int32_t GroupCount() const { return static_cast<int32_t>(groups_.size()); }
    static CPartnerProtectContainer& Instance();

private:
    std::map<int32_t, PartnerProtectGroup> groups_;
};

struct PartnerProtectReward {
    int32_t rewardId = 0;
    int32_t itemId = 0;
};

class CPartnerProtectRewardContainer {
public:
    bool Load(const char* text, size_t size);
    const PartnerProtectReward* Find(int32_t id) const;
    static CPartnerProtectRewardContainer& Instance();

private:
    std::map<int32_t, PartnerProtectReward> rows_;
};

struct PartnerProtectSkillLevel {
    int32_t level = 0;
    int32_t value3 = 0;
    int32_t value5 = 0;
};

struct PartnerProtectSkillEntry {
    int32_t key0 = 0, key1 = 0;
    int32_t maxLevel = 0, minLevel = 0;
    int32_t value4 = 0, value6 = 0;
    std::map<int32_t, PartnerProtectSkillLevel> levels;
};

class CPartnerProtectSkillContainer {
public:
    bool Load(const char* text, size_t size);
    const PartnerProtectSkillEntry* FindEntry(int32_t key0, int32_t key1) const;
    // Every entry in table order.
    const std::vector<PartnerProtectSkillEntry>& Entries() const { return rows_; }
    static CPartnerProtectSkillContainer& Instance();

private:
    std::vector<PartnerProtectSkillEntry> rows_;
};

struct PartnerProtectAnnounce {
    int32_t id = 0;
    std::u16string message;
    std::u16string notice;
    int32_t value = 0;
};

class CPartnerProtectAnnounceContainer {
public:
    bool Load(const char* text, size_t size);
    const PartnerProtectAnnounce* Find(int32_t id) const;
    static CPartnerProtectAnnounceContainer& Instance();

private:
    std::map<int32_t, PartnerProtectAnnounce> rows_;
};

struct PartnerTalkTopic {
    int32_t id = 0;
    int32_t number = 0;  // the count of topics before the row was stored
    std::u16string text;
};

struct PartnerTalkInfo {
    int32_t key = 0;
    std::vector<int32_t> values;
};

class CPartnerTalkContainer {
public:
    bool LoadIndex(const char* text, size_t size);
    bool LoadInfo(const char* text, size_t size);
    // The topic of an id (the custom talk index lists partner item ids).
    const PartnerTalkTopic* FindTopic(int32_t id) const;
    // The first topic in ascending id whose number is n.
    const PartnerTalkTopic* FindTopicByNumber(int32_t n) const;
    const PartnerTalkInfo* FindInfo(int32_t key) const;
    static CPartnerTalkContainer& Instance();

private:
    std::map<int32_t, PartnerTalkTopic> topics_;
    std::map<int32_t, PartnerTalkInfo> info_;
};
