// The catalogue shops' shared rules without a window: money texts, the
// cart's limits and refusals, totals with the bank fee, load figures, the
// category list and the category stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "services/log/log_lines.h"
#include "services/util/item_record.h"
#include "tools/realm/cash_shop_session.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/charge_shop/charge_shop_manager.h"
#include "windows/charge_shop/point_shop_manager.h"

namespace {

// Drives the carts of the cash shop and the point shop through their public calls and checks
// lines, totals, texts and chat messages. Both managers are singletons, so SetUp and TearDown
// reset them, the held items and the chat log around each test. Fill loads a small catalogue whose
// positions are the indexes passed to the cart calls, and Counts reads back the lines in use.
// Candy stacks while the coat takes a line per piece, and several tests rest on that difference.
constexpr int32_t kCandy = 6701, kCoat = 6702, kWings = 6705, kRing = 6712;

class CatalogueCartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bag's refusal is the warehouse's text.
        const std::string texts =
            tools::ShopSampleTexts() + "GAME_SMSG_WAREHOUSE_ERR5,\"You cannot hold more than 100 items.\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string rows = tools::ChargeShopSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(rows.data(), rows.size(), 65001));
        // The rental mark comes from a table of its own; the wings need it for
        // HasRentalItemInCart.
        const std::string rental = "6705,1\r\n";
        ASSERT_TRUE(CItemContainer::Instance().LoadRentalFlags(rental.data(), rental.size()));
        // Held items count towards the limit of 100, so leftovers would change what the cart
        // accepts.
        CItemManager::Instance().ClearAll();
        CChargeShopManager::Instance().Reset();
        CPointShopManager::Instance().Reset();
        ClearChatLogLines();
    }
    void TearDown() override {
        // A refused purchase leaves its message box open, with no desktop to
        // take it down with it.
        CloseAllMsgBoxes();
        CChargeShopManager::Instance().Reset();
        CPointShopManager::Instance().Reset();
        CItemManager::Instance().ClearAll();
        ClearChatLogLines();
        GetTextTable().Clear();
    }
    // A catalogue of one category (id 11) with the items at the given prices.
    static void Fill(ShopCatalogueCart& shop, const std::vector<std::pair<int32_t, int32_t>>& entries) {
        // The names come first because SetCurrentCategory accepts an id only when the list has it.
        // The cart is not reset here.
        shop.SetCategoryNames({u"Looks", u"Goods"}, {11, 12});
        shop.ClearCatalog();
        shop.SetCurrentCategory(11);
        // Entries are written as item then price, the reverse of AddCatalogEntry's order.
        for (const auto& [item, price] : entries) shop.AddCatalogEntry(price, item, u"");
        shop.EndCatalog();
    }
    static std::vector<int32_t> Counts(const ShopCatalogueCart& shop) {
        std::vector<int32_t> out;
        for (const ShopCartLine& l : shop.CartLines()) {
            if (l.InUse()) out.push_back(l.count);
        }
        return out;
    }
    static std::vector<std::u16string> Chat() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        return out;
    }
    // n items in the bag, then worn items in the equipment places 6.. .
    static void HoldItems(int32_t n, int32_t worn = 0) {
        for (int32_t i = 0; i < n + worn; ++i) {
            ItemRecord r{};
            r.Serial = static_cast<uint32_t>(1520 + i);
            r.ItemId = static_cast<uint32_t>(kCandy);
            // With n = 90 and worn = 5, indexes 90 to 94 get places 6 to 10.
            r.Place = static_cast<uint8_t>(i < n ? 2 : 6 + i - n);
            r.Count = 1;
            CItemManager::Instance().PutItemRecord(r);
        }
    }
};

