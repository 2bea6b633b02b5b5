#pragma once
// What the mission windows show of the player's mission, worked out from
// the mission, step, monster, NPC and map tables without any control: the
// gauge, the remaining minutes, the step's target text, the description and
// the offered list's rows. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "chara/mission_state.h"
#include "windows/guide/quest_text.h"

struct MissionInfoEntry;
struct MissionStepEntry;


// The mission table's fields as the windows read them.
int32_t MissionTimeLimit(const MissionInfoEntry& row);   // minutes
int32_t MissionEntryCount(const MissionInfoEntry& row);  // entry items asked
int32_t MissionClientNpc(const MissionInfoEntry& row);
int32_t MissionReportNpc(const MissionInfoEntry& row);
const std::u16string& MissionTitle(const MissionInfoEntry& row);
const std::u16string& MissionDescription(const MissionInfoEntry& row);

// Takes a step of the mission (6663, 6664): ids, step, progress and the
// gauge, the sum of the weights of the steps before this one.
void TakeMissionStep(MissionState& m, int32_t missionId, int32_t step, const std::vector<int32_t>& progress);
int32_t MissionGaugeBefore(int32_t missionId, int32_t step);

// Whole minutes of a remaining time, a started minute counted: 90 s is 2,
// 3600 s is 60, a day and a minute 1441.
int32_t MissionRemainingMinutes(int64_t remainingSeconds);
// Seconds left of the step at the tick now (negative once past).
int64_t MissionRemainingSeconds(const MissionState& m, uint32_t now);

// The description with "$R" as line breaks, filled into "{IMFO}".
QuestTextBlock MissionContentText(const MissionInfoEntry& row);
// The step's targets: NPCs still to visit or monsters still to defeat.
QuestTextBlock MissionTargetText(const MissionStepEntry& step, const std::array<int32_t, 3>& progress);
// The closing text of a finished mission: success names the report NPC,
// failure the client (the request template when there is none).
QuestTextBlock MissionEndText(const MissionInfoEntry& row, bool success);

// The entry items the player holds (item stores 2 to 5).
int32_t MissionEntryItemsHeld(int32_t itemId);

struct MissionListRow {
    int32_t offerIndex = 0;  // into MissionState::offered
    int32_t missionId = 0;
    std::u16string text;
    uint32_t colour = 0;
    bool affordable = false;
};
// One row per offered mission that has a table row, dark grey while the
// entry items held are fewer than it asks.
std::vector<MissionListRow> BuildMissionListRows(const std::vector<int32_t>& offered, int32_t itemsHeld);
