// Point shop, chip shop and the charge shop's point sums through the game
// receive table: the open messages with the own player's holdings, the
// entry lists and the purchase results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/charge_shop.h"
#include "protocol/point_shop.h"
#include "protocol/tests/message_fixture.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/player_records.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/card/chip_shop.h"
#include "windows/charge_shop/point_shop_manager.h"

namespace {

using realm::LayoutRecord;
using realm::TextBytes;
using realm::TextList;
using realm::U32List;

// Here the keys hold the result code itself, sign included: "ERROR-3" and "ERROR3" are two
// different texts. The key "-3_1" is the gold shop's variant.
constexpr char kPointShopTexts[] =
    "GAME_POINTSHOP_BUY_ERROR-3_1,\"gold short\"\n"
    "GAME_POINTSHOP_BUY_ERROR-3,\"points short\"\n"
    "GAME_POINTSHOP_BUY_ERROR-7,\"error 7\"\n"
    "GAME_POINTSHOP_BUY_ERROR3,\"error plus 3\"\n"
    "GAME_CHIPSHOP_ERROR_0,\"chip 0\"\n"
    "GAME_CHIPSHOP_ERROR_3,\"chip 3\"\n";

class PointShopMessagesTest : public message_test::MessageTest {
protected:
    PointShopMessagesTest() : MessageTest(kPointShopTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        // The shop managers are singletons, so categories, money and exhibits of one test would
        // still be there in the next.
        CPointShopManager::Instance().Reset();
        CloseChipShop();
        CChargeShopManager::Instance().Reset();
    }
    // The own player with holdings word i holding i + 1.
    static CMyPlayerChara* EnterWithHoldings() {
        CMyPlayerChara* me = EnterOwnPlayer();
        if (me) {
            // All words differ, so a sum tells which words went into it. A block of equal values
            // would hide a wrong index.
            for (int32_t i = 0; i < HoldingsBlock::kWords; ++i) me->GetHoldings().SetWord(i, i + 1);
        }
        return me;
    }
};

TEST_F(PointShopMessagesTest, OpenKeepsCategoriesMoneyAndLoadFigures) {
    ASSERT_NE(EnterWithHoldings(), nullptr);
    // The second value is the currency kind, followed by the balance and the bank balance. Ids and
    // names are two lists that are paired by position, so "Wings" gets id 9.
    EXPECT_EQ(Parse(LayoutRecord<PointShopOpenInfoMsg>(500u, 1u, 70000000000ull, 9ull, U32List{4, 9},
                                                   TextList{"Hats", "Wings"})),
              0);
    EXPECT_EQ(FrontEvent(), kEventPointShopOpen);
    const CPointShopManager& shop = CPointShopManager::Instance();
    ASSERT_EQ(shop.Categories().size(), 2u);
    EXPECT_EQ(shop.Categories()[1].name, u"Wings");
    EXPECT_EQ(shop.Categories()[1].id, 9);
    EXPECT_EQ(shop.CurrencyKind(), 1);
    // 70000000000 is beyond 32 bits, so the balance must stay 64 bits wide all the way. The
    // remainder starts out equal to the balance while nothing has been picked.
    EXPECT_EQ(shop.Balance(), 70000000000);
    EXPECT_EQ(shop.Remainder(), 70000000000);
    EXPECT_EQ(shop.BankBalance(), 9);
    // Word i holds i + 1: weights are words 0-3 of words 8-11, volumes word 4 of word 12 and of words 12-15.
    EXPECT_EQ(shop.Load().currentWeight, 1 + 2 + 3 + 4);
    // The four limits add up to 42, while the current weight is 1 + 2 + 3 + 4 = 10.
    EXPECT_EQ(shop.Load().maxWeight, 9 + 10 + 11 + 12);
    EXPECT_EQ(shop.Load().currentVolume, 5);
    // The first limit is word 12 alone, and the total of 58 contains it along with words 13 to 15.
    EXPECT_EQ(shop.Load().firstVolumeLimit, 13);
    EXPECT_EQ(shop.Load().totalVolumeLimit, 13 + 14 + 15 + 16);

    // Price first, then the item id.
    EXPECT_EQ(Parse(LayoutRecord<PointShopCategoryMsg>(9u)), 0);
    // An item record has no category in it; it goes into the list begun by the category record
    // before it. In the description "$R" stands for a line break.
    EXPECT_EQ(Parse(LayoutRecord<PointShopItemMsg>(300u, 1002u, TextBytes("A hat$Rin red"))), 0);
    EXPECT_EQ(Parse(LayoutRecord<PointShopItemsEndMsg>()), 0);
    EXPECT_EQ(shop.CurrentCategory(), 9);
    ASSERT_EQ(shop.Catalog().size(), 1u);
    EXPECT_EQ(shop.Catalog()[0].price, 300);
    EXPECT_EQ(shop.Catalog()[0].itemId, 1002);
    EXPECT_EQ(shop.Catalog()[0].description, u"A hat\nin red");
    // Category 77 was not in the open message. The catalog is emptied all the same, so the old
    // category's item does not stay on show.
    EXPECT_EQ(Parse(LayoutRecord<PointShopCategoryMsg>(77u)), 0);
    EXPECT_TRUE(shop.Catalog().empty());
    EXPECT_EQ(shop.CurrentCategory(), 9) << "an unknown category keeps the current one";
}

TEST_F(PointShopMessagesTest, ShorterIdListsDecideAndNoOwnPlayerKeepsTheMoney) {
    // No own player is entered in this test. The lists hold two ids and one name, so one pair is
    // made and id 9 is left over.
    EXPECT_EQ(Parse(LayoutRecord<PointShopOpenInfoMsg>(5u, 0u, 10ull, 0ull, U32List{4, 9}, TextList{"Hats"})), 0);
    EXPECT_EQ(FrontEvent(), kEventPointShopOpen) << "the shop opens with what pairs up";
    ASSERT_EQ(CPointShopManager::Instance().Categories().size(), 1u);
    EXPECT_EQ(CPointShopManager::Instance().CurrencyKind(), CPointShopManager::kPointsOfUpdate)
        << "without the own player the currency and the money stay";
    // The record offered a balance of 10, so the 0 shows that it was not taken.
    EXPECT_EQ(CPointShopManager::Instance().Balance(), 0);
    // A list over its capacity never reaches the handler.
    const size_t waiting = GetDeferredEventQueue().WaitingCount();
    // 65 entries in both lists, so the lengths match and only the capacity can be the reason for
    // dropping the record. The count of waiting events must not move.
    U32List ids(65, 1);
    TextList names(65, "n");
    EXPECT_EQ(Parse(LayoutRecord<ChipShopOpenMsg>(ids, names)), 0);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), waiting);
}

