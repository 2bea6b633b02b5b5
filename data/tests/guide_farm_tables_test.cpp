/*
 * Feeds short CSV texts to the event guide, expansion and farm containers and checks what their
 * lookups return. Each container is local to its test and is filled through Feed, so nothing
 * carries over between tests. The rows are picked for their edges: numbers cut to a narrow type,
 * rejected rows, repeated keys and missing values.
 */
#include "data/guide_farm_tables.h"

#include <gtest/gtest.h>

#include <string>
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

// Builds one progress row with difficulty 1. The label becomes the help text, and the five columns
// after it are 0.
std::string Step(int id, int category, int group, int step, const char* label = "x") {
    return std::to_string(id) + "," + std::to_string(category) + "," + std::to_string(group) + "," +
           std::to_string(step) + ",1," + label + ",0,0,0,0,0\n";
}

TEST(EventGuideTables, CategoriesStepsAndGroupOrdinals) {
    CEventCategoryContainer categories;
    // Category ids are stored one lower than in the file, so row 3 is found as 2. The name of 25
    // letters is cut to 18.
    Feed([&](const char* t, size_t n) { return categories.Load(t, n, 932); }, "3," + std::string(25, 'n') + ",pic\n");
    EXPECT_EQ(categories.Find(2)->name.size(), 18u);
    EXPECT_EQ(categories.Find(3), nullptr);

    CEventProgressContainer steps;
    // Category, group and step numbers are also stored one lower. Row 5 (category 1, group 3, step
    // 2) is therefore found as (0, 2, 1), and step 0 in row 7 turns into -1.
    Feed([&](const char* t, size_t n) { return steps.Load(t, n, 932); },
         Step(1, 1, 1, 1) + Step(2, 1, 1, 2, "0") + Step(3, 1, 2, 1, "00") + Step(4, 1, 3, 1) + Step(5, 1, 3, 2) +
             Step(6, 2, 1, 1) + Step(7, 1, 1, 0) + Step(0, 1, 1, 1) + "8,1,4,1,4,x,0,0,0,0,0\n");
    // Only the first step of a group gets an ordinal, and the count starts again in each category.
    // Rows 1, 3 and 4 open groups and get 0, 1 and 2; rows 2 and 5 are second steps and get -1;
    // row 6 opens category 2 with 0.
    const int32_t ordinals[] = {0, -1, 1, 2, -1, 0};
    for (int id = 1; id <= 6; ++id) EXPECT_EQ(steps.Find(id)->groupOrdinal, ordinals[id - 1]) << id;
    EXPECT_EQ(steps.Find(7), nullptr) << "step number -1 is rejected";
    EXPECT_EQ(steps.Find(8), nullptr) << "difficulty 4 is none of the three";
    // A help text of exactly "0" means no text, while "00" is kept, so the text is compared and
    // not its number.
    EXPECT_EQ(steps.Find(2)->helpText, u"");
    EXPECT_EQ(steps.Find(3)->helpText, u"00");
    EXPECT_EQ(steps.FindStep(0, 2, 1)->id, 5);
    EXPECT_EQ(steps.FindByGroupOrdinal(0, 2)->id, 4);
}

TEST(ExpansionTables, SixteenBitIdsAndDefaultRecords) {
    CExpansionContainer expansions;
    // Ids are cut to 16 bits: 65536 becomes 0 and is not stored, 65537 becomes 1.
    Feed([&](const char* t, size_t n) { return expansions.Load(t, n, 932); }, "65536,Zero\n65537,One,,,,9,,,,,,,,,,,,,,,,,,Tab,0\n");
    EXPECT_EQ(expansions.Find(1)->displayNumber, 9);
    // An unknown positive id yields the default record, but 0 and negative ids yield null, so
    // callers have to handle both.
    EXPECT_EQ(expansions.Find(7)->name, u"unknown expansion");
    EXPECT_EQ(expansions.Find(0), nullptr);
    EXPECT_EQ(expansions.Find(-5), nullptr);
    EXPECT_EQ(expansions.FindByCategory(0)->categoryName, u"Tab");

    CExpansionFuncContainer functions;
    // The key is the pair of first and third columns, and the first row wins for (3, 1). The
    // lower-case "booth" ends as kind 0, the same as a missing key.
    Feed([&](const char* t, size_t n) { return functions.Load(t, n, 932); }, "3,a,1,SHOP\n3,b,1,NPC\n4,c,2,booth\n");
    EXPECT_EQ(functions.Find(3, 1).name, u"a");
    EXPECT_EQ(functions.Find(3, 1).kind, 3);
    EXPECT_EQ(functions.Find(4, 2).kind, 0);
    EXPECT_EQ(functions.Find(9, 9).kind, 0);
    EXPECT_TRUE(functions.Find(9, 9).effectText.empty());
}

