#include "data/item_container.h"

// The item csv table is not loaded in this build: every id above 0 answers
// the shared default record.
const ItemMasterRecord* CItemContainer::Find(int32_t itemId) {
    static const ItemMasterRecord kDefaultRecord{};
    if (itemId <= 0) return nullptr;
    return &kDefaultRecord;
}