TEST_F(CatalogueCartTest, MoneyTextsGroupDigitsWithSignAndSuffix) {
    // 999 and 1000 sit on either side of the first comma, 1000005 needs zero padding in two
    // groups, and INT64_MIN has no positive counterpart in a signed 64-bit value.
    const struct {
        int64_t value;
        std::u16string_view suffix;
        std::u16string text;
    } cases[] = {
        {0, u"", u"0"},
        {999, u" G", u"999 G"},
        {1000, u"", u"1,000"},
        {1234567, u"", u"1,234,567"},
        {-1000, u"", u"-1,000"},
        {-5000, u"", u"-5,000"},
        {1500, u" G", u"1,500 G"},
        {1000005, u"", u"1,000,005"},
        {INT64_MIN, u"", u"-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopMoneyText(c.value, c.suffix), c.text) << c.value;
}

TEST_F(CatalogueCartTest, StackedLinesWrapPastTheLineLimitOfTheCurrency) {
    CChargeShopManager& cash = CChargeShopManager::Instance();
    Fill(cash, {{kCandy, 120}, {kCoat, 1500}});
    // 98 + 1 reaches the limit of 99 and stays; the next sum, 100, passes it.
    cash.AddToCart(11, 0, 98);
    cash.AddToCart(11, 0, 1);
    EXPECT_EQ(Counts(cash), (std::vector<int32_t>{99}));
    cash.AddToCart(11, 0, 1);
    EXPECT_EQ(Counts(cash), (std::vector<int32_t>{1})) << "the hundredth piece starts the line again";

    CPointShopManager& points = CPointShopManager::Instance();
    Fill(points, {{kCandy, 10}});
    points.SetCurrencyKind(CPointShopManager::kGold);
    // Gold lets a line hold 999, so the wrap comes at 1000.
    points.AddToCart(11, 0, 999);
    EXPECT_EQ(Counts(points), (std::vector<int32_t>{999}));
    points.AddToCart(11, 0, 1);
    EXPECT_EQ(Counts(points), (std::vector<int32_t>{1}));
    // Emptied so that the next call opens a new line. With the single piece still there, 1 + 100
    // would also wrap to 1, and FillLine's own check would not be exercised.
    points.ResetCart();
    points.SetCurrencyKind(4);
    points.AddToCart(11, 0, 100);
    EXPECT_EQ(Counts(points), (std::vector<int32_t>{1})) << "a first count past 99 points is one piece";
}

TEST_F(CatalogueCartTest, TakingOffWhatTheCartLacksPutsItIn) {
    CChargeShopManager& cash = CChargeShopManager::Instance();
    Fill(cash, {{kCandy, 120}, {kCoat, 1500}});
    // The cart is empty, so the removal turns into AddToCart and the count of 1 is ignored.
    cash.RemoveFromCart(11, 0, kCandy, 1);
    EXPECT_EQ(Counts(cash), (std::vector<int32_t>{99})) << "stacked: the full line limit";
    cash.RemoveFromCart(11, 0, kCandy, 40);
    EXPECT_EQ(Counts(cash), (std::vector<int32_t>{59}));
    cash.RemoveFromCart(11, 1, kCoat, 1);
    EXPECT_EQ(Counts(cash), (std::vector<int32_t>{59, 1})) << "single: one piece";
    // 59 - 59 leaves 0, which frees the first line; packing then moves the coat from the second
    // line to the first.
    cash.RemoveFromCart(11, 0, kCandy, 59);
    EXPECT_EQ(Counts(cash), (std::vector<int32_t>{1}));
    EXPECT_EQ(cash.CartLines()[0].itemId, kCoat) << "the freed line is packed away";
    // Packing writes category 0 into free lines, where a fresh line holds -1.
    EXPECT_EQ(cash.CartLines()[1].categoryId, 0);
    EXPECT_EQ(cash.CartLines()[1].catalogIndex, -1);
}

TEST_F(CatalogueCartTest, HeldItemsAndTenLinesLimitTheCart) {
    CChargeShopManager& cash = CChargeShopManager::Instance();
    Fill(cash, {{kCoat, 1500}, {kCandy, 120}, {kRing, 10}, {6706, 500}, {6713, 40}});
    HoldItems(90, 5);  // worn items count as held ones
    ASSERT_EQ(CItemManager::Instance().CountOwnedItems(), 95);
    // The five candies share one line, so these four calls fill four lines.
    cash.AddToCart(11, 1, 5);
    cash.AddToCart(11, 2, 1);
    cash.AddToCart(11, 3, 1);
    cash.AddToCart(11, 4, 1);
    ASSERT_EQ(cash.CountCartLines(), 4);
    // 95 + 4 = 99 admits one coat. The second meets 100 and the loop stops there, so the two left
    // out give a single message.
    cash.AddToCart(11, 0, 3);
    EXPECT_EQ(cash.CountCartLines(), 5) << "95 held and 4 lines leave room for one";
    EXPECT_EQ(Chat(), (std::vector<std::u16string>{u"You cannot hold more than 100 items."}));

    // With nothing held the limit of 100 is out of reach, and the refusal below comes from the ten
    // lines.
    CItemManager::Instance().ClearAll();
    cash.ResetCart();
    ClearChatLogLines();
    cash.AddToCart(11, 0, 10);
    EXPECT_EQ(cash.CountCartLines(), 10);
    // Candy stacks but has no line yet, so it needs a free one.
    cash.AddToCart(11, 1, 1);
    EXPECT_EQ(cash.CountCartLines(), 10);
    EXPECT_EQ(Chat(), (std::vector<std::u16string>{u"The cart holds ten kinds of goods at most."}));
    cash.AddToCart(11, 7, 1);
    cash.AddToCart(11, -1, 1);
    EXPECT_EQ(cash.CountCartLines(), 10) << "indexes outside the catalogue do nothing";
}

TEST_F(CatalogueCartTest, TypedQuantitiesAddAndTakeOffPieces) {
    CChargeShopManager& cash = CChargeShopManager::Instance();
    Fill(cash, {{kCandy, 120}, {kCoat, 1500}});
    // The coat is entry 1, and its five pieces take five lines.
    cash.SetCartQuantity(1, 5);
    EXPECT_EQ(Counts(cash), (std::vector<int32_t>{1, 1, 1, 1, 1}));
    // Three removals follow, freeing one line each.
    cash.SetCartQuantity(1, 2);
    EXPECT_EQ(cash.GetCartQuantity(11, 1), 2);
    cash.SetCartQuantity(0, 7);
    EXPECT_EQ(cash.GetCartQuantity(11, 0), 7);
    // 7 - 7 = 0 frees the candy's line, and the two coats are what CountCartLines still sees.
    cash.SetCartQuantity(0, 0);
    EXPECT_EQ(cash.GetCartQuantity(11, 0), 0) << "0 frees the stacked line";
    EXPECT_EQ(cash.CountCartLines(), 2);
}

TEST_F(CatalogueCartTest, TotalsRemaindersAndTheBankFee) {
    CChargeShopManager& cash = CChargeShopManager::Instance();
    Fill(cash, {{kCoat, 1500}});
    cash.SetBalance(2000);
    // 2 x 1500 = 3000 against a balance of 2000 leaves -1000.
    cash.AddToCart(11, 0, 2);
    EXPECT_EQ(cash.Total(), 3000);
    EXPECT_EQ(cash.Remainder(), -1000);
    EXPECT_FALSE(cash.Purchase()) << "not enough cash";
    EXPECT_EQ(cash.CountCartLines(), 2) << "the cart stays";

    CPointShopManager& gold = CPointShopManager::Instance();
    Fill(gold, {{kRing, 1000}});
    gold.SetCurrencyKind(CPointShopManager::kGold);
    gold.SetBalance(5000);
    // One short of the 1100 that goods for 1000 cost from the bank, the fee being 100 here.
    gold.SetBankBalance(1099);
    gold.AddToCart(11, 0, 1);
    EXPECT_EQ(gold.Total(), 1000);
    gold.SetPayFromBank(true);
    EXPECT_EQ(gold.Total(), 1100);
    EXPECT_EQ(gold.Remainder(), -1);
    EXPECT_FALSE(gold.Purchase());
    gold.SetBankBalance(1100);
    // Takes the remainder against the new bank balance: 1100 - 1100 = 0.
    gold.UpdatePriceTotals();
    EXPECT_EQ(gold.Remainder(), 0);
    // Back to the gold balance without the fee: 5000 - 1000 = 4000.
    gold.SetPayFromBank(false);
    EXPECT_EQ(gold.Remainder(), 4000);
}

TEST_F(CatalogueCartTest, LoadFiguresAddTheCartAndTurnRedPastTheirLimits) {
    CChargeShopManager& cash = CChargeShopManager::Instance();
    Fill(cash, {{kCoat, 1500}});
    // Weights 10+20+30+40 of 1000 (words 8-11), volume 55 of 60 and 60+1+1+1.
    cash.SetLoadFromHoldings({10, 20, 30, 40, 55, 0, 0, 0, 250, 250, 250, 250, 60, 1, 1, 1});
    // Weight becomes 100 + 30 = 130 and volume 55 + 20 = 75, shown as 13 and 7.
    cash.AddToCart(11, 0, 1);  // the coat weighs 30 and takes 20
    const auto figures = cash.LoadFigureTexts();
    EXPECT_EQ(figures[0].text, u" 13 / 100");
    EXPECT_EQ(figures[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(figures[1].text, u"  7 /   6");
    EXPECT_EQ(figures[1].colour, 0xFFFF0000u);
    // The limit of 60 + 1 + 1 + 1 = 63 still shows as 6 after the division by ten.
    EXPECT_EQ(figures[2].text, u"  7 /   6");
}

TEST_F(CatalogueCartTest, CategoriesPairByPositionAndStepRound) {
    CChargeShopManager& cash = CChargeShopManager::Instance();
    cash.SetCategoryNames({u"A", u"B", u"C"}, {5, 6});
    ASSERT_EQ(cash.Categories().size(), 2u) << "the shorter list decides";
    cash.SetCurrentCategory(5);
    // 5 is the first of two, so stepping back wraps to the last, which is also the next one.
    EXPECT_EQ(cash.PreviousCategoryId(), 6);
    EXPECT_EQ(cash.NextCategoryId(), 6);
    cash.SetCurrentCategory(6);
    EXPECT_EQ(cash.NextCategoryId(), 5);
    cash.SetCurrentCategory(99);
    EXPECT_EQ(cash.CurrentCategory(), 6) << "an unknown id leaves the current one";
    cash.SetCategoryNames({u"Only"}, {7});
    cash.SetCurrentCategory(7);
    // A sole category is both first and last, so both steps return it.
    EXPECT_EQ(cash.PreviousCategoryId(), 7);
    EXPECT_EQ(cash.NextCategoryId(), 7);
    cash.SetCategoryNames({}, {});
    EXPECT_TRUE(cash.Categories().empty());
    EXPECT_EQ(cash.NextCategoryId(), -1);
    // With no categories the first id is 0, while a step gives -1.
    EXPECT_EQ(cash.FirstCategoryId(), 0);
}

TEST_F(CatalogueCartTest, EntriesTakeTheItemNameAndLineBreaks) {
    CChargeShopManager& cash = CChargeShopManager::Instance();
    // No entries are added, which leaves category 11 current and the catalogue empty.
    Fill(cash, {});
    cash.AddCatalogEntry(300, kWings, u"Wings.$RFor thirty days.");
    // The entry is kept without a name, and AddToCart later turns back on it without a message.
    cash.AddCatalogEntry(5, 424242, u"");
    ASSERT_EQ(cash.Catalog().size(), 2u);
    EXPECT_EQ(cash.Catalog()[0].name, u"Rental wings");
    EXPECT_EQ(cash.Catalog()[0].description, u"Wings.\nFor thirty days.");
    EXPECT_EQ(cash.Catalog()[1].name, u"") << "an item the table lacks";
    cash.AddToCart(11, 1, 1);
    EXPECT_EQ(cash.CountCartLines(), 0) << "nor does it go into the cart";
    // Index 0 is the wings, which carry the rental mark.
    cash.AddToCart(11, 0, 1);
    EXPECT_TRUE(cash.HasRentalItemInCart());
}

}  // namespace
