/*
 * Keeps the state of a shop visit and changes its cart. SetGoods and BuildSellLists turn item
 * records into entries, and the buy and sell methods copy those entries into the one cart both
 * sides share. The cart methods leave total, load and in-cart counts alone, so a caller has to run
 * ComputeTotal, a load method and a count method after a change. Buying finds cart entries by item
 * id, selling by serial.
 */
#include "windows/shop/shop_manager.h"

#include <algorithm>
#include <limits>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_kinds.h"
#include "game/item_manager.h"
#include "services/local_switches.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"

namespace {

constexpr int32_t kKindExcluded1 = 16;
constexpr int32_t kKindExcluded2 = 12;
constexpr uint32_t kOwnedBlockedBits = kItemRecordGroup2 | kItemRecordLocked;

void LogShopLine(const char* key) { AddLogMessage(0, LookupTextF("%s", key).c_str()); }

// a * b + c saturated at the largest 64-bit value (amounts from the server
// can be anything).
int64_t SaturatedMulAdd(int64_t a, int64_t b, int64_t c) {
    int64_t product = 0;
    int64_t sum = 0;
    // An overflowed product has no usable value, so the signs of the factors pick the limit and c
    // is left out. Without overflow, 3 units at 1500 on a sum of 200 give 4700.
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                                                                        : std::numeric_limits<int64_t>::max();
    if (__builtin_add_overflow(product, c, &sum)) return c < 0 ? std::numeric_limits<int64_t>::min()
                                                                : std::numeric_limits<int64_t>::max();
    return sum;
}

CMyPlayerChara* OwnPlayer() {
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    return manager != nullptr ? manager->GetMyPlayerChara() : nullptr;
}

// Fills the parts that come from the master record; serial, count, stock and store are left to the
// caller. The entry points at the record without owning it, so the record has to outlive it.
ShopEntry EntryOfRecord(const ItemMasterRecord& r) {
    ShopEntry e;
    e.itemId = r.id;
    e.name = r.name;
    e.unitPrice = r.price;
    e.stackable = (r.itemFlags & kItemFlagStackable) ? 1 : 0;
    e.noSale = (r.itemFlags & kItemFlagEvent) ? 1 : 0;
    e.capacity = r.volume;
    e.payload = r.weight;
    e.record = &r;
    return e;
}

}  // namespace

uint32_t ShortfallColor(int64_t need, int64_t have) { return have < need ? kShopShortColour : kShopTextColour; }

int32_t ShopMoneyWordType(uint8_t type) {
    switch (type) {
        case kShopCp:
        case kShopAbyss: return 2;
        case kShopCoin: return 3;
        default: return 1;
    }
}

const char* ShopTitleKey(uint8_t type) {
    switch (type) {
        case kShopCp: return "GAME_SHOP_TITLE_CP";
        case kShopCoin: return "GAME_SHOP_TITLE_VYRIN";
        case kShopAbyss: return "GAME_SHOP_TITLE_ABYSS";
        default: return "GAME_SHOP_TITLE";
    }
}

// Relies on the numeric order of the type constants: values above kShopAbyss are refused except
// the booth's.
bool IsKnownShopType(uint8_t type) { return type <= kShopAbyss || type == kShopBooth; }

CShopManager& CShopManager::Instance() {
    static CShopManager manager;
    return manager;
}

// The goods are moved aside first because the assignment replaces the whole object; the other
// members return to their defaults.
void CShopManager::Reset() {
    std::vector<ShopEntry> keptGoods = std::move(goods);
    *this = CShopManager();
    goods = std::move(keptGoods);
}

