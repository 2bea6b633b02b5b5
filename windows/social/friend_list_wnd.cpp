#include "windows/social/friend_list_wnd.h"

namespace {
int32_t g_pageRefreshes = 0;
int32_t g_lastPage = -1;
}  // namespace

void RefreshFriendlistWndPage(int32_t page) {
    ++g_pageRefreshes;
    g_lastPage = page;
}
int32_t GetFriendlistWndPageRefreshes() { return g_pageRefreshes; }
int32_t GetFriendlistWndLastRefreshedPage() { return g_lastPage; }
void ResetFriendlistWndRecords() {
    g_pageRefreshes = 0;
    g_lastPage = -1;
}
