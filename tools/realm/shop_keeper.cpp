/*
 * Plays a merchant's talk as a two-step exchange. A request for the merchant's object returns the
 * greeting and a choice and marks the choice open; the answer closes it and returns the goods, the
 * terms or a farewell. The event started in the first step is ended in the second, so both steps
 * belong together. Records are returned in sending order.
 */
#include "tools/realm/shop_keeper.h"

#include <iterator>
#include <string>

#include "tools/realm/event_script_records.h"
#include "tools/realm/event_step_records.h"
#include "tools/realm/game_item_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_session.h"
#include "tools/realm/social_records.h"

namespace realm {

namespace {

constexpr uint16_t kShopNoMotion = 0xFFFF;
constexpr uint16_t kShopEventStart = 1500;
constexpr uint16_t kShopEventEnd = 1501;

ShopKeeper::Records MerchantSays(const std::string& line) {
    ShopKeeper::Records out;
    out.push_back(GameRecordWriter(1015).Record());
    out.push_back(TalkLinesRecord(kShopNpcId, 0, {line}, kShopNoMotion, kShopNpcName, 0xFFFFFFFFu, 0));
    out.push_back(GameRecordWriter(1018).Record());
    return out;
}

}  // namespace

// The price comes back without kShopRate applied: 5302 gives 900. The first match counts.
uint32_t ShopPriceOf(uint32_t itemId) {
    for (const ShopGood& g : kShopGoods) {
        if (g.itemId == itemId) return g.price;
    }
    return 0;
}

// Only the item ids and the common rate are passed on, not the prices in kShopGoods.
std::vector<uint8_t> MerchantBuyListRecord() {
    std::vector<uint32_t> ids;
    for (const ShopGood& g : kShopGoods) ids.push_back(g.itemId);
    return ShopBuyListRecord(kShopRate, ids, 0, kRealmBankBalance, 0);
}

std::vector<uint8_t> MerchantSellListRecord() { return ShopSellListRecord(kShopRate, kShopSellCap, kRealmBankBalance); }

ShopKeeper::Records ShopKeeper::OnEventRequest(uint32_t objectId) {
    if (objectId != kShopNpcId) return {};
    Records out{EventRequestDoneRecord(0), EventEmptyRecord(kShopEventStart)};
    for (auto& r : MerchantSays("Fresh from the harbour carts!$RPotions, blades and candles,$Rall at honest prices.")) {
        out.push_back(std::move(r));
    }
    EventChoice choice;
    choice.title = "Merchant Ilse asks";
    choice.entries = {"Show me your goods", "I have things to sell", "Farewell"};
    // Flags pair with the entries by index, so both lists must change together.
    choice.flags = {kShopChoiceBuy, kShopChoiceSell, kShopChoiceFarewell};
    choice.option = 1;
    out.push_back(EventChoiceRecord(choice));
    choiceOpen_ = true;
    return out;
}

ShopKeeper::Records ShopKeeper::OnChoiceAnswer(uint8_t answer) {
    if (!choiceOpen_) return {};
    // Closed before anything else, so a repeated answer gets no records and is not logged.
    choiceOpen_ = false;
    choiceAnswers.push_back(answer);
    Records out;
    // Answers arrive as code + 1: 1 brings the goods, 2 the terms, and any other value the
    // farewell.
    if (answer == kShopChoiceBuy + 1) {
        out.push_back(MerchantBuyListRecord());
    } else if (answer == kShopChoiceSell + 1) {
        out.push_back(MerchantSellListRecord());
    } else {
        out = MerchantSays("Come back when your purse is heavier.");
    }
    out.push_back(EventEmptyRecord(kShopEventEnd));
    return out;
}

}  // namespace realm