// stocks runs parallel to ids and may be shorter; the rest then get 0. An id without a matching
// record is skipped, so an index into goods can differ from the index into ids.
void CShopManager::SetGoods(const std::vector<uint32_t>& ids, const std::vector<int32_t>& stocks) {
    goods.clear();
    for (size_t i = 0; i < ids.size(); ++i) {
        const ItemMasterRecord* r = CItemContainer::Instance().Find(static_cast<int32_t>(ids[i]));
        if (r == nullptr || r->id != static_cast<int32_t>(ids[i])) continue;
        ShopEntry e = EntryOfRecord(*r);
        // The negated id tells goods from owned items: item 120 gets serial -120, and the buy
        // window negates it again.
        e.serial = -e.itemId;
        e.stock = i < stocks.size() ? stocks[i] : 0;
        goods.push_back(std::move(e));
    }
}

// Rebuilds the four lists from the player's stores, so earlier references into them are invalid
// afterwards. A list is cleared before its store is looked up and stays empty when there is no
// store. bankUsable becomes true when one of the stores holds the bank item.
void CShopManager::BuildSellLists() {
    bankUsable = false;
    const CItemManager& items = CItemManager::Instance();
    for (int32_t t = 0; t < 4; ++t) {
        std::vector<ShopEntry>& list = sellLists[static_cast<size_t>(t)];
        list.clear();
        const ItemStore* store = items.GetStoreByKind(kStoreBody + t);
        if (store == nullptr) continue;
        for (const ItemRecord& owned : *store) {
            const ItemMasterRecord* r = CItemContainer::Instance().Find(static_cast<int32_t>(owned.ItemId));
            if (r == nullptr || r->id != static_cast<int32_t>(owned.ItemId)) continue;
            ShopEntry e = EntryOfRecord(*r);
            e.serial = static_cast<int32_t>(owned.Serial);
            // An unidentified item gets the balloon text in place of its record name.
            if (!(owned.ItemFlags & kItemRecordIdentified)) e.name = GetBalloonText(r);
            e.count = owned.Count;
            e.storageKind = static_cast<uint8_t>(kStoreBody + t);
            e.iconValue = static_cast<int32_t>(owned.Value1);
            if (e.itemId == kBankItemId) bankUsable = true;
            list.push_back(std::move(e));
        }
    }
}

// Without an own player nothing changes. amount counts only for types from kShopCp to kShopAbyss;
// the others pay with gold. Of the holdings block, words 8 to 11 are the payload maxima and 12 to
// 15 the capacity maxima, one per store.
void CShopManager::RefreshHoldings(int64_t amount) {
    if (!OwnPlayerExists()) return;
    gold = GetOwnPlayerInfo().holdings.gold;
    if (const CMyPlayerChara* me = OwnPlayer()) {
        const HoldingsBlock& h = me->GetHoldings();
        maxPayload.sum = maxCapacity.sum = 0;
        for (size_t i = 0; i < 4; ++i) {
            maxPayload.values[i] = h.Word(8 + static_cast<int32_t>(i));
            maxCapacity.values[i] = h.Word(12 + static_cast<int32_t>(i));
            maxPayload.sum += maxPayload.values[i];
            maxCapacity.sum += maxCapacity.values[i];
        }
    }
    money = type >= kShopCp && type <= kShopAbyss ? amount : gold;
    RefreshLoad();
}

// Words 0 to 3 are the current payload, 4 to 7 the capacity in use. Starting from zero lets the
// two cart methods below run repeatedly without counting the cart twice. With no player character
// the loads stay zero.
void CShopManager::RefreshLoad() {
    payload = ShopLoads{};
    capacity = ShopLoads{};
    const CMyPlayerChara* me = OwnPlayer();
    if (me == nullptr) return;
    const HoldingsBlock& h = me->GetHoldings();
    for (size_t i = 0; i < 4; ++i) {
        payload.values[i] = h.Word(static_cast<int32_t>(i));
        capacity.values[i] = h.Word(4 + static_cast<int32_t>(i));
        payload.sum += payload.values[i];
        // Each store is rounded down to tens before summing: 57 and 128 add 50 and 120, so 170 and
        // not 185.
        capacity.sum += capacity.values[i] / 10 * 10;
    }
}

