/*
 * Keeps item records in three sets: stores that behave as linked lists, worn places indexed by
 * equipment code, and DEM part slots. Records from the server enter through the Put and Add
 * methods, which refuse unknown items and locations and set the Master pointer; afterwards they
 * are found by serial, where 0 marks an empty place. Most changes build a mask of location bits
 * and pass it to the itemsChanged hook, so the windows learn of them without this code knowing the
 * windows. Requests to the server leave through the replaceable functions in ItemSends, separately
 * from the local changes.
 */
#include "game/item_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chara/own_player.h"
#include "core/fs/client_log.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/skill_use.h"
#include "platform/os/clock.h"
#include "session/game_send.h"

namespace {

// Indexed by location code minus kNamedFirst: code 2 is entry 0, body, and code 6 is entry 4,
// eq_head. The order must follow the codes, and the number of names must match
// kNamedFirst..kNamedLast.
constexpr const char16_t* kLocationNames[] = {
    u"body",     u"right",   u"left",       u"back",       u"eq_head", u"eq_head_acce", u"eq_face",  u"eq_face_acce",
    u"eq_chest", u"eq_tops", u"eq_bottoms", u"eq_back",    u"eq_right", u"eq_left",     u"eq_shoes", u"eq_legs",
    u"eq_pet",
};
constexpr int32_t kNamedFirst = 2;
constexpr int32_t kNamedLast = 18;

// Turns a location code into an index into stores_, which is laid out in the order of kStoreCodes.
// The -1 for other codes is what IsStoreCode and the store getters test.
int32_t StoreIndex(int32_t code) {
    for (int32_t i = 0; i < kStoreCount; ++i) {
        if (kStoreCodes[i] == code) return i;
    }
    return -1;
}

bool IsEquipCode(int32_t code) { return code >= kEquipSlotFirst && code <= kEquipSlotLast; }

// The record's location byte is a signed code.
int32_t LocationOf(const ItemRecord& r) { return static_cast<int8_t>(r.Place); }

// The test for a positive serial keeps 0 from matching an empty place, and a negative number from
// matching a large unsigned serial after the cast.
bool SerialIs(const ItemRecord& r, int32_t serial) { return serial > 0 && r.Serial == static_cast<uint32_t>(serial); }

void LogRefusedRecord(const ItemRecord& r, const char* reason) {
    WriteClientLogF(1, 0, "item record refused (%s): serial %u item %u location %d\n", reason, r.Serial, r.ItemId,
                    LocationOf(r));
}

// A record the server sends must name a known item and a place the client has.
bool AcceptServerRecord(const ItemRecord& r) {
    if (!FindKnownItem(static_cast<int32_t>(r.ItemId))) {
        LogRefusedRecord(r, "unknown item id");
        return false;
    }
    const int32_t code = LocationOf(r);
    if (!IsStoreCode(code) && !IsEquipCode(code)) {
        LogRefusedRecord(r, "location out of range");
        return false;
    }
    return true;
}

// Mode is a set of bits: 1 demands the identified flag, 2 rejects the excluded flag, 3 applies
// both and 0 accepts any record.
bool MatchesMode(const ItemRecord& r, int32_t mode) {
    if ((mode & 1) && !(r.ItemFlags & kItemRecordIdentified)) return false;
    if ((mode & 2) && (r.ItemFlags & kItemRecordExcluded)) return false;
    return true;
}

// Reads the Master pointer stored with the record instead of searching the table, so the pointer
// must be set on entry; a null one gives kind -1.
int32_t KindOfRecord(const ItemRecord& r) { return ItemKindOf(r.Master); }

}  // namespace

const char16_t* GetLocationName(int32_t code) {
    return code >= kNamedFirst && code <= kNamedLast ? kLocationNames[code - kNamedFirst] : nullptr;
}

