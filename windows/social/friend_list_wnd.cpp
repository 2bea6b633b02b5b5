#include "windows/social/friend_list_wnd.h"

namespace {
std::vector<int32_t>& Refreshes() {
    static std::vector<int32_t> pages;
    return pages;
}
}  // namespace

void RefreshFriendlistWndPage(int32_t page) { Refreshes().push_back(page); }
const std::vector<int32_t>& GetFriendlistWndPageRefreshes() { return Refreshes(); }
void ResetFriendlistWndRecords() { Refreshes().clear(); }
