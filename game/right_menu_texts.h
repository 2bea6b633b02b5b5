#pragma once
// The second-level right-click menus (possession transform and unlock,
// possession and ride places of the target and of the own player, the ten
// option toggles): fixed commands whose texts ResolveRightMenuTexts fills
// each time the text table has been loaded. The menu builders and the
// command executor that use them come with the player-action menus.
#include <cstdint>

class MenuTexts;

constexpr int32_t kSubMenuTypes = 7;

void ResolveRightMenuTexts();
// The entry table of a second-level menu type 0..6; null for other types.
const MenuTexts* GetSubMenuTable(int32_t type);
