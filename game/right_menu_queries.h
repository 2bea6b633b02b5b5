#pragma once
// The right-click menus' questions answered from the game's state: the own
// player, the target character, the party, ring, bond and block lists, the
// housing modes and the castle lists. The input task installs them when it
// starts (the menu builders ask nothing of the characters themselves).
#include <cstdint>

// Installs every answer this layer can give (the menu's show routine is
// left as it is).
void InstallRightMenuQueries();

// A player is senior when its job is a third-tier job or its level is above
// 54, junior when its job is neither second- nor third-tier and its level is
// 49 or less (the bond entries).
bool IsBondSenior(int32_t jobId, int32_t level);
bool IsBondJunior(int32_t jobId, int32_t level);
