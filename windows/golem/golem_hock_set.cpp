/*
 * Holds the category menu in a static object made on first use; the build function must fill it
 * before its entries are shown.
 */
#include "windows/golem/golem_hock_set.h"

#include "ui/framework/menu_texts.h"
#include "windows/golem/golem_shop.h"

namespace {

MenuTexts& HockCategoryMenu() {
    static MenuTexts menu(kMenuItemColour, kGolemCategoryFirstCommand, kGolemCategoryCount);
    return menu;
}

}  // namespace

void BuildGolemHockCategoryMenu() { HockCategoryMenu().Fill("GAME_GOLEM_CATEGORY_%d"); }

const MenuTexts& GetGolemHockCategoryMenu() { return HockCategoryMenu(); }
