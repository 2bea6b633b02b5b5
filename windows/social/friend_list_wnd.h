#pragma once
// The friend list window as the ring messages reach it: a refresh of one of
// its pages while it is open. Least version: it records the refreshes until
// the window is built. Main thread only.
#include <cstdint>
#include <vector>

void RefreshFriendlistWndPage(int32_t page);
const std::vector<int32_t>& GetFriendlistWndPageRefreshes();
void ResetFriendlistWndRecords();
