#pragma once
// The golem shop manager's open flag, handed to the quit confirmation window,
// and the sell shop's category menu.
#include <cstdint>

bool IsGolemShopOpen();
void SetGolemShopOpen(bool open);

// Golem shop categories 0..10: "GAME_GOLEM_CATEGORY_%d", menu commands
// 1285 + category.
constexpr int32_t kGolemCategoryCount = 11;
constexpr int32_t kGolemCategoryFirstCommand = 1285;

// The sell shop's category menu, filled once the text table is loaded.
class MenuTexts;
void BuildGolemCategoryMenu();
const MenuTexts& GetGolemCategoryMenu();
