/*
 * Loads partner parameters, protect groups, rewards, skills, announcements and talk topics from
 * CSV text and answers lookups on them. Whole-table loads build a local table and move it into the
 * member only on success, so a failed load leaves the earlier data in place. Level parameters are
 * the exception: they arrive in one file per partner and are written straight into the shared map.
 * Some parameter lookups take the nearest lower key instead of an exact one. Pointers returned by
 * the finds lead into these tables and must not be kept across a reload.
 */
#include "data/partner_tables.h"

#include <algorithm>

#include "data/table_decl.h"
#include "platform/os/file_system.h"

namespace {

// Level rows outside 1 to 110 are skipped, which also keeps the level index in range.
constexpr int32_t kMaxPartnerLevel = 110;

// Columns of the 25 level values by index.
constexpr int32_t kLevelColumns[25] = {1,  2,  3,  4,  5,  6,  7,  8,  13, 14, 9,  11, 16,
                                       17, 19, 20, 21, 22, 23, 10, 12, 15, 18, 24, 25};
// Columns of the bonus values by index; -1 stays 0.
constexpr int32_t kBonusColumns[25] = {-1, 3,  4,  5,  6,  7,  8,  9,  12, 13, 10, 11, 15,
                                       16, 18, 19, -1, -1, -1, -1, -1, 14, 17, -1, -1};

// Reads the whole file; the parameter files live outside the data archives.
template <typename Parse>
bool ReadAndParse(const std::string& path, Parse parse) {
    // Holds the text for the whole parse, since the parser is given a pointer into it. An
    // unreadable file and a failed parse both return false, so the caller cannot tell them apart.
    std::string bytes;
    if (platform::ReadWholeFile(path, bytes) != platform::ReadStatus::Ok) return false;
    return parse(bytes.data(), bytes.size());
}

// The entry with the greatest key not above the limit, or null.
template <typename Map>
const typename Map::mapped_type* FindFloor(const Map& map, int32_t limit) {
    // upper_bound finds the first key above the limit, and the entry before it is the answer. With
    // keys 10, 20 and 30, a limit of 25 gives the entry of 20, 30 gives that of 30, and 5 gives
    // null. An empty map also gives null, because its begin and end are equal.
    auto it = map.upper_bound(limit);
    if (it == map.begin()) return nullptr;
    return &std::prev(it)->second;
}

}  // namespace

// The Load functions for parameters only read a file and pass its bytes on; the matching Parse
// function does the work and can be called directly with text already in memory.
bool CPartnerParamContainer::LoadTypeParams(const std::string& path) {
    return ReadAndParse(path, [&](const char* t, size_t n) { return ParseTypeParams(t, n); });
}
bool CPartnerParamContainer::LoadRelianceParams(const std::string& path) {
    return ReadAndParse(path, [&](const char* t, size_t n) { return ParseRelianceParams(t, n); });
}
bool CPartnerParamContainer::LoadTalewindBonusParams(const std::string& path) {
    return ReadAndParse(path, [&](const char* t, size_t n) { return ParseTalewindBonusParams(t, n); });
}
bool CPartnerParamContainer::LoadLevelParams(int32_t partnerId, const std::string& path) {
    return ReadAndParse(path, [&](const char* t, size_t n) { return ParseLevelParams(partnerId, t, n); });
}

bool CPartnerParamContainer::ParseTypeParams(const char* text, size_t size) {
    TypeTable types;
    if (!ReadTableRows(text, size, TableLayout{"partner_type_param.csv"}, [&](const TableRow& r) {
            // Columns 0 to 3 are nested keys and column 4 is the value. Missing inner maps are
            // created on the way, and a later row with the same four keys replaces the value.
            types[r.Int(0)][r.Int(1)][r.Int(2)].insert_or_assign(r.Int(3), r.Int(4));
        })) {
        return false;
    }
    types_ = std::move(types);
    return true;
}