// The comparison is exact and case-sensitive, unlike FindStoreItemByName.
int32_t FindLocationByName(const std::u16string& name) {
    for (int32_t code = kNamedFirst; code <= kNamedLast; ++code) {
        if (name == kLocationNames[code - kNamedFirst]) return code;
    }
    return -1;
}

// Code 2 maps to bit 0, code 6 to 16 and code 33 to the top bit of the mask. The trade store also
// returns bit 0, so a mask cannot tell it from code 2. Codes without a bit give 0, which adds
// nothing when masks are combined.
uint32_t LocationBit(int32_t code) {
    if (code == kStoreTrade) return 1;
    if (code < 2 || code > 33) return 0;
    return 1u << (code - 2);
}

bool IsStoreCode(int32_t code) { return StoreIndex(code) >= 0; }

// The five equipment codes that have a DEM part slot; PutItemRecord drops a part sent for any
// other code.
int32_t DemPartSlotIndex(int32_t code) {
    switch (code) {
        case 6: return 0;
        case 11: return 1;
        case 12: return 2;
        case 13: return 3;
        case 14: return 4;
        default: return -1;
    }
}

// One shared set. A hook may be empty, so each caller here tests it before the call.
ItemWindowHooks& GetItemWindowHooks() {
    static ItemWindowHooks hooks;
    return hooks;
}

// Serials are unsigned in the records but signed in the send functions, hence the casts in these
// wrappers.
ItemSends DefaultItemSends() {
    ItemSends s;
    s.equip = [](uint32_t serial, int32_t place) { return SendItemEquip(static_cast<int32_t>(serial), place); };
    s.demEquip = [](uint32_t serial) { return SendDemPartEquip(static_cast<int32_t>(serial)); };
    s.drop = [](uint32_t serial, int32_t count) { return SendItemDrop(static_cast<int32_t>(serial), count); };
    s.move = [](uint32_t serial, int32_t target, int32_t count) {
        return SendItemMove(static_cast<int32_t>(serial), target, count);
    };
    s.order = [](const std::vector<uint32_t>& serials, const std::vector<uint32_t>& positions) {
        return SendItemOrderChange(serials.data(), static_cast<int32_t>(serials.size()), positions.data(),
                                   static_cast<int32_t>(positions.size()));
    };
    s.partnerEquip = [](uint32_t partner, uint32_t item, int32_t slot) {
        return SendPartnerEquip(static_cast<int32_t>(partner), static_cast<int32_t>(item), slot);
    };
    // Every use goes through the item-use start: it checks the rules, picks
    // the target (at once or by a target mode) and sends the use.
    s.use = [](uint32_t serial) { return StartItemUse(static_cast<int32_t>(serial)); };
    return s;
}

// Filled with the defaults on first use; the reference is mutable, so single functions can be
// replaced afterwards.
ItemSends& GetItemSends() {
    static ItemSends sends = DefaultItemSends();
    return sends;
}

CItemManager& CItemManager::Instance() {
    static CItemManager manager;
    return manager;
}

// ---- lookups ----

ItemStore* CItemManager::StoreOf(int32_t code) {
    const int32_t i = StoreIndex(code);
    return i < 0 ? nullptr : &stores_[static_cast<size_t>(i)];
}

const ItemStore* CItemManager::GetStoreByKind(int32_t code) const {
    const int32_t i = StoreIndex(code);
    return i < 0 ? nullptr : &stores_[static_cast<size_t>(i)];
}

ItemRecord* CItemManager::EquipPlace(int32_t code) {
    // The array starts at kEquipSlotFirst, so the code is shifted down to an index; the range test
    // has to come first.
    return IsEquipCode(code) ? &equipment_[static_cast<size_t>(code - kEquipSlotFirst)] : nullptr;
}

ItemRecord* CItemManager::DemPlace(int32_t index) {
    return index >= 0 && index < kDemPartSlots ? &demParts_[static_cast<size_t>(index)] : nullptr;
}

