/*
 * Holds one shared type menu, built on first use, whose texts are filled by key pattern.
 */
#include "windows/social/recruit_menu.h"

#include "ui/framework/menu_texts.h"

namespace {

MenuTexts& Menu() {
    static MenuTexts menu(kMenuItemColour, kRecruitTypeFirstCommand, kRecruitTypeCount);
    return menu;
}

}  // namespace

void InitRecruitTypeMenu() { Menu().Fill("GAME_RECRUIT_TYPE_%d"); }

const MenuTexts& GetRecruitTypeMenu() { return Menu(); }