// Shows the load as if the cart were bought. The whole cart is added to each store's value,
// because a reader picks just the store the goods will go to; the sums take it once.
void CShopManager::AddCartLoad() {
    RefreshLoad();
    for (const ShopEntry& e : cart) {
        const int64_t p = static_cast<int64_t>(e.count) * e.payload;
        const int64_t c = static_cast<int64_t>(e.count) * e.capacity;
        for (size_t i = 0; i < 4; ++i) {
            payload.values[i] += p;
            capacity.values[i] += c;
        }
        payload.sum += p;
        capacity.sum += c;
    }
}

// A sale frees only the store an entry lies in, so that store and the sum go down. Entries with a
// storageKind outside body to back are passed over, since the kind gives the array index.
void CShopManager::SubtractCartLoad() {
    RefreshLoad();
    for (const ShopEntry& e : cart) {
        if (e.storageKind < kStoreBody || e.storageKind > kStoreBack) continue;
        const size_t k = static_cast<size_t>(e.storageKind - kStoreBody);
        const int64_t p = static_cast<int64_t>(e.count) * e.payload;
        const int64_t c = static_cast<int64_t>(e.count) * e.capacity;
        payload.values[k] -= p;
        payload.sum -= p;
        capacity.values[k] -= c;
        capacity.sum -= c;
    }
}

// rate is in thousandths: a price of 1500 at rate 1100 gives 1650. The division drops the
// fraction, so price 1 at rate 500 gives 0, which a purchase raises to 1 and a sale leaves.
int64_t CShopManager::UnitPrice(const ShopEntry& entry, bool buying) const {
    const int64_t unit = entry.unitPrice * rate / 1000;
    return buying && unit <= 0 ? 1 : unit;
}

// Unit prices are cut to whole numbers before multiplying: three units of 15 at rate 1100 cost 3 *
// 16 = 48. Through the bank a total of 1000 becomes 1100 when buying and 900 when selling.
void CShopManager::ComputeTotal(bool buying) {
    int64_t total = 0;
    for (const ShopEntry& e : cart) total = SaturatedMulAdd(e.count, UnitPrice(e, buying), total);
    if (payThroughBank) {
        const int64_t percent = buying ? 110 : 90;
        // Tested by division beforehand, as total * percent could overflow.
        total = total > std::numeric_limits<int64_t>::max() / percent ? std::numeric_limits<int64_t>::max()
                                                                       : total * percent / 100;
    }
    cartTotal = total;
}

// row counts from the scroll position: with sellScroll 10, row 2 is entry 12. A row without an
// entry is not above the cap.
bool CShopManager::IsAboveSellCap(int32_t row) const {
    const std::vector<ShopEntry>& list = SellList();
    const int64_t index = static_cast<int64_t>(sellScroll) + row;
    if (list.empty() || index < 0 || index >= static_cast<int64_t>(list.size())) return false;
    return IsAboveSellCap(list[static_cast<size_t>(index)]);
}

bool CShopManager::IsAboveSellCap(const ShopEntry& entry) const { return entry.unitPrice * rate / 1000 > sellCap; }

// Sums over several entries, because a non-stackable item has one entry per unit; such an entry
// counts as at least 1.
int32_t CShopManager::UnitsInCart(int32_t itemId) const {
    int32_t units = 0;
    for (const ShopEntry& e : cart) {
        if (e.itemId == itemId) units += e.stackable ? e.count : std::max(e.count, 1);
    }
    return units;
}

void CShopManager::UpdateBuyCartCounts() {
    for (ShopEntry& g : goods) g.inCart = UnitsInCart(g.itemId);
}

// Matched by serial, as two owned items can share an item id.
void CShopManager::UpdateSellCartCounts() {
    for (ShopEntry& e : SellList()) {
        const int32_t at = FindCartBySerial(e.serial);
        e.inCart = at < 0 ? 0 : cart[static_cast<size_t>(at)].count;
    }
}