bool CPartnerParamContainer::ParseRelianceParams(const char* text, size_t size) {
    std::map<int32_t, PartnerRelianceParams> reliance;
    if (!LoadKeyedTable(reliance, &PartnerRelianceParams::key, TableLayout{"partner_reliance_param.csv"}, text, size,
                        [](const TableRow& r) {
                            PartnerRelianceParams p;
                            p.key = r.Int(0);
                            // Indexes run from 1 to 18, with the percentages in columns 2 to 19
                            // and the additions in columns 20 to 37. Index 1 thus reads columns 2
                            // and 20, and index 18 reads 19 and 37. Column 1 is not read.
                            for (int32_t i = 1; i <= 18; ++i) {
                                p.percent[i] = r.Int(1 + i);
                                p.add[i] = r.Int(19 + i);
                            }
                            return std::optional(p);
                        })) {
        return false;
    }
    reliance_ = std::move(reliance);
    return true;
}

bool CPartnerParamContainer::ParseTalewindBonusParams(const char* text, size_t size) {
    std::map<int32_t, std::map<int32_t, PartnerBonusParams>> bonuses;
    if (!ReadTableRows(text, size, TableLayout{"partner_talewind_bonus_param.csv"}, [&](const TableRow& r) {
            PartnerBonusParams p;
            p.partnerId = r.Int(0);
            p.threshold = r.Int(2);
            // The table maps a bonus index to its column: index 7 reads column 9, index 8 reads
            // column 12, and index 16 has no column and is set to 0.
            for (size_t i = 0; i < std::size(kBonusColumns); ++i) p.bonus[i] = kBonusColumns[i] < 0 ? 0 : r.Int(kBonusColumns[i]);
            // Rows are grouped by partner and then keyed by threshold, which keeps them sorted for
            // the floor search in FindTalewindBonus. A repeated threshold keeps the later row.
            bonuses[p.partnerId].insert_or_assign(p.threshold, p);
        })) {
        return false;
    }
    bonuses_ = std::move(bonuses);
    return true;
}

// Adds to levels_ without clearing it, so files for different partners can be loaded one after
// another. Loading a partner again overwrites the levels found in the new text and keeps the
// others.
bool CPartnerParamContainer::ParseLevelParams(int32_t partnerId, const char* text, size_t size) {
    return ReadTableRows(text, size, TableLayout{"partner_param.csv"}, [&](const TableRow& r) {
        const int32_t level = r.Int(0);
        if (level < 1 || level > kMaxPartnerLevel) return;
        // Reached only for a row with a valid level, so a text without one creates no record for
        // the partner.
        PartnerLevelParams& p = levels_[partnerId];
        p.partnerId = partnerId;
        // Values are stored in index order, not column order: index 8 comes from column 13 and
        // index 10 from column 9. Code that reads the array must use these indexes.
        for (size_t i = 0; i < std::size(kLevelColumns); ++i) p.levels[level][i] = r.Int(kLevelColumns[i]);
    });
}

const PartnerLevelParams* CPartnerParamContainer::FindLevelParams(int32_t partnerId) const {
    return FindIntKeyRecord(levels_, partnerId);
}

const PartnerRelianceParams* CPartnerParamContainer::FindReliance(int32_t key) const {
    return FindIntKeyRecord(reliance_, key);
}

// Picks the bonus with the highest threshold the level has reached. With thresholds 10 and 50,
// level 49 gets the row of 10, level 50 the row of 50, and level 9 gets null.
const PartnerBonusParams* CPartnerParamContainer::FindTalewindBonus(int32_t partnerId, int32_t level) const {
    const auto* thresholds = FindIntKeyRecord(bonuses_, partnerId);
    return thresholds ? FindFloor(*thresholds, level) : nullptr;
}

// The first three keys must match exactly, while the last takes the greatest stored key not above
// k3. A miss at any step gives 0, which looks the same as a stored 0.
int32_t CPartnerParamContainer::GetTypeParam(int32_t k0, int32_t k1, int32_t k2, int32_t k3) const {
    const auto* a = FindIntKeyRecord(types_, k0);
    const auto* b = a ? FindIntKeyRecord(*a, k1) : nullptr;
    const auto* c = b ? FindIntKeyRecord(*b, k2) : nullptr;
    const int32_t* value = c ? FindFloor(*c, k3) : nullptr;
    return value ? *value : 0;
}

