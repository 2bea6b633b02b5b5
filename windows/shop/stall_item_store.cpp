/*
 * Moves entries between four tab lists and one stall list, and builds the open and buy requests
 * from them. On the seller's side the inventory fill seeds the lists, moves and price edits change
 * them, and the open request sends the result. On the buyer's side received records enter the
 * stall list under shifted serials, moves build the cart, and the buy request shifts the serials
 * back. Moves, received entries and removals refresh the windows; the fill, the reset and price
 * edits leave that to the caller.
 */
#include "windows/shop/stall_item_store.h"

#include <algorithm>
#include <limits>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "session/game_send.h"

namespace {

constexpr int32_t kStallKindNever1 = 16;
constexpr int32_t kStallKindNever2 = 12;
constexpr uint32_t kStallBarredBits = kItemRecordGroup2 | kItemRecordLocked;
constexpr int64_t kStallMinPriceCeiling = 1000000000000LL;

// The sale figures an item record carries (the first 64-bit field and the
// 16-bit field after it).
int64_t RecordSalePrice(const ItemRecord& r) { return static_cast<int64_t>(r.Stamp0); }
int16_t RecordSaleCount(const ItemRecord& r) { return static_cast<int16_t>(r.Stamp0Word); }

// Σ count × price over the entries that count, capped (a negative sum or an
// overflow gives the cap).
template <typename Take>
int64_t StallCappedSum(const std::vector<StallEntry>& list, int64_t start, Take take) {
    // The result is not yet limited to the cap: only a 64-bit overflow returns early, before a
    // wrapped value is used. A count of 1000 at 9999999999999 gives 9999999999999000, which fits,
    // so callers still pass the sum through StallCap.
    int64_t sum = start;
    for (const StallEntry& e : list) {
        if (!take(e)) continue;
        int64_t product = 0;
        if (__builtin_mul_overflow(static_cast<int64_t>(e.count), e.price, &product) ||
            __builtin_add_overflow(sum, product, &sum)) {
            return kStallTotalCap;
        }
    }
    return sum;
}

int64_t StallCap(int64_t sum) { return sum < 0 || sum > kStallTotalCap ? kStallTotalCap : sum; }

StallEntry* StallFindIn(std::vector<StallEntry>& list, uint32_t serial) {
    for (StallEntry& e : list) {
        if (e.Serial() == serial) return &e;
    }
    return nullptr;
}

const CMyPlayerChara* StallOwnPlayer() {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

bool StallChargeIconsShown() { return LookupTextF("%s", "LOCAL_SYSTEM_CHGSHOPITEMICON_ENABLE") == u"1"; }

// Whether an owned inventory item may go into a stall at all.
bool StallOfferable(const ItemRecord& owned) {
    const ItemMasterRecord* r = CItemContainer::Instance().Find(static_cast<int32_t>(owned.ItemId));
    if (r == nullptr || r->id != static_cast<int32_t>(owned.ItemId)) return false;
    if ((r->itemFlags & kItemFlagLocked) != 0 || (r->itemFlags & kItemFlagEvent) != 0) return false;
    // A linked item can bar its carrier; a link whose record is not found does not.
    if (owned.Value1 != 0) {
        const ItemMasterRecord* linked = CItemContainer::Instance().Find(static_cast<int32_t>(owned.Value1));
        if (linked != nullptr && (linked->itemFlags & kItemFlagFusionTrade) != 0) return false;
    }
    if (StallChargeIconsShown() && r->shopIconMark == 1) return false;
    if (r->kind == kStallKindNever1 || r->kind == kStallKindNever2) return false;
    if ((owned.ItemFlags & kStallBarredBits) != 0) return false;
    const auto serial = static_cast<int32_t>(owned.Serial);
    return !StoryUnitState::ContainsUnit(serial) && !IsMyPlayerInUseItem(serial);
}

StallEntry StallEntryOf(const ItemRecord& record, int16_t count, int64_t price) {
    StallEntry e;
    e.record = record;
    // A link the record already carries wins; otherwise the table is asked, and Master can still
    // end up null, so readers test it.
    if (e.record.Master == nullptr) e.record.Master = CItemContainer::Instance().Find(static_cast<int32_t>(record.ItemId));
    e.count = count;
    e.price = price;
    return e;
}

}  // namespace

void StallLoads::Sum() {
    sum = 0;
    for (int64_t v : values) sum += v;
}

StallItemStore& StallItemStore::Instance() {
    static StallItemStore store;
    return store;
}

void StallItemStore::Reset() {
    tabLists[0].clear();
    stallList.clear();
    tab = 0;
    category = 0;
    comment.clear();
    payload = capacity = maxPayload = maxCapacity = StallLoads{};
}

// Appends without clearing, so filling twice without Reset would list the same items twice.
void StallItemStore::FillFromInventory() {
    const ItemStore* store = CItemManager::Instance().GetStoreByKind(kStoreBody);
    if (store == nullptr) return;
    for (const ItemRecord& owned : *store) {
        if (!StallOfferable(owned)) continue;
        int64_t price = RecordSalePrice(owned);
        // With no remembered price the start price is a tenth of the master price, rounded down
        // and at least 1: 2500 gives 250, 25 gives 2, 10 or less gives 1.
        if (price == 0) {
            const ItemMasterRecord* r = CItemContainer::Instance().Find(static_cast<int32_t>(owned.ItemId));
            price = r != nullptr && r->price > 10 ? r->price / 10 : 1;
        }
        const int16_t remembered = RecordSaleCount(owned);
        // A remembered count splits the item: 30 owned with 12 remembered puts 12 in the stall
        // list and 18 in tab list 0, under the same serial and price. Both copies start with
        // record.Count at 12, and that nonzero value makes SendOpen pass over the rest.
        if (remembered != 0) {
            StallEntry listed = StallEntryOf(owned, remembered, price);
            listed.record.Count = remembered;
            stallList.push_back(listed);
            if (owned.Count - remembered > 0) {
                StallEntry rest = listed;
                rest.count = static_cast<int16_t>(owned.Count - remembered);
                tabLists[0].push_back(rest);
            }
            continue;
        }
        tabLists[0].push_back(StallEntryOf(owned, owned.Count, price));
    }
}

bool StallItemStore::MoveUnits(uint32_t serial, int32_t n, int32_t from, int32_t to) {
    std::vector<StallEntry>& source = List(from);
    std::vector<StallEntry>& target = List(to);
    if (&source == &target) return false;
    StallEntry* s = StallFindIn(source, serial);
    if (s == nullptr) return false;
    if (IsStallSellWndOpen() && s->price < 0) return false;
    // A negative n, or one equal to the entry's count, means the whole entry. With 20 units, n = 5
    // leaves 15 behind, while n = 20 or -1 removes the source entry.
    const bool part = n >= 0 && n != s->count;
    if (part && n > s->count) return false;  // more than the entry holds
    if (part && n == 0) return false;
    if (StallEntry* t = StallFindIn(target, serial)) {
        if (part) {
            t->count = static_cast<int16_t>(t->count + n);
            s->count = static_cast<int16_t>(s->count - n);
        } else {
            // Merging keeps the target's own price. The count is added before the erase because s
            // points into source.
            t->record.Count = 0;
            t->count = static_cast<int16_t>(t->count + s->count);
            source.erase(source.begin() + (s - source.data()));
        }
    } else if (part) {
        StallEntry copy = *s;
        copy.count = static_cast<int16_t>(n);
        s->count = static_cast<int16_t>(s->count - n);
        target.push_back(copy);
    } else {
        // Zeroed before the copy so the moved entry carries the mark SendOpen looks for, and
        // copied before the erase that ends s.
        s->record.Count = 0;
        target.push_back(*s);
        source.erase(source.begin() + (s - source.data()));
    }
    RefreshStallWindows();
    return true;
}

void StallItemStore::SetPriceAt(int32_t index, int64_t price) {
    if (index < 0 || index >= static_cast<int32_t>(stallList.size())) return;
    stallList[static_cast<size_t>(index)].price = price;
}

int64_t StallItemStore::MaxPrice() const {
    int64_t best = 0;
    for (const StallEntry& e : stallList) best = std::max(best, e.price);
    return best;
}

int64_t StallItemStore::MinPrice() const {
    // -1 stands for nothing found yet, since 0 is a valid price. Samples and prices at or above
    // the ceiling are ignored; when nothing qualifies the answer is 0.
    int64_t best = -1;
    for (const StallEntry& e : stallList) {
        if (e.price >= 0 && e.price < kStallMinPriceCeiling && (best < 0 || e.price < best)) best = e.price;
    }
    return best < 0 ? 0 : best;
}

void StallItemStore::ClampMaxPrice(int64_t v) {
    // The limit is at least 1, so negative sample prices stay below it and are left as they are.
    if (v <= 0) v = 1;
    for (StallEntry& e : stallList) {
        if (e.price > v) e.price = v;
    }
}

void StallItemStore::RaiseMinPrice(int64_t v) {
    if (v <= 0) v = 1;
    for (StallEntry& e : stallList) {
        // The lower test keeps samples negative; without it they would turn into entries for sale.
        if (e.price >= 0 && e.price < v) e.price = v;
    }
}

int64_t StallItemStore::TotalSalePrice() const {
    if (stallList.empty()) return 0;
    return StallCap(StallCappedSum(stallList, 0, [](const StallEntry& e) { return e.price >= 0; }));
}

int64_t StallItemStore::CartTotal() const {
    int64_t sum = 0;
    for (const std::vector<StallEntry>& list : tabLists) {
        // The running sum is the start for the next list, so an overflow across lists is caught
        // too.
        sum = StallCappedSum(list, sum, [](const StallEntry&) { return true; });
        if (sum >= kStallTotalCap) return kStallTotalCap;
    }
    return StallCap(sum);
}

bool StallItemStore::SendOpen(uint8_t noticeCheck) const {
    std::vector<uint32_t> serials;
    std::vector<uint16_t> counts;
    std::vector<uint64_t> prices;
    auto add = [&](const StallEntry& e, int16_t count) {
        // Serials are judged as signed: 0 and values from 2147483648 up are invalid. One bad entry
        // gives up the whole request before anything is sent.
        if (static_cast<int32_t>(e.Serial()) <= 0 || count < 0) return false;
        serials.push_back(e.Serial());
        counts.push_back(static_cast<uint16_t>(count));
        prices.push_back(static_cast<uint64_t>(e.price));
        return true;
    };
    for (const std::vector<StallEntry>& list : tabLists) {
        if (list.empty()) continue;
        const uint32_t first = list.front().Serial();
        if (std::any_of(stallList.begin(), stallList.end(), [first](const StallEntry& e) { return e.Serial() == first; }))
            continue;
        for (const StallEntry& e : list) {
            // MoveUnits zeroes record.Count when an entry moves whole, so an entry taken back from
            // the stall goes out here with count 0, ahead of the offered ones.
            if (e.record.Count != 0) continue;
            if (!add(e, 0)) return false;
        }
    }
    for (const StallEntry& e : stallList) {
        if (!add(e, e.count)) return false;
    }
    // The limit covers the zero-count entries as well. An empty set is not refused, unlike in
    // SendBuy.
    if (serials.size() > static_cast<size_t>(kStallMaxEntries)) return false;
    const auto n = static_cast<int32_t>(serials.size());
    return SendStallSet(serials.data(), n, counts.data(), n, prices.data(), n, comment.c_str(), category,
                        noticeCheck ? 1 : 0) >= 0;
}

void StallItemStore::AddOrReplace(const ItemRecord& record) {
    ItemRecord shifted = record;
    // The offset keeps another player's item apart from the own items' serials: 1234 is listed as
    // 500001234, and SendBuy turns it back.
    shifted.Serial += kStallSerialOffset;
    if (StallEntry* listed = StallFindIn(stallList, shifted.Serial)) {
        // The assignment replaces the whole entry, Master included, so the link is kept aside and
        // put back.
        const ItemMasterRecord* master = listed->record.Master;
        *listed = StallEntryOf(shifted, RecordSaleCount(shifted), RecordSalePrice(shifted));
        listed->record.Master = master;
    } else {
        const ItemMasterRecord* r = CItemContainer::Instance().Find(static_cast<int32_t>(shifted.ItemId));
        if (r == nullptr || r->id != static_cast<int32_t>(shifted.ItemId)) return;
        shifted.Master = r;
        stallList.push_back(StallEntryOf(shifted, RecordSaleCount(shifted), RecordSalePrice(shifted)));
    }
    RefreshStallWindows();
}

// The serial is compared as listed, so for received entries it must already include the offset.
// Once the stall entry is set or moved, leftovers of that serial are erased from all tab lists,
// which also takes it out of a buyer's cart.
void StallItemStore::SetListedCount(uint32_t serial, int16_t n) {
    if (StallEntry* listed = StallFindIn(stallList, serial)) {
        listed->count = n;
    } else if (StallFindIn(TabList(), serial) != nullptr) {
        MoveUnits(serial, n, tab, kStallListId);
    }
    for (std::vector<StallEntry>& list : tabLists) {
        list.erase(std::remove_if(list.begin(), list.end(), [serial](const StallEntry& e) { return e.Serial() == serial; }),
                   list.end());
    }
    RefreshStallWindows();
}

void StallItemStore::RemoveSerial(uint32_t serial) {
    const auto same = [serial](const StallEntry& e) { return e.Serial() == serial; };
    for (std::vector<StallEntry>& list : tabLists) list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
    stallList.erase(std::remove_if(stallList.begin(), stallList.end(), same), stallList.end());
    RefreshStallWindows();
}

bool StallItemStore::SendBuy() const {
    std::vector<uint32_t> serials;
    std::vector<uint16_t> counts;
    for (const StallEntry& e : tabLists[0]) {
        if (e.count < 0) return false;
        // Only serials and counts go out; no price is sent.
        serials.push_back(e.Serial() > kStallSerialOffset ? e.Serial() - kStallSerialOffset : e.Serial());
        counts.push_back(static_cast<uint16_t>(e.count));
    }
    if (serials.empty() || serials.size() > static_cast<size_t>(kStallMaxEntries)) return false;
    const auto n = static_cast<int32_t>(serials.size());
    // tab + 2 turns the tab index into a storage kind, tab 0 into kind 2.
    return SendStallBuy(static_cast<int32_t>(owner), serials.data(), n, counts.data(), n, tab + 2) >= 0;
}

// Looks in the stall list first, FindNode in the tab lists first; the order matters once a part
// move has left one serial in both.
const ItemRecord* StallItemStore::FindItem(int32_t serial) const {
    if (serial < 0) return nullptr;
    const auto s = static_cast<uint32_t>(serial);
    for (const StallEntry& e : stallList) {
        if (e.Serial() == s) return &e.record;
    }
    for (const std::vector<StallEntry>& list : tabLists) {
        for (const StallEntry& e : list) {
            if (e.Serial() == s) return &e.record;
        }
    }
    return nullptr;
}

const StallEntry* StallItemStore::FindNode(uint32_t serial) const {
    for (const std::vector<StallEntry>& list : tabLists) {
        for (const StallEntry& e : list) {
            if (e.Serial() == serial) return &e;
        }
    }
    for (const StallEntry& e : stallList) {
        if (e.Serial() == serial) return &e;
    }
    return nullptr;
}

bool StallItemStore::HasCartEntries() const {
    return std::any_of(tabLists.begin(), tabLists.end(), [](const auto& list) { return !list.empty(); });
}

void StallItemStore::ComputeMaxLoad() {
    maxPayload = maxCapacity = StallLoads{};
    if (const CMyPlayerChara* me = StallOwnPlayer()) {
        // Holdings words run in fours: 0 to 3 payload, 4 to 7 capacity, then their maxima from 8
        // and from 12. Without an own player the maxima stay 0.
        const HoldingsBlock& h = me->GetHoldings();
        for (int32_t i = 0; i < 4; ++i) {
            maxPayload.values[static_cast<size_t>(i)] = h.Word(8 + i);
            maxCapacity.values[static_cast<size_t>(i)] = h.Word(12 + i);
        }
    }
    maxPayload.Sum();
    maxCapacity.Sum();
    ComputeCurrentLoad();
}

void StallItemStore::ComputeCurrentLoad() {
    payload = capacity = StallLoads{};
    if (const CMyPlayerChara* me = StallOwnPlayer()) {
        const HoldingsBlock& h = me->GetHoldings();
        for (int32_t i = 0; i < 4; ++i) {
            payload.values[static_cast<size_t>(i)] = h.Word(i);
            capacity.values[static_cast<size_t>(i)] = h.Word(4 + i);
        }
    }
    for (size_t i = 0; i < tabLists.size(); ++i) {
        for (const StallEntry& e : tabLists[i]) {
            const ItemMasterRecord* r = e.record.Master;
            if (r == nullptr) continue;
            // The list index is the storage the entry loads. Only stackable items weigh per unit:
            // 20 units of weight 3 add 60, while an unstackable entry of weight 3 adds 3 whatever
            // its count.
            const int64_t units = (r->itemFlags & kItemFlagStackable) != 0 ? e.count : 1;
            payload.values[i] += units * r->weight;
            capacity.values[i] += units * r->volume;
        }
    }
    payload.Sum();
    capacity.Sum();
}

// Writes the fields FillFromInventory reads, so a count of 0 makes the item start unoffered and a
// price of 0 brings back the default price.
bool SetOwnedStallMemory(uint32_t serial, int16_t count, int64_t price) {
    ItemRecord* owned = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    if (owned == nullptr) return false;
    owned->Stamp0 = static_cast<uint64_t>(price);
    owned->Stamp0Word = static_cast<uint16_t>(count);
    return true;
}

StallMemory GetOwnedStallMemory(uint32_t serial) {
    const ItemRecord* owned = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    if (owned == nullptr) return {};
    return StallMemory{RecordSaleCount(*owned), RecordSalePrice(*owned)};
}
