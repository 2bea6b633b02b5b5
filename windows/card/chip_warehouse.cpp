// The chip warehouse manager: lists, checks, requests and answers.
#include "windows/card/chip_warehouse.h"

#include <algorithm>

#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/chip_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "session/game_send.h"

// The put (7827: serial, count) goes out through SendChipShopBuy and the take
// (7825: chip id, count, bag tab) through SendChipWarehouseMove, senders
// whose names are older than this window; their bytes are the warehouse's.
#include "windows/item/quantity_dialog.h"

namespace {

// Keeps the client's lists of the chips in the bag tabs and in the warehouse, and turns clicks and
// drops on them into put and take requests. The move of a request waits in pending_ and changes
// the stored list when OnMoveResult brings a success. busy_ is set once a request is sent, holds
// off further clicks and drops, and is cleared by the answer. The chip's name and count wait in
// lastName_ and lastCount_ for the result message. Bag lists are rebuilt from the item manager,
// while stored_ gains entries through AddChip.
constexpr int32_t kWareFilterWord = 12;  // the client settings' option word "ChipWarehouseFilter"
// This bit and kWareNoStore are tested on the master's itemFlags, so they hold for every item of
// that id; kWareStateLocked is tested on the single record's ItemFlags.
constexpr uint32_t kWareStackable = 0x4;
constexpr uint32_t kWareNoStore = 0x1;
constexpr uint32_t kWareStateLocked = 0xC0;  // bits 6 and 7 keep an item out of the bag list
constexpr int32_t kWarePutKind = 21, kWareTakeKind = 22;
constexpr size_t kWareResultChars = 256;

void WareLog(const char* key) {
    const std::u16string text = LookupTextF("%s", key);
    AddLogMessage(0, text.c_str());
}

// A record whose own id differs from the one asked for counts as not found, so callers have just
// null to check.
const ItemMasterRecord* WareMasterOf(int32_t itemId) {
    const ItemMasterRecord* m = CItemContainer::Instance().Find(itemId);
    return m != nullptr && m->id == itemId ? m : nullptr;
}

// Rows() is searched by item id here, whereas CChipContainer::Find is given a chip id elsewhere in
// this code. The two ids must not be mixed.
const ChipRecord* WareChipOfItem(int32_t itemId) {
    const auto& rows = CChipContainer::Instance().Rows();
    const auto it = rows.find(itemId);
    return it != rows.end() ? &it->second : nullptr;
}

// The chip id of a stored entry's serial.
int32_t WareChipIdOfSerial(int32_t serial) { return (serial - kChipEntryOffset) & 0xFFFF; }

}  // namespace

// The result indexes filter_: types 10 to 15 give 0 to 5, types 20 to 23 share 6, and 30 gives 7.
// So 13 becomes 3 and 22 becomes 6. Other types give -1, which IsHidden never hides.
int32_t ChipWarehouseKindOfType(int32_t chipType) {
    if (chipType >= 10 && chipType <= 15) return chipType - 10;
    if (chipType >= 20 && chipType <= 23) return 6;
    if (chipType == 30) return 7;
    return -1;
}

CChipWarehouseManager& CChipWarehouseManager::Instance() {
    static CChipWarehouseManager manager;
    return manager;
}

// Returns to the state with no request under way: busy_ 0, no pending move, and overflowCount_ -1
// for "nothing left over". With sortToggle_ at 1 the next sort keeps its basic direction.
void CChipWarehouseManager::Reset() {
    pending_ = ChipWarehouseMove{};
    filter_.fill(0);
    capacity_ = kCapacity;
    tab_ = 0;
    busy_ = 0;
    lastBagPos_ = lastStorePos_ = 0;
    sortToggle_ = 1;
    for (ChipWarehouseList& b : bags_) b.clear();
    stored_.clear();
    records_.clear();
    overflow_ = 0;
    overflowCount_ = -1;
    ClearLast();
}

void CChipWarehouseManager::ClearLast() {
    lastName_.clear();
    lastCount_ = 0;
}

// Bit k of the option word is flag k, so a word of 5 sets flags 0 and 2 and clears the others.
void CChipWarehouseManager::LoadFilter() {
    const int32_t word = GetClientSettings().block.OptionValues[kWareFilterWord];
    for (int32_t k = 0; k < kFilterFlags; ++k) filter_[static_cast<size_t>(k)] = ((word >> k) & 1) != 0 ? 1 : 0;
}