CPartnerParamContainer& CPartnerParamContainer::Instance() {
    static CPartnerParamContainer instance;
    return instance;
}

bool CPartnerProtectContainer::Load(const char* text, size_t size) {
    std::map<int32_t, PartnerProtectGroup> groups;
    if (!ReadTableRows(text, size, TableLayout{"partner_protect_info.csv"}, [&](const TableRow& r) {
            PartnerProtectEntry e;
            e.id = r.Int(0);
            e.groupId = r.Int(1);
            e.order = r.Int(2);
            e.name = r.Text(3);
            e.text = r.TextWithBreaks(4);
            ReadIntColumns(r, e.values, 5);
            // The first row of a group creates it; later rows with the same group id join it
            // wherever they stand in the file.
            PartnerProtectGroup& g = groups[e.groupId];
            g.groupId = e.groupId;
            g.entries.emplace(e.order, std::move(e));
        })) {
        return false;
    }
    groups_ = std::move(groups);
    return true;
}

// Entry ids are not keys of either map, so the groups are walked in ascending id until an entry
// matches.
const PartnerProtectEntry* CPartnerProtectContainer::FindEntry(int32_t id) const {
    for (const auto& [groupId, group] : groups_) {
        for (const auto& [order, entry] : group.entries) {
            if (entry.id == id) return &entry;
        }
    }
    return nullptr;
}

// Here n is a position in ascending group id, not an id: with groups 3, 7 and 9, position 1 is
// group 7. The range is checked first because stepping past the end of the map is undefined.
const PartnerProtectGroup* CPartnerProtectContainer::GetGroupAt(int32_t n) const {
    if (n < 0 || static_cast<size_t>(n) >= groups_.size()) return nullptr;
    return &std::next(groups_.begin(), n)->second;
}

// The stage number is used directly as the group id, unlike the position GetGroupAt takes.
const PartnerProtectGroup* CPartnerProtectContainer::FindGroup(int32_t stageNumber) const {
    const auto found = groups_.find(stageNumber);
    return found != groups_.end() ? &found->second : nullptr;
}

CPartnerProtectContainer& CPartnerProtectContainer::Instance() {
    static CPartnerProtectContainer instance;
    return instance;
}

bool CPartnerProtectRewardContainer::Load(const char* text, size_t size) {
    std::map<int32_t, PartnerProtectReward> rows;
    if (!LoadKeyedTable(rows, &PartnerProtectReward::rewardId, TableLayout{"partner_protect_reward.csv"}, text, size,
                        [](const TableRow& r) { return std::optional(PartnerProtectReward{r.Int(0), r.Int(1)}); })) {
        return false;
    }
    rows_ = std::move(rows);
    return true;
}

const PartnerProtectReward* CPartnerProtectRewardContainer::Find(int32_t id) const {
    return FindIntKeyRecord(rows_, id);
}

CPartnerProtectRewardContainer& CPartnerProtectRewardContainer::Instance() {
    static CPartnerProtectRewardContainer instance;
    return instance;
}

bool CPartnerProtectSkillContainer::Load(const char* text, size_t size) {
    std::vector<PartnerProtectSkillEntry> rows;
    if (!ReadTableRows(text, size, TableLayout{"partner_protect_skill_learn.csv"}, [&](const TableRow& r) {
            const int32_t key0 = r.Int(0), key1 = r.Int(1), level = r.Int(2);
            const PartnerProtectSkillLevel record{level, r.Int(3), r.Int(5)};
            // Rows that share both keys are levels of one skill and are merged into one entry.
            // Entries stay in the order in which their first row appeared.
            auto it = std::find_if(rows.begin(), rows.end(), [&](const PartnerProtectSkillEntry& e) {
                return e.key0 == key0 && e.key1 == key1;
            });
            if (it == rows.end()) {
                // The first row sets both level bounds to its own level, giving the later max and
                // min a real starting point: levels 3, 1, 5 end as 1 to 5. Columns 4 and 6 are
                // taken from this row only, so later rows cannot change them.
                PartnerProtectSkillEntry e{key0, key1, level, level, r.Int(4), r.Int(6), {}};
                e.levels.emplace(level, record);
                rows.push_back(std::move(e));
                // Needed because the iterator is the end position and push_back may have moved the
                // storage, so the merge below must not run.
                return;
            }
            it->maxLevel = std::max(it->maxLevel, level);
            it->minLevel = std::min(it->minLevel, level);
            it->levels.emplace(level, record);
        })) {
        return false;
    }
    rows_ = std::move(rows);
    return true;
}

