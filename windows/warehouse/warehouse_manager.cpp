#include "windows/warehouse/warehouse_manager.h"

void CWarehouseMoveManager::Clear() {
    items_.clear();
    names_.clear();
    pending_.reset();
}

bool CWarehouseMoveManager::Begin(const WarehouseMove& move) {
    if (pending_) return false;
    pending_ = move;
    return true;
}

std::optional<WarehouseMove> CWarehouseMoveManager::Complete() {
    std::optional<WarehouseMove> done = pending_;
    pending_.reset();
    return done;
}

CWarehouseManager& CWarehouseManager::Instance() {
    static CWarehouseManager manager;
    return manager;
}

void CWarehouseManager::Open(const std::array<uint32_t, kValues>& values) {
    values_ = values;
    ClearLists();
}

void CWarehouseManager::AddItem(const ItemRecord& record) {
    items_.push_back(record);
    moves_.AddItem(record);
}

void CWarehouseManager::ClearLists() {
    items_.clear();
    moves_.Clear();
}

void CWarehouseManager::SetMoney(uint64_t money) {
    moneyLow_ = static_cast<uint32_t>(money);
    moneyHigh_ = static_cast<uint32_t>(money >> 32);
}