// Changes just the low kFilterFlags bits, one by one, so that higher bits of the same option word
// keep their values.
void CChipWarehouseManager::SaveFilter() const {
    int32_t& word = GetClientSettings().block.OptionValues[kWareFilterWord];
    for (int32_t k = 0; k < kFilterFlags; ++k) {
        if (filter_[static_cast<size_t>(k)] != 0) {
            word |= 1 << k;
        } else {
            word &= ~(1 << k);
        }
    }
}

void CChipWarehouseManager::OpenHidden(int32_t capacity) {
    if (!IsChipWarehouseOpen()) OpenChipWarehouse();
    // Set after the opening call, so that the passed capacity stands whatever opening may have
    // set. RequestPut compares the stored entries with it.
    capacity_ = capacity;
    BuildBagLists();
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    if (w.IsCreated()) w.ShowWindow(0);
}

// Rebuilds one tab from the item manager, keeping items whose master is of the chip kind. Tab 0
// reads store kind 2, tab 1 kind 3, and so on. Without a store the list stays empty. Pointers and
// references to the tab's earlier entries are invalid afterwards.
void CChipWarehouseManager::FillBagList(int32_t tab, bool dropLocked) {
    ChipWarehouseList& list = bags_[static_cast<size_t>(tab)];
    list.clear();
    const ItemStore* store = CItemManager::Instance().GetStoreByKind(tab + 2);
    if (store == nullptr) return;
    for (const ItemRecord& r : *store) {
        const ItemMasterRecord* m = WareMasterOf(static_cast<int32_t>(r.ItemId));
        if (m == nullptr || m->kind != kChipItemKind) continue;
        if (dropLocked && (r.ItemFlags & kWareStateLocked) != 0) continue;
        ChipWarehouseEntry e;
        e.name = m->name;
        e.itemId = static_cast<int32_t>(r.ItemId);
        e.serial = static_cast<int32_t>(r.Serial);
        e.bag = r.Place;
        e.count = r.Count;
        e.stackable = (m->itemFlags & kWareStackable) != 0 ? 1 : 0;
        e.state = r.ItemFlags;
        e.placeholder = 0;
        e.itemKind = m->kind;
        const ChipRecord* chip = WareChipOfItem(e.itemId);
        // A chip item with no chip row is still listed, with kind -1.
        e.kind = chip != nullptr ? ChipWarehouseKindOfType(chip->kind) : -1;
        list.push_back(std::move(e));
    }
}

// Fills every tab and keeps locked items, unlike RefreshBag, which refills the current tab alone
// and leaves them out.
void CChipWarehouseManager::BuildBagLists() {
    for (int32_t t = 0; t < kTabs; ++t) FillBagList(t, false);
}

void CChipWarehouseManager::RefreshBag() {
    FillBagList(tab_, true);
    CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
    if (w.IsCreated()) w.RefreshIcons();
}

// Returns the first real entry of the item. The pointer leads into the list itself, so adding,
// erasing or sorting entries makes it unusable. The same holds for the other find methods here.
ChipWarehouseEntry* CChipWarehouseManager::FindStack(ChipWarehouseList& list, int32_t itemId) {
    for (ChipWarehouseEntry& e : list) {
        if (e.placeholder == 0 && e.itemId == itemId) return &e;
    }
    return nullptr;
}

ChipWarehouseEntry* CChipWarehouseManager::FindStored(int32_t serial) {
    for (ChipWarehouseEntry& e : stored_) {
        if (e.placeholder == 0 && e.serial == serial) return &e;
    }
    return nullptr;
}

// Searches the current tab only, so a serial from another tab is not found even though its list is
// filled. FindEntry looks through the stored chips and then every tab.
ChipWarehouseEntry* CChipWarehouseManager::FindBagEntry(int32_t serial) {
    for (ChipWarehouseEntry& e : bags_[static_cast<size_t>(tab_)]) {
        if (e.placeholder == 0 && e.serial == serial) return &e;
    }
    return nullptr;
}

