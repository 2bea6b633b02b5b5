#pragma once
// The minigame room set-up's type menu: the two game types, named by
// "GAME_MINIGAMEREC_TYPE_0" and "_1", commands 4680 and 4681; filled once the
// text table is loaded. The room windows that open it come with their family.
#include <cstdint>

class MenuTexts;

constexpr int32_t kMinigameTypeFirstCommand = 4680;
constexpr int32_t kMinigameTypes = 2;

void InitMinigameTypeMenu();
const MenuTexts& GetMinigameTypeMenu();
