/*
 * Checks the title, bingo, dual job, area, capture and cast tables by parsing small CSV texts and
 * looking the records up again. Each load goes through Feed with a lambda that calls one loader of
 * a container local to the test, so no shared instance is involved. The expectations fix rules
 * that callers rely on: which row of a repeated id is kept, where a list ends, how flag columns
 * become bits and what a lookup returns for an absent id.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/area_tables.h"
#include "data/dual_job_tables.h"
#include "data/title_tables.h"
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

// A title row: columns 0..4, then the given column values set.
std::string TitleRow(std::initializer_list<std::pair<int, std::string>> set, int columns = 123) {
    // The default of 123 columns just reaches the last condition amount, at column 88 + 2 * 17 =
    // 122.
    std::vector<std::string> c(columns, "0");
    // Set before the given pairs, so a pair for column 0 replaces this id. Each given column must
    // lie below the column count.
    c[0] = "1";
    for (const auto& [k, v] : set) c[k] = v;
    std::string row;
    for (int k = 0; k < columns; ++k) row += (k ? "," : "") + c[k];
    return row + "\n";
}

TEST(TitleTables, MasksOrTheirFlagColumnsIntoJobBits) {
    CCharaTitleContainer titles;
    Feed([&](const char* t, size_t n) { return titles.LoadTitles(t, n); },
         TitleRow({{2, "Hero"}, {4, "one$Rtwo$R$R"}, {7, "1"}, {8, "1"}, {11, "1"}, {13, "1"}, {62, "1"},
                   {14, "2"}, {50, "1"}, {61, "1"}, {26, "1"}, {86, "1"}, {87, "7"}, {88, "5000000000"}}));
    const TitleRecord* t = titles.FindTitle(1);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->description, u"one\ntwo\n\n");
    EXPECT_EQ(t->sexMask, 3u);
    EXPECT_EQ(t->raceMask, 4u);
    EXPECT_EQ(t->baseJobMask, 3u);
    EXPECT_EQ(t->jobMask1, (2u << 0) | (1u << 3)) << "a 2 in column 14 sets bit 1";
    EXPECT_EQ(t->jobMask2, 1u);
    EXPECT_EQ(t->jobMask3, 1u << 15);
    EXPECT_EQ(t->conditionIds[0], 7);
    // This amount does not fit in 32 bits, so it would be lost if the column were read as a plain
    // int32_t.
    EXPECT_EQ(t->conditionAmounts[0], 5000000000LL);
    EXPECT_EQ(titles.FindTitle(2), nullptr);

    // A short row reads the missing conditions as 0.
    CCharaTitleContainer shortRow;
    // With 90 columns the last index is 89, the column of conditionIds[1]; the amounts from column
    // 90 on have no cell at all.
    Feed([&](const char* t2, size_t n) { return shortRow.LoadTitles(t2, n); }, TitleRow({{86, "3"}}, 90));
    EXPECT_EQ(shortRow.FindTitle(1)->conditionIds[1], 0);
    EXPECT_EQ(shortRow.FindTitle(1)->conditionAmounts[17], 0);
}

TEST(TitleTables, ConnectorsKeepTheLaterRowWithItsOwnPosition) {
    CCharaTitleContainer titles;
    // Positions count data rows from 0 and skip the comment line: "of" is 0, "and" is 1, and the
    // second row for id 5 is 2.
    Feed([&](const char* t, size_t n) { return titles.LoadConnectors(t, n); }, "#head\n5,of\n6,and\n5,from\n");
    EXPECT_EQ(titles.FindConnector(5)->text, u"from");
    EXPECT_EQ(titles.FindConnector(5)->order, 2);
    // Only the $R marker turns into a line break; the bracketed words stay in the text as written.
    Feed([&](const char* t, size_t n) { return titles.LoadConditions(t, n); }, "9,Get [INFO]$Rof [MAX],1,2\n");
    EXPECT_EQ(titles.FindCondition(9)->text, u"Get [INFO]\nof [MAX]");
}

TEST(BingoTables, RewardsAreItemsOrTitles) {
    CBingoContainer bingo;
    Feed([&](const char* t, size_t n) { return bingo.LoadRewards(t, n); }, "3,100,2,0\n4,0,0,55\n");
    const BingoRewardRecord* item = bingo.FindReward(3);
    EXPECT_EQ(item->itemId, 100);
    EXPECT_EQ(item->count, 2);
    EXPECT_EQ(item->titleId, 0);
    EXPECT_TRUE(item->IsItemReward());
    EXPECT_FALSE(bingo.FindReward(4)->IsItemReward());
    EXPECT_EQ(bingo.FindReward(4)->titleId, 55);
    EXPECT_EQ(bingo.FindReward(5), nullptr);
    Feed([&](const char* t, size_t n) { return bingo.LoadCells(t, n); }, "1,top$Rcell,detail,,,,6\n");
    EXPECT_EQ(bingo.FindCell(1)->label, u"top\ncell");
    EXPECT_EQ(bingo.FindCell(1)->value6, 6);
}

TEST(DualJobTables, LevelListsStopAtTheFirstNonPositiveLevel) {
    CDualSkillInfoContainer skills;
    // Levels start at column 4. The second row for skill 100 does not replace the first in
    // FindSkill, yet it still counts as a member of group 0, which is why that group has three
    // entries.
    Feed([&](const char* t, size_t n) { return skills.Load(t, n); },
         "1,100,,0,5,10,0,20\n"
         "1,101,,0,3,200,4\n"
         "1,100,,0,7\n"
         "1,102,,1,1\n");
    const DualSkillRecord first = skills.FindSkill(1, 100);
    EXPECT_EQ(first.levelCount, 2);
    EXPECT_EQ(first.levels[0], 5);
    EXPECT_EQ(first.levels[1], 10);
    EXPECT_EQ(first.levels[2], -1);
    EXPECT_EQ(skills.FindSkill(1, 101).levelCount, 1) << "200 is negative as a signed byte";
    EXPECT_EQ(skills.GetGroups(1).at(0).size(), 3u);
    // An absent skill comes back by value with a level count of 255, so test skillId for -1 before
    // using the count.
    const DualSkillRecord absent = skills.FindSkill(2, 100);
    EXPECT_EQ(absent.skillId, -1);
    EXPECT_EQ(absent.levelCount, 255);
    EXPECT_EQ(skills.FindSkill(1, 999).dualJobId, -1);
    EXPECT_TRUE(skills.GetGroups(5).empty());

    CDualJobInfoContainer jobs;
    Feed([&](const char* t, size_t n) { return jobs.Load(t, n); }, "1,Guard,11,0,0,12,text\n");
    EXPECT_EQ(jobs.Find(1).equipJobId, 12);
    EXPECT_EQ(jobs.Find(2).id, -1);
    EXPECT_TRUE(jobs.Find(2).name.empty());
}

TEST(AreaTables, TransportAreasCaptureGroupsAndCasts) {
    CBeginnerAreaInfoContainer areas;
    // Of two rows with the same id the first is kept here, unlike the title connectors.
    Feed([&](const char* t, size_t n) { return areas.Load(t, n); }, "5,1,2,3,4\n5,9,9,9,9\n");
    EXPECT_EQ(areas.Find(5).cornerA[0].x, 1);
    EXPECT_EQ(areas.Find(5).cornerB[0].y, 4);
    EXPECT_EQ(areas.Find(6).mapId, 0);

    CCaptureContainer capture;
    Feed([&](const char* t, size_t n) { return capture.Load(t, n); },
         "1,-3,4,Old,A\n2,2,4,New,B\n3,2,4,Newer,C\n4,2,-1,Stop,D\n5,2,4,After,E\n0,1,1,Skipped,F\n");
    EXPECT_EQ(capture.Find(1)->side, 0);
    EXPECT_EQ(capture.Find(2)->side, 1);
    // Row 5 still names the group although it follows the negative group that ends SelectEntries
    // below.
    EXPECT_EQ(capture.FindGroup(1, 4)->groupName, u"After") << "the later name of the group stays";
    // Groups are keyed by the stored side: the 2 in the file became side 1, so asking for side 2
    // finds nothing.
    EXPECT_EQ(capture.FindGroup(2, 4), nullptr);
    const auto selected = capture.SelectEntries(4, 1);
    ASSERT_EQ(selected.size(), 2u) << "the walk stops at the negative group";
    EXPECT_EQ(selected.at(1).id, 3);

    CCastInfoContainer casts;
    // Rows with the same key are all kept, in file order.
    Feed([&](const char* t, size_t n) { return casts.Load(t, n); },
         "1,0,0,1\n1,0,0,2\n1,0,0,3\n1,2,1,9\n0,0,1,9\n");
    EXPECT_EQ(casts.FindCasts(1, 0, 255).size(), 3u) << "slot 0 - 1 is 255";
    EXPECT_EQ(casts.FindCasts(1, 0, 255)[2].value3, 3);
    // The row 1,2,1,9 would give slot 1 - 1 = 0, but nothing is returned for a 2 in its second
    // column.
    EXPECT_TRUE(casts.FindCasts(1, 2, 0).empty());
}

}  // namespace
