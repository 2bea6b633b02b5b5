#pragma once
// The action cube information window's opener. The window itself is not
// built yet: the opener keeps the latest request for it. Main thread only.
#include <cstdint>

struct ItemMasterRecord;

struct ActcubeInfoRequest {
    int32_t x = 0;
    int32_t y = 0;
    const ItemMasterRecord* master = nullptr;
    int32_t serial = 0;
    uint32_t opened = 0;  // requests so far
    uint32_t editEnds = 0;  // a discarded cube ended the window's edit state
};

// Opens the action cube information window for the item at the screen point.
void OpenActcubeInfoWnd(int32_t x, int32_t y, const ItemMasterRecord* master, int32_t serial);
const ActcubeInfoRequest& GetActcubeInfoRequest();
// The server took a discarded cube: the window leaves its edit state.
void EndActcubeInfoEdit();
