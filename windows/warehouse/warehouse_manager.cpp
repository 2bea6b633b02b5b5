/*
 * Keeps the client's copy of the open warehouse, its entries and balance, along with the one move
 * that waits for the server. RequestMove checks and sends a move, and the entries change only when
 * ApplyPendingMove runs; ReceiveItem takes in the stacks the server lists. The flag busy_ is the
 * shared gate: while it is set, moves, switches, deposits and withdrawals do nothing. CloseWindow
 * and Refresh pass through the warehouse window when it is open.
 */
#include "windows/warehouse/warehouse_manager.h"

#include <algorithm>

#include "services/log/log_lines.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "session/game_send.h"
#include "windows/warehouse/warehouse_window.h"

namespace {

constexpr int32_t kWarehouseLogSpeaker = 0;  // lines without a speaker name
// Either bit alone keeps an item out of the warehouse.
constexpr uint32_t kWarehouseFixedFlags = 0x40 | 0x80;

void WarehouseRefusal(const char* key) { AddLogMessage(kWarehouseLogSpeaker, LookupTextF("%s", key).c_str()); }

bool Stackable(const ItemMasterRecord* master) { return master != nullptr && (master->itemFlags & kItemFlagStackable); }

// The bag item may be stored: in store 2 with a master record, neither
// fixed nor reorder-only, not held by the unit formation, not in use.
bool InBagList(const ItemRecord* r) {
    if (r == nullptr || r->Place != kStoreBody || r->Master == nullptr) return false;
    const auto serial = static_cast<int32_t>(r->Serial);
    return !(r->ItemFlags & kWarehouseFixedFlags) && !StoryUnitState::ContainsUnit(serial) && !IsMyPlayerInUseItem(serial);
}

}  // namespace

// Refuses to overwrite a waiting move; a caller that means to replace one calls Abandon first.
bool WarehousePendingMove::Begin(const WarehouseMove& move) {
    if (pending_) return false;
    pending_ = move;
    return true;
}

// Only a put-in of the same item is lowered. A listed stack is already an entry of its own, so its
// amount must not be added again: 12 waiting and 2 listed leave 10. The result never falls below
// 0.
void WarehousePendingMove::LowerPutIn(uint32_t itemId, int32_t count) {
    if (!pending_ || !pending_->keep || pending_->itemId != itemId) return;
    pending_->count = static_cast<uint16_t>(std::max<int32_t>(pending_->count - std::max<int32_t>(count, 0), 0));
}

