#include "windows/social/friend_bond_view.h"

namespace {
int32_t g_refreshes = 0;
}  // namespace

void RefreshFriendBondView() { ++g_refreshes; }
int32_t GetFriendBondViewRefreshes() { return g_refreshes; }
void ResetFriendBondViewRecords() { g_refreshes = 0; }