TEST_F(PointShopMessagesTest, BuyResultsByCurrency) {
    struct Case {
        uint8_t currency;
        int32_t result;
        const char16_t* text;
    };
    // Code 3 (not -3) has the gold shop's own text; -3 reads the same with
    // gold as with points.
    const Case cases[] = {{0, 3, u"gold short"},    {4, 3, u"error plus 3"}, {0, -3, u"points short"},
                          {4, -3, u"points short"}, {0, -7, u"error 7"},     {0, 0, nullptr}};
    for (const Case& c : cases) {
        // The result record does not say which currency was used. The handler reads it from the
        // shop manager, so each case sets it first.
        CPointShopManager::Instance().SetCurrencyKind(c.currency);
        EXPECT_EQ(Parse(LayoutRecord<PointShopBuyResultMsg>(static_cast<uint32_t>(c.result))), 0);
        // Taking the lines also empties the log, so each case sees only its own. Result 0 has no
        // text in the table of cases and must log nothing.
        EXPECT_EQ(TakeChatTexts(), c.text ? std::vector<std::u16string>{c.text} : std::vector<std::u16string>{});
    }
}

TEST_F(PointShopMessagesTest, ChipShopListsHoldingsAndResults) {
    ASSERT_NE(EnterWithHoldings(), nullptr);
    // The base and job experience amounts (565 in amounts) pay for chips.
    EXPECT_EQ(Parse(realm::ExperienceValuesRecord(4200, 77, 0, 0, 0)), 0);
    EXPECT_EQ(Parse(LayoutRecord<ChipShopOpenMsg>(U32List{3}, TextList{"Arms"})), 0);
    EXPECT_EQ(FrontEvent(), kEventChipShopOpen);
    CDemChipShopMng& shop = CDemChipShopMng::Instance();
    EXPECT_EQ(shop.Holding1(), 4200);
    EXPECT_EQ(shop.Holding2(), 77);
    // Names and ids have different limits: all 40 names are kept, but ids only up to kTypeIds. The
    // last valid index is therefore kTypeIds - 1, or 32.
    EXPECT_EQ(Parse(LayoutRecord<ChipShopOpenMsg>(U32List(40, 3), TextList(40, "T"))), 0);
    EXPECT_EQ(shop.TypeNames().size(), 40u);
    EXPECT_EQ(shop.TypeId(CDemChipShopMng::kTypeIds - 1), 3) << "33 type ids kept";
    EXPECT_EQ(Parse(LayoutRecord<ChipShopTypeMsg>(3u)), 0);
    // Price 1, price 2 (signed), the item id, the description.
    EXPECT_EQ(Parse(LayoutRecord<ChipShopItemMsg>(10u, 0xFFFFFFFEu, 7u, TextBytes("a$Rchip"))), 0);
    EXPECT_EQ(Parse(LayoutRecord<ChipShopItemsEndMsg>()), 0);
    ASSERT_EQ(shop.Exhibits().size(), 1u);
    EXPECT_EQ(shop.Exhibits()[0].price1, 10);
    EXPECT_EQ(shop.Exhibits()[0].price2, -2);
    EXPECT_EQ(shop.Exhibits()[0].itemId, 7);
    EXPECT_EQ(shop.Exhibits()[0].description, u"a\nchip");
    EXPECT_EQ(Parse(LayoutRecord<ChipShopTypeMsg>(3u)), 0);
    EXPECT_TRUE(shop.Exhibits().empty()) << "a new list begins empty";
    // A result r picks the text numbered -r - 1: -1 gives 0 and -4 gives 3. The four results are
    // sent in one go and the log is read once, so the order of the lines is checked as well.
    for (int32_t result : {-1, -4, -5, 0}) {
        EXPECT_EQ(Parse(LayoutRecord<ChipShopBuyResultMsg>(static_cast<uint32_t>(result))), 0);
    }
    EXPECT_EQ(TakeChatTexts(), (std::vector<std::u16string>{u"chip 0", u"chip 3"})) << "-5 and 0 log nothing";
}

TEST_F(PointShopMessagesTest, ChargeShopOpenKeepsTheBalanceCategoriesAndLoad) {
    ASSERT_NE(EnterWithHoldings(), nullptr);
    // Names come before ids here, the reverse of the point shop's open message. The record needs
    // this order to be laid out correctly.
    EXPECT_EQ(Parse(LayoutRecord<ChargeShopOpenMsg>(40u, TextList{"A", "B"}, U32List{1, 2})), 0);
    const CChargeShopManager& shop = CChargeShopManager::Instance();
    EXPECT_EQ(shop.Balance(), 40);
    EXPECT_EQ(shop.Remainder(), 40);
    ASSERT_EQ(shop.Categories().size(), 2u);
    EXPECT_EQ(shop.Categories()[1].name, u"B");
    // The charge shop takes its load figures from the same holdings words as the point shop, so
    // the same sums are expected.
    EXPECT_EQ(shop.Load().maxWeight, 9 + 10 + 11 + 12);
    EXPECT_EQ(shop.Load().totalVolumeLimit, 13 + 14 + 15 + 16);
}

}  // namespace