// The move is cleared as it is handed out, so it can be applied only once.
std::optional<WarehouseMove> WarehousePendingMove::Complete() {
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

// Appends without the checks and stack handling of ReceiveItem.
void CWarehouseManager::AddItem(const ItemRecord& record) {
    items_.push_back(record);
}

// Returns false when the record is not kept: the window is closed, the item is unknown, or a stack
// would overflow.
bool CWarehouseManager::ReceiveItem(const ItemRecord& record) {
    if (!windowOpen_ || record.Master == nullptr || FindKnownItem(static_cast<int32_t>(record.ItemId)) == nullptr) return false;
    if (Stackable(record.Master)) {
        // Finds only the first stack of the item that is not full; the serial is compared with
        // that one alone.
        auto open = std::find_if(items_.begin(), items_.end(), [&record](const ItemRecord& w) {
            return w.ItemId == record.ItemId && w.Count < kWarehouseStackMax;
        });
        if (open != items_.end()) {
            moves_.LowerPutIn(record.ItemId, record.Count);
            if (open->Serial == record.Serial) {
                // Added in 32 bits, so the sum is checked before it is narrowed: 35 + 9970 = 10005
                // is over 9999.
                const int32_t grown = open->Count + record.Count;
                if (grown > kWarehouseStackMax) {
                    // Closing resets the manager, so the iterator must not be used after it.
                    CloseWindow();
                    return false;
                }
                open->Count = static_cast<int16_t>(grown);
            }
        }
    }
    items_.push_back(record);
    return true;
}

void CWarehouseManager::NewBalance(uint64_t money) {
    // Stored before the window is told.
    SetMoney(money);
    if (IsWarehouseWndOpen()) CWarehouseWnd::Instance().ShowNewBalance();
    Refresh();
}

void CWarehouseManager::ClearLists() {
    items_.clear();
    moves_.Clear();
}

void CWarehouseManager::SetMoney(uint64_t money) {
    // The balance is kept in two 32-bit halves: 2^32 + 5 gives low 5 and high 1.
    moneyLow_ = static_cast<uint32_t>(money);
    moneyHigh_ = static_cast<uint32_t>(money >> 32);
}

void CWarehouseManager::RequestMove(int32_t count, uint32_t serial, int32_t direction) {
    if (busy_) return;
    if (direction == kWarehouseTakeOut) {
        WarehouseMove move{serial, static_cast<uint16_t>(std::clamp(count, 0, 0xFFFF)), false};
        moves_.Abandon();
        moves_.Begin(move);
        if (count < 0 || count > kWarehouseStackMax) {
            WarehouseRefusal("GAME_WARE_FAILED_MOVE_ITEM");
            return;
        }
        // Set only after a successful send, as no answer would follow a failed one.
        if (SendWarehouseTakeOut(static_cast<int32_t>(serial), count) >= 0) busy_ = true;
        return;
    }
    if (direction != kWarehousePutIn) return;
    const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    if (!InBagList(r)) return WarehouseRefusal("GAME_WARE_FAILED_MOVE_ITEM");
    const auto entries = static_cast<int32_t>(items_.size());
    // A usable limit of -1 means that only the capacity counts; otherwise the lower of the two
    // decides.
    const bool full = entries >= Capacity() || (UsableLimit() != -1 && entries >= UsableLimit());
    bool openStack = false;
    int32_t room = 0;
    if (Stackable(r->Master)) {
        for (const ItemRecord& w : items_) {
            if (w.ItemId == r->ItemId && w.Count < kWarehouseStackMax) {
                openStack = true;
                // Summed over all open stacks: 9990 and 30 leave 9 + 9969 = 9978.
                room += kWarehouseStackMax - w.Count;
            }
        }
    }
    if (!openStack && full) return WarehouseRefusal("GAME_WARE_CANT_KEEP_OVER");
    // In a full warehouse the surplus cannot become a new entry, so the count is cut to the room
    // left. With a free place it goes out uncut.
    if (openStack && count > room && full) count = room;
    if (r->Master->itemFlags & kItemFlagEvent) return WarehouseRefusal("GAME_SMSG_WAREHOUSE_ERR6");
    const auto s = static_cast<int32_t>(serial);
    if (r->ItemFlags & kWarehouseFixedFlags) return WarehouseRefusal("GAME_SMSG_WAREHOUSE_ERR6");
    if (StoryUnitState::ContainsUnit(s)) return WarehouseRefusal("GAME_UNITSETTING_PARTNER_MOVE_ERR");
    if (IsMyPlayerInUseItem(s)) return WarehouseRefusal("GAME_SMSG_WAREHOUSE_ERR6");
    if (count < 0 || count > kWarehouseStackMax) return WarehouseRefusal("GAME_WARE_FAILED_MOVE_ITEM");
    // A failed send returns before any state changes.
    if (SendWarehousePutIn(s, count) < 0) return;
    busy_ = true;
    moves_.Abandon();
    // Whether an open stack existed is recorded now, because the answer is applied by the state at
    // sending.
    moves_.Begin(WarehouseMove{serial, static_cast<uint16_t>(count), true, r->ItemId, r->ItemFlags, openStack});
}

void CWarehouseManager::PutWholeStack(uint32_t serial) {
    const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    if (r == nullptr) return;
    if (r->TimerFlag == 1) return WarehouseRefusal("GAME_WARE_CHARGEITEM_NO_MOVE");
    // A count of 0 or less is sent as one piece.
    RequestMove(r->Count > 0 ? r->Count : 1, serial, kWarehousePutIn);
}

void CWarehouseManager::ApplyPendingMove() {
    const std::optional<WarehouseMove> done = moves_.Complete();
    if (!done) return;
    if (!done->keep) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const ItemRecord& w) { return w.Serial == done->serial; });
        if (it != items_.end()) {
            // Taking more than the entry holds brings it to 0, not below, and an entry at 0 is
            // removed.
            it->Count = static_cast<int16_t>(it->Count - std::min<int32_t>(it->Count, done->count));
            if (it->Count <= 0) items_.erase(it);
        }
        return;
    }
    if (!done->hadOpenStack) return;  // a new entry comes from the server
    int32_t left = done->count;
    // Tops up the open stacks in list order: 12 pieces onto 9990 and 30 give 9999 and 33.
    for (ItemRecord& w : items_) {
        if (left <= 0) break;
        if (w.ItemId != done->itemId || w.Count >= kWarehouseStackMax) continue;
        const int32_t add = std::min(left, kWarehouseStackMax - w.Count);
        w.Count = static_cast<int16_t>(w.Count + add);
        // Bit 0 of the bag item's flags passes to each stack it tops up and is not cleared here.
        if (done->flags & 1u) w.ItemFlags |= 1u;
        left -= add;
    }
}

