#pragma once
// The sell shop's category menu, and the golem shop's open flag (kept in
// the game layer, which the quit confirmation reads).
#include <cstdint>

#include "game/golem_shop_state.h"

// Golem shop categories 0..10: "GAME_GOLEM_CATEGORY_%d", menu commands
// 1285 + category.
constexpr int32_t kGolemCategoryCount = 11;
constexpr int32_t kGolemCategoryFirstCommand = 1285;

// The sell shop's category menu, filled once the text table is loaded.
class MenuTexts;
void BuildGolemCategoryMenu();
const MenuTexts& GetGolemCategoryMenu();
