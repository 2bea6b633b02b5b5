/*
 * Gathers the smaller tables: status priorities, daily content, talewind rewards, war orders,
 * level sync and the built-in character state table. Most tests feed a few rows into a local
 * object and query it. The character state tests also work on shared objects, the text table and
 * the transform skill instance, so there the order of loading, resolving and clearing matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_table.h"
#include "data/another_tables.h"
#include "data/chara_state_table.h"
#include "data/daily_tables.h"
#include "data/talewind_tables.h"
#include "data/war_order_tables.h"
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

TEST(StatusAssignTables, PrioritiesAreStableAndGroupsBounded) {
    CStatusAssignContainer assign;
    Feed([&](const char* t, size_t n) { return assign.LoadPriorities(t, n); }, "3,0,5,1,5,0,2\n4,0,0\n");
    // The cells after the key are ranks, and the result lists their 1-based positions by rising
    // rank, without zeros. For 0,5,1,5,0,2 rank 1 is at position 3, rank 2 at 6, and rank 5 at 2
    // and 4. A stable sort keeps 2 before 4.
    EXPECT_EQ(*assign.FindPriority(3), (std::vector<int32_t>{3, 6, 2, 4}));
    // A row of zeros still makes an entry, so the pointer is valid and the list empty.
    EXPECT_TRUE(assign.FindPriority(4)->empty());
    Feed([&](const char* t, size_t n) { return assign.LoadLevels(t, n); }, "1,1,5\n1,1,6\n13,1,7\n-1,1,8\n");
    // The later row of a key wins. Groups 13 and -1 are out of range and are not stored.
    EXPECT_EQ(assign.FindLevel(1, 1)->targets[0], 6);
    EXPECT_EQ(assign.FindLevel(13, 1), nullptr);
    EXPECT_EQ(assign.FindLevel(-1, 1), nullptr);
}

TEST(DailyTables, StampRewardsEndAtTheFirstEmptyPair) {
    CEverydayStampContainer stamps;
    Feed([&](const char* t, size_t n) { return stamps.Load(t, n); },
         "1,Card,2,3,lbl,0,7,0,0,x,0,0,1,1,y\n2,Card,0,0,lbl,0,0,5,5,z,1,1,1,1,w\n3,Card\n");
    // A reward is five cells, and the first two decide whether it exists. 0,7 counts because one
    // of them is set; the next block starts with 0,0 and ends the list, although it has later
    // values and a label.
    ASSERT_EQ(stamps.Find(1)->rewards.size(), 1u);
    EXPECT_EQ(stamps.Find(1)->rewards[0].b, 7);
    EXPECT_EQ(stamps.Find(1)->rewards[0].label, "x");
    // The first block is already empty, so the filled block behind it is not reached.
    EXPECT_TRUE(stamps.Find(2)->rewards.empty());
    EXPECT_TRUE(stamps.Find(3)->rewards.empty());

    CDailyDgnContainer dungeons;
    std::string row = "1,a,b,c";
    for (int column = 4; column <= 27; ++column) row += "," + std::to_string(column);
    row += ",one$Rtwo$R\n";
    Feed([&](const char* t, size_t n) { return dungeons.Load(t, n); }, row + row);
    ASSERT_EQ(dungeons.Rows().size(), 2u) << "every row is appended";
    EXPECT_EQ(dungeons.Rows().front().description, u"one\ntwo\n");
    // Cells 4 to 27 hold their own column number, so 6 means that values[1] is read from column 6.
    EXPECT_EQ(dungeons.Rows().front().values[1], 6);

    CItemChoiceContainer choice;
    Feed([&](const char* t, size_t n) { return choice.Load(t, n); }, "5,1,5000000000\n");
    // The price needs 64 bits; a 32-bit read would leave 705032704.
    EXPECT_EQ(choice.Find(5)->price, 5000000000LL);
}

TEST(TalewindTables, MarkersOpenSectionsAndLooksUseTheLowByte) {
    TalewindRewardTable rewards;
    Feed([&](const char* t, size_t n) { return LoadTalewindRewardTable(rewards, t, n); },
         "1,0,a\nTW first\n2,0,b\n2,0,dup\nxTWx\n3,0,c\ntw lower\n4,0,d\n");
    // Lines containing TW in capitals are markers. Rows before and after the first marker both
    // belong to section 0, the second marker opens section 1, and the lower-case line opens none,
    // so id 4 is still in section 1.
    EXPECT_EQ(GetTalewindRewardLabel(rewards, 0, 1), "a");
    EXPECT_EQ(GetTalewindRewardLabel(rewards, 0, 2), "b") << "the earlier entry of an id stays";
    EXPECT_EQ(GetTalewindRewardLabel(rewards, 1, 3), "c");
    EXPECT_EQ(GetTalewindRewardLabel(rewards, 1, 4), "d");
    EXPECT_EQ(FindTalewindReward(rewards, 8, 1), nullptr);

    TalewindRewardExpTable exp;
    Feed([&](const char* t, size_t n) { return LoadTalewindRewardExpTable(exp, t, n); }, "9,90\n10,100\n10,999\n");
    // The answer is the value in the row of the next level: level 9 reads the row of level 10. The
    // second row for 10 is ignored, and level 10 gives 0 because there is no row for 11.
    EXPECT_EQ(GetTalewindNextExp(exp, 9), 100);
    EXPECT_EQ(GetTalewindNextExp(exp, 10), 0);

    ExLooksTable looks;
    Feed([&](const char* t, size_t n) { return LoadExLooksTable(looks, t, n); }, "1,2,300,a,b\n4,0,1,x,y\n-1,0,1,x,y\n");
    // The third key is cut to 8 bits when stored: 300 - 256 = 44.
    EXPECT_EQ(FindExLooks(looks, 1, 2, 44).look1, "a");
    EXPECT_EQ(FindExLooks(looks, 1, 3, 44).look1, "");
    // The rows with first key 4 and -1 must not end up under another key. A miss returns an empty
    // record, not null.
    EXPECT_EQ(FindExLooks(looks, 0, 0, 1).look1, "");
}

TEST(WarOrderTables, BlocksSwapTheirFirstTwoColumns) {
    CWarOrderInfoContainer orders;
    std::string row = "1,Name,Text";
    for (int column = 3; column < 70; ++column) row += "," + std::string(column == 17 ? "1" : column == 18 ? "2005" : "0");
    Feed([&](const char* t, size_t n) { return orders.Load(t, n); }, row + "\n" + "1,Later\n");
    const WarOrderInfo* w = orders.Find(1);
    // The short second row with id 1 does not replace the first.
    EXPECT_EQ(w->name, u"Name");
    // Column 17 holds the group and column 18 the parameter id, the reverse of their order in the
    // block.
    EXPECT_EQ(w->blocks[0].paramId, 2005);
    EXPECT_EQ(w->blocks[0].group, 1);
    EXPECT_EQ(w->listB[9], 0);
    EXPECT_EQ(w->lastValue, 0);

    CWarOrderParamContainer params;
    Feed([&](const char* t, size_t n) { return params.Load(t, n); }, "3,1,2,3,4,5,6,7,8,9,10,11,t,13,14,99,99\n");
    // The reserved fields are -1 whatever the row holds; the two 99 cells at its end do not reach
    // them.
    EXPECT_EQ(params.Find(3)->reserved1, -1);
    EXPECT_EQ(params.Find(3)->reserved4, -1);
    EXPECT_EQ(params.Find(3)->value14, 14);

    CSyncContainer sync;
    Feed([&](const char* t, size_t n) { return sync.Load(t, n); }, "1,30\n1,40\n");
    EXPECT_EQ(sync.Find(1)->syncLevel, 40);
    // The level a window shows: the sync row's level once the own level
    // reaches it, the own level otherwise.
    const struct {
        int32_t syncId, level, shown;
        bool capped;
    } cases[] = {{1, 50, 40, true}, {1, 40, 40, true}, {1, 39, 39, false}, {2, 50, 50, false},
                 {0, 50, 50, false}, {-1, 50, 50, false}};
    for (const auto& c : cases) {
        const SyncedLevel shown = sync.CapLevel(c.syncId, c.level);
        EXPECT_EQ(shown.level, c.shown) << c.syncId << " at " << c.level;
        EXPECT_EQ(shown.capped, c.capped) << c.syncId << " at " << c.level;
    }
}

TEST(CharaStateTable, RowsKeysEffectsAndLookups) {
    const auto& table = GetCharaStateTable();
    ASSERT_EQ(table.size(), 323u);
    // Finds the text key of the row whose mask is exactly this one bit, or gives "absent", so gaps
    // in the table can be checked like any other entry.
    auto key = [&](int32_t group, int bit) {
        for (const CharaStateRow& row : table) {
            if (row.Group == group && row.Mask == (1u << bit)) return row.TextKey;
        }
        return std::string("absent");
    };
    EXPECT_EQ(key(0, 22), "GAME_STATE_20");
    EXPECT_EQ(key(1, 30), "GAME_STATE_62");
    EXPECT_EQ(key(5, 7), "GAME_STATE_167");
    EXPECT_EQ(key(5, 31), "GAME_STATE_189");
    EXPECT_EQ(key(6, 14), "GAME_STATE_199");
    EXPECT_EQ(key(6, 31), "GAME_STATE_216");
    EXPECT_EQ(key(8, 31), "GAME_STATE_282");
    EXPECT_EQ(key(9, 31), "GAME_STATE_313");
    EXPECT_EQ(key(10, 17), "GAME_STATE_331");
    EXPECT_EQ(key(10, 18), "absent");
    EXPECT_EQ(key(0, 24), "absent");

    EXPECT_EQ(GetCharaStateEffect(0, 0, 1, 0, 0, 0), 6006);
    EXPECT_EQ(GetCharaStateEffect(0, 0, 1, 1, 0, 0), 0) << "suppressed";
    // Here a mask of two bits does match, because a row holds exactly that combination; masks are
    // compared as a whole and not bit by bit.
    EXPECT_EQ(GetCharaStateEffect(17, 4, 8 | 2, 0, 0, 0), 6023);
    EXPECT_EQ(GetCharaStateEffect(0, 0, 3, 0, 0, 0), 0) << "two bits match no row";
    EXPECT_FLOAT_EQ(GetCharaStateColour(6, 1u << 3).rgba[1], 0.2882f);
    // For 3, which matched no effect row above, the colour has alpha 0, while the show default and
    // the list value are 1.
    EXPECT_EQ(GetCharaStateColour(0, 3).rgba[3], 0.0f);
    EXPECT_EQ(GetCharaStateShowDefault(0, 3), 1);
    EXPECT_EQ(GetCharaStateListValue(0, 3), 1);
    EXPECT_EQ(GetCharaStateListValue(0, 1), 0);

    const std::string skill = "5,6,0,4321,1\n";
    // This fills the shared instance and not a local one, so the row remains for tests that run
    // later in the same process.
    CAnotherTransSkillContainer::Instance().Load(skill.data(), skill.size());
    // The effect for this state is value3 of the transform skill row found by the last two
    // arguments; without such a row it is 0.
    EXPECT_EQ(GetCharaStateEffect(0, 8, 0x4000000, 0, 5, 6), 4321);
    EXPECT_EQ(GetCharaStateEffect(0, 8, 0x4000000, 0, 5, 7), 0);
}

TEST(CharaStateTable, TextsComeFromTheTextTableOnceResolved) {
    // Must run before texts are resolved anywhere in the process. Loading the strings is not
    // enough: ResolveCharaStateTexts has to follow to fill the rows.
    EXPECT_TRUE(GetCharaStateText(1, 1u << 30).empty());
    const std::string strings = "GAME_STATE_62,\"Shared\"\nGAME_STATE_166,\"Other\"\n";
    ASSERT_TRUE(GetTextTable().Load(reinterpret_cast<const uint8_t*>(strings.data()), strings.size()));
    ResolveCharaStateTexts();
    EXPECT_EQ(GetCharaStateText(1, 1u << 30), u"Shared");
    // Several rows can use one text key, so a single string serves groups 1, 5 and 6.
    EXPECT_EQ(GetCharaStateText(5, 1u << 21), u"Shared");
    EXPECT_EQ(GetCharaStateText(6, 1u << 13), u"Shared");
    EXPECT_EQ(GetCharaStateText(9, 1u << 6), u"Other");
    // The text table is shared by the whole process; clearing it keeps these strings out of other
    // tests.
    GetTextTable().Clear();
}

}  // namespace