const ChipWarehouseEntry* CChipWarehouseManager::FindEntry(int32_t serial) const {
    for (const ChipWarehouseEntry& e : stored_) {
        if (e.placeholder == 0 && e.serial == serial) return &e;
    }
    for (const ChipWarehouseList& bag : bags_) {
        for (const ChipWarehouseEntry& e : bag) {
            if (e.placeholder == 0 && e.serial == serial) return &e;
        }
    }
    return nullptr;
}

const ItemRecord* CChipWarehouseManager::FindItemRecord(int32_t serial) const {
    for (const ItemRecord& r : records_) {
        if (static_cast<int32_t>(r.Serial) == serial) return &r;
    }
    return nullptr;
}

// Gives 1 when the entry would need a place of its own: it does not stack, or the list holds no
// real entry of its item. Gives 0 when it can join a stack already there.
int32_t CChipWarehouseManager::NeedsNewStack(const ChipWarehouseEntry& entry, const ChipWarehouseList& list) {
    if (entry.stackable == 0) return 1;
    for (const ChipWarehouseEntry& e : list) {
        if (e.placeholder == 0 && e.itemId == entry.itemId) return 0;
    }
    return 1;
}

void CChipWarehouseManager::AddChip(int32_t chipId, int32_t count) {
    if (!IsChipWarehouseOpen()) return;
    // A stack of no chips (or a count the server cannot mean) would show as an empty icon.
    if (count < 1) return;
    const ChipRecord* chip = CChipContainer::Instance().Find(chipId & 0xFFFF);
    if (chip == nullptr) return;
    const ItemMasterRecord* m = WareMasterOf(chip->number);
    if (m == nullptr || m->kind != kChipItemKind) return;
    ChipWarehouseEntry e;
    // The shown name comes from the chip row, while the stacking flag and item kind come from the
    // item master.
    e.name = chip->name;
    e.itemId = chip->number;
    e.serial = kChipEntryOffset + (chipId & 0xFFFF);
    e.count = count;
    e.stackable = (m->itemFlags & kWareStackable) != 0 ? 1 : 0;
    e.itemKind = m->kind;
    e.kind = ChipWarehouseKindOfType(chip->kind);
    e.bag = 0;
    e.state = 1;
    e.placeholder = 0;
    bool appended = true;
    if (e.stackable != 0) {
        if (ChipWarehouseEntry* stack = FindStack(stored_, e.itemId)) {
            // Chips that arrive here are taken off a waiting move of the same item. With a put of
            // 5 waiting and 5 arriving, the pending count drops to 0 and ApplyPendingMove does not
            // raise the stack a second time.
            if (pending_.count != 0 && pending_.entry.itemId == e.itemId) pending_.count -= e.count;
            // Stacks are found by item id, but merging also needs the same serial, meaning the
            // same chip id. Another chip id that leads to the same item gets its own entry.
            if (stack->serial == e.serial) {
                if (stack->count + e.count <= kStackLimit) {
                    stack->count += e.count;
                    appended = false;
                } else {
                    // A sum above the limit closes the window and leaves the stack as it was; it
                    // is neither cut down nor split.
                    CloseChipWarehouse();
                    return;
                }
            }
        }
    }
    if (appended) stored_.push_back(e);
    // Gives the stored chip an ItemRecord as well, so that FindItemRecord can answer for its
    // serial.
    ItemRecord record{};
    record.Serial = static_cast<uint32_t>(e.serial);
    record.ItemId = static_cast<uint32_t>(e.itemId);
    record.Master = m;
    record.Count = static_cast<int16_t>(e.count);
    record.Value0 = 1;
    records_.push_back(record);
}

