#include "windows/item/item_info.h"

namespace {
int32_t g_refreshes = 0;
ItemInfoRequest& Request() {
    static ItemInfoRequest request;
    return request;
}
}  // namespace

void OpenItemInfo(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, int32_t overlayItemId,
                  int32_t allowAction, int32_t mode) {
    if (master == nullptr) return;
    ItemInfoRequest& r = Request();
    r = ItemInfoRequest{x, y, master, serial, overlayItemId, allowAction, mode, r.opened + 1};
}

const ItemInfoRequest& GetItemInfoRequest() { return Request(); }

void RefreshItemInfo() { ++g_refreshes; }
int32_t GetItemInfoRefreshCount() { return g_refreshes; }
