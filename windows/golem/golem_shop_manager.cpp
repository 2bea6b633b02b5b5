/*
 * Keeps the goods, carts and loads behind both golem shop windows and turns them into messages to
 * the server. The same lists serve two uses: for the owner, tabs are the bags and shop is what is
 * on sale; for a customer, shop is the golem's stock and tabs are the cart. OpenSetup fills them
 * from the player's items, while OpenCustomerShop empties them and AddGood adds the stock record
 * by record. Entries move between the lists by serial through MoveEntry, and SendShopSetting or
 * SendPurchase sends the result. A negative price marks a display-only good throughout.
 */
#include "windows/golem/golem_shop_manager.h"

#include <algorithm>
#include <limits>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player_info.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/golem_shop_state.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "services/local_switches.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "windows/golem/golem_list.h"
#include "windows/golem/golem_sell_shop_windows.h"
#include "windows/golem/golem_shop.h"
#include "windows/item/quantity_dialog.h"

namespace {

constexpr uint32_t kMasterEventItem = 0x1;
constexpr uint32_t kMasterStackable = 0x4;
constexpr uint32_t kMasterLockItem = 0x40;
constexpr uint32_t kLinkedLockItem = 0x200;
constexpr uint32_t kOwnedPartnerItem = 0x800;
constexpr uint32_t kOwnedBlockedBits = kItemRecordGroup2 | kItemRecordLocked;
constexpr int16_t kKindNoSaleA = 16;
constexpr int16_t kKindNoSaleB = 12;
// Starting value for GetMinPrice, which also reads it as "no price found".
constexpr int64_t kMinPriceStart = 1000000000000LL;
constexpr size_t kGoodsCommentChars = 255;
constexpr int32_t kSystemSpeaker = -1;

void GolemShopBox(const char* key) {
    const std::u16string text = LookupTextF("%s", key);
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

void GolemShopLog(int32_t speaker, const std::u16string& text) { AddLogMessage(speaker, text.c_str()); }

// Accepts only a record whose id is exactly the one asked for, so callers can treat any other
// answer from the container as an unknown item.
const ItemMasterRecord* MasterOf(uint32_t itemId) {
    const ItemMasterRecord* m = CItemContainer::Instance().Find(static_cast<int32_t>(itemId));
    return m != nullptr && m->id == static_cast<int32_t>(itemId) ? m : nullptr;
}

// The mark counts only while the local switch is on; with it off, no item is refused as a charge
// item.
bool IsChargeItem(const ItemMasterRecord& m) {
    return GetLocalSystemSwitches().shopItemIconChange && m.shopIconMark == 1;
}

// An item is locked by its own flag or by that of the item linked to it, and the two use different
// bits. A linked id of 0 means there is no linked item.
bool IsLockItem(const ItemMasterRecord& m, uint32_t linkedItemId) {
    if ((m.itemFlags & kMasterLockItem) != 0) return true;
    const ItemMasterRecord* linked = linkedItemId != 0 ? MasterOf(linkedItemId) : nullptr;
    return linked != nullptr && (linked->itemFlags & kLinkedLockItem) != 0;
}

// An unidentified item is listed under its balloon text, so the list does not give away its real
// name.
std::u16string EntryName(const ItemMasterRecord& m, const ItemRecord& r) {
    return (r.ItemFlags & kItemRecordIdentified) != 0 ? m.name : GetBalloonText(&m);
}

GolemShopEntry EntryOf(const ItemRecord& r, const ItemMasterRecord& m) {
    GolemShopEntry e;
    e.name = EntryName(m, r);
    e.itemId = r.ItemId;
    e.serial = r.Serial;
    e.storeKind = r.Place;
    e.count = r.Count;
    e.masterFlag = (m.itemFlags & kMasterStackable) != 0 ? 1 : 0;
    // Stamp1 is unsigned. Limiting it to INT64_MAX keeps a huge value from turning negative, which
    // would mark the good as display-only. The confirmed price and count are the baseline
    // SendShopSetting compares with to find changes.
    e.price = e.confirmedPrice = static_cast<int64_t>(std::min<uint64_t>(r.Stamp1, INT64_MAX));
    e.confirmedCount = static_cast<int16_t>(r.Stamp1Word);
    e.linkedItemId = r.Value1;
    e.master = &m;
    return e;
}

GolemShopList::iterator FindSerial(GolemShopList& list, uint32_t serial) {
    return std::find_if(list.begin(), list.end(), [serial](const GolemShopEntry& e) { return e.serial == serial; });
}

const CMyPlayerChara* GolemShopOwnPlayer() {
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

int64_t ClampedPrice(int64_t value) {
    // Zero and negative input becomes 1, so changing prices in bulk can never turn a priced good
    // into a display-only one.
    if (value <= 0) return 1;
    if (value > CGolemShopManager::kPriceCeiling) GolemShopBox("GAME_GOLEMSHOP_TOO_BIG_FOR_SALE_PRICE");
    return value;
}

}  // namespace

namespace golem_shop {

// Zero or negative factors give 0, so a display-only good adds nothing to a total. An overflow
// gives the ceiling instead of a wrapped number: with a ceiling of 500, 3 * 200 gives 500.
int64_t CappedProduct(int64_t a, int64_t b, int64_t ceiling) {
    if (a <= 0 || b <= 0) return 0;
    int64_t p = 0;
    if (__builtin_mul_overflow(a, b, &p) || p > ceiling) return ceiling;
    return p;
}

// Keeps a running total between 0 and the ceiling, so adding up many large amounts cannot wrap
// round and look affordable.
int64_t CappedSum(int64_t a, int64_t b, int64_t ceiling) {
    int64_t s = 0;
    if (__builtin_add_overflow(a, b, &s) || s > ceiling) return ceiling;
    return std::max<int64_t>(s, 0);
}

}  // namespace golem_shop

CGolemShopManager& CGolemShopManager::Instance() {
    static CGolemShopManager manager;
    return manager;
}

bool CGolemShopManager::GetOpenFlag() const { return IsGolemShopOpen(); }

void CGolemShopManager::SetOpenFlag(bool open) { SetGolemShopOpen(open); }

// Stock of a golem is searched first, under its shifted serial, and then the player's own items
// with the shift removed. The sum is made in 64 bits so that it cannot wrap round and match a
// wrong serial.
const ItemRecord* CGolemShopManager::FindItem(uint32_t serial) const {
    for (const ItemRecord& r : goods) {
        if (static_cast<uint64_t>(r.Serial) + kSerialOffset == serial) return &r;
    }
    const uint32_t owned = serial >= kSerialOffset ? serial - kSerialOffset : serial;
    const ItemRecord* r = CItemManager::Instance().FindItem(static_cast<int32_t>(owned));
    // The record must also carry the serial asked for and have a master, since callers read its
    // details.
    return r != nullptr && r->Master != nullptr && r->Serial == owned ? r : nullptr;
}

std::u16string CGolemShopManager::GetCategoryText(int32_t category) {
    // The category is read as a signed byte, so 255 looks up the text for -1.
    return LookupTextF("GAME_GOLEM_CATEGORY_%d", static_cast<int32_t>(static_cast<int8_t>(category)));
}

// Empties the state shared by both windows but leaves the open flag alone, because the player's
// own shop may stay open while a customer's view is cleared.
void CGolemShopManager::Reset() {
    for (GolemShopList& t : tabs) t.clear();
    shop.clear();
    goods.clear();
    currentTab = 0;
    golemId = 0;
    category = 0;
    catalogue = false;
    loads = GolemShopLoads{};
    comment.clear();
}

// Returns true when the item may not be moved and shows the first reason that applies. An item
// without a master record is refused with the event item message.
bool CGolemShopManager::Refuses(const GolemShopEntry& e) const {
    const ItemMasterRecord* m = e.master != nullptr ? e.master : MasterOf(e.itemId);
    if (m == nullptr || (m->itemFlags & kMasterEventItem) != 0) {
        GolemShopBox("GAME_GOLEMSHOP_CANT_SALE_EVENT_ITEM");
        return true;
    }
    if (IsChargeItem(*m)) {
        GolemShopBox("LOCAL_GOLEMSHOP_CANT_SALE_CHARGE_ITEM");
        return true;
    }
    if (IsLockItem(*m, e.linkedItemId)) {
        GolemShopBox("LOCAL_GOLEMSHOP_CANT_SALE_LOCK_ITEM");
        return true;
    }
    return false;
}

// Rebuilds the four bag lists from the player's stores, leaving out what may not be sold: event,
// charge and locked items, blocked records, two item kinds, and items in use. These are skipped
// silently, where Refuses would show a box for each.
void CGolemShopManager::BuildBagLists() {
    CItemManager& items = CItemManager::Instance();
    for (int32_t k = kStoreBody; k < kStoreBody + 4; ++k) {
        GolemShopList& list = tabs[static_cast<size_t>(k - kStoreBody)];
        list.clear();
        const ItemStore* store = items.GetStoreByKind(k);
        if (store == nullptr) continue;
        for (const ItemRecord& held : *store) {
            const ItemMasterRecord* m = MasterOf(held.ItemId);
            if (m == nullptr || (m->itemFlags & kMasterEventItem) != 0) continue;
            if ((held.ItemFlags & kOwnedBlockedBits) != 0) continue;
            if (StoryUnitState::ContainsUnit(static_cast<int32_t>(held.Serial)) ||
                IsMyPlayerInUseItem(static_cast<int32_t>(held.Serial))) {
                continue;
            }
            if (m->kind == kKindNoSaleA || m->kind == kKindNoSaleB || IsChargeItem(*m)) continue;
            if (IsLockItem(*m, held.Value1)) continue;
            // The loop sees the store as read-only, so the record is fetched again by serial to
            // write the defaults below.
            ItemRecord* owned = items.FindItem(static_cast<int32_t>(held.Serial));
            if (owned == nullptr) continue;
            // An item never priced starts at a tenth of its base price, or at 1 when that tenth is
            // 10 or less: 500 gives 50, 110 gives 11 and 109 gives 1. It is stored in the owned
            // record, so the next build finds the same price.
            if (owned->Stamp1 == 0) owned->Stamp1 = m->price / 10 > 10 ? static_cast<uint64_t>(m->price / 10) : 1;
            if (static_cast<int16_t>(owned->Stamp1Word) < 0) owned->Stamp1Word = 0;
            GolemShopEntry e = EntryOf(*owned, *m);
            e.storeKind = static_cast<uint8_t>(k);
            list.push_back(std::move(e));
        }
    }
}

// Moves what is already on sale out of the bag lists, so it needs BuildBagLists to have run. With
// 10 held and 4 confirmed on sale, 4 go to the shop and 6 stay in the bag.
void CGolemShopManager::BuildSaleList() {
    shop.clear();
    std::vector<std::pair<uint32_t, int32_t>> onSale;
    for (const GolemShopList& t : tabs) {
        for (const GolemShopEntry& e : t) {
            if (e.confirmedCount == 0 || e.serial == golemId || e.master == nullptr) continue;
            // Event and charge items are dropped here because MoveEntry would otherwise show a
            // refusal box for each while the window opens.
            if ((e.master->itemFlags & kMasterEventItem) != 0 || e.master->kind == kKindNoSaleA ||
                e.master->kind == kKindNoSaleB || IsChargeItem(*e.master)) {
                continue;
            }
            onSale.emplace_back(e.serial, e.confirmedCount);
        }
    }
    SetOpenFlag(!onSale.empty());
    // The moves wait until the lists have been read, as MoveEntry erases entries and would
    // invalidate the loops above. Trying each tab is harmless: a tab without the serial just
    // returns false.
    for (const auto& [serial, count] : onSale) {
        for (GolemShopList& t : tabs) MoveEntry(count, serial, t, shop);
    }
    RefreshGolemShopWindow();
}

// Moves up to count units between two different lists and merges them with an entry of the same
// serial. Nothing changes when the serial is missing, the count is not positive or the item is
// refused.
bool CGolemShopManager::MoveEntry(int32_t count, uint32_t serial, GolemShopList& source, GolemShopList& destination) {
    auto from = FindSerial(source, serial);
    if (from == source.end() || count <= 0) return false;
    if (Refuses(*from)) return false;
    auto to = FindSerial(destination, serial);
    // Asking for as many units as there are, or more, moves the entry whole and removes it from
    // the source, so no entry with a count of 0 is left behind.
    if (count >= from->count) {
        if (to != destination.end()) {
            to->count += from->count;
        } else {
            destination.push_back(*from);
        }
        source.erase(from);
        return true;
    }
    from->count -= count;
    if (to != destination.end()) {
        to->count += count;
    } else {
        // The split-off part is a full copy, including price and confirmed values; only the count
        // differs. Taking 3 of 10 leaves 7 in the source.
        GolemShopEntry part = *from;
        part.count = count;
        destination.push_back(std::move(part));
    }
    return true;
}

// The single entry for moves from clicks, drops and the quantity dialog. It stops a golem from
// being put into its own shop and checks the money when a customer adds to the cart, then leaves
// the move to MoveEntry.
bool CGolemShopManager::MoveItem(int32_t count, uint32_t serial, int32_t direction) {
    if (serial == golemId && golemId != 0) {
        GolemShopBox("GAME_GOLEMSHOP_AM_I_SOLD");
        return false;
    }
    if (direction != kGolemMoveToShop && direction != kGolemMoveToBag) return false;
    if (direction == kGolemMoveToBag && IsGolemSellShopOpen() && IsShortOfMoney(serial, count)) {
        GolemShopBox("GAME_SHOP_SHORT_MONEY");
        return false;
    }
    const bool moved = direction == kGolemMoveToShop ? MoveEntry(count, serial, CurrentTab(), shop)
                                                     : MoveEntry(count, serial, shop, CurrentTab());
    RefreshGolemShopWindow();
    return moved;
}

void CGolemShopManager::PickItem(uint32_t serial) {
    GolemShopList& tab = CurrentTab();
    auto it = FindSerial(tab, serial);
    if (it == tab.end()) return;
    const ItemRecord* owned = CItemManager::Instance().FindItem(static_cast<int32_t>(serial));
    // A partner item is not moved yet; the move is left to the confirmation that is opened here.
    if (owned != nullptr && owned->Master != nullptr && (owned->ItemFlags & kOwnedPartnerItem) != 0) {
        ConfirmGolemShopPartner(serial, owned->ItemId);
        return;
    }
    MoveItem(it->count, serial, kGolemMoveToShop);
}

void CGolemShopManager::DropItem(uint32_t serial, int32_t direction) {
    GolemShopList& list = direction == kGolemMoveToShop ? CurrentTab() : shop;
    auto it = FindSerial(list, serial);
    if (it == list.end()) return;
    // Display-only goods cannot enter a customer's cart. Without this, CappedProduct would count
    // them as free.
    if (direction == kGolemMoveToBag && IsGolemSellShopOpen() && it->price < 0) return;
    // A single unit moves at once. For more, the quantity dialog opens, and TakeQuantity makes the
    // move with the number it returns.
    if (it->count <= 1) {
        MoveItem(1, serial, direction);
        return;
    }
    OpenMoveItem(serial, it->master, std::min(it->count, kMaxUnits), direction, 0,
                 static_cast<int32_t>(it->linkedItemId));
}

int64_t CGolemShopManager::OwnGold() const {
    // Without an own player the gold is 0, so a cart with any cost is too expensive.
    return OwnPlayerExists() ? static_cast<int64_t>(std::min<uint64_t>(GetOwnPlayerInfo().holdings.gold, INT64_MAX)) : 0;
}

// Tests the cart together with the units about to be added: 300 in the cart plus 4 at 50 makes
// 500, which is short with 450 gold. An unknown serial counts as short, and a total at
// kPriceCeiling or above is refused whatever the gold.
bool CGolemShopManager::IsShortOfMoney(uint32_t serial, int32_t count) const {
    auto it = std::find_if(shop.begin(), shop.end(), [serial](const GolemShopEntry& e) { return e.serial == serial; });
    if (it == shop.end()) return true;
    const int64_t total = golem_shop::CappedSum(GetCartTotal(), golem_shop::CappedProduct(it->price, count));
    return total > OwnGold() || total >= kPriceCeiling;
}

int64_t CGolemShopManager::GetCartTotal() const {
    int64_t sum = 0;
    for (const GolemShopList& t : tabs) {
        for (const GolemShopEntry& e : t) sum = golem_shop::CappedSum(sum, golem_shop::CappedProduct(e.count, e.price));
    }
    return sum;
}

int64_t CGolemShopManager::GetSaleTotal() const {
    int64_t sum = 0;
    for (const GolemShopEntry& e : shop) {
        if (e.price >= 0) sum = golem_shop::CappedSum(sum, golem_shop::CappedProduct(e.count, e.price));
    }
    return sum;
}

int64_t CGolemShopManager::GetMaxPrice() const {
    int64_t most = 0;
    for (const GolemShopEntry& e : shop) most = std::max(most, e.price);
    return most;
}

int64_t CGolemShopManager::GetMinPrice() const {
    int64_t least = kMinPriceStart;
    for (const GolemShopEntry& e : shop) {
        if (e.price >= 0) least = std::min(least, e.price);
    }
    // With no priced goods the starting value is still there and 0 is returned. Prices of 500, -1
    // and 80 give 80.
    return least == kMinPriceStart ? 0 : least;
}

// Display-only goods stay as they are, since the cap is at least 1 and a negative price is already
// below it.
void CGolemShopManager::CapPrices(int64_t value) {
    const int64_t cap = ClampedPrice(value);
    for (GolemShopEntry& e : shop) {
        if (e.price > cap) e.price = cap;
    }
}

void CGolemShopManager::RaisePrices(int64_t value) {
    const int64_t floor = ClampedPrice(value);
    for (GolemShopEntry& e : shop) {
        // The first test protects display-only goods: raising to 100 turns 40 into 100 but leaves
        // -1 alone.
        if (e.price >= 0 && e.price < floor) e.price = floor;
    }
}

void CGolemShopManager::SetRowPrice(int32_t row, int64_t value) {
    if (row < 0 || row >= static_cast<int32_t>(shop.size())) return;
    shop[static_cast<size_t>(row)].price = value;
}

void CGolemShopManager::ReadLoadLimits() {
    golem_shop::ReadOwnLoadLimits(loads);
    ComputeLoad();
}

// Starts from the player's real loads on each call and adds the goods in the tabs, so repeated
// refreshes do not add the cart twice. The totals have to be summed last.
void CGolemShopManager::ComputeLoad() {
    golem_shop::ReadOwnLoads(loads);
    for (size_t i = 0; i < 4; ++i) {
        for (const GolemShopEntry& e : tabs[i]) {
            if (e.master == nullptr) continue;
            // A count below 1 still weighs as one unit; 3 units of weight 20 add 60.
            const int64_t units = std::max(e.count, 1);
            loads.payload[i] += units * e.master->weight;
            loads.capacity[i] += units * e.master->volume;
        }
    }
    golem_shop::SumLoads(loads);
}

// Reads four payload limits from words 8 to 11 and four capacity limits from words 12 to 15, with
// their sums in place 4. Without an own player the limits keep their values.
void golem_shop::ReadOwnLoadLimits(GolemShopLoads& loads) {
    const CMyPlayerChara* me = GolemShopOwnPlayer();
    if (me == nullptr) return;
    const HoldingsBlock& h = me->GetHoldings();
    loads.payloadLimit[4] = loads.capacityLimit[4] = 0;
    for (size_t i = 0; i < 4; ++i) {
        loads.payloadLimit[i] = h.Word(8 + static_cast<int32_t>(i));
        loads.capacityLimit[i] = h.Word(12 + static_cast<int32_t>(i));
        loads.payloadLimit[4] += loads.payloadLimit[i];
        loads.capacityLimit[4] += loads.capacityLimit[i];
    }
}

void golem_shop::ReadOwnLoads(GolemShopLoads& loads) {
    loads.payload = {};
    loads.capacity = {};
    const CMyPlayerChara* me = GolemShopOwnPlayer();
    if (me == nullptr) return;
    const HoldingsBlock& h = me->GetHoldings();
    for (size_t i = 0; i < 4; ++i) {
        loads.payload[i] = h.Word(static_cast<int32_t>(i));
        // Capacity in use is rounded down to whole tens, so 437 counts as 430; the payload above
        // is taken as it is.
        loads.capacity[i] = h.Word(4 + static_cast<int32_t>(i)) / 10 * 10;
    }
}

// Place 4 is overwritten with the sum of places 0 to 3, so call this only after those are final.
void golem_shop::SumLoads(GolemShopLoads& loads) {
    loads.payload[4] = loads.payload[0] + loads.payload[1] + loads.payload[2] + loads.payload[3];
    loads.capacity[4] = loads.capacity[0] + loads.capacity[1] + loads.capacity[2] + loads.capacity[3];
}

// Sends only the differences from the confirmed state, and checks the whole set before sending, so
// a refusal leaves the server and the owned records untouched. Comment, category and catalogue go
// out even when no goods changed.
bool CGolemShopManager::SendShopSetting() {
    std::vector<uint32_t> serials;
    std::vector<uint16_t> counts;
    std::vector<uint64_t> prices;
    // Items taken off sale: still on sale at the server but no longer in the shop list.
    for (const GolemShopList& t : tabs) {
        for (const GolemShopEntry& e : t) {
            if (e.confirmedCount == 0) continue;
            // An item only partly on sale is in both a tab and the shop; the second loop deals
            // with it, so it must not be sent here as withdrawn.
            if (std::any_of(shop.begin(), shop.end(), [&e](const GolemShopEntry& s) { return s.serial == e.serial; })) {
                continue;
            }
            serials.push_back(e.serial);
            // A count of 0 withdraws the item from sale.
            counts.push_back(0);
            prices.push_back(static_cast<uint64_t>(std::max<int64_t>(e.price, 0)));
        }
    }
    for (const GolemShopEntry& e : shop) {
        if (e.count == e.confirmedCount && e.price == e.confirmedPrice) continue;
        if (e.count < 0 || e.count > kMaxUnits) {
            GolemShopLog(0, LookupTextF("%s", "GAME_SMSG_TRANSPORT_ERR3"));
            return false;
        }
        if (e.price > kPriceCeiling) {
            GolemShopBox("GAME_GOLEMSHOP_TOO_BIG_FOR_SALE_PRICE");
            return false;
        }
        serials.push_back(e.serial);
        counts.push_back(static_cast<uint16_t>(e.count));
        // A display-only entry travels with the all-ones price the server knows as "not for sale".
        prices.push_back(static_cast<uint64_t>(e.price));
    }
    // Withdrawn and changed entries share this limit, as they travel in one message.
    if (serials.size() > static_cast<size_t>(kMaxEntries)) {
        GolemShopBox("GAME_GOLEMSHOP_TOO_MANY_GOODS");
        return false;
    }
    if (comment.size() > kMaxCommentChars) {
        GolemShopBox("GAME_GOLEMSHOP_COMMENT_TOO_LONG");
        return false;
    }
    const auto n = static_cast<int32_t>(serials.size());
    if (SendGolemSellShopSet(serials.data(), n, counts.data(), n, prices.data(), n, comment.c_str(), category,
                             catalogue ? 1 : 0) < 0) {
        return false;
    }
    CItemManager& items = CItemManager::Instance();
    // The sent values are written to the owned records, where BuildBagLists reads them as the
    // confirmed count and price. The next setup therefore starts from what was just sent.
    for (size_t i = 0; i < serials.size(); ++i) {
        if (ItemRecord* owned = items.FindItem(static_cast<int32_t>(serials[i]))) {
            owned->Stamp1Word = counts[i];
            owned->Stamp1 = prices[i];
        }
    }
    SetOpenFlag(!shop.empty());
    return true;
}

// Sends one purchase message for each bag that has goods in it. The carts are all checked, with
// the gold, before the first message goes out. An empty cart sends nothing and still returns true.
bool CGolemShopManager::SendPurchase() {
    struct Cart {
        std::vector<uint32_t> serials;
        std::vector<uint16_t> counts;
        int32_t storeKind = 0;
    };
    std::vector<Cart> carts;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].empty()) continue;
        Cart cart;
        cart.storeKind = static_cast<int32_t>(i) + kStoreBody;
        for (const GolemShopEntry& e : tabs[i]) {
            // A serial below the offset does not come from a golem's stock, and the subtraction
            // below would wrap round to a very large number.
            if (e.count < 0 || e.count > kMaxUnits || e.serial < kSerialOffset) {
                GolemShopLog(0, LookupTextF("%s", "GAME_SMSG_TRANSPORT_ERR3"));
                return false;
            }
            cart.serials.push_back(e.serial - kSerialOffset);
            cart.counts.push_back(static_cast<uint16_t>(e.count));
        }
        if (cart.serials.size() > static_cast<size_t>(kMaxEntries)) {
            GolemShopBox("GAME_GOLEMSHOP_TOO_MANY_GOODS");
            return false;
        }
        carts.push_back(std::move(cart));
    }
    if (GetCartTotal() > OwnGold()) {
        GolemShopBox("GAME_SHOP_SHORT_MONEY");
        return false;
    }
    for (const Cart& c : carts) {
        const auto n = static_cast<int32_t>(c.serials.size());
        if (SendGolemBuy(static_cast<int32_t>(golemId), c.serials.data(), n, c.counts.data(), n, c.storeKind) < 0) {
            return false;
        }
    }
    return true;
}

