#include "windows/golem/golem_search_list.h"

namespace {

MenuTexts& Menu() {
    static MenuTexts menu(kMenuItemColour, kGolemListMenuCommand, 1);
    return menu;
}

}  // namespace

void BuildGolemListMenu() { Menu().Fill("GAME_GOLEM_MENU_LIST_%d"); }

const MenuTexts& GetGolemListMenu() { return Menu(); }
