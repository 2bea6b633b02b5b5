#include "windows/golem/golem_shop.h"

#include "ui/framework/menu_texts.h"

namespace {

bool g_open = false;

MenuTexts& CategoryMenu() {
    static MenuTexts menu(kMenuItemColour, kGolemCategoryFirstCommand, kGolemCategoryCount);
    return menu;
}

}  // namespace

bool IsGolemShopOpen() { return g_open; }
void SetGolemShopOpen(bool open) { g_open = open; }

void BuildGolemCategoryMenu() { CategoryMenu().Fill("GAME_GOLEM_CATEGORY_%d"); }

const MenuTexts& GetGolemCategoryMenu() { return CategoryMenu(); }
