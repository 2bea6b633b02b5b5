#pragma once
// The friend window's bond view as the bond handlers reach it: refreshed
// when the window is open. Each refresh is counted so the handlers' effects
// can be seen.
#include <cstdint>

void RefreshFriendBondView();
int32_t GetFriendBondViewRefreshes();
void ResetFriendBondViewRecords();
