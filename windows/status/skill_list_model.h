#pragma once
// The skill window's model: which skill tables get a tab, the entries of the
// shown table (learned, learnable and not yet learnable skills) with the
// level chosen for each, the skill-point gauge, the list layout's width and
// the levels kept across rebuilds. Plain data; the window draws it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct LearnedSkillTable;
struct SkillEffectRecord;

constexpr int32_t kSkillTableCount = 9;
constexpr int32_t kSkillTabsPerPage = 7;

// Learned skills with levels of their own above 1 keep the level the player
// chose; the map is kept across rebuilds and window openings.
using SkillLevelMap = std::map<int32_t, int8_t>;

struct SkillListEntry {
    int32_t skillId = 0;
    int8_t selectedLevel = 0;  // 1..learned for a learned skill, else 0
    int8_t learnedLevel = 0;   // 0: not learned
    uint8_t canRaise = 0;      // the learn / level-up button is enabled
    uint8_t showRaise = 0;     // the learn / level-up button shows
};

// The tables shown as tabs, in tab order, with their picture index.
struct SkillTabs {
    std::array<int32_t, kSkillTableCount> tables{};  // -1 past count
    std::array<int32_t, kSkillTableCount> images{};
    int32_t count = 0;
    int32_t pageCount = 1;
};

struct SkillTabInput {
    int32_t jobId = 0;
    bool isDem = false;
    bool isAdvanced = false;  // a second or third tier job
    bool isThirdTier = false;
    bool isJoker = false;
    bool hasJointJob = false;
    bool hasDualJob = false;
    bool hasBookPages = false;
};
SkillTabs BuildSkillTabs(const SkillTabInput& in);
// The tab input of a job: tiers, joker and book pages as the window sees them.
SkillTabInput SkillTabInputOf(int32_t jobId, bool isDem, bool hasJointJob, bool hasDualJob, bool hasBookPages);

// The tabs on a page: seven on every page but the last.
int32_t SkillTabsOnPage(const SkillTabs& tabs, int32_t page);
// The list layout's width: 340 for fewer than six tabs, else 66 per tab and
// 17, plus 20 per visible page button.
int32_t SkillListLayoutWidth(int32_t tabsOnPage, int32_t pageButtons);

// What the list is built from.
struct SkillListInput {
    const LearnedSkillTable* skills = nullptr;
    int32_t currentTable = 0;
    bool listLayout = true;
    bool isDem = false;
    int32_t jobId = 0;
    int32_t jobMode = 0;
    int32_t baseLevel = 0;
    int32_t jobLevel = 0;  // of the current table
    int32_t points = 0;    // in thirds, of the current table
};
// 0..7: the job's tier (0 plain, 2 second, 4 third, 6 third with a dual
// job) plus 1 with a joint job.
int32_t SkillJobMode(int32_t jobId, bool hasJointJob, bool hasDualJob);

// The entries of the table (or of every table in the grid layout), in the
// window's order; levels chosen before come from the map, which learns the
// new ones.
std::vector<SkillListEntry> BuildSkillEntries(const SkillListInput& in, SkillLevelMap& selected);
// Adds one entry as the window does (learned <= 0 only in the list layout).
void AddSkillListEntry(std::vector<SkillListEntry>& out, SkillLevelMap& selected, bool listLayout, int32_t skillId,
                       int32_t learned, bool canRaise, bool showRaise, bool selectable);
// The level of a skill can be chosen: an active skill without flag 0x400.
bool SkillLevelSelectable(const SkillEffectRecord& record);

// The gauge: whole points, and the two pips of the thirds.
struct SkillPointGauge {
    int32_t whole = 0;
    bool wholeLit = false;
    std::array<bool, 2> pips{};
};
SkillPointGauge SkillPointsGauge(int32_t thirds);

// A learned skill that rose keeps its chosen level the same distance below
// the learned one; known learns the new learned levels.
void TrackLearnedSkillLevels(const LearnedSkillTable& skills, int32_t table, SkillLevelMap& known,
                             SkillLevelMap& selected);

// The text keys of the weapons a mask names, in the window's order (the
// short weapons as one entry when all of 0x383E are set).
std::vector<const char*> SkillWeaponKeys(uint32_t mask);

// The description's lines: "$R" breaks a line, and a piece wider than the
// box is cut where fits(piece) says, one character before, at least one
// character per line. fits answers how many leading characters fit.
std::vector<std::u16string> WrapSkillDescription(const std::u16string& text,
                                                 const std::function<int32_t(const std::u16string&)>& fits);
