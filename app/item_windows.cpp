#include "app/item_windows.h"

#include "chara/own_player.h"
#include "game/item_manager.h"
#include "game/player_actions.h"
#include "services/settings/client_settings.h"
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

namespace {

// An attack result awaited, an attack or a long-range aim under way, or a
// cast in its action state 5: an equipment item waits until they end.
bool OwnPlayerHoldsEquipBack() {
    const CMyPlayerChara* me = OwnPlayerChara();
    return me != nullptr && (GetAwaitingAttackResult() != 0 || me->IsAttacking() || me->GetActionState() == 5 ||
                             me->GetLongRangeState() != 0);
}

}  // namespace

void InstallItemActionRules() {
    ItemActionRules& rules = GetItemActionRules();
    rules.canEquip = [] { return CanMyPlayerEquipItem(OwnPlayerChara()); };
    rules.canEquipNow = [] { return CanMyPlayerEquipItemNow(OwnPlayerChara()); };
    rules.canDrop = [] { return CanMyPlayerDropItem(OwnPlayerChara()); };
    rules.canMoveItem = [] { return CanMyPlayerMoveItem(OwnPlayerChara()); };
    rules.isItemInUse = [](int32_t serial) {
        const CMyPlayerChara* me = OwnPlayerChara();
        return me != nullptr && serial > 0 && me->GetItemInUse() == serial;
    };
    rules.dropWithoutConfirmation = [] { return (GetClientSettings().block.SettingsFlags & kSettingsItemThrow) != 0; };
    rules.ownPlayerBusy = OwnPlayerHoldsEquipBack;
    rules.reserveItem = [](uint32_t serial) { SetReservedItem(static_cast<int32_t>(serial)); };
}