TEST(FarmTables, BedsUnitsActionsAndBooks) {
    CFarmContainer beds;
    Feed([&](const char* t, size_t n) { return beds.Load(t, n, 932); }, "0,200,0,1\n1,100,3,1\n2,100,3,1\n");
    // 200 - 256 = -56, and a negative level rejects the row.
    EXPECT_EQ(beds.Find(0), nullptr) << "level 200 is negative as an 8-bit value";
    EXPECT_EQ(beds.FindFirstBedOfGroup(3), 1);
    EXPECT_EQ(beds.FindFirstBedOfGroup(4), -1);

    CUnitContainer units;
    Feed([&](const char* t, size_t n) { return units.Load(t, n, 932); }, "5,0\n");
    // A stored 0 and a missing unit differ: the latter gives -1.
    EXPECT_EQ(units.GetUnitValue(5), 0);
    EXPECT_EQ(units.GetUnitValue(6), -1);

    CCultivateContainer actions;
    Feed([&](const char* t, size_t n) { return actions.Load(t, n); }, "1,Water,1,0,1,0,1\n-1,Skip\n");
    ASSERT_EQ(actions.Rows().size(), 1u);
    // The five switch columns 1, 0, 1, 0, 1 are packed into bits 0 to 4: 1 + 4 + 16 = 21. The row
    // with id -1 is dropped.
    EXPECT_EQ(actions.Rows()[0].flags, 21);

    CFarmGuideBookContainer farm;
    Feed([&](const char* t, size_t n) { return farm.Load(t, n); },
         "1,Veg,0,0,,,,,,,,,77,10,25,40,5\n2,Veg,1\n3,Fruit,0\n");
    // The file holds running limits and the record holds the gaps between them: 25 - 10 = 15 and
    // 40 - 25 = 15.
    EXPECT_EQ(farm.FindById(1)->rankValue2[0], 15);
    EXPECT_EQ(farm.FindById(1)->rankValue3[0], 15);
    EXPECT_EQ(farm.FindPageEntry(u"Veg", 1), 2);
    EXPECT_EQ(farm.CountEntries(u"Veg"), 2);
    // Categories keep the order in which they first appear, without repeats.
    EXPECT_EQ(farm.Categories(), (std::vector<std::u16string>{u"Veg", u"Fruit"}));

    CFishGuideBookContainer fish;
    std::string text = "1,0,River,0\n2,0,River,0\n3,0,River,1\n4,0,River,1\n5,0,River,2\n6,0,Sea,2\n7,0,Sea,0\n8,0,Sea,1\n";
    for (int i = 0; i < 20; ++i) text += std::to_string(100 + i) + ",0,Lake,0\n";
    Feed([&](const char* t, size_t n) { return fish.Load(t, n); }, text);
    // River runs 0, 0, 1, 1, 2 and counts three pages. Sea holds 2, 0, 1 and counts one, so the
    // result is not simply the number of different page values.
    EXPECT_EQ(fish.CountPages(u"River"), 3);
    EXPECT_EQ(fish.CountPages(u"Sea"), 1);
    const std::vector<int32_t> lake = fish.CollectPageIds(u"Lake", 0);
    // A page holds at most 16 entries. Of ids 100 to 119 the first 16 are kept, ending at 115.
    ASSERT_EQ(lake.size(), 16u);
    EXPECT_EQ(lake.back(), 115);

    CFishBaitContainer bait;
    // An empty id, as in ",x", reads as 0 and is kept, while a negative one is dropped. A repeated
    // id does no harm.
    Feed([&](const char* t, size_t n) { return bait.Load(t, n, 932); }, "-3\n\n,x\n7\n7\n");
    EXPECT_FALSE(bait.Contains(-3));
    EXPECT_TRUE(bait.Contains(0));
    EXPECT_TRUE(bait.Contains(7));
}

}  // namespace
