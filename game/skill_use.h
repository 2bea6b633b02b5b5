#pragma once
// Skill and item use in two steps: the start checks the rules and picks how
// the target is chosen (at once, or a target-choosing action mode with the
// icon on the cursor); the second step, on a target click or on arrival
// next to the target, tests range and line of sight and sends the use, or
// walks closer first with the use reserved.
#include <cstdint>

bool TryUseSkill(int32_t skillId, int32_t level);
bool UseSkillOnCharacter(int32_t targetId);
bool UseSkillOnGround(int32_t cellX, int32_t cellY);
// 0 when nothing started, 1 when the use was sent or a target mode began.
int32_t StartItemUse(int32_t serial);
bool UseItemOnCharacter(int32_t targetId);
bool UseItemOnGround(int32_t cellX, int32_t cellY);
// The own player's skill variant for its weapon and learned skills.
int32_t ResolveSkillVariant(int32_t skillId);
