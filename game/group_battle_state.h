#pragma once
// What the group battle windows keep that the field's transport-area marks
// read (least version: the windows themselves come with the knight war
// windows, which set these): the knight-war area id chosen for the map marks
// (0 or less for none) and whether a group battle is running. Main thread
// only.
#include <cstdint>

void SetKnightWarAreaId(int32_t id);
int32_t GetKnightWarAreaId();
void SetGroupBattleRunning(bool running);
bool IsGroupBattleRunning();
// Back to no area and no battle (character reset, tests).
void ResetGroupBattleState();
