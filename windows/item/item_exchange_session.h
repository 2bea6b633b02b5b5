#pragma once
// The item exchange session: the exchange id the server opened the window
// with (1550), the owned items that may be exchanged and, for each, the rows
// of the exchange table that accept it. The rules: which rows accept an
// item and what an item can become. Main thread only.
#include <cstdint>
#include <vector>

#include "data/crafting_tables.h"
#include "services/util/item_record.h"

namespace item_exchange {

constexpr int32_t kMaxRowItems = 17;
// The bag stores the candidates come from.
constexpr int32_t kFirstBagStore = 2, kLastBagStore = 5;

// Whether the row accepts the item as a source: a plain row only its first
// item, a group row each of its items. A group row that names the item
// several times accepts it once per mention (the count).
int32_t AcceptCount(const ExchangeOffer& row, int32_t itemId);
// What the source can become through the row: every item of the row but the
// source's own id, in order (up to the first id of 0 or less, at most
// seventeen).
std::vector<int32_t> TargetsOf(const ExchangeOffer& row, int32_t sourceItemId);
// An owned item's own state allows an exchange: a table row whose flag
// word's bit 0 is clear, identified (0x01) and neither broken (0x02) nor
// flagged 0x40 or 0x80.
bool StateAllowsExchange(const ItemRecord& item);

}  // namespace item_exchange

class ItemExChgSession {
public:
    static ItemExChgSession& Instance();
    // Exchange id -1, chosen row empty, every list emptied.
    void Reset() { *this = ItemExChgSession(); }
    void SetExchangeId(int32_t id) { exchangeId_ = id; }
    int32_t ExchangeId() const { return exchangeId_; }

    // The owned items of the bag stores that may be exchanged, store by
    // store in list order.
    void CollectCandidates();
    // One pair per acceptance of a candidate by a row of the exchange id.
    void MatchRows();
    // For tests and the window: the candidates as given.
    void SetCandidates(std::vector<ItemRecord> candidates) { candidates_ = std::move(candidates); }

    const std::vector<ItemRecord>& Candidates() const { return candidates_; }
    const std::vector<ItemRecord>& MatchedCandidates() const { return matchedCandidates_; }
    const std::vector<ExchangeOffer>& MatchedRows() const { return matchedRows_; }
    // The first matched row that accepts the item; the empty row (no ids)
    // when none does. It becomes the chosen row.
    const ExchangeOffer& ChooseRowFor(int32_t itemId);
    const ExchangeOffer& ChosenRow() const { return chosenRow_; }

private:
    static ExchangeOffer EmptyRow();

    int32_t exchangeId_ = -1;
    ExchangeOffer chosenRow_ = EmptyRow();
    std::vector<ItemRecord> candidates_;
    std::vector<ItemRecord> matchedCandidates_;
    std::vector<ExchangeOffer> matchedRows_;
};
