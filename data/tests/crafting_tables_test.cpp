/*
 * Exercises the delivery, recipe, experience and exchange tables, each loaded from a text built in
 * place. Most checks fix which of several rows with the same id counts, which differs from table
 * to table, and which column feeds which array element. The recipe searches also need a loaded
 * item container, since recipes hold item ids and the names come from the items.
 */
#include "data/crafting_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_container.h"
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

using data_test::Row;

TEST(CraftingTables, DeliveryAndRecyclePoints) {
    CRecycleDeliveryContainer recycle;
    Feed([&](const char* t, size_t n) { return recycle.Load(t, n); }, "1,10,0\n2,20,1\n0,5,1\n-4,5,1\n2,99,1\n");
    // A 0 in the third column turns the value into -1; the 10 in the row is not used.
    EXPECT_EQ(recycle.Find(1)->value, -1);
    EXPECT_EQ(recycle.Find(2)->value, 20) << "the first row of an id is found";
    EXPECT_EQ(recycle.Find(0), nullptr);
    EXPECT_EQ(recycle.Find(-4), nullptr);
    CItemDeliveryContainer delivery;
    Feed([&](const char* t, size_t n) { return delivery.Load(t, n, 932); }, "7,1\n7,3\n");
    // Unlike the recycle table above, a repeated id here ends with the later row's points.
    EXPECT_EQ(delivery.Find(7)->points, 3);
}

TEST(CraftingTables, RecipesSplitProductsAndSearchNames) {
    struct Case {
        const char* cell;
        int32_t id, count;
    };
    // The cell is split at the colon, and a missing half reads as 0.
    const Case cases[] = {{"1234:5", 1234, 5}, {"1234", 1234, 0}, {"1234:", 1234, 0}, {":5", 0, 5}};
    for (const Case& c : cases) {
        CItemRecipeContainer recipes;
        Feed([&](const char* t, size_t n) { return recipes.Load(t, n); }, Row({{0, "1"}, {18, c.cell}}, 42));
        EXPECT_EQ(recipes.Find(1)->productItemId[0], c.id) << c.cell;
        EXPECT_EQ(recipes.Find(1)->productCount[0], c.count) << c.cell;
    }

    std::string items_text;
    for (const auto& [id, name, searchable] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"10", "Iron sword", "1"}, {"11", "Iron ore", "1"}, {"12", "Iron secret", "0"}}) {
        items_text += Row({{0, id}, {3, name}, {178, searchable}}, 180);
    }
    CItemContainer items;
    Feed([&](const char* t, size_t n) { return items.Load(t, n, 932); }, items_text);
    CItemRecipeContainer recipes;
    // Column 10 holds a material and column 18 a product. Recipes 1 and 2 both make item 10,
    // recipe 3 makes the unsearchable 12, and 99 and 777 have no item row.
    Feed([&](const char* t, size_t n) { return recipes.Load(t, n); },
         Row({{0, "1"}, {10, "11"}, {18, "10:1"}}, 42) + Row({{0, "2"}, {10, "12"}, {18, "10"}}, 42) +
             Row({{0, "3"}, {10, "99"}, {18, "12"}}, 42) + Row({{0, "4"}, {18, "777"}}, 42));
    recipes.SearchByProductName(u"Iron", items);
    EXPECT_EQ(recipes.SearchResult(), (std::vector<int32_t>{10})) << "once, and never an unsearchable item";
    recipes.SearchByMaterialName(u"Iron", items);
    // Item 12 is also a material with a matching name but is unsearchable, and 99 has no name to
    // match.
    EXPECT_EQ(recipes.SearchResult(), (std::vector<int32_t>{11}));
    // IsProduct looks at the recipes alone, so the unsearchable 12 counts.
    EXPECT_TRUE(recipes.IsProduct(12));
    EXPECT_FALSE(recipes.IsProduct(11));

    CRecipeGroupContainer groups;
    Feed([&](const char* t, size_t n) { return groups.Load(t, n); }, "7,First,3,0\n7,Second,4,1\n");
    // Rows of one group add up their entries, while the name comes from the later row.
    EXPECT_EQ(groups.Find(7)->name, u"Second");
    EXPECT_EQ(groups.Find(7)->entries.size(), 2u);
    EXPECT_EQ(groups.FindCategory(4)->anySubCategory, 1);
    // A text without rows changes nothing; a second text replaces the groups.
    const std::string comments = "# no groups\n";
    EXPECT_FALSE(groups.Load(comments.data(), comments.size()));
    EXPECT_EQ(groups.Find(7)->entries.size(), 2u);
    Feed([&](const char* t, size_t n) { return groups.Load(t, n); }, "8,Third,5,0\n");
    EXPECT_EQ(groups.Find(7), nullptr);
    EXPECT_EQ(groups.Find(8)->entries.size(), 1u);
}

