#pragma once
// The skill window's target texts: by target type (1 self, 2 one target,
// 3 hybrid, 4 a place; type 0 has none) and area 0..11, built once the text
// table is loaded. The skill information windows read them.
#include <cstdint>

constexpr int32_t kSkillTargetTypes = 5;
constexpr int32_t kSkillTargetAreas = 12;

void BuildSkillTargetTexts();
// Empty for type 0 and for a type or area out of range.
const char16_t* GetSkillTargetText(int32_t type, int32_t area);