// Both windows use the same lists, so a customer's view is closed and cleared before the owner's
// goods are loaded. The bag lists must be built before the sale list, which takes its entries from
// them.
void CGolemShopManager::OpenSetup(uint8_t newCategory, bool check) {
    if (IsGolemSellShopOpen()) {
        CloseGolemSellShop();
        Reset();
    }
    OpenGolemShopSetup();
    BuildBagLists();
    BuildSaleList();
    category = newCategory;
    catalogue = check;
    RefreshGolemShopWindow();
}

void CGolemShopManager::OpenCustomerShop(uint32_t golemObjectId) {
    Reset();
    CloseGolemShopSetup();
    OpenGolemSellShop();
    // Set after Reset, which clears it. The goods are not known yet; they come in later through
    // AddGood.
    golemId = golemObjectId;
    const CCharaMngForCli* manager = CCharaMngForCli::Get();
    const auto* golem = manager != nullptr ? dynamic_cast<const CGolem*>(manager->FindGolem(static_cast<int32_t>(golemObjectId)))
                                           : nullptr;
    if (golem != nullptr) {
        comment = golem->GetShopComment().substr(0, kGoodsCommentChars);
    } else {
        // A golem that is not among the loaded characters may still be in the search list, which
        // also holds its comment. Only when both fail is the player told.
        if (const GolemSearchEntry* entry = GolemSearchList::Instance().FindGolem(golemObjectId)) {
            comment = entry->comment.substr(0, kGoodsCommentChars);
        } else {
            GolemShopLog(0, LookupTextF("%s", "GAME_GOLEMSHOP_NOT_FOUND_GOLEM"));
        }
    }
    // Reset has cleared the limits, and OnCreate does not read them again if the window was
    // already open, so they are read here in either case.
    ReadLoadLimits();
    RefreshGolemShopWindow();
}

