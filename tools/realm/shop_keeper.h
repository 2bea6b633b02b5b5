#pragma once
// The realm's merchant: an NPC beside the gatekeeper whose talk offers to
// buy goods, to sell items or to part. Buying sends the shop's goods (1537),
// selling the shop's terms (1539); the purchase and the sale themselves are
// answered with the bag (ItemSession), which keeps the gold.
#include <cstdint>
#include <vector>

#include "tools/realm/field_characters.h"

namespace realm {

inline constexpr uint32_t kShopNpcId = kFieldMerchantId;
inline constexpr const char* kShopNpcName = "Merchant Ilse";
// The price factor (thousandths), the highest unit price the merchant buys
// at, and the gold the own character enters with.
inline constexpr uint32_t kShopRate = 1000;
inline constexpr uint32_t kShopSellCap = 100000;
inline constexpr uint64_t kRealmStartGold = 5000;
// The answer codes of the merchant's choice (the client answers code + 1).
inline constexpr uint8_t kShopChoiceBuy = 0;
inline constexpr uint8_t kShopChoiceSell = 1;
inline constexpr uint8_t kShopChoiceFarewell = 2;

// What the merchant sells: item id and list price (the sample item table's).
struct ShopGood {
    uint32_t itemId;
    uint32_t price;
};
inline constexpr ShopGood kShopGoods[] = {{5001, 100}, {100, 100}, {5303, 50}, {5002, 100}, {5003, 100}, {5302, 900},
                                          {5301, 1200}};
// The list price of an item the merchant knows (0 for others: it pays
// nothing for them).
uint32_t ShopPriceOf(uint32_t itemId);
// The goods (1537) and the terms (1539) as the merchant sends them.
std::vector<uint8_t> MerchantBuyListRecord();
std::vector<uint8_t> MerchantSellListRecord();

class ShopKeeper {
public:
    using Records = std::vector<std::vector<uint8_t>>;
    // The client's event request: the greeting and the choice for the
    // merchant, nothing for any other object.
    Records OnEventRequest(uint32_t objectId);
    // The choice's answer (1527): the goods, the terms, or a farewell.
    Records OnChoiceAnswer(uint8_t answer);
    bool ChoiceOpen() const { return choiceOpen_; }
    std::vector<uint8_t> choiceAnswers;

private:
    bool choiceOpen_ = false;
};

}  // namespace realm