// Searches all the stores, in order, and can also report which one holds the record, which
// RemoveItem, MoveItem and ReorderInStore need to edit that list. The returned pointer refers to
// the stored record itself, so it ends when that record is erased.
ItemRecord* CItemManager::FindInStoresMutable(int32_t serial, ItemStore** store) {
    if (serial <= 0) return nullptr;
    for (ItemStore& s : stores_) {
        for (ItemRecord& r : s) {
            if (SerialIs(r, serial)) {
                if (store) *store = &s;
                return &r;
            }
        }
    }
    return nullptr;
}

const ItemStore* CItemManager::FindInStores(int32_t serial) const {
    ItemStore* store = nullptr;
    // The cast only shares the search code; the search itself changes nothing.
    const_cast<CItemManager*>(this)->FindInStoresMutable(serial, &store);
    return store;
}

// Takes a position in stores_, not a location code as GetStoreByKind does.
const ItemRecord* CItemManager::FindInStoreBySerial(int32_t serial, int32_t storeIndex) const {
    if (storeIndex < 0 || storeIndex >= kStoreCount || serial <= 0) return nullptr;
    for (const ItemRecord& r : stores_[static_cast<size_t>(storeIndex)]) {
        if (SerialIs(r, serial)) return &r;
    }
    return nullptr;
}

const ItemRecord* CItemManager::FindEquipBySerial(int32_t serial) const {
    for (const ItemRecord& r : equipment_) {
        if (SerialIs(r, serial)) return &r;
    }
    return nullptr;
}

const ItemRecord* CItemManager::FindDemPartBySerial(int32_t serial) const {
    for (const ItemRecord& r : demParts_) {
        if (SerialIs(r, serial)) return &r;
    }
    return nullptr;
}

ItemRecord* CItemManager::FindItem(int32_t serial) {
    return const_cast<ItemRecord*>(static_cast<const CItemManager*>(this)->FindItem(serial));
}

// Stores are searched before worn places and DEM slots, so a serial present in more than one set
// resolves to the store copy.
const ItemRecord* CItemManager::FindItem(int32_t serial) const {
    if (serial <= 0) return nullptr;
    if (const ItemRecord* r = const_cast<CItemManager*>(this)->FindInStoresMutable(serial, nullptr)) return r;
    if (const ItemRecord* r = FindEquipBySerial(serial)) return r;
    return FindDemPartBySerial(serial);
}

// Covers all stores, whereas CountItem stops after the first four, so an item found here can still
// have a count of 0.
const ItemRecord* CItemManager::FindBagItemById(int32_t itemId) const {
    for (const ItemStore& s : stores_) {
        for (const ItemRecord& r : s) {
            if (static_cast<int32_t>(r.ItemId) == itemId) return &r;
        }
    }
    return nullptr;
}

const ItemRecord* CItemManager::GetEquipSlot(int32_t code) const {
    return IsEquipCode(code) ? &equipment_[static_cast<size_t>(code - kEquipSlotFirst)] : nullptr;
}

const ItemRecord* CItemManager::GetExtraSlot(int32_t index) const {
    return index >= 0 && index < kDemPartSlots ? &demParts_[static_cast<size_t>(index)] : nullptr;
}

namespace {
// Folds A..Z only; other letters, accented ones included, must match exactly.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool EqualsIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}
}  // namespace

const ItemRecord* CItemManager::FindStoreItemByName(int32_t code, const std::u16string& name) const {
    const ItemStore* store = GetStoreByKind(code);
    if (!store) return nullptr;
    for (const ItemRecord& r : *store) {
        const ItemMasterRecord* entry = FindKnownItem(static_cast<int32_t>(r.ItemId));
        // Compares the name in the item table, so a custom name on the record is not considered.
        if (entry && EqualsIgnoringCase(entry->name, name)) return &r;
    }
    return nullptr;
}

