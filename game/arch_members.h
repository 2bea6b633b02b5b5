#pragma once
// The arch stage of the own player and of the members (ancient arch
// messages 8109 and 8111), kept with the member lists. Least version: the
// stages by character id; the member windows read them when they come.
#include <cstdint>
#include <map>

void SetOwnArchStage(int32_t stageIndex);
int32_t GetOwnArchStage();
void SetMemberArchStage(uint32_t characterId, int32_t stageIndex);
// -1 for a member without a stage.
int32_t GetMemberArchStage(uint32_t characterId);
void ResetArchStages();