// Both keys must match. The pointer leads into a vector that the next successful Load replaces.
const PartnerProtectSkillEntry* CPartnerProtectSkillContainer::FindEntry(int32_t key0, int32_t key1) const {
    for (const PartnerProtectSkillEntry& e : rows_) {
        if (e.key0 == key0 && e.key1 == key1) return &e;
    }
    return nullptr;
}

CPartnerProtectSkillContainer& CPartnerProtectSkillContainer::Instance() {
    static CPartnerProtectSkillContainer instance;
    return instance;
}

bool CPartnerProtectAnnounceContainer::Load(const char* text, size_t size) {
    std::map<int32_t, PartnerProtectAnnounce> rows;
    // Unlike the reward table, this one uses the first-wins loader, so an earlier row is kept when
    // an id repeats.
    if (!LoadKeyedTableFirstWins(rows, &PartnerProtectAnnounce::id, TableLayout{"partner_protect_announce.csv"}, text,
                                 size, [](const TableRow& r) {
                                     return std::optional(
                                         PartnerProtectAnnounce{r.Int(0), r.Text(1), r.Text(2), r.Int(3)});
                                 })) {
        return false;
    }
    rows_ = std::move(rows);
    return true;
}

const PartnerProtectAnnounce* CPartnerProtectAnnounceContainer::Find(int32_t id) const {
    return FindIntKeyRecord(rows_, id);
}

CPartnerProtectAnnounceContainer& CPartnerProtectAnnounceContainer::Instance() {
    static CPartnerProtectAnnounceContainer instance;
    return instance;
}

bool CPartnerTalkContainer::LoadIndex(const char* text, size_t size) {
    std::map<int32_t, PartnerTalkTopic> topics;
    if (!ReadTableRows(text, size, TableLayout{"partner_talk_custom_index.csv"}, [&](const TableRow& r) {
            const int32_t id = r.Int(0);
            // Taken before the insert, so the first topic gets number 0. Topics in file order 40,
            // 10, 25 are numbered 0, 1 and 2, although the map itself runs 10, 25, 40.
            const auto number = static_cast<int32_t>(topics.size());
            topics.insert_or_assign(id, PartnerTalkTopic{id, number, r.Text(1)});
        })) {
        return false;
    }
    topics_ = std::move(topics);
    return true;
}

bool CPartnerTalkContainer::LoadInfo(const char* text, size_t size) {
    std::map<int32_t, PartnerTalkInfo> info;
    if (!ReadTableRows(text, size, TableLayout{"partner_talk_custom_info.csv"}, [&](const TableRow& r) {
            PartnerTalkInfo i{r.Int(0), {}};
            // Rows may differ in length: all columns after the key are kept, so values[0] is
            // column 1 and a row with only a key has an empty list. Check the size before
            // indexing.
            for (int32_t k = 1; k < r.ColumnCount(); ++k) i.values.push_back(r.Int(k));
            info.insert_or_assign(i.key, std::move(i));
        })) {
        return false;
    }
    info_ = std::move(info);
    return true;
}

// The number records the place in the file and is not the map key, so it needs a scan; FindTopic
// takes the id instead.
const PartnerTalkTopic* CPartnerTalkContainer::FindTopicByNumber(int32_t n) const {
    for (const auto& [id, topic] : topics_) {
        if (topic.number == n) return &topic;
    }
    return nullptr;
}

const PartnerTalkTopic* CPartnerTalkContainer::FindTopic(int32_t id) const { return FindIntKeyRecord(topics_, id); }

const PartnerTalkInfo* CPartnerTalkContainer::FindInfo(int32_t key) const { return FindIntKeyRecord(info_, key); }

CPartnerTalkContainer& CPartnerTalkContainer::Instance() {
    static CPartnerTalkContainer instance;
    return instance;
}