std::vector<ItemRecord> CItemManager::CopyStoreInDisplayOrder(int32_t code) const {
    std::vector<ItemRecord> out;
    const ItemStore* store = GetStoreByKind(code);
    if (!store) return out;
    // The group 2 flag wins over the locked flag when a record carries both.
    auto group = [](const ItemRecord& r) {
        if (r.ItemFlags & kItemRecordGroup2) return 2;
        return (r.ItemFlags & kItemRecordLocked) ? 1 : 0;
    };
    // One pass per group keeps the stored order inside each group: flags none, locked, none, group
    // 2 give records 1, 3, 2, 4. The result is a copy, so the store keeps its own order.
    for (int g = 0; g < 3; ++g) {
        for (const ItemRecord& r : *store) {
            if (group(r) == g) out.push_back(r);
        }
    }
    return out;
}

// ---- counts ----

int32_t CItemManager::CountItem(int32_t itemId, int32_t mode, int32_t lookId) const {
    int32_t total = 0;
    // Only the first four stores count; later ones and worn items are left out. A lookId of 0 or
    // less accepts any look, and the sum is of stack counts, so stacks of 20 and 5 give 25.
    for (size_t i = 0; i < 4; ++i) {
        for (const ItemRecord& r : stores_[i]) {
            if (static_cast<int32_t>(r.ItemId) != itemId) continue;
            if (lookId > 0 && r.Value0 != static_cast<uint32_t>(lookId)) continue;
            if (MatchesMode(r, mode)) total += r.Count;
        }
    }
    return total;
}

// Applies the same stores and mode as CountItem, so each look returned can be passed to it as
// lookId. A Value0 of 0 means no look and is skipped.
std::set<uint32_t> CItemManager::CollectItemLooks(int32_t itemId, int32_t mode) const {
    std::set<uint32_t> looks;
    for (size_t i = 0; i < 4; ++i) {
        for (const ItemRecord& r : stores_[i]) {
            if (static_cast<int32_t>(r.ItemId) == itemId && r.Value0 != 0 && MatchesMode(r, mode)) looks.insert(r.Value0);
        }
    }
    return looks;
}

// Counts records, not pieces: a stack of 50 adds 1. Worn places and DEM slots exist even when
// empty, so they are filtered by serial, with kCountedSerialLast as the upper limit; store records
// are not filtered.
int32_t CItemManager::CountOwnedItems() const {
    int32_t n = 0;
    for (size_t i = 0; i < 4; ++i) n += static_cast<int32_t>(stores_[i].size());
    auto counted = [](const ItemRecord& r) { return r.Serial >= 1 && r.Serial <= kCountedSerialLast; };
    n += static_cast<int32_t>(std::count_if(equipment_.begin(), equipment_.end(), counted));
    n += static_cast<int32_t>(std::count_if(demParts_.begin(), demParts_.end(), counted));
    return n;
}

int32_t CItemManager::CountFilledEquipSlots() const {
    return static_cast<int32_t>(
        std::count_if(equipment_.begin(), equipment_.end(), [](const ItemRecord& r) { return r.Serial > 0; }));
}

int32_t CItemManager::CountFilledDemPartSlots() const {
    return static_cast<int32_t>(
        std::count_if(demParts_.begin(), demParts_.end(), [](const ItemRecord& r) { return r.Serial > 0; }));
}

namespace {
// Adds one value per occupied place, chosen by the caller's function. Count is not multiplied in,
// and an id missing from the table adds nothing.
template <class Places, class Value>
int32_t SumLoad(const Places& places, Value value) {
    int32_t sum = 0;
    for (const ItemRecord& r : places) {
        if (r.Serial == 0) continue;
        if (const ItemMasterRecord* e = FindKnownItem(static_cast<int32_t>(r.ItemId))) sum += value(*e);
    }
    return sum;
}
}  // namespace

int32_t CItemManager::SumWornLoadFirst() const {
    auto first = [](const ItemMasterRecord& e) { return static_cast<int32_t>(e.weight); };
    return SumLoad(equipment_, first) + SumLoad(demParts_, first);
}

