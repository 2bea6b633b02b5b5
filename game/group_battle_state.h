#pragma once
// What the group battle windows keep that the field's transport-area marks
// read: the knight-war area id chosen for the map marks (0 or less for none;
// set by the knight war's area message) and whether a group battle is running
// (from the first war scores, which bring the groups' ids, until the knight
// war record is cleared; windows/war/knight_war.cpp). Main thread only.
#include <cstdint>

void SetKnightWarAreaId(int32_t id);
int32_t GetKnightWarAreaId();
void SetGroupBattleRunning(bool running);
bool IsGroupBattleRunning();
// Back to no area and no battle (character reset, tests).
void ResetGroupBattleState();
