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
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/card/chip_shop.h"
#include "windows/shop/catalogue_shops.h"

namespace {

using realm::LayoutRecord;
using realm::TextBytes;
using realm::TextList;
using realm::U32List;

constexpr char kPointShopTexts[] =
    "GAME_POINTSHOP_BUY_ERROR-3_1,\"gold short\"\n"
    "GAME_POINTSHOP_BUY_ERROR-3,\"points short\"\n"
    "GAME_POINTSHOP_BUY_ERROR-7,\"error 7\"\n"
    "GAME_CHIPSHOP_ERROR_0,\"chip 0\"\n"
    "GAME_CHIPSHOP_ERROR_3,\"chip 3\"\n";

class PointShopMessagesTest : public message_test::MessageTest {
protected:
    PointShopMessagesTest() : MessageTest(kPointShopTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        CPointShopWindow::Instance().Reset();
        CloseChipShop();
        CChargeShopManager::Instance().Reset();
    }
    // The own player with holdings word i holding i + 1.
    static CMyPlayerChara* EnterWithHoldings() {
        CMyPlayerChara* me = EnterOwnPlayer();
        if (me) {
            for (int32_t i = 0; i < HoldingsBlock::kWords; ++i) me->GetHoldings().SetWord(i, i + 1);
        }
        return me;
    }
};

TEST_F(PointShopMessagesTest, OpenKeepsCategoriesMoneyAndHoldingsSums) {
    ASSERT_NE(EnterWithHoldings(), nullptr);
    EXPECT_EQ(Parse(LayoutRecord<PointShopOpenInfoMsg>(500u, 1u, 70000000000ull, 9ull, U32List{4, 9},
                                                   TextList{"Hats", "Wings"})),
              0);
    EXPECT_EQ(FrontEvent(), kEventPointShopOpen);
    const CPointShopWindow& shop = CPointShopWindow::Instance();
    ASSERT_EQ(shop.Categories().size(), 2u);
    EXPECT_EQ(shop.Categories()[1].name, u"Wings");
    EXPECT_EQ(shop.Categories()[1].id, 9u);
    const PointShopMoney& money = shop.Money();
    EXPECT_EQ(money.points, 500u);
    EXPECT_EQ(money.firstValue[0], 70000000000ull);
    EXPECT_EQ(money.firstValue[1], 70000000000ull);
    EXPECT_EQ(money.secondValue, 9u);
    // Word i holds i + 1.
    EXPECT_EQ(money.holdings, (std::array<int64_t, 5>{1 + 2 + 3 + 4, 9 + 10 + 11 + 12, 13 + 14 + 15 + 16, 5, 13}));

    EXPECT_EQ(Parse(LayoutRecord<PointShopCategoryMsg>(9u)), 0);
    EXPECT_EQ(Parse(LayoutRecord<PointShopItemMsg>(1002u, 300u, TextBytes("A hat"))), 0);
    EXPECT_EQ(Parse(LayoutRecord<PointShopItemsEndMsg>()), 0);
    EXPECT_EQ(shop.Selected(), 1);
    ASSERT_EQ(shop.Entries().size(), 1u);
    EXPECT_EQ(shop.Entries()[0].text, u"A hat");
    EXPECT_EQ(shop.Rebuilds(), 1);
    EXPECT_EQ(Parse(LayoutRecord<PointShopCategoryMsg>(77u)), 0);
    EXPECT_TRUE(shop.Entries().empty());
    EXPECT_EQ(shop.Selected(), -1) << "an unknown category selects none";
}

TEST_F(PointShopMessagesTest, UnpairedNamesAreDroppedWithoutAnEvent) {
    EXPECT_EQ(Parse(LayoutRecord<PointShopOpenInfoMsg>(5u, 0u, 0ull, 0ull, U32List{4, 9}, TextList{"Hats"})), 0);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);
    EXPECT_TRUE(CPointShopWindow::Instance().Categories().empty());
    // A list over its capacity never reaches the handler.
    U32List ids(65, 1);
    TextList names(65, "n");
    EXPECT_EQ(Parse(LayoutRecord<ChipShopOpenMsg>(ids, names)), 0);
    EXPECT_EQ(GetDeferredEventQueue().WaitingCount(), 0u);
}

TEST_F(PointShopMessagesTest, BuyResultsByCurrency) {
    struct Case {
        uint8_t currency;
        int32_t result;
        const char16_t* text;
    };
    const Case cases[] = {{0, -3, u"gold short"}, {1, -3, u"points short"}, {0, -7, u"error 7"}, {0, 0, nullptr}};
    for (const Case& c : cases) {
        CPointShopWindow::Instance().SetCurrency(c.currency);
        CPointShopWindow::Instance().Open();
        EXPECT_EQ(Parse(LayoutRecord<PointShopBuyResultMsg>(static_cast<uint32_t>(c.result))), 0);
        EXPECT_EQ(TakeChatTexts(), c.text ? std::vector<std::u16string>{c.text} : std::vector<std::u16string>{});
        EXPECT_EQ(CPointShopWindow::Instance().IsOpen(), c.result != 0);
    }
}

TEST_F(PointShopMessagesTest, ChipShopListsHoldingsAndResults) {
    ASSERT_NE(EnterWithHoldings(), nullptr);
    EXPECT_EQ(Parse(LayoutRecord<ChipShopOpenMsg>(U32List{3}, TextList{"Arms"})), 0);
    EXPECT_EQ(FrontEvent(), kEventChipShopOpen);
    CDemChipShopMng& shop = CDemChipShopMng::Instance();
    EXPECT_EQ(shop.Holding1(), (int64_t{30} << 32) + 29) << "words 28 and 29 as one 64-bit amount";
    EXPECT_EQ(shop.Holding2(), (int64_t{32} << 32) + 31);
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
    for (int32_t result : {-1, -4, -5, 0}) {
        EXPECT_EQ(Parse(LayoutRecord<ChipShopBuyResultMsg>(static_cast<uint32_t>(result))), 0);
    }
    EXPECT_EQ(TakeChatTexts(), (std::vector<std::u16string>{u"chip 0", u"chip 3"})) << "-5 and 0 log nothing";
}

TEST_F(PointShopMessagesTest, ChargeShopOpenFillsThePointSums) {
    ASSERT_NE(EnterWithHoldings(), nullptr);
    EXPECT_EQ(Parse(LayoutRecord<ChargeShopOpenMsg>(40u, TextList{"A"}, U32List{1})), 0);
    EXPECT_EQ(CChargeShopManager::Instance().PointSums(),
              (std::array<int64_t, 5>{9 + 10 + 11 + 12, 13, 13 + 14 + 15 + 16, 1 + 2 + 3 + 4, 5}));
}

}  // namespace
