#pragma once
// The recruitment board's type menu: the five list types "GAME_RECRUIT_TYPE_0"
// to "_4" with commands 1690..1694 (the answer less 1690 is the type less 1),
// filled once the text table is loaded. The board comes with its family.
#include <cstdint>

class MenuTexts;

constexpr int32_t kRecruitTypeFirstCommand = 1690;
constexpr int32_t kRecruitTypeCount = 5;

void InitRecruitTypeMenu();
const MenuTexts& GetRecruitTypeMenu();