void CGolemShopManager::AddGood(const ItemRecord& record) {
    if (const ItemMasterRecord* m = MasterOf(record.ItemId)) {
        GolemShopEntry e = EntryOf(record, *m);
        // The offset separates the golem's stock from the player's own serials. FindItem and
        // SendPurchase undo it, so a change here must be made there too.
        e.serial = record.Serial + kSerialOffset;
        e.count = static_cast<int16_t>(record.Stamp1Word);
        // Converted without the limit EntryOf applies, so an all-ones price becomes -1, the
        // display-only mark.
        e.price = e.confirmedPrice = static_cast<int64_t>(record.Stamp1);
        shop.push_back(std::move(e));
        // This copy keeps the unshifted serial and gets its master record, so FindItem can serve
        // it to the tooltips.
        ItemRecord kept = record;
        kept.Master = m;
        goods.push_back(kept);
    }
    RefreshGolemShopWindow();
}

// Codes -1 to -7 give one log line, -3 for example GAME_SMSG_GOLEM_ORDERERR3. Codes -12 and -13
// also get a heading and a message box. These codes clear the open flag, and other codes do
// nothing.
void CGolemShopManager::ShowOrderError(int8_t code) {
    if (code <= -1 && code >= -7) {
        Instance().SetOpenFlag(false);
        GolemShopLog(0, LookupTextF("GAME_SMSG_GOLEM_ORDERERR%d", -code));
    } else if (code == -12 || code == -13) {
        Instance().SetOpenFlag(false);
        const std::u16string head = LookupTextF("%s", "GAME_SMSG_GOLEM_ORDERERR12_13_HEAD");
        const std::u16string body = LookupTextF("GAME_SMSG_GOLEM_ORDERERR%d", -code);
        GolemShopLog(0, head);
        GolemShopLog(0, body);
        const std::u16string box = head + u"\n" + body;
        ShowMsgBox(u"", box.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 9);
    }
}