// Checks a put and sends it. count goes in as the wish and comes back as what was sent, so the
// caller must go on with the changed value. False means that nothing was sent.
bool CChipWarehouseManager::RequestPut(int32_t serial, int32_t& count) {
    const ChipWarehouseEntry* entry = FindBagEntry(serial);
    if (entry == nullptr) {
        WareLog("GAME_WARE_FAILED_MOVE_ITEM");
        return false;
    }
    bool startsStack = true;
    if (entry->stackable != 0) {
        if (const ChipWarehouseEntry* stack = FindStack(stored_, entry->itemId)) {
            startsStack = false;
            // A full stack takes nothing, so the warning names the whole count and no remainder is
            // kept for the answer.
            if (stack->count >= kStackLimit) {
                OpenChipWarehouseWarning(count);
                overflow_ = 0;
                overflowCount_ = -1;
                return false;
            }
            // Sends what still fits and remembers the rest for the warning OnMoveResult opens on
            // success. With 5 places left and a count of 8, overflowCount_ becomes 3 and 5 are
            // sent.
            if (stack->count + count > kStackLimit) {
                overflowCount_ = count + stack->count - kStackLimit;
                count -= overflowCount_;
                overflow_ = 1;
            }
        }
    }
    // Capacity counts entries, not chips, so joining an existing stack is allowed even when the
    // warehouse is full.
    if (startsStack && static_cast<int32_t>(stored_.size()) >= capacity_) {
        WareLog("GAME_WARE_CANT_KEEP_OVER");
        return false;
    }
    // The master found by the entry's item id (two items may share a name).
    const ItemMasterRecord* m = WareMasterOf(entry->itemId);
    if (m != nullptr && (m->itemFlags & kWareNoStore) != 0) {
        WareLog("GAME_SMSG_WAREHOUSE_ERR6");
        return false;
    }
    if (count < 1) {
        WareLog("GAME_WARE_FAILED_MOVE_ITEM");
        return false;
    }
    // Covers a put that starts a new entry, since a count cut to fit an existing stack is already
    // within the limit.
    if (count > kStackLimit) {
        overflowCount_ = count - kStackLimit;
        count = kStackLimit;
        overflow_ = 1;
    }
    lastName_ = entry->name;
    lastCount_ = count;
    if (SendChipShopBuy(serial, count) < 0) {
        // Nothing went out, so the remainder and the message data are dropped; otherwise a later
        // success would report them.
        overflow_ = 0;
        overflowCount_ = -1;
        ClearLast();
        return false;
    }
    busy_ = 1;
    return true;
}

bool CChipWarehouseManager::RequestTake(int32_t serial, int32_t count, int32_t tab) {
    if (count > kStackLimit || count < 1 || tab > 5) {
        WareLog("GAME_WARE_FAILED_MOVE_ITEM");
        return false;
    }
    // The take request names the chip id, not the entry's serial, so the serial must be one
    // AddChip built.
    const int32_t chipId = WareChipIdOfSerial(serial);
    const ChipRecord* chip = CChipContainer::Instance().Find(chipId);
    if (chip == nullptr) return false;
    lastName_ = chip->name;
    lastCount_ = count;
    if (SendChipWarehouseMove(chipId, count, tab) < 0) {
        ClearLast();
        return false;
    }
    busy_ = 1;
    return true;
}

void CChipWarehouseManager::SetPendingMove(const ChipWarehouseEntry& entry, int32_t count, int32_t direction,
                                           const ChipWarehouseList& destination) {
    pending_.serial = entry.serial;
    pending_.count = count;
    pending_.tab = tab_;
    pending_.direction = direction;
    // Judged against the destination as it is now, before the answer arrives; ApplyPendingMove
    // relies on this value to tell a raised stack from a new entry.
    pending_.newStack = NeedsNewStack(entry, destination);
    pending_.entry = entry;
}

void CChipWarehouseManager::RequestMove(int32_t count, int32_t serial, int32_t direction) {
    if (direction == ChipWarehouseMove::kTake) {
        const ChipWarehouseEntry* entry = FindEntry(serial);
        if (entry != nullptr) SetPendingMove(*entry, count, direction, CurrentBag());
        RequestTake(serial, count, tab_);
        return;
    }
    if (direction != ChipWarehouseMove::kPut) return;
    const ChipWarehouseEntry* found = FindBagEntry(serial);
    if (found == nullptr) {
        WareLog("GAME_WARE_FAILED_MOVE_ITEM");
        return;
    }
    // A copy, so the pending move does not depend on the bag list staying unchanged while the
    // request is made.
    const ChipWarehouseEntry entry = *found;
    int32_t n = count;
    // The pending move takes n, the count after RequestPut's cut, so that the stack grows by what
    // was sent and not by what was asked.
    if (RequestPut(serial, n)) SetPendingMove(entry, n, direction, stored_);
}

