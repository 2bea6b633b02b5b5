// The flying garden's shared record: the warehouse session, its requests and
// the garden part requests.
#include "windows/garden/fly_garden_state.h"

#include <algorithm>

#include "chara/my_player.h"
#include "chara/own_player.h"
#include "core/fs/client_log.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "windows/garden/fly_garden_windows.h"
#include "windows/item/quantity_dialog.h"

namespace {

constexpr uint32_t kGardenMasterNoStore = 0x1;   // the master's flags: may not be stored
constexpr uint32_t kGardenRecordWholeStack = 0x4;  // the record's flags: moves whole
constexpr uint32_t kGardenRecordFixed = 0xC0;      // the record's flags: bits 6 and 7
constexpr int32_t kGardenHoldingsBagWord = 12;
// Cast to int32_t in UnequipItem this becomes -1, sent in the place of a real serial to empty a
// slot.
constexpr uint32_t kGardenUnequipSerial = 0xFFFFFFFFu;

void GardenLogKey(const char* key) {
    const std::u16string text = LookupTextF("%s", key);
    AddLogMessage(0, text.c_str());
}

// The id is compared again after the lookup, so a row that carries another id counts as no row and
// callers have a single null case to handle.
const ItemMasterRecord* GardenMaster(uint32_t itemId) {
    const ItemMasterRecord* m = CItemContainer::Instance().Find(static_cast<int32_t>(itemId));
    return m != nullptr && m->id == static_cast<int32_t>(itemId) ? m : nullptr;
}

// The count of a request: -1 asks the quantity dialog for a stack (0 then:
// the dialog answers later), else 1; a given count stays.
int32_t GardenMoveCount(const ItemRecord& r, int32_t count) {
    if (count != -1) return count;
    // With count -1, a stack of 5 gives 0 and the caller opens the dialog; the same stack with the
    // whole-stack flag gives 1 and skips the dialog, as does a single item.
    if ((r.ItemFlags & kGardenRecordWholeStack) == 0 && r.Count > 1) return 0;
    return 1;
}

void GardenClientLog(const char16_t* text) { WriteClientLogByMode(text, 1, 1, 1, 1); }

}  // namespace

FlyGardenState& FlyGardenState::Instance() {
    static FlyGardenState state;
    return state;
}

// Conditions, items and capacity all go back to their defaults. Windows are not refreshed here,
// and record pointers handed out by FindItem no longer hold.
void FlyGardenState::Reset() { *this = FlyGardenState(); }

// Old items go first, and the capacity stays 0 when the window cannot be made. The window is
// hidden again at once but still exists, which is what lets AddWareHouseItem accept records before
// ShowWareHouse.
void FlyGardenState::BeginWareHouse(int32_t capacity) {
    items_.clear();
    capacity_ = 0;
    if (!OpenFlyGardenWareHouseWnd()) return;
    capacity_ = capacity;
    HideFlyGardenWareHouseWnd();
}

void FlyGardenState::AddWareHouseItem(const ItemRecord& record) {
    if (!IsFlyGardenWareHouseOpen()) return;
    ItemRecord kept = record;
    // The copy's Master is looked up again from the item id, so the list does not depend on the
    // pointer the incoming record carried.
    kept.Master = GardenMaster(record.ItemId);
    if (kept.Master == nullptr) {
        // "An item that does not exist"
        WriteClientLog(u"\u4e0d\u6b63\u306a\u30a2\u30a4\u30c6\u30e0\u304c\u5b58\u5728\u3057\u307e\u3059\n", 1, 0);
        return;
    }
    items_.push_back(kept);
    // While the window is still hidden this does nothing; the whole list is then drawn once by
    // ShowFlyGardenWareHouseWnd.
    RefreshFlyGardenWareHouseWnd(true);
}

void FlyGardenState::ShowWareHouse() {
    if (!IsFlyGardenWareHouseOpen()) return;
    ShowFlyGardenWareHouseWnd();
}

