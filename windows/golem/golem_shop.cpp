/*
 * Holds the golem shop's single category menu; BuildGolemCategoryMenu must fill it before its
 * entries are read.
 */
#include "windows/golem/golem_shop.h"

#include "ui/framework/menu_texts.h"

namespace {

MenuTexts& CategoryMenu() {
    static MenuTexts menu(kMenuItemColour, kGolemCategoryFirstCommand, kGolemCategoryCount);
    return menu;
}

}  // namespace

void BuildGolemCategoryMenu() { CategoryMenu().Fill("GAME_GOLEM_CATEGORY_%d"); }

const MenuTexts& GetGolemCategoryMenu() { return CategoryMenu(); }
