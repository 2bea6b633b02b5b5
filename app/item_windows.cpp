#include "app/item_windows.h"

#include "game/item_manager.h"
#include "ui/framework/shortcut_slots.h"
#include "windows/item/item_window.h"

void InstallItemWindowHooks() {
    RegisterItemWindowFamily();
    GetItemWindowHooks().itemsChanged = [](uint32_t mask) {
        if (mask != 0) RefreshShortcutIcons(ShortcutSlotData::kRefreshItems);
        CItemWindow::Instance().Refresh(mask);
    };
}
