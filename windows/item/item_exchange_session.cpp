/*
 * Finds which of the player's bag items an exchange can take and which offer rows take them.
 * CollectCandidates filters the bag stores, MatchRows pairs the survivors with the rows of
 * exchangeId_, and ChooseRowFor picks one matched row for an item id. Each step reads what the one
 * before left in the session, so they must run in that order, and again after the bags or
 * exchangeId_ change.
 */
#include "windows/item/item_exchange_session.h"

#include <algorithm>

#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/story_unit_state.h"

namespace item_exchange {

namespace {

constexpr uint32_t kExchangeIdentified = 0x01, kExchangeRefused = 0x02 | 0x40 | 0x80;
// The own partner stands in this equipment place.
constexpr int32_t kExchangePartnerPlace = 18;

// The row's ids up to the first of 0 or less.
int32_t ExchangeRowLength(const ExchangeOffer& row) {
    // The bound is tested before the id, so a full row without an end mark is not read past its
    // end.
    int32_t n = 0;
    while (n < kMaxRowItems && row.itemId[n] > 0) ++n;
    return n;
}

// Worn, held by the story field's units, in use, or partner equipment the
// own partner can wear: not to be exchanged.
bool ExchangeHeldElsewhere(const ItemRecord& item) {
    const auto serial = static_cast<int32_t>(item.Serial);
    const CItemManager& items = CItemManager::Instance();
    if (StoryUnitState::ContainsUnit(serial) || IsMyPlayerInUseItem(serial)) return true;
    if (items.FindEquipBySerial(serial) != nullptr) return true;
    const ItemRecord* partner = items.GetEquipSlot(kExchangePartnerPlace);
    return partner != nullptr && partner->Serial != 0 &&
           items.CanEquipUnionItem(static_cast<int32_t>(partner->Serial), item.Master);
}

}  // namespace

// How many times the row takes the item. With anyOfList 0 only the first id counts; otherwise each
// repeat does, so ids 5, 7, 5, 0 give 2 for item 5.
int32_t AcceptCount(const ExchangeOffer& row, int32_t itemId) {
    if (itemId <= 0) return 0;
    if (row.anyOfList == 0) return row.itemId[0] == itemId ? 1 : 0;
    const int32_t n = ExchangeRowLength(row);
    return static_cast<int32_t>(std::count(row.itemId, row.itemId + n, itemId));
}

// Drops every copy of the source but keeps other repeats: from 5, 7, 5 source 7 yields 5, 5.
std::vector<int32_t> TargetsOf(const ExchangeOffer& row, int32_t sourceItemId) {
    std::vector<int32_t> targets;
    const int32_t n = ExchangeRowLength(row);
    for (int32_t i = 0; i < n; ++i) {
        if (row.itemId[i] != sourceItemId) targets.push_back(row.itemId[i]);
    }
    return targets;
}

bool StateAllowsExchange(const ItemRecord& item) {
    // Must come first, as the next test reads through Master.
    if (item.Master == nullptr || item.Master == &CItemContainer::DefaultRecord()) return false;
    if ((item.Master->itemFlags & 1u) != 0) return false;
    return (item.ItemFlags & kExchangeIdentified) != 0 && (item.ItemFlags & kExchangeRefused) == 0;
}

}  // namespace item_exchange

ItemExChgSession& ItemExChgSession::Instance() {
    static ItemExChgSession session;
    return session;
}

// With -1 in the first place the row has length 0 and accepts no item.
ExchangeOffer ItemExChgSession::EmptyRow() {
    ExchangeOffer row;
    std::fill(std::begin(row.itemId), std::end(row.itemId), -1);
    return row;
}

void ItemExChgSession::CollectCandidates() {
    candidates_.clear();
    for (int32_t code = item_exchange::kFirstBagStore; code <= item_exchange::kLastBagStore; ++code) {
        const ItemStore* store = CItemManager::Instance().GetStoreByKind(code);
        if (store == nullptr) continue;
        for (const ItemRecord& item : *store) {
            if (item_exchange::StateAllowsExchange(item) && !item_exchange::ExchangeHeldElsewhere(item)) {
                candidates_.push_back(item);
            }
        }
    }
}

// The two matched lists run in parallel: one index gives an item and its row. A pair is repeated
// AcceptCount times.
void ItemExChgSession::MatchRows() {
    matchedCandidates_.clear();
    matchedRows_.clear();
    const std::vector<ExchangeOffer> rows = CItemExChgInfoContainer::Instance().GetOffers(exchangeId_);
    for (const ItemRecord& candidate : candidates_) {
        for (const ExchangeOffer& row : rows) {
            const int32_t times = item_exchange::AcceptCount(row, static_cast<int32_t>(candidate.ItemId));
            for (int32_t i = 0; i < times; ++i) {
                matchedCandidates_.push_back(candidate);
                matchedRows_.push_back(row);
            }
        }
    }
}

// The first match in list order wins. The returned reference is to chosenRow_, so the next call
// overwrites it.
const ExchangeOffer& ItemExChgSession::ChooseRowFor(int32_t itemId) {
    const auto it = std::find_if(matchedRows_.begin(), matchedRows_.end(), [itemId](const ExchangeOffer& row) {
        return item_exchange::AcceptCount(row, itemId) > 0;
    });
    chosenRow_ = it != matchedRows_.end() ? *it : EmptyRow();
    return chosenRow_;
}