// Entries without a master record sort as an empty name or kind 0.
void CWarehouseManager::SortEntries(Sort sort) {
    auto name = [](const ItemRecord& r) { return r.Master != nullptr ? r.Master->name : std::u16string(); };
    auto kind = [](const ItemRecord& r) { return r.Master != nullptr ? r.Master->kind : int16_t{0}; };
    switch (sort) {
        case Sort::kNameAscending:
            std::stable_sort(items_.begin(), items_.end(), [&](const ItemRecord& a, const ItemRecord& b) { return name(a) < name(b); });
            break;
        case Sort::kKindDescending:
            std::stable_sort(items_.begin(), items_.end(), [&](const ItemRecord& a, const ItemRecord& b) { return kind(a) > kind(b); });
            break;
        case Sort::kNameDescending:
            // Compared with less-or-equal: of two equal entries the later one comes first.
            std::reverse(items_.begin(), items_.end());
            std::stable_sort(items_.begin(), items_.end(), [&](const ItemRecord& a, const ItemRecord& b) { return name(a) > name(b); });
            break;
        case Sort::kKindAscending:
            // Reversing first puts later equals ahead while the comparison stays strict, as
            // std::stable_sort requires: kinds 2a, 2b, 1 become 1, 2b, 2a.
            std::reverse(items_.begin(), items_.end());
            std::stable_sort(items_.begin(), items_.end(), [&](const ItemRecord& a, const ItemRecord& b) { return kind(a) < kind(b); });
            break;
    }
}

void CWarehouseManager::SwitchTo(int32_t warehouseId) {
    if (busy_) return;
    // Sent first, so a failed send keeps the old warehouse on show. After it the lists are
    // emptied, ready for the new warehouse's entries.
    if (SendWarehouseOpenPage(warehouseId) < 0) return;
    busy_ = true;
    ClearLists();
    values_[0] = static_cast<uint32_t>(warehouseId);
    Refresh();
}

void CWarehouseManager::Deposit(uint64_t amount) {
    // Respects busy_ but does not set it, and leaves the stored balance alone.
    if (!busy_) SendWarehouseDeposit(amount);
}

void CWarehouseManager::Withdraw(uint64_t amount) {
    if (!busy_) SendWarehouseWithdraw(amount);
}

void CWarehouseManager::OpenWindowHidden() {
    // Set before the list arrives, because ReceiveItem drops records while this is false.
    windowOpen_ = true;
    windowShown_ = false;
    OpenWarehouseWnd();
    if (IsWarehouseWndOpen()) CWarehouseWnd::Instance().ShowWindow(0);
}

void CWarehouseManager::ShowWindow() {
    // Copies the open state, so a list that ends after the window was closed shows nothing.
    windowShown_ = windowOpen_;
    if (windowShown_ && IsWarehouseWndOpen()) {
        CWarehouseWnd& w = CWarehouseWnd::Instance();
        w.ShowWindow(1);
        w.Activate();
    }
}

void CWarehouseManager::CloseWindow() {
    if (IsWarehouseWndOpen()) {
        CloseWarehouseWnd();  // sends 2551 and resets the manager
        return;
    }
    // Reached without a window; the server is told only if the warehouse was open.
    if (windowOpen_) SendWarehouseClose();
    Reset();
}

void CWarehouseManager::Refresh() {
    ++refreshes_;
    if (IsWarehouseWndOpen()) CWarehouseWnd::Instance().Refresh();
}
