#include "app/item_windows.h"

#include "game/item_manager.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/window_actions.h"
#include "windows/item/item_info.h"
#include "windows/item/item_window.h"
#include "windows/warehouse/warehouse_window.h"

void InstallItemWindowHooks() {
    RegisterItemWindowFamily();
    GetItemWindowHooks().itemsChanged = [](uint32_t mask) {
        if (mask != 0) RefreshShortcutIcons(ShortcutSlotData::kRefreshItems);
        CItemWindow::Instance().Refresh(mask);
        RefreshItemInfoForStores(mask);
        if (IsWarehouseWndOpen()) CWarehouseWnd::Instance().Refresh();
    };
    // The bag lists its items afresh when it shows again (a map change ends,
    // the screenshot mode ends); a hidden or closed bag waits for its opening.
    RegisterWindowAction("RefreshItemWindow", [] {
        CItemWindow& bag = CItemWindow::Instance();
        if (bag.IsCreated() && bag.IsVisible()) bag.Refresh(0xFFFFFFFFu);
    });
}
