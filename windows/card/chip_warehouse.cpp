#include "windows/card/chip_warehouse.h"

CChipWarehouseManager& CChipWarehouseManager::Instance() {
    static CChipWarehouseManager manager;
    return manager;
}

void CChipWarehouseManager::Open() {
    if (open_) return;
    open_ = true;
    mode_ = 0;
    capacity_ = kCapacity;
    Refresh();
}

bool CChipWarehouseManager::HasEntry(uint32_t entryId) const {
    for (const ChipWarehouseEntry& e : entries_) {
        if (e.entryId == entryId) return true;
    }
    return false;
}

bool CChipWarehouseManager::BeginMove(ChipMove move, bool overflow) {
    if (pending_) return false;
    pending_ = std::move(move);
    overflow_ = overflow;
    busy_ = true;
    return true;
}

bool CChipWarehouseManager::TakeOverflowMark() {
    const bool mark = overflow_;
    overflow_ = false;
    return mark;
}