void CGolemShopManager::ShowSetShopError(int8_t code) {
    // Unlike the other two error reports, this range includes 0, which has its own text.
    if (code <= 0 && code >= -5) GolemShopLog(0, LookupTextF("GAME_SMSG_GOLEM_SETSHOPERR%d", -code));
}

void CGolemShopManager::ShowDealError(int8_t code) {
    if (code <= -1 && code >= -9) GolemShopLog(0, LookupTextF("GAME_SMSG_GOLEM_SHOPDEALERR%d", -code));
}

// Reports the gold earned, or that nothing was sold when it is 0, and then one line for each item.
// Both arrays must hold n elements; entries with id 0 or an unknown item are skipped.
void CGolemShopManager::ShowSaleReport(uint64_t gold, const uint32_t* ids, const uint16_t* counts, int32_t n) {
    if (gold != 0) {
        GolemShopLog(kSystemSpeaker, FillTextArguments(LookupTextF("%s", "GAME_SMSG_GOLEM_SELLMONEY"),
                                                       {TextArgument::Number(static_cast<int64_t>(gold))}));
    } else {
        GolemShopLog(kSystemSpeaker, LookupTextF("%s", "GAME_SMSG_GOLEM_SELLNOT"));
    }
    for (int32_t i = 0; i < n; ++i) {
        const ItemMasterRecord* m = ids[i] != 0 ? MasterOf(ids[i]) : nullptr;
        if (m == nullptr) continue;
        GolemShopLog(kSystemSpeaker, FillTextArguments(LookupTextF("%s", "GAME_SMSG_GOLEM_SELLINFO"),
                                                       {TextArgument::Text(m->name.c_str()), TextArgument::Number(counts[i])}));
    }
}