// row must be the row that shows e, since the cap is looked up by row and the other tests use e.
bool CShopManager::IsSellable(const ShopEntry& e, int32_t row) const {
    const ItemMasterRecord* r = e.record;
    if (r == nullptr || IsAboveSellCap(row) || (r->itemFlags & kItemFlagEvent)) return false;
    if (r->kind == kKindExcluded1 || r->kind == kKindExcluded2) return false;
    if (GetLocalSystemSwitches().shopItemIconChange && r->shopIconMark != 0) return false;
    // The item is looked up again by serial, because the list can be older than the stores; its
    // current flags decide.
    const ItemRecord* owned = CItemManager::Instance().FindItem(e.serial);
    if (owned == nullptr || (owned->ItemFlags & kOwnedBlockedBits) != 0) return false;
    if (r->itemFlags & kItemFlagLocked) return false;
    // iconValue is used as the id of a linked item; if that one is flagged for fusion trade, the
    // sale is refused too.
    if (e.iconValue != 0) {
        const ItemMasterRecord* linked = CItemContainer::Instance().Find(e.iconValue);
        if (linked != nullptr && linked->id == e.iconValue && (linked->itemFlags & kItemFlagFusionTrade)) return false;
    }
    return !StoryUnitState::ContainsUnit(e.serial) && !IsMyPlayerInUseItem(e.serial);
}

