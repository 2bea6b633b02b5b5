#pragma once
// Whether the own golem's shop is open: the quit confirmation offers to keep
// it, and the golem windows set it.

bool IsGolemShopOpen();
void SetGolemShopOpen(bool open);
