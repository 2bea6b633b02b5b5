/*
 * Holds the lists behind the golem purchase shop's two windows: the bag tabs, the offer and the
 * purchase list, all made of ItemRecord copies. For the owner, OpenSetup fills the tabs from the
 * bag stores, moves registered pieces into the purchase list, and SendRegistration turns that list
 * into a request. For a customer, SetPurchaseList installs the golem's rows first, because the
 * tabs then take only pieces matching one of them; SendSale sends what was offered. Stamp1Word
 * carries a row's wanted count and Stamp1 its unit price, while Count stays a number of pieces.
 */
#include "windows/golem/golem_hock_manager.h"

#include <algorithm>
#include <functional>

#include "chara/own_player_info.h"
#include "core/text/text_arguments.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/golem_shop_state.h"
#include "game/item_manager.h"
#include "services/local_switches.h"
#include "services/log/log_lines.h"
#include "session/game_send.h"
#include "ui/framework/msg_box.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/golem/golem_hock_windows.h"
#include "windows/item/quantity_dialog.h"

namespace {

constexpr uint32_t kHockEventItem = 0x1;
constexpr uint32_t kHockStackable = 0x4;
constexpr uint32_t kHockLockItem = 0x40;
constexpr uint32_t kHockLinkedLock = 0x200;
constexpr uint32_t kHockOwnedTradable = 0x1;
constexpr uint32_t kHockOwnedBlocked = 0xC0;
constexpr int16_t kHockKindNoTradeA = 16;
constexpr int16_t kHockKindNoTradeB = 12;
constexpr int32_t kHockSystemSpeaker = -1;

void HockBox(const char* key) {
    const std::u16string text = LookupTextF("%s", key);
    ShowMsgBox(nullptr, text.c_str(), true, kMsgBoxOk, 0, 0, 0, nullptr, 1);
}

void HockLog(int32_t speaker, const std::u16string& text) { AddLogMessage(speaker, text.c_str()); }

int64_t SalePrice(const ItemRecord& r) { return static_cast<int64_t>(r.Stamp1); }
// The word is read as signed 16 bits, so a stored 0xFFFF comes back as -1. SendRegistration relies
// on this to notice a bad count.
int32_t SaleCount(const ItemRecord& r) { return static_cast<int16_t>(r.Stamp1Word); }
void SetSale(ItemRecord& r, int32_t count, int64_t price) {
    r.Stamp1Word = static_cast<uint16_t>(count);
    r.Stamp1 = static_cast<uint64_t>(price);
}

// The id is compared again after the lookup, so a record that carries another id counts as not
// found.
const ItemMasterRecord* HockMaster(uint32_t itemId) {
    const ItemMasterRecord* m = CItemContainer::Instance().Find(static_cast<int32_t>(itemId));
    return m != nullptr && m->id == static_cast<int32_t>(itemId) ? m : nullptr;
}

int64_t HockProduct(int64_t a, int64_t b) { return golem_shop::CappedProduct(a, b, CGolemHockMng::kTotalCeiling); }

int64_t HockSum(int64_t a, int64_t b) { return golem_shop::CappedSum(a, b, CGolemHockMng::kTotalCeiling); }

GolemHockList::iterator HockFind(GolemHockList& list, uint32_t serial) {
    return std::find_if(list.begin(), list.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
}

// Searches by item kind, not by piece: the rows SetPurchaseList makes all share one serial, so
// only the item id tells them apart. Of two rows with the same item the first wins. The pointer
// leads into the vector and must not be kept across a change of the list.
const ItemRecord* FirstOfItem(const GolemHockList& list, uint32_t itemId) {
    auto it = std::find_if(list.begin(), list.end(), [itemId](const ItemRecord& r) { return r.ItemId == itemId; });
    return it != list.end() ? &*it : nullptr;
}

// Without an own player the target stays untouched, so callers keep their earlier amount. The gold
// is clipped to INT64_MAX before the cast, otherwise a huge unsigned amount would turn negative.
bool HockOwnPlayerGold(int64_t* gold) {
    if (!OwnPlayerExists()) return false;
    *gold = static_cast<int64_t>(std::min<uint64_t>(GetOwnPlayerInfo().holdings.gold, INT64_MAX));
    return true;
}

// Each of the four bag stores (body kinds, in tab order) refills its tab,
// emptied first, with what the step takes of it.
void RefillHockTabs(std::array<GolemHockList, 4>& tabs,
                    const std::function<void(int32_t kind, const ItemStore& store, GolemHockList& tab)>& take) {
    CItemManager& items = CItemManager::Instance();
    for (int32_t k = kStoreBody; k < kStoreBody + 4; ++k) {
        const ItemStore* store = items.GetStoreByKind(k);
        // The check comes before the clear, so a tab whose store is missing keeps its old entries.
        if (store == nullptr) continue;
        GolemHockList& tab = tabs[static_cast<size_t>(k - kStoreBody)];
        tab.clear();
        take(k, *store, tab);
    }
}

// A piece that serves a story unit or is in use stays out of the lists.
bool HockPieceBusy(const ItemRecord& r) {
    return StoryUnitState::ContainsUnit(static_cast<int32_t>(r.Serial)) ||
           IsMyPlayerInUseItem(static_cast<int32_t>(r.Serial));
}

}  // namespace

CGolemHockMng& CGolemHockMng::Instance() {
    static CGolemHockMng manager;
    return manager;
}

void CGolemHockMng::Reset() {
    for (GolemHockList& t : tabs) t.clear();
    offer.clear();
    purchase.clear();
    comment.clear();
    currentTab = 0;
    golemId = 0;
    warehouseCapacity = warehouseCount = 0;
    category = 0;
    money = purchaseLimit = purchaseTotal = 0;
    catalogue = false;
}

// Kinds 3, 4 and 5 give tabs 1, 2 and 3; any other kind falls to tab 0. The result is therefore a
// valid index into the four tabs whatever a record's Place holds.
int32_t CGolemHockMng::TabOfStoreKind(int32_t storeKind) {
    return storeKind >= 3 && storeKind <= 5 ? storeKind - 2 : 0;
}

// A stack split by MoveEntry has the same serial in two lists; the offered part is found before
// the rest in the tab. Customer purchase rows carry 0xFFFFFFFF, which is -1 as a signed serial, so
// the first test keeps them from being looked up here.
const ItemRecord* CGolemHockMng::FindRecord(int32_t serial) const {
    if (serial < 1) return nullptr;
    const auto s = static_cast<uint32_t>(serial);
    for (const GolemHockList* list : {&offer, &purchase, &tabs[0], &tabs[1], &tabs[2], &tabs[3]}) {
        for (const ItemRecord& r : *list) {
            if (r.Serial == s) return &r;
        }
    }
    return nullptr;
}

// Tells how many more pieces may go into the offer before it passes what the golem wants. Both
// sums run over the item kind, since several stacks share one wanted count. With 10 wanted and 4
// offered, a request for 5 gives 5 and a request for 8 gives 6. A negative request means the whole
// stack. The result is not limited to the stack's size when a larger number is asked for, so
// callers must see to that.
int32_t CGolemHockMng::GetSellableCount(uint32_t serial, int32_t wanted) const {
    const GolemHockList& tab = tabs[static_cast<size_t>(currentTab & 3)];
    auto it = std::find_if(tab.begin(), tab.end(), [serial](const ItemRecord& r) { return r.Serial == serial; });
    if (it == tab.end()) return 0;
    int64_t offered = 0, open = 0;
    for (const ItemRecord& r : offer) {
        if (r.ItemId == it->ItemId) offered += r.Count;
    }
    for (const ItemRecord& r : purchase) {
        if (r.ItemId == it->ItemId) open += SaleCount(r);
    }
    const int64_t want = wanted < 0 ? it->Count : wanted;
    if (open >= offered + want) return static_cast<int32_t>(want);
    return offered < open ? static_cast<int32_t>(open - offered) : 0;
}

int64_t CGolemHockMng::GetListTotal(bool purchaseList) const {
    int64_t total = 0;
    if (purchaseList) {
        for (const ItemRecord& r : purchase) total = HockSum(total, HockProduct(SalePrice(r), SaleCount(r)));
        return total;
    }
    for (const ItemRecord& r : offer) {
        // Offered records still carry the stamps of the bag piece, so the unit price has to come
        // from the golem's row for the same item. Without such a row the piece counts as 0.
        const ItemRecord* row = FirstOfItem(purchase, r.ItemId);
        total = HockSum(total, HockProduct(r.Count, row != nullptr ? SalePrice(*row) : 0));
    }
    return total;
}

int32_t CGolemHockMng::GetPurchaseCount(int32_t row) const {
    return row >= 0 && row < static_cast<int32_t>(purchase.size()) ? SaleCount(purchase[static_cast<size_t>(row)]) : 0;
}

// The fee is held back only while the box is both available and ticked. The result can be
// negative: 300 gold less the fee of 500 gives -200, so a caller that needs an amount must clip
// it.
int64_t CGolemHockMng::MoneyLessFee() const {
    return catalogueShown && catalogue ? money - kCatalogueFee : money;
}

// Moves count pieces of one entry, or the whole entry when count is negative. Asking for more than
// the entry holds returns false and changes nothing. An entry with the same serial in the
// destination is merged with, so a split stack keeps one entry per list: moving 3 of 10 leaves 7
// behind, and moving 2 more makes it 5 and 5. A mark of 0 or more becomes the wanted count; -1
// leaves it alone.
bool CGolemHockMng::MoveEntry(uint32_t serial, int32_t count, GolemHockList& source, GolemHockList& destination,
                              int32_t mark) {
    auto from = HockFind(source, serial);
    if (from == source.end() || (count >= 0 && from->Count < count)) return false;
    auto to = HockFind(destination, serial);
    if (to == destination.end()) {
        // Set before the record is copied, so that the copy in the destination carries the mark.
        if (mark >= 0) from->Stamp1Word = static_cast<uint16_t>(mark);
        if (count < 0 || count >= from->Count) {
            destination.push_back(*from);
            source.erase(from);
        } else {
            ItemRecord part = *from;
            part.Count = static_cast<int16_t>(count);
            destination.push_back(part);
            from->Count = static_cast<int16_t>(from->Count - count);
        }
        return true;
    }
    if (mark >= 0) to->Stamp1Word = static_cast<uint16_t>(mark);
    if (count < 0 || count >= from->Count) {
        to->Count = static_cast<int16_t>(to->Count + from->Count);
        source.erase(from);
    } else {
        to->Count = static_cast<int16_t>(to->Count + count);
        from->Count = static_cast<int16_t>(from->Count - count);
    }
    return true;
}

// The direction picks the pair of lists, and a negative tab stands for the one being shown.
// Registering also repaints everything, because it changes rows and totals, while an offer move
// touches just the two grids.
void CGolemHockMng::MoveItem(uint32_t serial, int32_t count, int32_t direction, int32_t tab) {
    GolemHockList& list = tab < 0 ? CurrentTab() : tabs[static_cast<size_t>(tab & 3)];
    switch (direction) {
        case kHockToOffer: {
            const int32_t n = GetSellableCount(serial, count);
            // Zero has to stop here: MoveEntry would take it as a partial move and push an entry
            // with no pieces into the offer.
            if (n == 0) return;
            MoveEntry(serial, n, list, offer, -1);
            RefreshGolemHockWindows(CGolemHockWnd::kBagGrid | CGolemHockWnd::kOfferGrid);
            break;
        }
        case kHockFromOffer:
            MoveEntry(serial, count, offer, list, -1);
            RefreshGolemHockWindows(CGolemHockWnd::kBagGrid | CGolemHockWnd::kOfferGrid);
            break;
        case kHockRegister:
            // A new row starts with a wanted count of 1, since BuildRegisteredList reads 0 as not
            // registered. Unregistering writes that 0 back.
            MoveEntry(serial, count, list, purchase, 1);
            RefreshGolemHockWindows(CGolemHockWnd::kAll);
            break;
        case kHockUnregister:
            MoveEntry(serial, count, purchase, list, 0);
            RefreshGolemHockWindows(CGolemHockWnd::kAll);
            break;
        default: break;
    }
}

void CGolemHockMng::DropItem(uint32_t serial, int32_t direction) {
    GolemHockList* source = nullptr;
    switch (direction) {
        case kHockToOffer:
        case kHockRegister: source = &CurrentTab(); break;
        case kHockFromOffer: source = &offer; break;
        case kHockUnregister: source = &purchase; break;
        default: return;
    }
    auto it = HockFind(*source, serial);
    if (it == source->end() || it->Master == nullptr) return;
    // Less than two pieces leave nothing to ask about, so the entry moves whole.
    if (it->Count < 2) {
        MoveItem(serial, -1, direction, -1);
        return;
    }
    int32_t most = kMaxQuantity;
    if (direction == kHockToOffer) {
        most = GetSellableCount(serial, kMaxQuantity);
        if (most == 0) return;
    }
    const int32_t mode = direction == kHockToOffer || direction == kHockRegister ? kGolemHockQuantityIn
                                                                                 : kGolemHockQuantityOut;
    // The dialog's upper bound is the smaller of the stack and the allowed amount: with 50 pieces
    // in the stack and 20 still wanted by the golem, an offer can go up to 20.
    OpenMoveItem(serial, it->Master, std::min<int32_t>(most, it->Count), mode, direction,
                 static_cast<int32_t>(it->Value1));
}

// The value is a command as well as a number: -1 steps up, any other negative steps down, 0 takes
// the row off the list, and a positive number sets the count. Steps wrap round, so up from 9999
// gives 1 and down from 1 gives 9999, while a set value above 9999 is cut to 9999.
void CGolemHockMng::StepPurchaseCount(int32_t row, int32_t value) {
    if (row < 0 || row >= static_cast<int32_t>(purchase.size())) return;
    ItemRecord& r = purchase[static_cast<size_t>(row)];
    const int32_t count = SaleCount(r);
    if (value == -1) {
        r.Stamp1Word = static_cast<uint16_t>(count >= kMaxWanted ? 1 : count + 1);
    } else if (value < 0) {
        r.Stamp1Word = static_cast<uint16_t>(count <= 1 ? kMaxWanted : count - 1);
    } else if (value == 0) {
        // The record must be copied into its tab before the erase, because r refers to the element
        // being removed. Later rows then move up by one index.
        tabs[static_cast<size_t>(TabOfStoreKind(r.Place))].push_back(r);
        purchase.erase(purchase.begin() + row);
    } else {
        r.Stamp1Word = static_cast<uint16_t>(std::min(value, kMaxWanted));
    }
}

// The ceiling is the gold less the fee, not the purchase limit: with 10000 gold and the catalogue
// ticked, a price of 12000 is stored as 9500. A price above the limit is stored here and refused
// later by SendRegistration.
void CGolemHockMng::SetPurchasePrice(int32_t row, int64_t price) {
    if (row < 0 || row >= static_cast<int32_t>(purchase.size())) return;
    // With less gold than the catalogue fee the ceiling is below 0: the price
    // stops at 0 rather than turning negative.
    const int64_t lowered = std::min(price, MoneyLessFee());
    purchase[static_cast<size_t>(row)].Stamp1 = static_cast<uint64_t>(std::max<int64_t>(lowered, 0));
}

void CGolemHockMng::OpenSetup(uint32_t golemSerial, const std::u16string& text, uint8_t shopCategory, bool check,
                              uint64_t limit) {
    if (IsGolemHockSetupOpen()) {
        CGolemHockSetWnd::Instance().Activate();
        return;
    }
    // The reset has to precede everything below, as it clears the golem id, the lists and the
    // limit that the following lines fill. It leaves catalogueShown alone; the window's creation
    // sets that.
    Reset();
    OpenGolemHockSetup();
    golemId = golemSerial;
    warehouseCapacity = 100;
    warehouseCount = CItemManager::Instance().CountOwnedItems();
    BuildSetupTabLists();
    // Takes its rows out of the tabs, so the tabs must have been built just before.
    BuildRegisteredList();
    category = shopCategory;
    const auto capped = static_cast<int64_t>(std::min<uint64_t>(limit, INT64_MAX));
    // The limit already equals the player's gold here, and a given limit can only lower it: with
    // 5000 gold, 3000 gives 3000 and 8000 leaves 5000. Zero means that no limit was given.
    if (capped != 0 && capped < purchaseLimit) purchaseLimit = capped;
    catalogue = check;
    if (!text.empty()) comment = text;
    // The window drew itself once on opening, when the lists were still empty, so it is brought up
    // to date now. These calls do nothing if it could not be created.
    CGolemHockSetWnd& window = CGolemHockSetWnd::Instance();
    window.SetCategory(category);
    window.SetCatalogue(catalogue);
    window.SetComment(comment);
    window.Refresh();
}

// Resets only for a window that is not open yet; with one already open the lists stay until
// SetPurchaseList replaces them.
void CGolemHockMng::OpenCustomerShop(uint32_t golemObjectId) {
    if (!IsGolemHockOpen()) Reset();
    OpenGolemHock();
    golemId = golemObjectId;
}

// Collects one specimen per item kind from all bags, passing over pieces that may not be
// registered. The purchase limit starts at the player's whole gold; OpenSetup may lower it
// afterwards.
void CGolemHockMng::BuildSetupTabLists() {
    std::vector<uint32_t> seen;
    RefillHockTabs(tabs, [&seen](int32_t k, const ItemStore& store, GolemHockList& tab) {
        for (const ItemRecord& r : store) {
            const ItemMasterRecord* m = HockMaster(r.ItemId);
            if (m == nullptr || (m->itemFlags & kHockEventItem) != 0) continue;
            if ((r.ItemFlags & kHockOwnedBlocked) != 0 || (r.ItemFlags & kHockOwnedTradable) == 0) continue;
            if (HockPieceBusy(r)) continue;
            if (m->kind == kHockKindNoTradeA || m->kind == kHockKindNoTradeB) continue;
            if (GetLocalSystemSwitches().shopItemIconChange && m->shopIconMark == 1) continue;
            // Value1, when set, is looked up as a second item, and a lock flag on that item bars
            // the piece too.
            const ItemMasterRecord* linked = r.Value1 != 0 ? HockMaster(r.Value1) : nullptr;
            if ((m->itemFlags & kHockLockItem) != 0 || (linked != nullptr && (linked->itemFlags & kHockLinkedLock) != 0)) {
                continue;
            }
            // The list of seen ids spans all four tabs, so an item lying in two bags shows up only
            // under the first. The test stands after the filters so that a barred piece does not
            // hide a usable one of the same item.
            if (std::find(seen.begin(), seen.end(), r.ItemId) != seen.end()) continue;
            seen.push_back(r.ItemId);
            ItemRecord copy = r;
            copy.Master = m;
            // The entry stands for the item kind, not for the stack it was found in. Place keeps
            // the store kind, from which TabOfStoreKind finds the way back to the tab.
            copy.Count = 1;
            copy.Place = static_cast<uint8_t>(k);
            tab.push_back(copy);
        }
    });
    if (HockOwnPlayerGold(&money)) purchaseLimit = money;
}

void CGolemHockMng::BuildRegisteredList() {
    // Copies are gathered first because the second pass erases from the same tabs that this one
    // walks through.
    std::vector<ItemRecord> registered;
    for (const GolemHockList& t : tabs) {
        for (const ItemRecord& r : t) {
            if (SaleCount(r) != 0) registered.push_back(r);
        }
    }
    CGolemShopManager::Instance().SetOpenFlag(!registered.empty());
    for (const ItemRecord& r : registered) {
        GolemHockList& t = tabs[static_cast<size_t>(TabOfStoreKind(r.Place))];
        auto found = HockFind(t, r.Serial);
        if (found == t.end() || found->Count < -1) continue;
        auto row = HockFind(purchase, r.Serial);
        if (row != purchase.end()) {
            row->Count = static_cast<int16_t>(row->Count + found->Count);
        } else {
            purchase.push_back(*found);
        }
        t.erase(found);
    }
}

// The three arrays must hold n elements each. Unknown item ids are passed over, so there can be
// fewer rows than n. The purchase rows must stand before the tabs are built, since those are
// filtered by them.
void CGolemHockMng::SetPurchaseList(const uint32_t* ids, const uint16_t* counts, const uint64_t* prices, int32_t n,
                                    int64_t limit) {
    purchaseLimit = limit;
    purchase.clear();
    offer.clear();
    for (int32_t i = 0; i < n; ++i) {
        const ItemMasterRecord* m = HockMaster(ids[i]);
        if (m == nullptr) continue;
        ItemRecord r{};
        // The row describes a wanted item and not a piece anyone holds, so it gets a serial that
        // FindRecord rejects.
        r.Serial = 0xFFFFFFFFu;
        r.ItemId = ids[i];
        r.Master = m;
        SetSale(r, counts[i], static_cast<int64_t>(std::min<uint64_t>(prices[i], INT64_MAX)));
        purchase.push_back(r);
    }
    BuildOfferTabLists();
    RefreshGolemHockWindows(CGolemHockWnd::kAll);
}

// Unlike the set-up tabs, these keep every matching stack with its real count. The offer is not
// consulted, so it must be empty beforehand, or an offered piece would also stand in its tab.
void CGolemHockMng::BuildOfferTabLists() {
    bool any = false;
    RefillHockTabs(tabs, [this, &any](int32_t k, const ItemStore& store, GolemHockList& tab) {
        for (const ItemRecord& r : store) {
            if ((r.ItemFlags & kHockOwnedTradable) == 0 || (r.ItemFlags & kHockOwnedBlocked) != 0) continue;
            if (HockPieceBusy(r)) continue;
            const ItemMasterRecord* m = HockMaster(r.ItemId);
            if (m != nullptr && (m->itemFlags & kHockLockItem) != 0) continue;
            const ItemMasterRecord* linked = r.Value1 != 0 ? HockMaster(r.Value1) : nullptr;
            if (linked != nullptr && (linked->itemFlags & kHockLinkedLock) != 0) continue;
            if (FirstOfItem(purchase, r.ItemId) == nullptr) continue;
            ItemRecord copy = r;
            copy.Master = m;
            copy.Place = static_cast<uint8_t>(k);
            tab.push_back(copy);
            any = true;
        }
    });
    if (!any) HockLog(0, LookupTextF("%s", "GAME_GOLEMHOCK_NO_SELL_ITEM"));
    HockOwnPlayerGold(&money);
}

// Every offered piece of the item goes back to the tabs, so the offer cannot exceed the new count.
// If 8 are offered and the wanted count falls from 10 to 3, all 8 return and have to be offered
// anew.
void CGolemHockMng::UpdateWanted(uint32_t itemId, int32_t count) {
    auto row = std::find_if(purchase.begin(), purchase.end(), [itemId](const ItemRecord& r) { return r.ItemId == itemId; });
    if (row != purchase.end()) row->Stamp1Word = static_cast<uint16_t>(count);
    for (auto it = offer.begin(); it != offer.end();) {
        if (it->ItemId != itemId) {
            ++it;
            continue;
        }
        GolemHockList& t = tabs[static_cast<size_t>(TabOfStoreKind(it->Place))];
        ItemRecord* same = nullptr;
        if (it->Master != nullptr && (it->Master->itemFlags & kHockStackable) != 0) {
            auto s = std::find_if(t.begin(), t.end(), [itemId](const ItemRecord& r) { return r.ItemId == itemId; });
            if (s != t.end()) same = &*s;
        }
        if (same != nullptr) {
            same->Count = static_cast<int16_t>(same->Count + it->Count);
        } else {
            t.push_back(*it);
        }
        it = offer.erase(it);
    }
    RefreshGolemHockWindows(CGolemHockWnd::kAll);
}

// Clears the stamps of all bag pieces before writing the given ones, so a piece absent from the
// arrays ends up unregistered. It works on the bag's own records, from which the set-up tabs are
// copied later.
void CGolemHockMng::ApplyRegistration(const uint32_t* serials, const uint16_t* counts, const uint64_t* prices, int32_t n) {
    CItemManager& items = CItemManager::Instance();
    for (int32_t k = kStoreBody; k < kStoreBody + 4; ++k) {
        const ItemStore* store = items.GetStoreByKind(k);
        if (store == nullptr) continue;
        for (const ItemRecord& held : *store) {
            if (ItemRecord* r = items.FindItem(static_cast<int32_t>(held.Serial))) SetSale(*r, 0, 0);
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        if (ItemRecord* r = items.FindItem(static_cast<int32_t>(serials[i]))) {
            r->Stamp1Word = counts[i];
            r->Stamp1 = prices[i];
        }
    }
}

bool CGolemHockMng::SendRegistration() {
    std::vector<uint32_t> serials;
    std::vector<uint16_t> counts;
    std::vector<uint64_t> prices;
    // An entry with a negative price or count is sent as zeros instead of being left out. The
    // three arrays grow together, so one index means the same row in each.
    const auto add = [&](const ItemRecord& r) {
        const bool bad = SalePrice(r) < 0 || SaleCount(r) < 0;
        serials.push_back(bad ? 0 : r.Serial);
        counts.push_back(bad ? 0 : r.Stamp1Word);
        prices.push_back(bad ? 0 : r.Stamp1);
    };
    for (const ItemRecord& r : purchase) {
        if (static_cast<int32_t>(r.Serial) < 1) continue;
        // Each unit price is held against the limit, not the list's total. One price above it
        // refuses the whole registration before anything is sent.
        if (SalePrice(r) > purchaseLimit) {
            HockBox("GAME_GOLEMHOCK_TRADE_PRICE_OVER");
            return false;
        }
        add(r);
    }
    CItemManager& items = CItemManager::Instance();
    for (int32_t k = kStoreBody; k < kStoreBody + 4; ++k) {
        const ItemStore* store = items.GetStoreByKind(k);
        if (store == nullptr) continue;
        for (const ItemRecord& r : *store) {
            if (SaleCount(r) == 0 || HockFind(purchase, r.Serial) != purchase.end()) continue;
            add(r);
        }
    }
    // Checked after both passes, because the pieces added from the bags count towards the 100
    // entries too.
    if (serials.size() > static_cast<size_t>(kMaxEntries)) {
        HockBox("GAME_GOLEMSHOP_TOO_MANY_GOODS");
        return false;
    }
    const auto n = static_cast<int32_t>(serials.size());
    if (SendGolemHockSet(serials.data(), n, counts.data(), n, prices.data(), n, static_cast<uint64_t>(purchaseLimit),
                         comment.c_str(), category, catalogue ? 1 : 0) < 0) {
        return false;
    }
    // Reached only once the request has gone out, so a refusal leaves the flag as it was.
    CGolemShopManager::Instance().SetOpenFlag(!purchase.empty());
    return true;
}

// Builds four parallel arrays, one element per offered entry, with the price taken from the
// golem's row. Both checks run before sending, so a refused sale leaves the offer as it is.
bool CGolemHockMng::SendSale() {
    std::vector<uint32_t> ids, serials;
    std::vector<uint16_t> counts;
    std::vector<uint64_t> prices;
    for (const ItemRecord& r : offer) {
        if (r.Master == nullptr || r.Count < 0) continue;
        const ItemRecord* row = FirstOfItem(purchase, r.ItemId);
        ids.push_back(static_cast<uint32_t>(r.Master->id));
        serials.push_back(r.Serial);
        counts.push_back(static_cast<uint16_t>(r.Count));
        prices.push_back(row != nullptr ? row->Stamp1 : 0);
    }
    if (ids.size() > static_cast<size_t>(kMaxEntries)) {
        HockBox("GAME_GOLEMSHOP_TOO_MANY_GOODS");
        return false;
    }
    // Compares the gold the player would hold after the sale with the ceiling. HockSum saturates
    // well above that ceiling, so a saturated sum is still refused.
    if (HockSum(money, GetListTotal(false)) > kSaleMoneyCeiling) {
        HockBox("GAME_GOLEMHOCK_OVER_HAVE");
        return false;
    }
    return SendGolemHockOrder(static_cast<int32_t>(golemId), ids.data(), serials.data(), counts.data(), prices.data(),
                              static_cast<int32_t>(ids.size())) >= 0;
}

// Codes other than the four listed are ignored. A failure also takes back the shop's open flag,
// which SendRegistration may have set when the request left.
void CGolemHockMng::ShowSetResult(int8_t code) {
    const char* key = nullptr;
    switch (code) {
        case 0: key = "GAME_SMSG_GOLEM_SETHOCK"; break;
        case -3: key = "GAME_GOLEMHOCK_NOT_SET_GOODS"; break;
        case -2: key = "GAME_GOLEMHOCK_LOSE_SET_GOLEM"; break;
        case -1: key = "GAME_GOLEMHOCK_FAILED_SET_GOLEM"; break;
        default: return;
    }
    HockLog(0, LookupTextF("%s", key));
    if (code < 0) CGolemShopManager::Instance().SetOpenFlag(false);
}

void CGolemHockMng::ShowTradeError(int8_t code) {
    static constexpr const char* kKeys[] = {
        "GAME_GOLEMHOCK_FAILED_TRADE",   "GAME_GOLEMHOCK_LOSE_TRACK_GOLEM", "GAME_GOLEMHOCK_CANT_TRADE_MY_GOLEM",
        "GAME_GOLEMHOCK_NO_TRADE_GOODS", "GAME_GOLEMHOCK_TRADE_PRICE_OVER", "GAME_GOLEMHOCK_SHORT_MONEY",
        "GAME_GOLEMHOCK_OVER_HAVE",
    };
    // Codes -1 to -7 map to indices 0 to 6; -5, for example, picks index 4, the price message.
    // Anything else stays silent, which also keeps the index inside the table.
    if (code <= -1 && code >= -7) HockLog(0, LookupTextF("%s", kKeys[-code - 1]));
}

// With no entries a single line says that nothing was bought. Otherwise the sum comes first, then
// a line per item; an id of zero or without a master record loses its line, though the sum still
// includes it.
void CGolemHockMng::ShowBoughtReport(uint64_t gold, const uint32_t* ids, const uint16_t* counts, int32_t n) {
    if (n == 0) {
        HockLog(kHockSystemSpeaker, LookupTextF("%s", "GAME_GOLEMHOCK_CANT_BOUGHT"));
    } else {
        HockLog(kHockSystemSpeaker, FillTextArguments(LookupTextF("%s", "GAME_GOLEMHOCK_BOUGHT_PRICE_RESULT"),
                                                       {TextArgument::Number(static_cast<int64_t>(gold))}, 255));
    }
    for (int32_t i = 0; i < n; ++i) {
        const ItemMasterRecord* m = ids[i] != 0 ? HockMaster(ids[i]) : nullptr;
        if (m == nullptr) continue;
        HockLog(kHockSystemSpeaker, FillTextArguments(LookupTextF("%s", "GAME_GOLEMHOCK_BOUGHT_RESULT"),
                                                       {TextArgument::Text(m->name.c_str()), TextArgument::Number(counts[i])},
                                                       255));
    }
}