int32_t CShopManager::FindCartById(int32_t itemId) const {
    for (size_t i = 0; i < cart.size(); ++i) {
        if (cart[i].itemId == itemId) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t CShopManager::FindCartBySerial(int32_t serial) const {
    for (size_t i = 0; i < cart.size(); ++i) {
        if (cart[i].serial == serial) return static_cast<int32_t>(i);
    }
    return -1;
}

const ShopEntry* CShopManager::FindGoods(int32_t itemId) const {
    for (const ShopEntry& g : goods) {
        if (g.itemId == itemId) return &g;
    }
    return nullptr;
}

// Tells whether one more entry fits and logs the reason if not. Both limits count entries, not
// units, so a stack takes one place. The buy methods pass 0 for pendingUnits because they push
// entries one by one and the cart's size already includes them.
bool CShopManager::CartTakesEntry(int32_t pendingUnits) const {
    if (inventoryFill + static_cast<int32_t>(cart.size()) + pendingUnits + 1 > kInventoryMax) {
        LogShopLine("GAME_SMSG_WAREHOUSE_ERR5");
        return false;
    }
    if (static_cast<int32_t>(cart.size()) >= kCartMax) {
        LogShopLine("GAME_SHOP_CANT_TRADE_ONCE");
        return false;
    }
    return true;
}

// ---- buy cart ----

bool CShopManager::BuyAdd(int32_t itemId, int32_t n) {
    const ShopEntry* g = FindGoods(itemId);
    if (g == nullptr || n < 1) return false;
    // Units in the cart count against the stock: a stock of 5 with 3 in the cart takes 2 more at
    // most.
    if (type == kShopBooth && g->stock < n + UnitsInCart(itemId)) return false;
    const int32_t at = FindCartById(itemId);
    if (g->stackable && at >= 0) {
        int32_t& count = cart[static_cast<size_t>(at)].count;
        count += n;
        // Going past the limit wraps round: kMaxUnits + 1 becomes 1.
        if (count >= kMaxUnits + 1) count -= kMaxUnits;
        return true;
    }
    const ShopEntry entry = *g;
    if (entry.stackable) {
        if (CartTakesEntry(0)) {
            cart.push_back(entry);
            cart.back().count = n;
        }
        return true;
    }
    for (int32_t unit = 0; unit < n; ++unit) {
        // Units already added stay when the cart fills up halfway.
        if (!CartTakesEntry(0)) break;
        cart.push_back(entry);
        cart.back().count = 1;
    }
    return true;
}

bool CShopManager::BuyIncrement(int32_t goodsIndex) {
    if (goodsIndex < 0 || goodsIndex >= static_cast<int32_t>(goods.size())) return false;
    const ShopEntry entry = goods[static_cast<size_t>(goodsIndex)];
    if (type == kShopBooth && UnitsInCart(entry.itemId) + 1 > entry.stock) return false;
    const int32_t at = FindCartById(entry.itemId);
    if (entry.stackable && at >= 0) {
        int32_t& count = cart[static_cast<size_t>(at)].count;
        count = count + 1 > kMaxUnits ? 1 : count + 1;
        return true;
    }
    if (CartTakesEntry(0)) {
        cart.push_back(entry);
        cart.back().count = 1;
    }
    return true;
}

bool CShopManager::BuyDecrement(int32_t goodsIndex) {
    if (goodsIndex < 0 || goodsIndex >= static_cast<int32_t>(goods.size())) return false;
    const ShopEntry& entry = goods[static_cast<size_t>(goodsIndex)];
    const int32_t at = FindCartById(entry.itemId);
    // Stepping down from nothing asks for the largest count, kMaxUnits for a stack and one for
    // other items.
    if (at < 0) {
        if (type == kShopBooth && entry.stock < 1) return false;
        return BuySetCount(goodsIndex, entry.stackable ? kMaxUnits : 1);
    }
    ShopEntry& first = cart[static_cast<size_t>(at)];
    if (first.count <= 1) {
        cart.erase(cart.begin() + at);
    } else {
        --first.count;
    }
    return true;
}

// Adds one entry per unit. already + k is the total after the push: with 3 held and a stock of 5,
// k may reach 2. A full cart ends the loop with true.
bool CShopManager::BuyAppendUnits(const ShopEntry& entry, int32_t units, int32_t already) {
    for (int32_t k = 1; k <= units; ++k) {
        if (type == kShopBooth && already + k > entry.stock) return false;
        if (!CartTakesEntry(0)) return true;
        cart.push_back(entry);
        cart.back().count = 1;
    }
    return true;
}

// Stackable goods change their one entry; others gain or lose single entries until the number
// matches. A negative n is refused, and larger values are cut to kMaxUnits before the stock is
// tested.
bool CShopManager::BuySetCount(int32_t goodsIndex, int32_t n) {
    if (goodsIndex < 0 || goodsIndex >= static_cast<int32_t>(goods.size()) || n < 0) return false;
    const ShopEntry entry = goods[static_cast<size_t>(goodsIndex)];
    n = std::min(n, kMaxUnits);
    const int32_t at = FindCartById(entry.itemId);
    if (at < 0) {
        if (!CartTakesEntry(0) || n == 0) return true;
        if (type == kShopBooth && entry.stock < n) return false;
        if (entry.stackable) {
            cart.push_back(entry);
            cart.back().count = n;
            return true;
        }
        return BuyAppendUnits(entry, n, 0);
    }
    if (entry.stackable) {
        if (n == 0) {
            cart.erase(cart.begin() + at);
            return true;
        }
        if (type == kShopBooth && n > entry.stock) return false;
        cart[static_cast<size_t>(at)].count = n;
        return true;
    }
    const int32_t held = UnitsInCart(entry.itemId);
    if (n > held) return BuyAppendUnits(entry, n - held, held);
    // An erase shifts the later entries, so the search starts anew each time. Going from 5 held to
    // n = 2 takes three rounds.
    for (int32_t k = 0; k < held - n; ++k) cart.erase(cart.begin() + FindCartById(entry.itemId));
    return true;
}

// Serves both the buy and the sell side. A negative n removes the whole entry, as does n at or
// above its count: 5 less 2 leaves 3, 5 less 5 erases. An index of -1 still returns true.
bool CShopManager::RemoveUnits(int32_t at, int32_t n) {
    if (at < 0) return true;
    ShopEntry& e = cart[static_cast<size_t>(at)];
    if (n < 0 || e.count - n <= 0) {
        cart.erase(cart.begin() + at);
    } else {
        e.count -= n;
    }
    return true;
}

bool CShopManager::BuyRemove(int32_t itemId, int32_t n) { return RemoveUnits(FindCartById(itemId), n); }

// ---- sell cart ----

bool CShopManager::SellAdd(int32_t serial, int32_t n) {
    const std::vector<ShopEntry>& list = SellList();
    const auto it = std::find_if(list.begin(), list.end(), [serial](const ShopEntry& e) { return e.serial == serial; });
    if (it == list.end() || n == 0) return false;
    const int32_t at = FindCartBySerial(serial);
    if (at >= 0) {
        ShopEntry& c = cart[static_cast<size_t>(at)];
        if (!c.stackable) return true;
        if (n < 0) {
            // An addition that would pass the owned count is dropped whole: with 10 owned and 8 in
            // the cart, adding 3 leaves 8. A negative n takes all that is owned.
            c.count = it->count;
        } else if (c.count + n <= it->count) {
            c.count += n;
        }
        return true;
    }
    if (static_cast<int32_t>(cart.size()) >= kCartMax) {
        LogShopLine("GAME_SHOP_CANT_TRADE_ONCE");
        return true;
    }
    cart.push_back(*it);
    // A new entry is cut to what is owned instead: 12 asked of 10 gives 10.
    cart.back().count = n < 0 ? it->count : std::min(n, static_cast<int32_t>(it->count));
    return true;
}

// Counts up to the owned number, and one step more takes the entry out: an owned stack of 5 goes
// 4, 5, gone, 1. A non-stackable item already in the cart stays as it is.
bool CShopManager::SellIncrement(int32_t listIndex) {
    const std::vector<ShopEntry>& list = SellList();
    if (listIndex < 0 || listIndex >= static_cast<int32_t>(list.size())) return false;
    const ShopEntry& e = list[static_cast<size_t>(listIndex)];
    const int32_t at = FindCartBySerial(e.serial);
    if (at >= 0) {
        ShopEntry& c = cart[static_cast<size_t>(at)];
        if (!c.stackable) return true;
        if (c.count < e.count) {
            ++c.count;
        } else {
            cart.erase(cart.begin() + at);
        }
        return true;
    }
    if (static_cast<int32_t>(cart.size()) >= kCartMax) {
        LogShopLine("GAME_SHOP_CANT_TRADE_ONCE");
        return false;
    }
    cart.push_back(e);
    cart.back().count = 1;
    return true;
}

bool CShopManager::SellDecrement(int32_t listIndex) {
    const std::vector<ShopEntry>& list = SellList();
    if (listIndex < 0 || listIndex >= static_cast<int32_t>(list.size())) return false;
    const ShopEntry& e = list[static_cast<size_t>(listIndex)];
    const int32_t at = FindCartBySerial(e.serial);
    // From nothing, a stack jumps to its full owned count; a non-stackable item is simply added.
    if (at < 0) return e.stackable ? SellSetCount(listIndex, e.count) : SellIncrement(listIndex);
    ShopEntry& c = cart[static_cast<size_t>(at)];
    if (c.count >= 2) {
        --c.count;
    } else if (c.count == 1) {
        cart.erase(cart.begin() + at);
    } else {
        return SellSetCount(listIndex, 1);
    }
    return true;
}

// A stack is cut to the owned count, so 12 asked of 10 gives 10. A non-stackable item goes in with
// 1 for any n above 0, and n = 0 takes the entry out.
bool CShopManager::SellSetCount(int32_t listIndex, int32_t n) {
    const std::vector<ShopEntry>& list = SellList();
    if (listIndex < 0 || listIndex >= static_cast<int32_t>(list.size()) || n < 0) return false;
    const ShopEntry& e = list[static_cast<size_t>(listIndex)];
    const int32_t at = FindCartBySerial(e.serial);
    if (at < 0) {
        if (static_cast<int32_t>(cart.size()) >= kCartMax) {
            LogShopLine("GAME_SHOP_CANT_TRADE_ONCE");
            return false;
        }
        if (n != 0) {
            cart.push_back(e);
            cart.back().count = e.stackable ? std::min(static_cast<int32_t>(e.count), n) : 1;
        }
        return true;
    }
    if (n == 0) {
        cart.erase(cart.begin() + at);
    } else if (e.stackable) {
        cart[static_cast<size_t>(at)].count = std::min(static_cast<int32_t>(e.count), n);
    }
    return true;
}

bool CShopManager::SellRemove(int32_t serial, int32_t n) { return RemoveUnits(FindCartBySerial(serial), n); }

// ---- requests ----

bool CShopManager::SendBuy() {
    if (cart.empty()) return false;
    // cartTotal is the value of the last ComputeTotal, so that has to run after a cart change. An
    // exactly equal amount passes.
    if (PayingAccount() < cartTotal) {
        switch (type) {
            case kShopCp: LogShopLine("GAME_SHOP_SHORT_CP"); break;
            case kShopCoin: LogShopLine("GAME_SHOP_SHORT_VYRIN"); break;
            case kShopAbyss: LogShopLine("GAME_SHOP_SHORT_ABYSS"); break;
            default: LogShopLine("GAME_SHOP_SHORT_MONEY"); break;
        }
        return false;
    }
    std::vector<uint32_t> ids, counts;
    for (const ShopEntry& e : cart) {
        // One count out of range cancels the whole purchase before anything is sent.
        if (e.count < 0 || e.count > kMaxUnits) {
            LogShopLine("GAME_SMSG_TRANSPORT_ERR3");
            return false;
        }
        ids.push_back(static_cast<uint32_t>(e.itemId));
        counts.push_back(static_cast<uint32_t>(e.count));
    }
    const auto n = static_cast<int32_t>(ids.size());
    // tab chooses the store the goods go to, counted from kStoreBody.
    const int32_t destination = tab + kStoreBody;
    const int32_t bankFlag = payThroughBank ? 1 : 0;
    // The booth's purchase (8381) and the shop's (1538).
    const int32_t sent = type == kShopBooth
                             ? SendBoothSell(boothId, ids.data(), n, counts.data(), n, destination, bankFlag)
                             : SendNpcShopSell(ids.data(), counts.data(), n, bankFlag, destination);
    return sent >= 0;
}

bool CShopManager::SendSell() {
    if (cart.empty()) return false;
    std::vector<uint32_t> serials, counts;
    for (const ShopEntry& e : cart) {
        // An item may have left the stores since it was put in the cart; one missing item cancels
        // the whole sale.
        if (CItemManager::Instance().FindInStores(e.serial) == nullptr) {
            LogShopLine("GAME_SHOP_FAILED_SELL");
            return false;
        }
        if (e.count < 0 || e.count > kMaxUnits) {
            LogShopLine("GAME_SMSG_TRANSPORT_ERR3");
            return false;
        }
        serials.push_back(static_cast<uint32_t>(e.serial));
        counts.push_back(static_cast<uint32_t>(e.count));
    }
    const auto n = static_cast<int32_t>(serials.size());
    const int32_t bankFlag = payThroughBank ? 1 : 0;
    // The booth's sale (8383) and the shop's (1540).
    const int32_t sent = type == kShopBooth
                             ? SendBoothBuy(boothId, serials.data(), n, counts.data(), n, bankFlag)
                             : SendNpcShopBuy(serials.data(), counts.data(), n, bankFlag);
    return sent >= 0;
}

// The message depends on type, so this has to be called before Reset.
void CShopManager::SendClose() const {
    if (type == kShopBooth) {
        SendBoothClose();
    } else {
        SendNpcShopClose();
    }
}