int32_t CItemManager::SumWornLoadSecond() const {
    auto second = [](const ItemMasterRecord& e) { return static_cast<int32_t>(e.volume); };
    return SumLoad(equipment_, second) + SumLoad(demParts_, second);
}

// ---- changes ----

void CItemManager::ClearAll() {
    // Empties the lists but only resets the fixed places to serial 0. It sends no notification;
    // the two Replace methods do that once after refilling.
    for (ItemStore& s : stores_) s.clear();
    equipment_.fill(ItemRecord{});
    demParts_.fill(ItemRecord{});
}

uint32_t CItemManager::ReplaceAllFromRecords(const std::vector<ItemRecord>& records) {
    ClearAll();
    uint32_t mask = 0;
    for (const ItemRecord& r : records) mask |= PutItemRecord(r);
    // Notified once with the combined mask, so listeners see the finished set and not each record
    // arriving.
    NotifyItemsChanged(mask);
    return mask;
}

uint32_t CItemManager::ReplaceAllFromFields(const std::vector<ItemRecord>& rows) {
    ClearAll();
    uint32_t mask = 0;
    for (const ItemRecord& r : rows) {
        // The last two Pair0 values are passed as 3 and then 2, the order in which
        // AddItemFromFields writes them back. Changing one side alone would swap them.
        mask |= AddItemFromFields(r.Serial, r.ItemId, LocationOf(r), r.ItemFlags, static_cast<int16_t>(r.Pair0[0]),
                                  static_cast<int16_t>(r.Pair0[1]), static_cast<int16_t>(r.Pair0[3]),
                                  static_cast<int16_t>(r.Pair0[2]), r.Byte0, r.Count);
    }
    NotifyItemsChanged(mask);
    return mask;
}

uint32_t CItemManager::AddItemFromFields(uint32_t serial, uint32_t itemId, int32_t location, uint32_t flags, int16_t a,
                                         int16_t b, int16_t c, int16_t d, uint8_t e, int16_t count) {
    // Builds a record from single fields. It appends to a store without looking for a serial
    // already held, unlike PutItemRecord; ReplaceAllFromFields calls it on emptied stores.
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.Place = static_cast<uint8_t>(static_cast<int8_t>(location));
    r.ItemFlags = flags;
    r.Pair0[0] = static_cast<uint16_t>(a);
    r.Pair0[1] = static_cast<uint16_t>(b);
    r.Pair0[3] = static_cast<uint16_t>(c);
    r.Pair0[2] = static_cast<uint16_t>(d);
    r.Byte0 = e;
    r.Count = count;
    r.Master = FindKnownItem(static_cast<int32_t>(itemId));
    // The location was narrowed to one byte above, so the full value is checked first: 300 would
    // otherwise become 44 and be judged as that code.
    if (location < INT8_MIN || location > INT8_MAX || !AcceptServerRecord(r)) return 0;
    if (ItemStore* store = StoreOf(location)) {
        store->push_back(r);
    } else {
        // AcceptServerRecord let through only store and equipment codes, and StoreOf found no
        // store, so EquipPlace cannot return null here.
        ItemRecord& place = *EquipPlace(location);
        // Copies only the fields this method received; the others, such as Values and CustomName,
        // keep what the place already held.
        place.Serial = r.Serial;
        place.ItemId = r.ItemId;
        place.Place = r.Place;
        place.ItemFlags = r.ItemFlags;
        std::copy(std::begin(r.Pair0), std::end(r.Pair0), std::begin(place.Pair0));
        place.Byte0 = r.Byte0;
        place.Count = r.Count;
        place.Master = r.Master;
    }
    return LocationBit(location);
}

