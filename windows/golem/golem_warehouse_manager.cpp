// The managers of the golem warehouse and the harvest box.
#include <algorithm>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "windows/golem/golem_warehouse.h"
#include "windows/item/quantity_dialog.h"

namespace {

constexpr uint32_t kStoreMasterStackable = 0x4;

// A lookup result counts only when the record's own id equals the id asked for; a record with any
// other id is treated as a miss. Callers therefore need a single null check to drop unknown items.
const ItemMasterRecord* StoreMaster(uint32_t itemId) {
    const ItemMasterRecord* m = CItemContainer::Instance().Find(static_cast<int32_t>(itemId));
    return m != nullptr && m->id == static_cast<int32_t>(itemId) ? m : nullptr;
}

WarehouseList::iterator StoreFind(WarehouseList& list, uint32_t serial) {
    return std::find_if(list.begin(), list.end(), [serial](const WarehouseEntry& e) { return e.serial == serial; });
}

void StoreLog(const char* key) {
    const std::u16string text = LookupTextF("%s", key);
    AddLogMessage(0, text.c_str());
}

// Moves count of the serial's entry from one list to another, whole when
// count covers it.
void MoveStoreEntry(int32_t count, uint32_t serial, WarehouseList& source, WarehouseList& destination) {
    // A count of at least the entry's own moves it whole; a smaller one splits it. With 12 in the
    // source and a count of 5, the source keeps 7 and the destination gains 5. A serial missing
    // from the source changes nothing.
    auto from = StoreFind(source, serial);
    if (from == source.end()) return;
    auto to = StoreFind(destination, serial);
    if (count >= from->count) {
        // The entry is copied before the erase, because erasing ends the life of what the iterator
        // points at. The iterator into the destination stays good, since the two lists are
        // different containers.
        const WarehouseEntry moved = *from;
        source.erase(from);
        if (to != destination.end()) {
            to->count += count;
        } else {
            destination.push_back(moved);
        }
        return;
    }
    from->count -= count;
    if (to != destination.end()) {
        to->count += count;
    } else {
        // The split-off part keeps the serial, name, flags and linked item of the original and
        // differs in its count alone. The same serial can thus stand in both lists, and a later
        // take of it adds to the destination entry.
        WarehouseEntry part = *from;
        part.count = count;
        destination.push_back(part);
    }
}


}  // namespace

// ---- the shared shape ----

void CGolemStoreManager::Reset() {
    // Clears the state both managers share, then lets the derived class drop its own through
    // ResetMore. The limits go too, so ReadLoadLimits has to run after this and before BagUsable
    // can succeed.
    for (WarehouseList& t : taken) t.clear();
    store.clear();
    loads = GolemShopLoads{};
    currentTab = 0;
    busy = false;
    ResetMore();
}

void CGolemStoreManager::ReadLoadLimits() {
    golem_shop::ReadOwnLoadLimits(loads);
    ComputeLoad();
}

// Nothing is added for the taken lists: the server's answers update the holdings.
void CGolemStoreManager::ComputeLoad() {
    golem_shop::ReadOwnLoads(loads);
    golem_shop::SumLoads(loads);
}

// The range test comes first because it guards the array index: a negative tab cast to size_t
// would read far outside the limits. A tab whose limit is below 1 counts as a bag that is not
// there.
bool CGolemStoreManager::BagUsable() const {
    return currentTab >= 0 && currentTab <= 3 && loads.capacityLimit[static_cast<size_t>(currentTab)] >= 1;
}

// The pointer leads into the list itself, so it holds only until that list is next changed. Null
// means the serial is not there.
const WarehouseEntry* CGolemStoreManager::FindEntry(const WarehouseList& list, uint32_t serial) const {
    auto it = std::find_if(list.begin(), list.end(), [serial](const WarehouseEntry& e) { return e.serial == serial; });
    return it != list.end() ? &*it : nullptr;
}

// Mode 1 asks for a quantity when the stack holds more than one, and mode 0 takes the whole stack.
// A stack of 12 opens the dialog with a maximum of 12, a stack of 1500 with 999. A single item
// skips the dialog in either mode. The dialog's answer comes back through TakeCount.
void CGolemStoreManager::TakeItem(uint32_t serial, int32_t mode) {
    if (store.empty()) return;
    if (ChecksBagOnTake() && !BagUsable()) {
        StoreLog(BagErrorKey());
        return;
    }
    auto it = StoreFind(store, serial);
    if (it == store.end() || it->count <= 0) return;
    if (it->count > 1 && mode == 1) {
        OpenMoveItem(serial, StoreMaster(it->itemId), std::min(it->count, 999), QuantityMode(), 0,
                     static_cast<int32_t>(it->linkedItemId));
        return;
    }
    if (it->count == 1 || mode == 0) TakeCount(it->count, serial);
}

// The lists change as soon as the request has gone out, without waiting for the answer. SendTake
// sets busy, and further takes are dropped until ShowError or Reset clears it.
void CGolemStoreManager::TakeCount(int32_t count, uint32_t serial) {
    if (busy || !SendTake(serial, count)) return;
    MoveStoreEntry(count, serial, store, CurrentTaken());
    RefreshWindow();
}

// A count above kMaxTake is reported to the player, while a count below 1 or an unknown serial is
// refused silently. A negative result from the request leaves busy unset, so the player can try
// again.
bool CGolemStoreManager::SendTake(uint32_t serial, int32_t count) {
    if (count > kMaxTake) {
        StoreLog("GAME_WARE_FAILED_MOVE_ITEM");
        return false;
    }
    if (count < 1 || StoreFind(store, serial) == store.end()) return false;
    if (SendTakeRequest(serial, count) < 0) return false;
    busy = true;
    return true;
}

