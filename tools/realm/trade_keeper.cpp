// The realm's side of a player-to-player trade (item_session.h).
#include <algorithm>

#include "tools/realm/field_characters.h"
#include "tools/realm/item_session.h"

namespace realm {

namespace {

constexpr int kTradeRequest = 2570;
constexpr int kTradeRequestAnswer = 2573;
constexpr int kTradeLock = 2580;
constexpr int kTradeDecide = 2581;
constexpr int kTradeCancel = 2582;
constexpr int kTradeOffer = 2587;
constexpr uint16_t kTradeRequestResult = 2571;
constexpr uint16_t kTradeClosed = 2588;

// A read that would run past the end gives 0, so a short record never causes an access outside the
// vector.
uint32_t TradeBe32(const std::vector<uint8_t>& r, size_t at) {
    if (at + 4 > r.size()) return 0;
    return static_cast<uint32_t>(r[at]) << 24 | static_cast<uint32_t>(r[at + 1]) << 16 |
           static_cast<uint32_t>(r[at + 2]) << 8 | r[at + 3];
}

// The offer record (2587): count-prefixed serials (u32), count-prefixed
// counts (u16), then the money (u64). False when it does not add up.
bool ReadTradeOffer(const std::vector<uint8_t>& r, std::vector<std::pair<uint32_t, uint16_t>>* items,
                    uint64_t* money) {
    // Each length is checked before the byte it guards is read, and the count byte of the second
    // list must repeat the first. With n = 2 the serials fill bytes 3 to 10, the second count byte
    // is at 11, the counts fill 12 to 15 and the money 16 to 23, so at least 24 bytes are needed.
    if (r.size() < 3) return false;
    const size_t n = r[2];
    const size_t countsAt = 3 + 4 * n;
    if (countsAt >= r.size() || r[countsAt] != n || countsAt + 1 + 2 * n + 8 > r.size()) return false;
    items->clear();
    for (size_t i = 0; i < n; ++i) {
        const auto count = static_cast<uint16_t>(r[countsAt + 1 + 2 * i] << 8 | r[countsAt + 2 + 2 * i]);
        items->emplace_back(TradeBe32(r, 3 + 4 * i), count);
    }
    const size_t moneyAt = countsAt + 1 + 2 * n;
    *money = static_cast<uint64_t>(TradeBe32(r, moneyAt)) << 32 | TradeBe32(r, moneyAt + 4);
    return true;
}

}  // namespace

// The partner's side is fixed here and kept until the decision hands it over. The player's side is
// emptied, so that nothing offered in an earlier trade carries into this one.
void ItemSession::StartTrade(const std::string& partner, bool asked, std::vector<RealmItem> offer, uint64_t gold,
                             std::vector<std::vector<uint8_t>>& out) {
    tradeOpen_ = true;
    tradePartnerItems_ = std::move(offer);
    tradePartnerGold_ = gold;
    tradeOwnItems_.clear();
    tradeOwnGold_ = 0;
    for (std::vector<uint8_t>& record : TradeOpeningRecords(partner, asked, tradePartnerItems_, gold)) {
        out.push_back(std::move(record));
    }
}

// True means the record was a trade message, even when it changed nothing and no answer was added.
// False, for another id or a record under two bytes, leaves the session and out untouched.
bool ItemSession::AnswerTrade(const std::vector<uint8_t>& r, std::vector<std::vector<uint8_t>>& out) {
    if (r.size() < 2) return false;
    const int id = (r[0] << 8) | r[1];
    switch (id) {
        case kTradeRequest: {
            const char* name = r.size() >= 6 ? FieldPlayerName(TradeBe32(r, 2)) : nullptr;
            // Only the field's players trade, one trade at a time.
            const int8_t result = name == nullptr ? -1 : (tradeOpen_ ? -2 : 0);
            // The cast keeps the bits of the signed result: -1 goes out as 0xFF and -2 as 0xFE.
            // Both refusals return before a bag serial is used up.
            out.push_back(GameRecordWriter(kTradeRequestResult).U8(static_cast<uint8_t>(result)).Record());
            if (result != 0) return true;
            RealmItem potions = RealmItemOf(nextBagSerial_++, 5001, 2, 2);
            potions.flags = 1;  // identified
            std::vector<RealmItem> offer = {potions};
            StartTrade(name, true, std::move(offer), kFieldTradeGold, out);
            return true;
        }
        case kTradeRequestAnswer:
            if (r.size() >= 3 && r[2] == 1 && !tradeOpen_) {
                StartTrade(kTradePartnerName, false, BrandtTradeOffer(), kTradePartnerGold, out);
            }
            return true;
        case kTradeOffer: {
            std::vector<std::pair<uint32_t, uint16_t>> items;
            uint64_t money = 0;
            // The offer is read into locals first, so a malformed record leaves the previous offer
            // standing. A valid one replaces items and money as a whole.
            if (tradeOpen_ && ReadTradeOffer(r, &items, &money)) {
                tradeOwnItems_ = std::move(items);
                tradeOwnGold_ = money;
            }
            return true;
        }
        case kTradeLock:
            // The partner locks as well; the decision is the player's.
            if (tradeOpen_ && r.size() >= 3) {
                // Any nonzero byte counts as 1, so the pairs sent are {1, 0} and {0, 1}, or all
                // zeros when the byte is 0.
                const uint8_t locked = r[2] != 0 ? 1 : 0;
                out.push_back(TradeStatesRecord({locked, 0}, {0, locked}));
            }
            return true;
        case kTradeDecide:
            if (!tradeOpen_ || r.size() < 3 || r[2] == 0) return true;
            // Cleared before the goods move, so a repeated decision stops at the check above and
            // cannot carry out the same trade twice.
            tradeOpen_ = false;
            ++tradesDone_;
            // The window closes first (the client puts the offer back in its
            // bag), then the bag changes as the trade made it.
            out.push_back(EmptyRecord(kTradeClosed));
            for (const auto& [serial, count] : tradeOwnItems_) {
                auto it = std::find_if(bag_.begin(), bag_.end(), [serial](const RealmItem& i) { return i.serial == serial; });
                // An entry whose serial has left the bag, or whose count is zero or more than the
                // stack holds, is skipped while the others still go through. Passing this test
                // also means that the count fits the int16_t cast below.
                if (it == bag_.end() || count == 0 || count > it->count) continue;
                out.push_back(TakeFromBag(bag_, it, static_cast<int16_t>(count)));
            }
            for (RealmItem item : tradePartnerItems_) {
                // The loop works on a copy, and the serial is drawn anew when the item enters the
                // bag, so it differs from the one shown in the trade window.
                item.serial = nextBagSerial_++;
                item.place = 2;
                bag_.push_back(item);
                out.push_back(ItemUpdateRecord(item));
            }
            // The amount taken is capped at what is held, so the subtraction cannot go below zero:
            // 100 held, 250 offered and 30 received leaves 100 - 100 + 30 = 30.
            gold_ = gold_ - std::min(gold_, tradeOwnGold_) + tradePartnerGold_;
            out.push_back(MoneyRecord(gold_));
            return true;
        case kTradeCancel:
            // Without an open trade nothing is sent. Bag and gold have not changed before a
            // decision, so there is nothing to give back, and the stored offers are replaced when
            // the next trade starts.
            if (tradeOpen_) out.push_back(EmptyRecord(kTradeClosed));
            tradeOpen_ = false;
            return true;
        default:
            return false;
    }
}

}  // namespace realm
