/*
 * Keeps the catalogue page as a list in arrival order, looked up by index or by shown serial.
 * Changing the current target also refreshes the field's marker.
 */
#include "game/trans_catalog.h"

#include <iterator>
#include <utility>

#include "game/ground_items.h"

bool TransCatalogSerial(uint32_t received, uint32_t* shown) {
    // Added in 64 bits so a large serial can't wrap back into range. 999,999,997 gives
    // 1,999,999,998 and passes; one more is refused and *shown stays untouched.
    const uint64_t sum = static_cast<uint64_t>(received) + kTransCatalogSerialBase;
    if (sum > kTransCatalogSerialLast) return false;
    *shown = static_cast<uint32_t>(sum);
    return true;
}

CTransCatalogManager& CTransCatalogManager::Instance() {
    static CTransCatalogManager manager;
    return manager;
}

void CTransCatalogManager::AddEntry(int32_t entryId, std::u16string name, const ItemRecord& item) {
    entries_.push_back(TransCatalogEntry{entryId, std::move(name), item});
}

const TransCatalogEntry* CTransCatalogManager::EntryAt(int32_t index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &*std::next(entries_.begin(), index);
}

const ItemRecord* CTransCatalogManager::FindItemBySerial(uint32_t serial) const {
    for (const TransCatalogEntry& e : entries_) {
        if (e.item.Serial == serial) return &e.item;
    }
    return nullptr;
}

void CTransCatalogManager::SetCurrentTarget(int32_t entryId) {
    currentTarget_ = entryId;
    RefreshTransferMarker();
}
