#pragma once
// Whether the own golem's shop is open: the quit confirmation offers to keep
// it, and the golem windows set it.

// The own player's carry check (logged once): the bags are overloaded.
bool GolemShopOwnerOverloaded();
// The open flag, false while the own player is overloaded.
bool IsGolemShopOpen();
// The open flag as the golem windows set it, whatever the load.
bool IsGolemShopFlagSet();
void SetGolemShopOpen(bool open);
