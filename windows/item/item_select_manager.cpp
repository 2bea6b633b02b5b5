/*
 * Entries of the one shared manager hold the master record's pointer beside the count, looked up
 * once when added.
 */
#include "windows/item/item_select_manager.h"

#include "data/item_container.h"
#include "game/item_kinds.h"

CItemSelectManager& CItemSelectManager::Instance() {
    static CItemSelectManager manager;
    return manager;
}

void CItemSelectManager::AddEntry(int32_t itemId, int32_t count) {
    if (const ItemMasterRecord* master = FindKnownItem(itemId)) entries_.push_back({master, count});
}
