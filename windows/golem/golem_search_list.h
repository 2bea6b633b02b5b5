#pragma once
// The golem search list's menu: its one entry ("GAME_GOLEM_MENU_LIST_0",
// command 1303), filled once the text table is loaded. The window itself
// comes with its family.
#include "ui/framework/menu_texts.h"

constexpr int32_t kGolemListMenuCommand = 1303;

void BuildGolemListMenu();
const MenuTexts& GetGolemListMenu();