// An unknown serial leaves the list as it is, but the window is refreshed either way. Erasing
// moves later items one place forward and invalidates pointers from FindItem.
void FlyGardenState::RemoveWareHouseItem(uint32_t serial) {
    auto it = std::find_if(items_.begin(), items_.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
    if (it != items_.end()) items_.erase(it);
    RefreshFlyGardenWareHouseWnd(false);
}

bool FlyGardenState::SetWareHouseItemCount(uint32_t serial, uint32_t count) {
    // The limit of 9999 also keeps the narrowing to int16_t below from changing the value. A count
    // of 0 is accepted and leaves the item in the list.
    if (count > static_cast<uint32_t>(kMaxTakeCount)) return false;
    auto it = std::find_if(items_.begin(), items_.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
    if (it == items_.end()) return false;
    it->Count = static_cast<int16_t>(count);
    RefreshFlyGardenWareHouseWnd(false);
    return true;
}

void FlyGardenState::ShowWareHouseError(int32_t code) {
    static constexpr const char* kKeys[] = {"GAME_SMSG_WAREHOUSE_ERR1", "GAME_SMSG_WAREHOUSE_ERR2",
                                            "GAME_SMSG_WAREHOUSE_ERR3", "GAME_FLYGARDEN_WH_OVER",
                                            "GAME_SMSG_WAREHOUSE_ERR5", "GAME_SMSG_WAREHOUSE_ERR6",
                                            "GAME_SMSG_WAREHOUSE_ERR7", "GAME_SMSG_WAREHOUSE_ERR8",
                                            "GAME_SMSG_WAREHOUSE_ERR9"};
    // Codes -1 to -9 map to indexes 0 to 8, so -4 picks kKeys[3], the warehouse-full style key
    // GAME_FLYGARDEN_WH_OVER. Any other code is ignored without a log line.
    if (code > -1 || code < -9) return;
    GardenLogKey(kKeys[-code - 1]);
    if (code >= -3) CloseFlyGardenWareHouseWnd();
}

// The pointer leads into the vector and holds just until the list next changes; keep the serial,
// not the pointer, across messages.
const ItemRecord* FlyGardenState::FindItem(uint32_t serial) const {
    auto it = std::find_if(items_.begin(), items_.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
    return it != items_.end() ? &*it : nullptr;
}

// Checks the item first and the count second. When the dialog opens the result is false; its
// answer comes back through PutQuantity with a real count and passes every check again, since the
// item may have changed meanwhile.
bool FlyGardenState::PutIntoWareHouse(uint32_t serial, int32_t count) {
    const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    if (r == nullptr || r->Master == nullptr) return false;
    const auto s = static_cast<int32_t>(serial);
    const char* refusal = nullptr;
    // The first rule that matches decides the log line, so the order of these tests sets which
    // message the player sees.
    if ((r->Master->itemFlags & kGardenMasterNoStore) != 0) {
        refusal = "GAME_SMSG_WAREHOUSE_ERR6";
    } else if (r->TimerFlag == 1) {
        refusal = "GAME_WARE_CHARGEITEM_NO_MOVE";
    } else if ((r->ItemFlags & kGardenRecordFixed) != 0) {
        refusal = "GAME_SMSG_WAREHOUSE_ERR6";
    } else if (StoryUnitState::ContainsUnit(s)) {
        refusal = "GAME_UNITSETTING_PARTNER_MOVE_ERR";
    } else if (IsMyPlayerInUseItem(s)) {
        refusal = "GAME_SMSG_WAREHOUSE_ERR6";
    }
    if (refusal != nullptr) {
        GardenLogKey(refusal);
        return false;
    }
    const int32_t n = GardenMoveCount(*r, count);
    if (n == 0) {
        OpenMoveItem(serial, r->Master, r->Count, kPutQuantityMode, static_cast<int32_t>(r->Value1), 0);
        return false;
    }
    // Bounds a count given by the dialog or a caller: with 20 in the stack, 21 is refused here
    // without a log line, as is anything above 999.
    if (n < 1 || n > kMaxPutCount || n > r->Count) return false;
    // This sends a request and nothing more; items_ is changed by the methods that the incoming
    // messages call.
    return SendGardenWarehouseTake(s, n) >= 0;
}

bool FlyGardenState::TakeFromWareHouse(uint32_t serial, int32_t bagIndex, int32_t count) {
    const ItemRecord* r = FindItem(serial);
    if (r == nullptr || r->Master == nullptr) return false;
    const int32_t n = GardenMoveCount(*r, count);
    if (n == 0) {
        // The bag index goes along with the dialog, and TakeQuantity hands the request's target
        // back in as the bag index.
        OpenMoveItem(serial, r->Master, r->Count, kTakeQuantityMode, bagIndex, static_cast<int32_t>(r->Value1));
        return false;
    }
    if (n < 1 || n > kMaxTakeCount || n > r->Count) return false;
    // Must stay ahead of the holdings lookup, which then reads words 12 to 15 only. It also stops
    // the negative index that an icon's store kind below 2 leads to.
    if (bagIndex < 0 || bagIndex > 3) return false;
    // Without an own player the bag test is skipped and the request still goes out.
    if (const CMyPlayerChara* me = OwnPlayerChara()) {
        if (me->GetHoldings().Word(kGardenHoldingsBagWord + bagIndex) <= 0) {
            GardenLogKey("GAME_SMSG_WAREHOUSE_ERR7");
            return false;
        }
    }
    return SendGardenWarehouseMove(static_cast<int32_t>(serial), n, bagIndex) >= 0;
}

bool FlyGardenState::EquipItem(uint32_t serial) {
    const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    if (r == nullptr || r->Master == nullptr) {
        GardenClientLog(u"\u6240\u6301\u3057\u3066\u3044\u306a\u3044\u30a2\u30a4\u30c6\u30e0\u3067\u3059\n");
        return false;
    }
    // The slot follows from the master's kind alone; a kind outside the table gives -1 and must
    // not reach the send.
    const int32_t slot = GetFlyGardenEquipSlot(r->Master->kind);
    if (slot == -1) {
        GardenClientLog(u"\u88c5\u5099\u3067\u304d\u306a\u3044\u7a2e\u5225\u30a2\u30a4\u30c6\u30e0\u3067\u3059\n");
        return false;
    }
    return SendFurnitureRide7160(static_cast<int32_t>(serial), slot) >= 0;
}

// Works from the item id, because the slot needs no more than the kind. The id is not compared
// with what is equipped: an item of kind 27 and one of kind 34 both empty slot 1.
bool FlyGardenState::UnequipItem(uint32_t itemId) {
    const ItemMasterRecord* m = GardenMaster(itemId);
    if (m == nullptr) {
        GardenClientLog(u"\u30a2\u30a4\u30c6\u30e0\u3092\u5224\u5225\u3067\u304d\u307e\u305b\u3093\n");
        return false;
    }
    const int32_t slot = GetFlyGardenEquipSlot(m->kind);
    if (slot == -1) {
        GardenClientLog(u"\u30a2\u30a4\u30c6\u30e0\u7a2e\u5225\u304c\u4e0d\u6b63\u3067\u3059\n");
        return false;
    }
    return SendFurnitureRide7160(static_cast<int32_t>(kGardenUnequipSerial), slot) >= 0;
}

// Ten kinds share eight slots, with 27 and 34 both in slot 1 and 28 and 29 both in slot 3. The
// order is irregular, so the slot cannot be computed from the kind.
int32_t GetFlyGardenEquipSlot(int32_t kind) {
    switch (kind) {
        case 26: return 0;
        case 27:
        case 34: return 1;
        case 25: return 2;
        case 28:
        case 29: return 3;
        case 30: return 4;
        case 31: return 5;
        case 32: return 6;
        case 33: return 7;
        default: return -1;
    }
}

// The meaning of value changes with the action: an item id for 2, a serial for the others. Results
// are dropped, and storing and taking pass -1 so that a stack asks for its count.
void FlyGardenIconAction(int32_t action, uint32_t value, int32_t bagIndex) {
    FlyGardenState& state = FlyGardenState::Instance();
    switch (action) {
        case 1: state.EquipItem(value); break;
        case 2:
            if (IsFlyGardenEquipWndOpen()) state.UnequipItem(value);
            break;
        case 3: state.PutIntoWareHouse(value, -1); break;
        case 4:
            if (IsFlyGardenWareHouseOpen()) state.TakeFromWareHouse(value, bagIndex, -1);
            break;
        default: break;
    }
}
