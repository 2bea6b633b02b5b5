/*
 * Exercises the partner, another-page, skill and story containers with rows typed into the tests,
 * plus one test that reads real files from a temporary folder. Each case fills a fresh container
 * and then queries it. What differs from table to table is the rule for repeated keys (the first
 * row wins, the last wins, or rows are merged) and the answer for a missing key, which may be
 * null, zero or a record holding -1. Code that changes a loader has to keep the rule of its own
 * table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/another_tables.h"
#include "data/partner_tables.h"
#include "data/story_tables.h"
#include "platform/os/process.h"
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

// These lookups take the row with the greatest threshold not above the value asked for, while the
// other keys must match exactly.
TEST(PartnerParamTables, LevelsBonusesAndTypesByFloorKeys) {
    CPartnerParamContainer params;
    Feed([&](const char* t, size_t n) { return params.ParseLevelParams(9, t, n); },
         "0,1\n1,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34\n111,5\n");
    const PartnerLevelParams* levels = params.FindLevelParams(9);
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->levels[1][0], 10);
    // In this row column k holds 9 + k, so an expected value tells which column it came from: 22
    // is column 13 and 18 is column 9.
    EXPECT_EQ(levels->levels[1][8], 22) << "index 8 comes from column 13";
    EXPECT_EQ(levels->levels[1][10], 18) << "index 10 comes from column 9";
    // The row for level 0 holds 1, but level 0 stays at zero.
    EXPECT_EQ(levels->levels[0][0], 0);

    Feed([&](const char* t, size_t n) { return params.ParseTalewindBonusParams(t, n); },
         "9,,1,100\n9,,30,130\n9,,60,160\n");
    // Of the thresholds 1, 30 and 60, 30 is the greatest that does not exceed 45.
    EXPECT_EQ(params.FindTalewindBonus(9, 45)->threshold, 30);
    EXPECT_EQ(params.FindTalewindBonus(9, 45)->bonus[1], 130);
    // 0 lies below the lowest threshold, so there is no row to fall back to.
    EXPECT_EQ(params.FindTalewindBonus(9, 0), nullptr);
    EXPECT_EQ(params.FindTalewindBonus(8, 45), nullptr);

    Feed([&](const char* t, size_t n) { return params.ParseTypeParams(t, n); }, "1,2,3,10,100\n1,2,3,20,200\n");
    EXPECT_EQ(params.GetTypeParam(1, 2, 3, 15), 100);
    EXPECT_EQ(params.GetTypeParam(1, 2, 3, 25), 200);
    EXPECT_EQ(params.GetTypeParam(1, 2, 3, 5), 0);
    // The nearest lower key overall is 1,2,3,20 with value 200. The first three keys have to be
    // compared too, or that value would leak into 1,2,4.
    EXPECT_EQ(params.GetTypeParam(1, 2, 4, 15), 0);

    Feed([&](const char* t, size_t n) { return params.ParseRelianceParams(t, n); }, "4,,50\n");
    EXPECT_EQ(params.FindReliance(4)->percent[1], 50);
    EXPECT_EQ(params.FindReliance(4)->percent[0], 0);
}

TEST(PartnerParamTables, FilesAreReadFromTheFolderAndAMissingFileKeepsTheTable) {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("vyr_partner_" + std::to_string(platform::GetProcessId()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load below opens the file.
    std::ofstream(dir / "type.csv") << "1,1,1,1,7\n";
    std::ofstream(dir / "empty.csv") << "# nothing\n";
    CPartnerParamContainer params;
    EXPECT_TRUE(params.LoadTypeParams((dir / "type.csv").string()));
    EXPECT_FALSE(params.LoadTypeParams((dir / "missing.csv").string()));
    EXPECT_FALSE(params.LoadTypeParams((dir / "empty.csv").string()));
    // Neither failed load cleared the row read from type.csv.
    EXPECT_EQ(params.GetTypeParam(1, 1, 1, 1), 7);
    std::filesystem::remove_all(dir);
}

TEST(PartnerProtectTables, FirstRowsWinAndSkillsMergeTheirLevels) {
    CPartnerProtectContainer stages;
    Feed([&](const char* t, size_t n) { return stages.Load(t, n); },
         "10,2,1,First,a$Rb\n11,2,1,Second\n12,1,1,Other\n");
    // Row 11 has a new id but repeats 2,1 in columns 1 and 2, which row 10 already took, so it is
    // dropped.
    EXPECT_EQ(stages.FindEntry(11), nullptr);
    EXPECT_EQ(stages.FindEntry(10)->text, u"a\nb");
    EXPECT_EQ(stages.GetGroupAt(0)->groupId, 1);
    EXPECT_EQ(stages.GetGroupAt(-1), nullptr);
    EXPECT_EQ(stages.GetGroupAt(2), nullptr);

    CPartnerProtectSkillContainer skills;
    Feed([&](const char* t, size_t n) { return skills.Load(t, n); },
         "7,1,5,50,4,55,6\n7,1,2,20,40,22,60\n7,1,9,90,0,99,0\n7,1,2,21\n");
    const PartnerProtectSkillEntry* s = skills.FindEntry(7, 1);
    ASSERT_NE(s, nullptr);
    // The rows of skill 7,1 carry the levels 5, 2, 9 and 2 again. They merge into one entry with
    // range 2 to 9 and three levels.
    EXPECT_EQ(s->minLevel, 2);
    EXPECT_EQ(s->maxLevel, 9);
    // value4 comes from the first row read, not from the row of the lowest level, which has 40.
    EXPECT_EQ(s->value4, 4);
    EXPECT_EQ(s->levels.size(), 3u);
    EXPECT_EQ(s->levels.at(2).value3, 20) << "a level keeps its first record";

    CPartnerProtectAnnounceContainer announce;
    Feed([&](const char* t, size_t n) { return announce.Load(t, n); }, "1,first,,5\n1,second,,5\n");
    EXPECT_EQ(announce.Find(1)->message, u"first");
}

TEST(PartnerTalkTables, TopicsAreNumberedByTheCountBeforeThem) {
    CPartnerTalkContainer talk;
    Feed([&](const char* t, size_t n) { return talk.LoadIndex(t, n); }, "5,a\n6,b\n5,c\n");
    // The second row of id 5 finds two topics, 5 and 6, already stored, so it replaces topic 5 and
    // takes number 2. Number 0 went with the replaced row, which is why looking it up gives null.
    EXPECT_EQ(talk.FindTopicByNumber(2)->id, 5);
    EXPECT_EQ(talk.FindTopicByNumber(1)->id, 6);
    EXPECT_EQ(talk.FindTopicByNumber(0), nullptr);
    Feed([&](const char* t, size_t n) { return talk.LoadInfo(t, n); }, "7,1,0,1\n8\n");
    EXPECT_EQ(talk.FindInfo(7)->values, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_TRUE(talk.FindInfo(8)->values.empty());
}

TEST(AnotherTables, PagesAreLaidOutPerGroupAndTheFirstEntryStays) {
    CAnotherPageContainer pages;
    std::string text;
    for (int number = 1; number <= 8; ++number) {
        const bool placed = number == 4;
        text += "1,e,2," + std::to_string(number) + ",0,,,,,,,,,,,,,,,,," + (placed ? "1" : "0") + "\n";
    }
    text += "1,dup,2,1\n";
    Feed([&](const char* t, size_t n) { return pages.Load(t, n); }, text);
    // Entry 4 is marked as placed, so it stays at 0,0 and uses up no slot; entry 5 continues with
    // column 3. The row goes up to 2 at entry 7, which still has column 5, and the column returns
    // to 0 only at entry 8.
    const std::pair<int, int> expected[] = {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {1, 3}, {1, 4}, {2, 5}, {2, 0}};
    for (int number = 1; number <= 8; ++number) {
        const AnotherPageEntry e = pages.GetText(1, number);
        EXPECT_EQ(e.autoRow, expected[number - 1].first) << number;
        EXPECT_EQ(e.autoColumn, expected[number - 1].second) << number;
    }
    EXPECT_EQ(pages.GetText(1, 0).text, u"e");
    // Entries are returned by value, so a missing one is recognised by page -1 and not by a null
    // pointer.
    EXPECT_EQ(pages.GetText(2, 1).page, -1);
}

TEST(AnotherTables, EntryFiveLookups) {
    CAnotherPageContainer pages;
    std::string row5 = "3,five,0,5,0,11,0,0,0,0,0,0,0,22,0,0,0,0,0,0,0,1,0,44,0,66,0,0,0,0,0,0,0,0,0\n";
    Feed([&](const char* t, size_t n) { return pages.Load(t, n); }, "2,four,0,4\n" + row5);
    EXPECT_EQ(pages.FindEntry5ByValue(22).page, 3);
    EXPECT_EQ(pages.FindEntry5ByValue(23).page, -1);
    // Page 0 searches across pages; a real page number limits the search, so page 2 does not see
    // the 66 stored on page 3.
    EXPECT_TRUE(pages.HasPairValue(0, 66));
    EXPECT_TRUE(pages.HasPairValue(3, 66));
    EXPECT_FALSE(pages.HasPairValue(2, 66));
    EXPECT_TRUE(pages.HasValue23(0, 44));
}

TEST(AnotherTables, SkillStepsAndTransformSlots) {
    CAnotherSkillExpContainer exp;
    Feed([&](const char* t, size_t n) { return exp.Load(t, n); }, "1,1,1,100\n1,1,2,250\n1,2,1,80\n");
    EXPECT_EQ(exp.GetRecord(1, 1, 1).step, 100);
    // The file holds running totals and step is the difference from the previous level: 250 - 100
    // = 150. The next skill starts over, so its first step is the full 80.
    EXPECT_EQ(exp.GetRecord(1, 1, 2).step, 150);
    EXPECT_EQ(exp.GetRecord(1, 2, 1).step, 80);
    EXPECT_EQ(exp.GetRecord(1, 1, 3).key0, -1);

    CAnotherTransSkillContainer trans;
    Feed([&](const char* t, size_t n) { return trans.Load(t, n); },
         "1,1,0,7,0,5,6,7,8,9,10\n1,1,0,8,1,15\n1,1,1,9,0,99\n1,1,0,9,0,25\n");
    const AnotherTransSkillRecord* s = trans.Find(1, 1);
    ASSERT_NE(s, nullptr);
    // value3 stays as the first row set it, although later rows of the same key carry 8 and 9.
    EXPECT_EQ(s->value3, 7);
    EXPECT_EQ(s->slots[0].a, 25);
    EXPECT_EQ(s->slots[1].a, 15);
    EXPECT_EQ(s->slots[0].f, 0) << "the third row rewrites slot 0 only";
    EXPECT_EQ(trans.Find(1, 2), nullptr);
}

TEST(StoryTables, CapturePairsGroupsWallsAndCombinations) {
    CStoryFieldContainer field;
    // Builds a row with the pair key in column 76 and the side in column 77: the loop adds 73
    // commas after column 3, and the last of them opens column 76.
    auto capture = [](int id, int kind, int group, int pairKey, int side) {
        std::string row = std::to_string(id) + "," + std::to_string(kind) + "," + std::to_string(group) + ",Name" + std::to_string(id);
        for (int column = 4; column <= 76; ++column) row += ",";
        return row + std::to_string(pairKey) + "," + std::to_string(side) + "\n";
    };
    Feed([&](const char* t, size_t n) { return field.Load(t, n); },
         capture(1, 2, 3, 7, 5) + capture(2, 2, 3, 7, -3) + capture(3, 1, 3, 0, 0) + capture(4, 1, 3, 0, 0) +
             capture(5, 1, -1, 0, 0) + capture(6, 1, 3, 0, 0));
    // Sides outside 0 and 1 are still stored: 5 goes to slot 1 and -3 to slot 0.
    EXPECT_EQ(field.FindPair(7)->ids[1], 1);
    EXPECT_EQ(field.FindPair(7)->ids[0], 2);
    EXPECT_EQ(field.GetPairRecord(7, 0)->id, 2);
    EXPECT_EQ(field.GetPairRecord(7, 2), nullptr);
    EXPECT_EQ(field.CollectGroup(1, 3).size(), 2u);
    // Both records of pair 7 are in group 3, but the pair is counted once.
    EXPECT_EQ(field.CollectPairsOfGroup(3).size(), 1u);
    EXPECT_EQ(field.FindGroupName(1, 3)->name, u"Name6");

    CStoryFieldWallContainer walls;
    Feed([&](const char* t, size_t n) { return walls.Load(t, n); }, "1,100,50,20,80,1\n");
    const StoryWallRect& r = walls.Find(1)->rects[0];
    // The row gives the corners 100,50 and 20,80 in no fixed order; the smaller x becomes left and
    // the larger one right.
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 80);

    CStoryFieldCastInfoContainer casts;
    Feed([&](const char* t, size_t n) { return casts.Load(t, n); }, "1,-1,1\n1,1,1,5\n");
    // -1 cut to a byte would be 255, so this checks that the row with -1 left no list under that
    // key.
    EXPECT_EQ(casts.FindCastList(1, 255, 0), nullptr);
    EXPECT_EQ(casts.FindCastList(1, 1, 0)->size(), 1u);

    CStoryUnitContainer units;
    Feed([&](const char* t, size_t n) { return units.LoadCombination(t, n); }, "1,HUMAN,1000000,999999,,0,-3,HUMAN,human\n");
    const StoryUnitCombination* c = units.FindCombination(1);
    EXPECT_EQ(c->races, (std::set<int32_t>{2}));
    // Numbers from 1000000 up go to bigIds and smaller positive ones to smallIds; blank, 0 and -3
    // are left out. HUMAN is race 2, and the lower-case spelling adds no other race.
    EXPECT_EQ(c->bigIds, (std::set<int32_t>{1000000}));
    EXPECT_EQ(c->smallIds, (std::set<int32_t>{999999}));
    Feed([&](const char* t, size_t n) { return units.LoadEffectOne(t, n); }, "1,2,0,x,0,0,0,0,0,0,0,0,0,0,0,2,0,1\n");
    // The last three cells, 2, 0 and 1, set bits 0 and 2: 1 + 4 = 5. A cell counts when it is not
    // zero, whatever its value.
    EXPECT_EQ(units.Find(1, 2)->flags, 5u);
    Feed([&](const char* t, size_t n) { return units.LoadBase(t, n); }, "1,1,2,3,4,5,6,7,8\n");
    EXPECT_EQ(units.FindBase(1)->d[1], 8);
    // The row ends after the 8, and a value without a cell reads as 0.
    EXPECT_EQ(units.FindBase(1)->a[2], 0);

    CStoryFieldTalkContainer talk;
    Feed([&](const char* t, size_t n) { return talk.Load(t, n); }, "3,1,2,who,4,line,6,7,8\n");
    // value8 stays 0 although column 8 of the row holds 8.
    EXPECT_EQ(talk.Find(3)->lines[0].value8, 0);
    EXPECT_EQ(talk.Find(3)->lines[0].text, u"line");
}

}  // namespace
