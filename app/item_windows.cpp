#include "app/item_windows.h"

#include "game/item_manager.h"
#include "ui/framework/shortcut_slots.h"

void InstallItemWindowHooks() {
    GetItemWindowHooks().itemsChanged = [](uint32_t mask) {
        if (mask != 0) RefreshShortcutIcons(ShortcutSlotData::kRefreshItems);
    };
}
