#pragma once
// The hover target among the characters the manager lists under the mouse:
// the action mode decides what may be targeted.
#include <cstdint>

class CCharaMngForCli;

// The first listed character the skill may target, by the kinds its
// record's target flags name; 0 when none or the skill has no record.
int32_t FindHoverTargetForSkill(const CCharaMngForCli& manager, int32_t skillId, int32_t level);
// The hover target the current action mode allows among the listed
// characters: -1 none (no own player, nothing listed, the own player out of
// body, or a mode that targets no character), 0 when what is listed may not
// be targeted.
int32_t ChooseHoverTargetId(const CCharaMngForCli& manager);
