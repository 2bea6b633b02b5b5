#pragma once
// The item information window's opener. The window itself is not built yet:
// the opener keeps the latest request (what the window would show, and
// where) for the window to read when it is. Main thread only.
#include <cstdint>

struct ItemMasterRecord;

struct ItemInfoRequest {
    int32_t x = 0;
    int32_t y = 0;
    const ItemMasterRecord* master = nullptr;
    int32_t serial = 0;
    int32_t overlayItemId = 0;
    int32_t allowAction = 0;
    int32_t mode = 0;
    uint32_t opened = 0;  // requests so far
};

// Opens (or refreshes) the item information window at the screen point.
void OpenItemInfo(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial, int32_t overlayItemId,
                  int32_t allowAction = 0, int32_t mode = 0);
const ItemInfoRequest& GetItemInfoRequest();

// Refreshes the open item information window (a skill that changes what the
// player may use, an item that changed); counted until the window is built.
void RefreshItemInfo();
int32_t GetItemInfoRefreshCount();