uint32_t CItemManager::PutItemRecord(const ItemRecord& record) {
    if (!AcceptServerRecord(record)) return 0;
    ItemRecord r = record;
    // The pointer is looked up again from the item id, so whatever Master the incoming record
    // carried is replaced.
    r.Master = FindKnownItem(static_cast<int32_t>(r.ItemId));
    const int32_t code = LocationOf(r);
    if (ItemStore* store = StoreOf(code)) {
        // A serial already held is overwritten where it sits, which keeps its position in the
        // list; only a new serial goes to the end.
        if (ItemRecord* held = FindInStoresMutable(static_cast<int32_t>(r.Serial), nullptr)) {
            *held = r;
        } else {
            store->push_back(r);
        }
    } else if (IsDemPartKind(KindOfRecord(r))) {
        // DEM parts are kept apart from the worn places although they arrive with the same
        // location codes. A code without a part slot stores nothing and reports no change.
        ItemRecord* place = DemPlace(DemPartSlotIndex(code));
        if (!place) return 0;
        *place = r;
    } else {
        *EquipPlace(code) = r;
    }
    return LocationBit(code);
}

// Searches stores, worn places and DEM slots in that order and takes the mask before the record is
// gone. A serial that is not found still triggers the notification, with mask 0, and the quantity
// hook.
uint32_t CItemManager::RemoveItem(int32_t serial) {
    uint32_t mask = 0;
    ItemStore* store = nullptr;
    if (FindInStoresMutable(serial, &store)) {
        for (auto it = store->begin(); it != store->end(); ++it) {
            if (SerialIs(*it, serial)) {
                mask = LocationBit(LocationOf(*it));
                store->erase(it);
                // The iterator is invalid after the erase, so the loop has to stop here.
                break;
            }
        }
    } else if (ItemRecord* worn = const_cast<ItemRecord*>(FindEquipBySerial(serial))) {
        mask = LocationBit(LocationOf(*worn));
        *worn = ItemRecord{};
    } else if (ItemRecord* part = const_cast<ItemRecord*>(FindDemPartBySerial(serial))) {
        mask = LocationBit(LocationOf(*part));
        *part = ItemRecord{};
    }
    NotifyItemsChanged(mask);
    if (GetItemWindowHooks().cancelQuantityFor) GetItemWindowHooks().cancelQuantityFor(static_cast<uint32_t>(serial));
    return mask;
}

// Moves a record into a store; an equipment code as target is refused with 0, and so is a move to
// the location it already has. The source may be a store, a worn place or a DEM slot.
uint32_t CItemManager::MoveItem(int32_t serial, int32_t location) {
    ItemStore* target = StoreOf(location);
    if (location == -1 || !target) return 0;
    const ItemWindowHooks& hooks = GetItemWindowHooks();
    uint32_t mask = 0;
    ItemStore* from = nullptr;
    if (ItemRecord* held = FindInStoresMutable(serial, &from)) {
        const int32_t old = LocationOf(*held);
        if (old == location) return 0;
        // Both the old and the new location are marked, because both displays change.
        mask = LocationBit(old) | LocationBit(location);
        ItemRecord copy = *held;
        copy.Place = static_cast<uint8_t>(location);
        target->push_back(copy);
        // Runs after the copy is appended, and picks the old node by address because the copy
        // carries the same serial.
        from->remove_if([&](const ItemRecord& r) { return &r == held; });
    } else if (ItemRecord* worn = FindItem(serial)) {
        const int32_t old = LocationOf(*worn);
        if (old == location) return 0;
        mask = LocationBit(old) | LocationBit(location);
        const int32_t kind = KindOfRecord(*worn);
        // Runs while the place is still filled, since the hook needs the partner's serial and the
        // place is reset below.
        if (old == kEquipPet && (kind == 85 || kind == 88) && hooks.closePartnerWindows) {
            hooks.closePartnerWindows(worn->Serial);
        }
        ItemRecord copy = *worn;
        copy.Place = static_cast<uint8_t>(location);
        if (ItemRecord* same = FindInStoresMutable(serial, nullptr)) {
            *same = copy;
        } else {
            target->push_back(copy);
        }
        *worn = ItemRecord{};
        // Taking off a set-form weapon, kinds 122..125, empties the DEM part slots as a whole. The
        // kind was read earlier because the record has been reset by now.
        if (IsDemSetFormKind(kind)) demParts_.fill(ItemRecord{});
    } else {
        return 0;
    }
    // Bits from 16 up belong to codes 6 and above. Leaving code 14 sets 4096 and triggers this; a
    // move among codes 2..5 gives at most 12 and does not.
    if (mask >= 16 && hooks.refreshEquipWindow) hooks.refreshEquipWindow();
    NotifyItemsChanged(mask);
    if (hooks.refreshDemPartSwitch) hooks.refreshDemPartSwitch();
    return mask;
}

