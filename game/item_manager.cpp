#include "game/item_manager.h"

#include <algorithm>
#include <array>

#include "data/item_container.h"
#include "session/game_send.h"

namespace {

constexpr int32_t kStoreKinds[] = {2, 3, 4, 5, 31, 34};

std::array<int32_t, 4>& InUseItems() {
    static std::array<int32_t, 4> serials{};
    return serials;
}

std::vector<int32_t>& Units() {
    static std::vector<int32_t> serials;
    return serials;
}

}  // namespace

CItemManager& CItemManager::Instance() {
    static CItemManager manager;
    return manager;
}

void CItemManager::RebuildStores() {
    stores_.clear();
    for (int32_t kind : kStoreKinds) stores_[kind];
    for (auto& [serial, record] : items_) {
        auto it = stores_.find(record.Place);
        if (it != stores_.end()) it->second.push_back(&record);
    }
}

void CItemManager::AddItem(const ItemRecord& record) {
    items_[record.Serial] = record;
    RebuildStores();
}

void CItemManager::RemoveItem(uint32_t serial) {
    items_.erase(serial);
    RebuildStores();
}

void CItemManager::Clear() {
    items_.clear();
    equipment_.clear();
    RebuildStores();
}

void CItemManager::SetEquipSlot(int32_t slot, uint32_t serial) {
    if (slot < kEquipSlotFirst || slot > kEquipSlotLast) return;
    ItemRecord record{};
    if (const ItemRecord* owned = FindItem(static_cast<int32_t>(serial))) record = *owned;
    record.Serial = serial;
    equipment_[slot] = record;
}

ItemRecord* CItemManager::FindItem(int32_t serial) {
    auto it = items_.find(static_cast<uint32_t>(serial));
    return it == items_.end() || serial == 0 ? nullptr : &it->second;
}

const std::vector<ItemRecord*>* CItemManager::GetStoreByKind(int32_t kind) {
    if (stores_.empty()) RebuildStores();
    auto it = stores_.find(kind);
    return it == stores_.end() ? nullptr : &it->second;
}

const ItemRecord* CItemManager::GetEquipSlot(int32_t slot) {
    if (slot < kEquipSlotFirst || slot > kEquipSlotLast) return nullptr;
    return &equipment_[slot];
}

bool CItemManager::UseItem(int32_t serial) {
    if (!FindItem(serial)) return false;
    return SendItemUse(serial, 0, 0, 0) == 0;
}

bool CItemManager::CheckPossessItemMove(int32_t serial, int32_t store, int32_t count) {
    if (!FindItem(serial) || count < 1) return false;
    return SendItemMove(serial, store, count) == 0;
}

bool CItemManager::DropItem(const ItemRecord& item, int32_t count, bool confirmed, int32_t) {
    if (!confirmed || IsMyPlayerInUseItem(static_cast<int32_t>(item.Serial))) return false;
    return SendItemDrop(static_cast<int32_t>(item.Serial), count) == 0;
}

std::u16string CItemManager::GetItemName(int32_t itemId, const ItemRecord* record) const {
    if (record && record->CustomName[0] != 0) return record->CustomName;
    const ItemMasterRecord* master = CItemContainer::Instance().Find(itemId);
    return master ? master->name : std::u16string();
}

bool IsMyPlayerInUseItem(int32_t serial) {
    if (serial == 0) return false;
    const auto& serials = InUseItems();
    return std::find(serials.begin(), serials.end(), serial) != serials.end();
}

void SetMyPlayerInUseItems(const int32_t (&serials)[4]) { std::copy(serials, serials + 4, InUseItems().begin()); }

namespace StoryUnitState {
bool ContainsUnit(int32_t serial) {
    return serial != 0 && std::find(Units().begin(), Units().end(), serial) != Units().end();
}
void SetUnits(std::vector<int32_t> serials) { Units() = std::move(serials); }
}  // namespace StoryUnitState
