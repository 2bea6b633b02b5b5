#include "app/item_windows.h"

#include "game/item_manager.h"
#include "ui/framework/shortcut_slots.h"
#include "ui/framework/window_actions.h"
#include "windows/item/item_info.h"
#include "windows/item/item_window.h"
#include "windows/partner/partner_detail_wnd.h"
#include "windows/warehouse/warehouse_window.h"

void InstallItemWindowHooks() {
    RegisterItemWindowFamily();
    GetItemWindowHooks().itemsChanged = [](uint32_t mask) {
        if (mask != 0) RefreshShortcutIcons(ShortcutSlotData::kRefreshItems);
        CItemWindow::Instance().Refresh(mask);
        RefreshItemInfoForStores(mask);
        if (IsWarehouseWndOpen()) CWarehouseWnd::Instance().Refresh();
    };
    // Partner equipment used from the bag goes to the partner the detail
    // window shows; used on the worn partner, it opens that window.
    GetItemWindowHooks().detailWindowPartner = [] {
        return IsPartnerDetailWndOpen() ? CPartnerDetailWnd::Instance().shownSerial : -1;
    };
    GetItemWindowHooks().openPartnerDetail = [](uint32_t serial) { OpenPartnerDetailWnd(static_cast<int32_t>(serial)); };
    // The bag lists its items afresh when it shows again (a map change ends,
    // the screenshot mode ends); a hidden or closed bag waits for its opening.
    RegisterWindowAction("RefreshItemWindow", [] {
        CItemWindow& bag = CItemWindow::Instance();
        if (bag.IsCreated() && bag.IsVisible()) bag.Refresh(0xFFFFFFFFu);
    });
}