uint32_t CItemManager::SetItemCount(int32_t serial, int16_t count) {
    uint32_t mask = 0;
    if (ItemRecord* r = FindItem(serial)) {
        // A count of 0 is stored like any other; the record stays until RemoveItem is called.
        r->Count = count;
        const int32_t code = LocationOf(*r);
        if (code < 33 || code == kStoreTrade) mask = LocationBit(code);
    }
    NotifyItemsChanged(mask);
    if (GetItemWindowHooks().cancelQuantityFor) GetItemWindowHooks().cancelQuantityFor(static_cast<uint32_t>(serial));
    return mask;
}

// Returns 0 even on success: flags refresh the item info through its own hook and do not send the
// itemsChanged notification.
uint32_t CItemManager::SetItemFlags(int32_t serial, uint32_t flags) {
    ItemRecord* r = FindItem(serial);
    if (!r) return 0;
    r->ItemFlags = flags;
    if (GetItemWindowHooks().refreshItemInfo) GetItemWindowHooks().refreshItemInfo(r->Serial);
    return 0;
}

void CItemManager::SetItemSlots(int32_t serial, const uint32_t* values, int32_t n, int16_t slotCount) {
    ItemRecord* r = FindItem(serial);
    if (!r) return;
    // The slot count shares Pair0[2] with the d argument of AddItemFromFields.
    r->Pair0[2] = static_cast<uint16_t>(slotCount);
    const int32_t taken = std::clamp(n, 0, 10);
    // At most ten values are copied, and entries beyond n keep their old contents. A null pointer
    // changes the slot count alone.
    if (values) std::copy_n(values, taken, r->Values);
    if (GetItemWindowHooks().refreshItemInfo) GetItemWindowHooks().refreshItemInfo(r->Serial);
}

void CItemManager::SetItemName(int32_t serial, const std::u16string& name) {
    ItemRecord* r = FindItem(serial);
    if (!r) return;
    // Clearing first leaves no tail of a longer old name, and copying at most kItemCustomNameUnits
    // - 1 units keeps a terminating zero, on which GetItemName relies.
    std::fill(std::begin(r->CustomName), std::end(r->CustomName), u'\0');
    const size_t n = std::min<size_t>(name.size(), kItemCustomNameUnits - 1);
    std::copy_n(name.data(), n, r->CustomName);
    NotifyItemsChanged(LocationBit(LocationOf(*r)));
}

