#pragma once
// The friend list window as the ring messages reach it: a refresh of one of
// its pages while it is open. Least version: it counts the refreshes and
// keeps the last page until the window is built. Main thread only.
#include <cstdint>

void RefreshFriendlistWndPage(int32_t page);
int32_t GetFriendlistWndPageRefreshes();
int32_t GetFriendlistWndLastRefreshedPage();  // -1 before the first
void ResetFriendlistWndRecords();
