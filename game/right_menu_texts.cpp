/*
 * Keeps the fixed commands and text keys of the seven second-level menus and hands out one table
 * by type, after ResolveRightMenuTexts has filled in the texts.
 */
#include "game/right_menu_texts.h"

#include "ui/framework/menu_texts.h"

namespace {

// By sub-menu type.
const MenuDesc kTables[kSubMenuTypes] = {
    {"GAME_POSSESS_TRANS_%d", {103, 104}},
    {"GAME_POSSESS_UNLOCK_%d", {106, 107}},
    {"GAME_POSSESS_PLACE_%d", {109, 110, 111, 112}},
    {"GAME_POSSESS_PLACE_%d", {114, 115, 116, 117}},
    {"GAME_RIDE_PLACE_%d", {119, 120, 121}},
    {"GAME_RIDE_PLACE_%d", {123, 124, 125}},
    {"GAME_RMENU_OPTION_%d",
     {131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 180, 181, 187, 188, 192, 193, 194, 195}},
};

MenuTextSet& SubMenus() {
    // Built on first use and kept until the program ends, so pointers from GetSubMenuTable stay
    // valid.
    static MenuTextSet tables(kTables);
    return tables;
}

}  // namespace

void ResolveRightMenuTexts() { SubMenus().Fill(); }

const MenuTexts* GetSubMenuTable(int32_t type) {
    if (type < 0 || type >= kSubMenuTypes) return nullptr;
    return &SubMenus()[static_cast<size_t>(type)];
}