// Asks the item manager as well as the list, because the list is a copy and may still show an item
// that is gone. An item whose TimerFlag is 1 stays in the bag, and the player is told.
bool CChipWarehouseManager::BagMoveAllowed(int32_t serial) const {
    if (CurrentBag().empty()) return false;
    const ItemRecord* owned = CItemManager::Instance().FindItem(serial);
    if (owned == nullptr) return false;
    if (owned->TimerFlag == 1) {
        WareLog("GAME_WARE_CHARGEITEM_NO_MOVE");
        return false;
    }
    return true;
}

// Puts the entry's whole count; RequestPut cuts it to what fits. A click while an answer is
// awaited does nothing.
void CChipWarehouseManager::UseBagEntry(int32_t serial) {
    if (busy_ != 0 || !BagMoveAllowed(serial)) return;
    const ChipWarehouseEntry* e = FindBagEntry(serial);
    if (e == nullptr) return;
    RequestMove(e->count, serial, ChipWarehouseMove::kPut);
}

void CChipWarehouseManager::UseStoredEntry(int32_t serial) {
    if (busy_ != 0 || stored_.empty()) return;
    const ChipWarehouseEntry* e = FindStored(serial);
    if (e == nullptr) return;
    RequestMove(e->count, serial, ChipWarehouseMove::kTake);
}

void CChipWarehouseManager::DropBagEntryOnStore(int32_t serial) {
    if (busy_ != 0 || !BagMoveAllowed(serial)) return;
    const ChipWarehouseEntry* e = FindBagEntry(serial);
    if (e == nullptr) return;
    // A single chip leaves nothing to choose, so it is sent at once. For larger counts the
    // quantity dialog opens, with the amount capped at kStackLimit.
    if (e->count == 1) {
        RequestMove(1, serial, ChipWarehouseMove::kPut);
        return;
    }
    OpenMoveItem(static_cast<uint32_t>(serial), WareMasterOf(e->itemId), std::min(e->count, kStackLimit), kWarePutKind, 0, 0);
}

void CChipWarehouseManager::DropStoredEntryOnBag(int32_t serial) {
    if (busy_ != 0 || stored_.empty()) return;
    const ChipWarehouseEntry* e = FindStored(serial);
    if (e == nullptr) return;
    if (e->count == 1) {
        RequestMove(1, serial, ChipWarehouseMove::kTake);
        return;
    }
    OpenMoveItem(static_cast<uint32_t>(serial), WareMasterOf(e->itemId), std::min(e->count, kStackLimit), kWareTakeKind, 0, 0);
}

void CChipWarehouseManager::ApplyPendingMove() {
    const ChipWarehouseMove move = pending_;
    if (move.direction == ChipWarehouseMove::kTake) {
        auto it = std::find_if(stored_.begin(), stored_.end(), [&move](const ChipWarehouseEntry& e) {
            return e.placeholder == 0 && e.serial == move.serial;
        });
        if (it != stored_.end()) {
            // An entry used up is erased so that no empty icon remains: taking 5 of 5 removes it,
            // taking 2 of 5 leaves 3.
            if (it->count - move.count <= 0) {
                stored_.erase(it);
            } else {
                it->count -= move.count;
            }
        }
    } else if (move.direction == ChipWarehouseMove::kPut && move.newStack == 0 && move.count > 0) {
        // A put changes the list here only when it joins a stack. A put that starts a new entry is
        // left to AddChip, which OnMoveResult calls afterwards.
        if (ChipWarehouseEntry* stack = FindStack(stored_, move.entry.itemId)) {
            stack->count = std::min(stack->count + move.count, kStackLimit);
        }
    }
    if (move.direction == ChipWarehouseMove::kTake || move.direction == ChipWarehouseMove::kPut) {
        CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
        if (w.IsCreated()) {
            w.RefreshIcons();
            w.UpdateScrollRanges();
        }
    }
    // Cleared so that a further success answer cannot apply the same move twice.
    pending_ = ChipWarehouseMove{};
}

