/*
 * Keeps one shared menu object, built on first use, which both the filling and the reading go
 * through.
 */
#include "windows/minigame/minigame_type_menu.h"

#include "ui/framework/menu_texts.h"

namespace {

MenuTexts& Menu() {
    static MenuTexts menu(kMenuItemColour, kMinigameTypeFirstCommand, kMinigameTypes);
    return menu;
}

}  // namespace

void InitMinigameTypeMenu() { Menu().Fill("GAME_MINIGAMEREC_TYPE_%d"); }

const MenuTexts& GetMinigameTypeMenu() { return Menu(); }
