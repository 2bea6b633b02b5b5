#pragma once
// The golem purchase shop's category menu: eleven entries
// "GAME_GOLEM_CATEGORY_0" to "_10" with commands 1285..1295, filled once the
// text table is loaded. The set-up window itself is in golem_hock_windows.h.
class MenuTexts;
void BuildGolemHockCategoryMenu();
const MenuTexts& GetGolemHockCategoryMenu();