TEST(CraftingTables, ExperienceRowsByStep) {
    CItemBoostExpContainer boost;
    Feed([&](const char* t, size_t n) { return boost.Load(t, n); },
         Row({{0, "5"}, {1, "1"}, {2, "9"}, {3, "100"}, {5, "300"}, {93, "7"}, {182, "8"}}, 183) + Row({{0, "6"}}, 20));
    const BoostExpRow* b = boost.Find(5);
    EXPECT_EQ(b->baseBelow[0], 100);
    EXPECT_EQ(b->baseAbove[0], 300);
    EXPECT_EQ(b->jobBelow[0], 7);
    EXPECT_EQ(b->jobAbove[29], 8);
    // The row has only 20 columns; those it does not reach read as 0.
    EXPECT_EQ(boost.Find(6)->jobAbove[29], 0);

    CSlotEnchantExpContainer enchant;
    Feed([&](const char* t, size_t n) { return enchant.Load(t, n); }, Row({{0, "1"}, {33, "4"}, {62, "9"}}, 63));
    EXPECT_EQ(enchant.Find(1)->jobBelow[0], 4);
    // The same three-column step: 33 + 9 * 3 + 2 = 62.
    EXPECT_EQ(enchant.Find(1)->jobAbove[9], 9);

    CCardAssemblyExpContainer assembly;
    Feed([&](const char* t, size_t n) { return assembly.Load(t, n); }, Row({{0, "1"}, {9, "11"}, {16, "22"}}, 33));
    // Four base and four job columns alternate from column 1, so base[1] starts at 9 and job[1] at
    // 13, which puts job[1][3] at 16.
    EXPECT_EQ(assembly.Find(1)->base[1][0], 11);
    EXPECT_EQ(assembly.Find(1)->job[1][3], 22);
}

TEST(CraftingTables, ExchangeOffersByKind) {
    CItemExChgInfoContainer exchange;
    Feed([&](const char* t, size_t n) { return exchange.Load(t, n); },
         "3,1,5,9,0,7,,,,,,,,,,,,,,11\n3,0,5,9,,,,,,,,,,,,,,,,12\n-1,0,1\n");
    // Both offers of kind 3 list item 5; the earlier row is returned.
    EXPECT_EQ(exchange.FindOffer(3, 5)->textNo, 11);
    EXPECT_EQ(exchange.FindOffer(3, 9)->textNo, 11);
    EXPECT_EQ(exchange.FindOffer(3, 7), nullptr) << "an any-of list ends at its first 0";
    EXPECT_EQ(exchange.GetOffers(3).size(), 2u);
    EXPECT_TRUE(exchange.GetOffers(4).empty());
    // A negative kind is a valid key, and a row of three columns is enough for an offer.
    EXPECT_NE(exchange.FindOffer(-1, 1), nullptr);
    const std::string empty;
    EXPECT_FALSE(exchange.Load(empty.data(), empty.size()));
    EXPECT_EQ(exchange.GetOffers(3).size(), 2u) << "a text without rows keeps the offers";
}

}  // namespace