// Ends the request under way. A chipId of -1 marks the answer to a take and also picks the take
// wording of the messages. Results -2 and -3 leave the window open; -1 and unknown results close
// it.
void CChipWarehouseManager::OnMoveResult(int32_t result, int32_t chipId, int32_t count) {
    const bool takeAnswer = chipId == -1;
    switch (result) {
        case 0: {
            // Must come before the FindStored check below: a put that joined a stack is already
            // counted then, and its chip is found and not added again.
            ApplyPendingMove();
            CChipWarehouseWnd& w = CChipWarehouseWnd::Instance();
            if (w.IsCreated()) {
                // Icons may have moved under a resting mouse, so the hover is worked out again
                // from the cursor's present position.
                const vanta::Point p = vanta::GetCursorClientPos();
                w.UpdateHover(p.x, p.y);
            }
            if (overflow_ != 0) {
                OpenChipWarehouseWarning(overflowCount_);
                overflow_ = 0;
                overflowCount_ = -1;
            }
            // The take answer carries -1: it never names a stored chip nor adds one.
            if (chipId != 0 && !takeAnswer) {
                const int32_t id = static_cast<int16_t>(chipId);
                if (FindStored(kChipEntryOffset + id) == nullptr) {
                    AddChip(chipId, count);
                    if (w.IsCreated()) w.RefreshIcons();
                }
            }
            const std::u16string text =
                FillTextArguments(LookupTextF("%s", takeAnswer ? "GAME_CHIPWARE_GETMSG" : "GAME_CHIPWARE_SETMSG"),
                                  {TextArgument::Text(lastName_.c_str()), TextArgument::Number(lastCount_)},
                                  kWareResultChars - 1);
            AddLogMessage(0, text.c_str());
            ClearLast();
            break;
        }
        case -1:
            WareLog("GAME_SMSG_CHIPWAREHOUSE_ERR1");
            // This branch returns early, so it clears busy_ itself; otherwise clicks and drops
            // would stay blocked.
            busy_ = 0;
            CloseChipWarehouse();
            return;
        case -2: WareLog(takeAnswer ? "GAME_SMSG_CHIPWAREHOUSE_ERR3" : "GAME_SMSG_CHIPWAREHOUSE_ERR2"); break;
        case -3: WareLog(takeAnswer ? "GAME_SMSG_CHIPWAREHOUSE_ERR5" : "GAME_SMSG_CHIPWAREHOUSE_ERR4"); break;
        default:
            WareLog("GAME_SMSG_WAREHOUSE_ERR99");
            busy_ = 0;
            CloseChipWarehouse();
            return;
    }
    busy_ = 0;
}

// Placeholders follow flag 0, the flag that type 10 chips also use. Real entries follow the flag
// of their kind.
bool CChipWarehouseManager::IsHidden(const ChipWarehouseEntry& e) const {
    if (e.placeholder != 0) return filter_[0] != 0;
    return e.kind >= 0 && e.kind < 8 && filter_[static_cast<size_t>(e.kind)] != 0;
}

int32_t CChipWarehouseManager::CountHidden() const {
    return static_cast<int32_t>(
        std::count_if(stored_.begin(), stored_.end(), [this](const ChipWarehouseEntry& e) { return IsHidden(e); }));
}

void CChipWarehouseManager::SetFilter(int32_t kind, bool on) {
    if (kind < 0 || kind >= kFilterFlags) return;
    filter_[static_cast<size_t>(kind)] = on ? 1 : 0;
}

// Each call turns the direction round: after Reset the first sort goes up by name and the second
// goes down. Entries really move within stored_, so positions noted earlier no longer fit.
void CChipWarehouseManager::SortByName() {
    const auto byName = [](const ChipWarehouseEntry& a, const ChipWarehouseEntry& b) { return a.name < b.name; };
    std::stable_sort(stored_.begin(), stored_.end(), byName);
    if (sortToggle_ == 0) std::reverse(stored_.begin(), stored_.end());
    sortToggle_ = sortToggle_ != 0 ? 0 : 1;
}

// Basic order is the highest id first. sortToggle_ is shared with SortByName, so a name sort right
// after Reset makes the next id sort run upwards: 100, 200, 300.
void CChipWarehouseManager::SortByItemId() {
    const auto byIdDown = [](const ChipWarehouseEntry& a, const ChipWarehouseEntry& b) { return a.itemId > b.itemId; };
    std::stable_sort(stored_.begin(), stored_.end(), byIdDown);
    if (sortToggle_ == 0) std::reverse(stored_.begin(), stored_.end());
    sortToggle_ = sortToggle_ != 0 ? 0 : 1;
}
