#pragma once
// The dual job window's rules without controls: the dual jobs of the table
// with their skill lists for a job level, which job a list row selects, the
// detail text's line breaks, what a skill row shows and the list of chosen
// skills (at most ten). Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DualSkillRecord;

constexpr int32_t kDualJobPairs = 12;
constexpr int32_t kDualJobChoices = 10;
constexpr int32_t kDualJobSkillTabs = 4;

struct DualJobPair {
    int32_t jobId = 0;  // the low byte of the id sent
    int8_t level = 0;   // above 0: learned
};

struct DualJobSkillRow {
    int32_t skillId = 0;
    uint8_t level = 0;     // the skill level the job level allows, 0..10
    uint8_t maxLevel = 0;  // the levels the learning table defines
    int32_t nextJobLevel = 0;  // the job level of the next skill level; 0 none defined, -1 all ten allowed
};

struct DualJobChoice {
    int32_t skillId = 0;
    uint8_t level = 0;
    bool operator==(const DualJobChoice&) const = default;
};

struct DualJobEntry {
    int32_t id = 0;
    std::u16string name;
    std::u16string detail;  // "$R" breaks lines
    int32_t tabCount = 0;   // the positive job ids of the job line
    std::array<std::vector<DualJobSkillRow>, kDualJobSkillTabs> tabs;
};

// What the open message sets; it outlives the window's controls.
struct DualJobState {
    int32_t currentJob = -1;
    int32_t mode = -1;  // 0 learn, 1 change, 2 change with one learned job
    std::array<DualJobPair, kDualJobPairs> pairs{};
    std::array<int16_t, kDualJobChoices> chosenIds{};
    std::array<int16_t, kDualJobChoices> serverSkills{};

    DualJobState() { Reset(); }
    void Reset();
    int32_t LearnedCount() const;
};

// One entry per dual job of the table (ids of 0 or less left out), in id order.
std::vector<DualJobEntry> BuildDualJobEntries();
// The skill tab of a job id: its last digit 1, 3, 5, 7 give tabs 0..3, any other 0.
int32_t DualJobSkillTab(int32_t jobId);
// The leading required levels of the row that a job level reaches (at most 10).
int32_t DualJobReachedLevels(const DualSkillRecord& row, int32_t jobLevel);
// Fills the four lists of entry j from the learning table for the job's
// level (a level of 0 counts as 1 in learn mode); rows of a dual job outside
// the entries and skills without a record are left out.
void BuildDualJobSkillLists(std::vector<DualJobEntry>& entries, int32_t j, const DualJobState& state);
// The entry a list row selects (-1: no row selected). In the change modes the
// rows are the learned jobs only; -1 when nothing can be selected.
int32_t DualJobSelectedIndex(const DualJobState& state, int32_t selectedRow, const std::vector<DualJobEntry>& entries);
// The detail text for a static of that many lines: "$R" segments longer than
// 32 characters are broken while the static holds one to three lines.
std::u16string WrapDualJobDetail(const std::u16string& text, int32_t lines);

// A skill row's look: the level texts, the "next" text key and its number,
// the colour entries of the texts and of the maximum.
struct DualJobRowLook {
    std::u16string level;
    std::u16string maxLevel;
    const char* nextKey = "";
    int32_t nextValue = 0;
    int32_t colour = 82;
    int32_t maxColour = 82;
    bool draggable = false;
};
DualJobRowLook DualJobSkillRowLook(const DualJobSkillRow& row, int32_t recordMaxLevel);

enum class DualJobChoiceResult { kAdded, kRemoved, kFull };
// A skill already chosen is removed instead; the eleventh is refused.
DualJobChoiceResult AddDualJobChoice(std::vector<DualJobChoice>& chosen, int32_t skillId, uint8_t level);
bool RemoveDualJobChoice(std::vector<DualJobChoice>& chosen, int32_t skillId);
// The current job's server skills with their levels for the job's level.
std::vector<DualJobChoice> DualJobServerChoices(const DualJobState& state, int32_t jobLevel);