// Busy is released before the code is looked up, so a code without a key still unlocks the next
// take and leaves the window open. A code with a key is logged and closes the window.
void CGolemStoreManager::ShowError(int32_t code) {
    busy = false;
    const char* key = ErrorKey(code);
    if (key == nullptr) return;
    StoreLog(key);
    CloseWindow();
}

// ---- the golem warehouse ----

CGolemWHouseManager& CGolemWHouseManager::Instance() {
    static CGolemWHouseManager manager;
    return manager;
}

void CGolemWHouseManager::ResetMore() {
    records.clear();
    comment.clear();
}

// The window is created but not yet shown, so the items can arrive first; ShowGolemWarehouse shows
// and fills it. Creation has to come before the items, because AddItem ignores them while no
// window exists.
void CGolemWHouseManager::OpenWindow() {
    Reset();
    if (!IsGolemWarehouseOpen() && !CreateGolemWarehouseWindow()) return;
    ReadLoadLimits();
    CGolemWHouseWnd::Instance().ShowWindow(0);
}

void CGolemWHouseManager::AddItem(const ItemRecord& record) {
    if (!IsGolemWarehouseOpen()) return;
    const ItemMasterRecord* m = StoreMaster(record.ItemId);
    if (m == nullptr) return;
    WarehouseEntry e;
    e.name = m->name;
    e.itemId = record.ItemId;
    e.serial = record.Serial;
    e.storeKind = static_cast<int8_t>(record.Place);
    e.masterStackable = (m->itemFlags & kStoreMasterStackable) != 0;
    e.count = record.Count;
    e.capacity = m->volume;
    e.flags = static_cast<int32_t>(record.ItemFlags);
    e.linkedItemId = record.Value1;
    store.push_back(std::move(e));
    // The whole record is kept beside the short list entry, because the tooltip needs details the
    // entry does not carry. Takes move list entries and leave these records alone.
    ItemRecord kept = record;
    kept.Master = m;
    records.push_back(kept);
}

const ItemRecord* CGolemWHouseManager::FindItem(uint32_t serial) const {
    auto it = std::find_if(records.begin(), records.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
    return it != records.end() ? &*it : nullptr;
}

int32_t CGolemWHouseManager::SendTakeRequest(uint32_t serial, int32_t count) {
    return SendGolemWarehouseMove(static_cast<int32_t>(serial), count, currentTab);
}

const char* CGolemWHouseManager::ErrorKey(int32_t code) const {
    static constexpr const char* kKeys[] = {"GAME_SMSG_WAREHOUSE_ERR1", "GAME_SMSG_WAREHOUSE_ERR2",
                                            "GAME_SMSG_WAREHOUSE_ERR3", "GAME_SMSG_WAREHOUSE_ERR4",
                                            "GAME_SMSG_WAREHOUSE_ERR5"};
    // Codes -1 to -5 map to indexes 0 to 4, so -3 picks kKeys[2], the ERR3 text. Code -6 has no
    // text and yields null, as does any code outside the two cases.
    if (code <= -1 && code >= -5) return kKeys[-code - 1];
    return code == -7 ? "GAME_SMSG_WAREHOUSE_ERR7" : nullptr;
}

void CGolemWHouseManager::CloseWindow() { CloseGolemWarehouse(); }

void CGolemWHouseManager::RefreshWindow() {
    if (IsGolemWarehouseOpen()) CGolemWHouseWnd::Instance().Refresh();
}

// ---- the harvest box ----

CHarvestBoxManager& CHarvestBoxManager::Instance() {
    static CHarvestBoxManager manager;
    return manager;
}

void CHarvestBoxManager::OpenWindow() {
    Reset();
    if (!IsHarvestBoxOpen() && !CreateHarvestBoxWindow()) return;
    ReadLoadLimits();
    CHarvestBoxWnd::Instance().ShowWindow(1);
}

// Both arrays must hold n elements. The cap counts what the store already holds, so repeated calls
// share it, and ids without an item record are skipped without using up a place.
void CHarvestBoxManager::AddHarvest(const uint32_t* itemIds, int32_t n, const uint8_t* counts) {
    if (!IsHarvestBoxOpen() || n <= 0) return;
    for (int32_t i = 0; i < n && static_cast<int32_t>(store.size()) < kMaxHarvest; ++i) {
        const ItemMasterRecord* m = StoreMaster(itemIds[i]);
        if (m == nullptr) continue;
        WarehouseEntry e;
        e.name = m->name;
        e.itemId = itemIds[i];
        // The input has no serials, so the item id stands in for one. Searching this store by
        // serial is therefore searching by item id, and the take request sends that id.
        e.serial = itemIds[i];
        e.masterStackable = (m->itemFlags & kStoreMasterStackable) != 0;
        e.count = counts[i];
        e.capacity = m->volume;
        // Bit 0 makes the icon's tooltip show the bare item name once the entry is in a taken
        // list.
        e.flags = 1;
        store.push_back(std::move(e));
    }
}

int32_t CHarvestBoxManager::SendTakeRequest(uint32_t serial, int32_t count) {
    // The tab goes out shifted by 2, so tabs 0 to 3 are sent as 2 to 5; the warehouse sends its
    // tab unshifted.
    return SendHarvestBoxTake(static_cast<int32_t>(serial), count, currentTab + 2);
}

const char* CHarvestBoxManager::ErrorKey(int32_t code) const {
    if (code == -1) return "GAME_SMSG_HARVESTBOX_ERR1";
    return code == -2 ? "GAME_SMSG_HARVESTBOX_ERR2" : nullptr;
}

void CHarvestBoxManager::CloseWindow() { CloseHarvestBox(); }

void CHarvestBoxManager::RefreshWindow() {
    if (IsHarvestBoxOpen()) CHarvestBoxWnd::Instance().Refresh();
}
