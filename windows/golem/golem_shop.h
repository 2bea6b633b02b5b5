#pragma once
// The golem shop manager's open flag, handed to the quit confirmation window.

bool IsGolemShopOpen();
void SetGolemShopOpen(bool open);
