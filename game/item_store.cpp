/*
 * Empties the ground items and the item manager together, and keeps a separate slot-to-text table
 * that this reset leaves alone. Lookups return a copy, and a missing slot gives an empty string.
 */
#include "game/item_store.h"

#include <map>

#include "game/ground_items.h"
#include "game/item_manager.h"

void ResetItemStoreMapItems() {
    ClearGroundItems();
    CItemManager::Instance().ClearAll();
}

namespace {
std::map<int32_t, std::u16string>& GolemParts() {
    static std::map<int32_t, std::u16string> parts;
    return parts;
}
}  // namespace

std::u16string FindGolemItemParts(int32_t slot) {
    auto it = GolemParts().find(slot);
    return it == GolemParts().end() ? std::u16string() : it->second;
}

void SetGolemItemParts(int32_t slot, const std::u16string& parts) { GolemParts()[slot] = parts; }