// Puts A at the position B had, or at the end when serialB is 0. In the order 1, 2, 3, 4, moving 1
// onto 3 gives 2, 3, 1, 4, and moving 4 onto 2 gives 1, 4, 2, 3. It returns 1 on a change and 0
// otherwise, and neither notifies nor sends the order.
int32_t CItemManager::ReorderInStore(int32_t serialA, int32_t serialB) {
    if (serialA == serialB) return 0;
    ItemStore* storeA = nullptr;
    ItemRecord* a = FindInStoresMutable(serialA, &storeA);
    if (!a) return 0;
    if (serialB != 0) {
        ItemStore* storeB = nullptr;
        ItemRecord* b = FindInStoresMutable(serialB, &storeB);
        // Both records must share the location and the list, because the insert below uses
        // iterators of one list.
        if (!b || LocationOf(*a) != LocationOf(*b) || storeA != storeB) return 0;
    }
    const ItemRecord copy = *a;
    auto itA = std::find_if(storeA->begin(), storeA->end(), [&](const ItemRecord& r) { return &r == a; });
    if (serialB == 0) {
        storeA->erase(itA);
        storeA->push_back(copy);
        return 1;
    }
    auto itB = std::find_if(storeA->begin(), storeA->end(), [&](const ItemRecord& r) { return SerialIs(r, serialB); });
    const bool aFirst = std::distance(storeA->begin(), itA) < std::distance(storeA->begin(), itB);
    // Moving down inserts behind B and moving up inserts before it; without the distinction, a
    // move onto the next neighbour would change nothing. List iterators survive the insert, so itA
    // still names the old node for the erase.
    storeA->insert(aFirst ? std::next(itB) : itB, copy);
    storeA->erase(itA);
    return 1;
}

// Modes come in pairs by key: 1 and 2 item id, 3 and 4 serial, 5 and 6 kind. Odd modes ascend and
// even ones descend; any other mode leaves the stores alone.
void CItemManager::SortStores(int32_t mode) {
    if (mode < 1 || mode > 6) return;
    // The signed 64-bit key holds the unsigned ids and serials in full as well as the kind -1 of a
    // record without a table entry, which sorts below kind 0.
    auto key = [mode](const ItemRecord& r) -> int64_t {
        if (mode <= 2) return r.ItemId;
        if (mode <= 4) return r.Serial;
        return KindOfRecord(r);
    };
    const bool descending = mode % 2 == 0;
    for (int32_t code : {kStoreBody, kStoreLeft, kStoreRight, kStoreBack}) {
        ItemStore& s = *StoreOf(code);
        if (descending) {
            // Equal keys end in the reverse of their previous order.
            s.reverse();
            // The list sort is stable, so the reversal above survives among equal keys.
            s.sort([&](const ItemRecord& x, const ItemRecord& y) { return key(x) > key(y); });
        } else {
            s.sort([&](const ItemRecord& x, const ItemRecord& y) { return key(x) < key(y); });
        }
    }
}

// Sends the serials of the body store in their current order, up to kBodyOrderMax. An empty store
// or a missing send function gives 0.
int32_t CItemManager::SendBodyStoreOrder() const {
    const ItemStore& body = *GetStoreByKind(kStoreBody);
    if (body.empty()) return 0;
    std::vector<uint32_t> serials, positions;
    for (const ItemRecord& r : body) {
        if (static_cast<int32_t>(serials.size()) == kBodyOrderMax) break;
        serials.push_back(r.Serial);
        // Read after the push, so positions start at 1: the third record gets 3.
        positions.push_back(static_cast<uint32_t>(serials.size()));
    }
    return GetItemSends().order ? GetItemSends().order(serials, positions) : 0;
}

void CItemManager::NotifyItemsChanged(uint32_t mask) const {
    if (GetItemWindowHooks().itemsChanged) GetItemWindowHooks().itemsChanged(mask);
}

// A clock set on the manager takes the place of the platform's time.
uint32_t CItemManager::Now() const { return clock_ ? clock_() : platform::TimeGetTime(); }

// ---- in-use items and story units ----

// Only the own player's live list counts: without an own player (or with a
// serial of 0 or below) no item is in use.
bool IsMyPlayerInUseItem(int32_t serial) {
    // A serial of 0 or less skips the player lookup, and the single null test below covers both
    // that case and a missing player.
    const CMyPlayerChara* me = serial > 0 ? OwnPlayerChara() : nullptr;
    if (me == nullptr) return false;
    for (int32_t slot = 0; slot < 4; ++slot)
        if (me->GetInUseItem(slot) == serial) return true;
    return false;
}
