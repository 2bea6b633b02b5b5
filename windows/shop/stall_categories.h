#pragma once
// The stall set-up window's category menu list: the ten texts
// "GAME_GOLEM_CATEGORY_0" to "_9", built once the text table is loaded. The
// window that opens the menu comes with its family.
#include <cstdint>

constexpr int32_t kStallCategoryCount = 10;

void BuildStallCategoryNames();
// Empty for a category out of range.
const char16_t* GetStallCategoryName(int32_t category);
