#pragma once
// What the world map marks for the own quest and the current mission: the
// maps whose places blink, and the lines an area's tooltip adds under the
// area's name. Plain rules over the quest, mission, NPC, monster and map
// tables; the window draws and shows them.
#include <cstdint>
#include <string>
#include <vector>

#include "chara/mission_state.h"
#include "chara/quest_state.h"

// The maps the own quest marks, each once: a running (or previewed)
// subjugation its three target maps, a transport the sender's and the
// receiver's maps; a quest to report or to take back the client's map.
std::vector<int32_t> WorldMapQuestMaps(const QuestState& quest);
// The map the current mission marks, 0 for none: the step's target map
// while it runs or is previewed, the report NPC's map after a success, the
// client's map after a failure.
int32_t WorldMapMissionMap(const MissionState& mission);

// Whether a map lies in the area of a tooltip key (its linked map counted).
bool WorldMapAreaHolds(int32_t keyMap, int32_t mapId);
// The tooltip of an area: its name, then the quest's and the mission's
// lines for the area, each on a line of its own; cut at 255 characters.
std::u16string WorldMapAreaTip(int32_t keyMap, const std::u16string& areaName, const QuestState& quest,
                               const MissionState& mission);
