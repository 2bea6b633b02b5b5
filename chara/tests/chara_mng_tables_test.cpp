// The character manager's own tables: the action grid, motion priorities,
// hats that show hair and the target-restriction lists.
#include <gtest/gtest.h>

#include <string>

#include "chara/chara_mng_tables.h"

namespace {

// Blanks and tabs are removed from the fields, both kinds of line end are accepted, and the last
// row counts without one. Lines starting with # and empty lines make no row. A null text gives no
// rows whatever its size says.
TEST(CharaMngTablesTest, TheGridReaderDropsBlanksCommentsAndEmptyLines) {
    const std::string text = "# header comment\r\n 1 , 2|3 \t,4\r\n\r\n\n#x,y\n5,6";
    const auto rows = ReadCsvGrid(text.data(), text.size());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1", "2|3", "4"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"5", "6"}));
    EXPECT_TRUE(ReadCsvGrid(nullptr, 5).empty());
}

// An entry is found by the row's first field, a column position and a choice among the tokens
// separated by | in that cell. The first line is the header: its fields are the keys FindColumn
// searches, and their number limits the width of the grid.
TEST(CharaMngTablesTest, ActionEntriesAreChosenByRowKeyColumnAndChoice) {
    CharaActionGrid grid;
    EXPECT_EQ(grid.Entry(0, 1, 0), nullptr) << "not loaded";
    EXPECT_EQ(grid.FindColumn(1), 0) << "not loaded answers column 0";
    const std::string text = "0,1,3,33\n7,111,113|114|115,\n8,121,,201 9|202\n7,999,999,999,extra\n";
    grid.Load(text.data(), text.size());
    EXPECT_EQ(grid.Columns(), 4);
    // The header counts as a row: one header and three data rows.
    EXPECT_EQ(grid.Rows(), 4);
    ASSERT_NE(grid.Entry(7, 2, 5), nullptr);
    EXPECT_EQ(*grid.Entry(7, 2, 5), "115") << "choice 5 of three tokens is the third";
    EXPECT_EQ(*grid.Entry(7, 2, 0), "113");
    // Choice -1 may answer any token, so the draw is repeated and only checked for being one of
    // the three.
    for (int i = 0; i < 20; ++i) {
        const std::string* any = grid.Entry(7, 2, -1);
        ASSERT_NE(any, nullptr);
        EXPECT_TRUE(*any == "113" || *any == "114" || *any == "115");
    }
    // Two rows have the key 7, and the later one holds 999 in this column.
    EXPECT_EQ(*grid.Entry(7, 1, 0), "111") << "the first row of a key wins";
    EXPECT_EQ(*grid.Entry(8, 3, 0), "2019") << "blanks go before the cell is split";
    EXPECT_EQ(*grid.Entry(8, 3, 1), "202");
    EXPECT_EQ(grid.Entry(8, 2, 0), nullptr) << "an empty cell";
    // The second row 7 has a fifth field, but the header has four, so position 4 does not exist.
    EXPECT_EQ(grid.Entry(7, 4, 0), nullptr) << "fields past the header's count are ignored";
    EXPECT_EQ(grid.Entry(9, 1, 0), nullptr) << "no such row";
    EXPECT_EQ(*grid.Entry(0, 3, 0), "33") << "a row key only the header carries finds the header";
    EXPECT_EQ(grid.FindColumn(33), 3);
    // Once a grid is loaded an unknown key answers -1, unlike the 0 given before loading.
    EXPECT_EQ(grid.FindColumn(34), -1);
    grid.Clear();
    EXPECT_EQ(grid.Entry(7, 2, 0), nullptr);
}

// The row's position, counted from 1, is the motion number, and the second field is its priority;
// the first field is not used as the number. A motion without a row counts as priority 0.
TEST(CharaMngTablesTest, MotionPrioritiesDefaultToZero) {
    CharaMngTables tables;
    EXPECT_TRUE(tables.IsMotionPriorityAtLeast(5, 6)) << "neither has a row";
    const std::string text = "x,3\nx,0\nx,-2\n";  // motions 1, 2 and 3
    tables.LoadMotionInfo(text.data(), text.size());
    EXPECT_TRUE(tables.IsMotionPriorityAtLeast(1, 2));
    // Motion 2 has 0 and motion 1 has 3, and 0 is not at least 3.
    EXPECT_FALSE(tables.IsMotionPriorityAtLeast(2, 1));
    EXPECT_TRUE(tables.IsMotionPriorityAtLeast(9, 2)) << "no row against priority 0";
    // The missing row counts as 0, which is at least -2.
    EXPECT_TRUE(tables.IsMotionPriorityAtLeast(9, 3)) << "no row against a negative priority";
    EXPECT_FALSE(tables.IsMotionPriorityAtLeast(9, 1));
    tables.LoadMotionInfo(nullptr, 0);
    EXPECT_TRUE(tables.IsMotionPriorityAtLeast(9, 1)) << "a reload replaces the list";
}

// A hat matches by its number alone. A target row matches on its first field and then on its other
// conditions, all of which must hold.
TEST(CharaMngTablesTest, HatHairAndTheTargetListsMatchTheirEntries) {
    CharaMngTables tables;
    const std::string hats = "12\n#15\n30\n";
    tables.LoadHatHair(hats.data(), hats.size());
    EXPECT_TRUE(tables.IsHatHair(12));
    EXPECT_TRUE(tables.IsHatHair(30));
    // The row for 15 starts with #, so it is a comment and not an entry.
    EXPECT_FALSE(tables.IsHatHair(15));
    const std::string marks = "100,0,0\n200,7,0\n300,7,8\n";
    tables.LoadMarkMonsterInfo(marks.data(), marks.size());
    EXPECT_TRUE(tables.MatchesMarkMonster(100, 1, 2)) << "0 allows any item";
    EXPECT_TRUE(tables.MatchesMarkMonster(200, 7, 99));
    EXPECT_FALSE(tables.MatchesMarkMonster(200, 6, 0));
    // The row 300,7,8 asks for both items: 7 fits, but 0 is not the required 8. A 0 means any item
    // only when it stands in the row.
    EXPECT_FALSE(tables.MatchesMarkMonster(300, 7, 0)) << "item B required";
    // Zeros in the question do not help when the monster has no row.
    EXPECT_FALSE(tables.MatchesMarkMonster(400, 0, 0));
    const std::string smarks = "100,55\n";
    tables.LoadSmarkMonsterInfo(smarks.data(), smarks.size());
    EXPECT_TRUE(tables.MatchesSmarkMonster(100, 55));
    EXPECT_FALSE(tables.MatchesSmarkMonster(100, 56));
    const std::string npcs = "5000,1,701\n";
    tables.LoadSmarkCombatNpc(npcs.data(), npcs.size());
    EXPECT_TRUE(tables.IsSmarkCombatNpc(5000));
    EXPECT_FALSE(tables.IsSmarkCombatNpc(5001));
    // Here the two further fields must match too, while IsSmarkCombatNpc looks at the first one
    // only.
    EXPECT_TRUE(tables.MatchesSmarkCombatNpc(5000, 1, 701));
    EXPECT_FALSE(tables.MatchesSmarkCombatNpc(5000, 0, 701));
}

}  // namespace
