#pragma once
// Checks on the own player shared by the shell and the windows.
#include <cstdint>

// The own player's weapon class code (0xa00..0xa04, 0 for none, see
// WeaponClassOfType); -1 without an own player.
int32_t GetOwnWeaponClass();

// 0 for accounts of channel type 3, or of type 2 while the own player's
// partner-portal flag is 1 (only with an own player); 1 otherwise.
int32_t IsChannelFeatureAllowed();
