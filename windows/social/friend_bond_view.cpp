#include "windows/social/friend_bond_view.h"

namespace {
int32_t g_bondViewRefreshes = 0;
}  // namespace

void RefreshFriendBondView() { ++g_bondViewRefreshes; }
int32_t GetFriendBondViewRefreshes() { return g_bondViewRefreshes; }
void ResetFriendBondViewRecords() { g_bondViewRefreshes = 0; }
