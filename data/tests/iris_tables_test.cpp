/*
 * Loads card, combination, gacha, preset and ability rows from short texts and checks the packed
 * masks, name lookups and defaults. Combinations depend on cards: the card container is filled
 * first and handed to the combination container, which takes set positions from it. The other
 * tables stand alone.
 */
#include "data/iris_tables.h"

#include <gtest/gtest.h>

#include <string>
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

TEST(IrisTables, CardsNumbersPagesAndDefaults) {
    CIrisCardContainer cards;
    Feed([&](const char* t, size_t n) { return cards.Load(t, n, 932); },
         "0,1,1,Skipped\n"
         "1,10,1," + std::string(40, 'c') + ",SUPPORT,AB12-0345,3,1,,,,,1,0,1,300\n"
         "2,20,1,Two,ACTIVE,XY,7,2\n"
         "3,30,1,Three,ACTIVE,,1002,1\n");
    const IrisCardRecord* c = cards.Find(1);
    ASSERT_NE(c, nullptr);
    // Names are cut to 32 characters.
    EXPECT_EQ(c->name.size(), 32u);
    EXPECT_EQ(c->cardKind, 1);
    // "AB12-0345" is split into the series "AB", the series number 12 and the serial number 345.
    // The leading zero is lost because the parts are numbers.
    EXPECT_EQ(c->cardSeries, u"AB");
    EXPECT_EQ(c->cardSeriesNo, 12);
    EXPECT_EQ(c->cardSerialNo, 345);
    // The three position columns 1, 0, 1 become bits 0 and 2: 1 + 4 = 5.
    EXPECT_EQ(c->setPosition, 5u);
    // Stored in 8 bits: 300 - 256 = 44.
    EXPECT_EQ(c->elementAttr[0], 44);
    EXPECT_EQ(cards.Find(2)->cardSeriesNo, 0) << "a short number reads as 0";
    EXPECT_EQ(cards.Find(0), nullptr);
    EXPECT_EQ(cards.Find(77)->name, u"unknown item");
    EXPECT_EQ(cards.Find(77)->pictureNo, 10000000);
    EXPECT_EQ(cards.FindByPair(7, 2)->id, 2);
    // The pages in the file are 3, 7 and 1002. The last does not raise the first count, which
    // stays at 7, but makes the second count 2.
    EXPECT_EQ(cards.GetPageCount(), 7);
    EXPECT_EQ(cards.GetSecondPageCount(), 2);
    CIrisCardContainer empty;
    // A table without cards still reports one page of each sort, never 0.
    EXPECT_EQ(empty.GetPageCount(), 1);
    EXPECT_EQ(empty.GetSecondPageCount(), 1);
}

TEST(IrisTables, CombinationMasksAndLists) {
    CIrisCardContainer cards;
    Feed([&](const char* t, size_t n) { return cards.Load(t, n, 932); },
         "1,1,1,A,ACTIVE,,1,1,,,,,1,1,0\n2,2,1,B,ACTIVE,,1,2,,,,,1,0,1\n");
    CCombinationContainer combinations(cards);
    Feed([&](const char* t, size_t n) { return combinations.Load(t, n, 932); },
         "10,Pair,1,2,0,0,COMB_EXP_UP,text,5,1,1,1\n"
         "11,Missing,1,99,0,0,NOPE,text,5,1,1,1\n"
         "12,Trio,1,2,2,0,COMB_BDAMAGE_UP,text,5,1,1,1\n");
    // The mask is the AND of the set positions of the named cards. Card 1 has 1 + 2 = 3 and card 2
    // has 1 + 4 = 5, so only bit 0 is shared.
    EXPECT_EQ(combinations.Find(10)->slotMask, 1u);
    EXPECT_EQ(combinations.Find(10)->effectKind, 32);
    EXPECT_EQ(combinations.Find(10)->cardCount, 2);
    EXPECT_EQ(combinations.Find(11)->slotMask, 0u) << "an unknown card has no set position";
    EXPECT_EQ(combinations.Find(11)->effectKind, -1);
    EXPECT_TRUE(combinations.HasCardInMask(2, 1));
    EXPECT_FALSE(combinations.HasCardInMask(2, 2));
    // The last argument limits the number of cards. Row 10 names two and row 12 names three (1, 2
    // and 2), so 12 appears only with 3. Row 11 is in neither list, though it names card 1; its
    // mask is 0.
    EXPECT_EQ(combinations.ListByCard(1, 1, 2), (std::vector<int32_t>{10}));
    EXPECT_EQ(combinations.ListByCard(1, 1, 3), (std::vector<int32_t>{10, 12}));
}

TEST(IrisTables, EffectNamesGachaTabsAndPresets) {
    // These numbers pin entries from the start to far into the name list, so a shift in its
    // numbering shows up here. "NONE" has no number and gives -1.
    EXPECT_EQ(StatusEffectKindOfName(u"HP_MAX_UP"), 0);
    EXPECT_EQ(StatusEffectKindOfName(u"PART_R_STPARAM0"), 69);
    EXPECT_EQ(StatusEffectKindOfName(u"CRITICAL_UNDEAD"), 221);
    EXPECT_EQ(StatusEffectKindOfName(u"REGI_HIPOISON_UP"), 264);
    EXPECT_EQ(StatusEffectKindOfName(u"NONE"), -1);

    CIrisGachaContainer gacha;
    Feed([&](const char* t, size_t n) { return gacha.Load(t, n, 932); }, "5,1,First,3,100\n1,1,Second,4,200\n");
    const GachaTabRow* tab = gacha.Find(1, 1);
    EXPECT_EQ(tab->name, u"First");
    EXPECT_EQ(tab->page, 3);
    // Both rows have 1 in the second column and merge into one tab although their first columns
    // differ. Name and page come from the first row, and each row adds its value.
    EXPECT_EQ(tab->values, (std::vector<int32_t>{100, 200}));

    CSmpleSetInfoContainer presets;
    Feed([&](const char* t, size_t n) { return presets.Load(t, n, 932); },
         "1,G1,a,REGI_HIPOISON_UP,NONE,bogus\n2,G2,b\n3,G1,c\n");
    EXPECT_EQ(presets.FindByLabel(u"a")->effectKind[0], 264);
    // "NONE" and a name that is not known both end as -1, so the record cannot tell them apart.
    EXPECT_EQ(presets.FindByLabel(u"a")->effectKind[1], -1);
    EXPECT_EQ(presets.FindByLabel(u"a")->effectKind[2], -1);
    // Groups are numbered in the order they first appear: G1 is 0 and G2 is 1. A group of -1 gives
    // the same list as 0, and a number past the end gives an empty one.
    EXPECT_EQ(presets.ListGroup(0), (std::vector<std::u16string>{u"a", u"c"}));
    EXPECT_EQ(presets.ListGroup(-1), (std::vector<std::u16string>{u"a", u"c"}));
    EXPECT_EQ(presets.ListGroup(1), (std::vector<std::u16string>{u"b"}));
    EXPECT_TRUE(presets.ListGroup(5).empty());

    CAbilityVectorContainer abilities;
    Feed([&](const char* t, size_t n) { return abilities.Load(t, n, 932); }, "0,Zero,STR_UP,3\n4,Power,NONE,1\n");
    EXPECT_EQ(abilities.Find(0)->effectKind[0], 11) << "id 0 is kept";
    EXPECT_EQ(abilities.Find(4)->effectKind[0], -1);
    EXPECT_EQ(abilities.Find(9)->name, u"unknown ability");
    // The name lookup ignores case.
    EXPECT_EQ(abilities.FindByName(u"POWER")->id, 4);
}

}  // namespace
