#pragma once
// What the quest windows show of a quest record, worked out from the quest,
// target, monster, item and NPC tables without any control: the goal text's
// blocks (a text-table template with its braced fields filled), the reward
// lines, the quest list's rows under a kind filter and the preview record of
// an offered quest.
#include <cstdint>
#include <string>
#include <vector>

#include "chara/quest_state.h"

struct QuestRecord;
struct QuestDetailRecord;

// Colours of filled template fields.
inline constexpr uint32_t kQuestPlaceColour = 0xFF1CEA3C;
inline constexpr uint32_t kQuestPersonColour = 0xFFFF5454;
inline constexpr uint32_t kQuestItemColour = 0xFFFFED00;

struct QuestTextField {
    std::u16string name;  // without the braces
    std::u16string value;
    uint32_t colour = 0;
};

// One text of the goal: a template and the values of its fields.
struct QuestTextBlock {
    std::u16string templ;
    std::vector<QuestTextField> fields;
    bool Empty() const { return templ.empty(); }
    // The template with every field replaced (line feeds kept).
    std::u16string Plain() const;
};

// One condition line: its text and what stands beside it.
struct QuestGoalLine {
    QuestTextBlock text;
    int32_t monsterId = 0;  // subjugation: the guide button's monster
    bool button = false;    // subjugation: the monster has a table row
    int32_t itemId = 0;     // gathering and transport: the icon's item
};

struct QuestGoalText {
    int32_t kind = 0;  // the quest kind the text was laid out for; 0 none
    QuestTextBlock main;
    QuestTextBlock second;  // transport: who receives the goods
    int32_t placeLines = 0;  // subjugation: place names in the main text
    std::vector<QuestGoalLine> lines;
};

// The goal text of the record (empty for state 0, kinds 3 and 5, state 3,
// and a quest without a quest row).
QuestGoalText BuildQuestGoalText(const QuestState& state);

// "%d" of the remaining amount when least and most are equal, else
// "GAME_QUEST_COND_BETWEEN" with least and most.
std::u16string QuestCountText(int32_t least, int32_t most, int32_t current);

struct QuestRewardLine {
    std::u16string label;
    std::u16string value;
};
struct QuestRewardText {
    std::vector<QuestRewardLine> lines;  // experience, job experience, gold, material, EP, CP as shown
    bool item = false;
    int32_t itemId = 0;  // the icon's item; below 1 none
    std::u16string itemLabel;
    std::u16string itemText;
};
// Nothing for states 0 and 3 or without a quest or target row.
QuestRewardText BuildQuestRewardText(const QuestState& state);

// The time limit text: "GAME_QUEST_TITLE_LIMIT_INF" below 0, else
// "GAME_QUEST_LIMIT_TIME" with the minutes.
std::u16string QuestLimitText(int32_t minutes);

// Kind filters of the quest list: 0 all, 1 subjugation, 2 gathering, 3 transport.
bool QuestPassesFilter(int32_t kind, int32_t filter);

struct QuestListRow {
    int32_t questId = 0;
    std::u16string text;
    uint32_t colour = 0;
};
// The rows of the offered quests under the filter; each offer's row number
// is set (-1 for the quests left out).
std::vector<QuestListRow> BuildQuestListRows(std::vector<QuestOffer>& offers, int32_t filter, int32_t ownLevel);
// The colour of a quest's row for the level difference own - quest (8-bit).
uint32_t QuestLevelColour(int32_t ownLevel, int32_t questLevel);
// The quest id of a list row, -1 when no offer shows there.
int32_t QuestIdOfRow(const std::vector<QuestOffer>& offers, int32_t row);

// The preview record of an offered quest: state 4, the task from the quest
// and target rows, points, adjust time and the kept value from the current
// record. The state stays 0 without a quest row.
QuestState BuildQuestPreview(int32_t questId, const QuestState& current);

// The picture of a quest kind (0 none) and of a record state.
int32_t QuestKindPicture(int32_t kind);
int32_t QuestStatePicture(uint8_t state);

// The quest's level and the quest points it uses (quest table).
int32_t QuestLevel(const QuestRecord& row);
int32_t QuestPointsUsed(const QuestRecord& row);
// The rewards of a target row (its experience, job experience and gold).
int32_t QuestRowExperience(const QuestDetailRecord& row);
int32_t QuestRowJobExperience(const QuestDetailRecord& row);
int32_t QuestRowGold(const QuestDetailRecord& row);
