// The shortcut menu table: rows, sub-menus, refused references, action
// locations, marks and the blink.
#include "ui/framework/shortcut_menu_data.h"

#include <gtest/gtest.h>

#include <string>

#include "services/game_entry_state.h"

namespace {

using Entries = std::vector<ShortcutMenuEntry>;

class ShortcutMenuDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetGameEntryState() = GameEntryState{};
        GetGameEntryState().entryModeFlag = 1;  // action 46 stays unmarked unless a test says so
        data.Reset();
    }
    void TearDown() override { GetGameEntryState() = GameEntryState{}; }
    bool Load(const std::string& text) { return data.Load(text.data(), text.size()); }
    ShortcutMenuData data;
};

TEST_F(ShortcutMenuDataTest, RowsAndSubMenusAreReadWithTheirEntries) {
    ASSERT_TRUE(Load("# comment\r\nA,1,2,S1\r\nB,12,,7\r\nS1,5,S,6\r\nS1,5,6\r\nC,S\r\n"));
    ASSERT_EQ(data.Rows().size(), 3u);
    EXPECT_EQ(data.Rows()[0], (Entries{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(data.Rows()[1], (Entries{{0, 11}}));  // entries after the first empty field are ignored
    EXPECT_EQ(data.Rows()[2], (Entries{{0, -1}}));  // "S" alone is an action
    ASSERT_NE(data.SubMenu(0), nullptr);
    EXPECT_EQ(*data.SubMenu(0), (Entries{{0, 4}, {0, 5}}));  // the second definition replaces the first
    EXPECT_EQ(data.SubMenu(1), nullptr);
}

TEST_F(ShortcutMenuDataTest, ReferencesToMissingOrLoopingSubMenusAreDropped) {
    ASSERT_TRUE(Load("A,1,S9,S1,S3\nS1,2,S2\nS2,3,S1\nS3,4,S3\n"));
    // The row keeps its good references; S9 names nothing.
    EXPECT_EQ(data.Rows()[0], (Entries{{0, 0}, {1, 0}, {1, 2}}));
    // S1 -> S2 -> S1 loses one edge, so no loop is left; S3 may not name itself.
    EXPECT_EQ(*data.SubMenu(0), (Entries{{0, 1}}));
    EXPECT_EQ(*data.SubMenu(1), (Entries{{0, 2}, {1, 0}}));
    EXPECT_EQ(*data.SubMenu(2), (Entries{{0, 3}}));
}

TEST_F(ShortcutMenuDataTest, EmptyTextIsRefusedAndTheTableStays) {
    ASSERT_TRUE(Load("A,1\n"));
    EXPECT_FALSE(Load("\r\n\r\n"));
    EXPECT_FALSE(Load("# only a comment\n"));
    EXPECT_EQ(data.Rows().size(), 1u);
}

TEST_F(ShortcutMenuDataTest, AnActionIsLocatedAtItsFirstPlaceAndMarksOnlyThatRow) {
    ASSERT_TRUE(Load("A,1,S1\nB,3,4\nC,3\nS1,3\n"));
    const ShortcutMenuLocation* three = data.FindLocation(2);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->row, 0);
    EXPECT_EQ(three->subMenu, 0);
    EXPECT_EQ(data.GetMark(2), -1);

    data.SetMark(2, 0);
    EXPECT_EQ(data.rowMask, 0x1u);
    EXPECT_EQ(data.actionMask, uint64_t{1} << 2);
    EXPECT_TRUE(data.IsSubMenuMarked(0));
    EXPECT_TRUE(data.IsEntryMarked({1, 0}));

    // Two marked actions in row 0: clearing one leaves the row marked.
    data.SetMark(0, 0);
    data.SetMark(2, -1);
    EXPECT_EQ(data.rowMask, 0x1u);
    data.SetMark(0, -1);
    EXPECT_EQ(data.rowMask, 0x0u);
    EXPECT_EQ(data.actionMask, 0u);
}

TEST_F(ShortcutMenuDataTest, TheEntryModeActionIsMarkedAndBlinksWhileModeAndValueAreZero) {
    GetGameEntryState().entryModeFlag = 0;
    ASSERT_TRUE(Load("A,1\nB,47\n"));
    EXPECT_EQ(data.GetMark(ShortcutMenuData::kEntryModeAction), 0);
    EXPECT_EQ(data.rowMask, 0x2u);
    ASSERT_NE(data.blinkClock, 0u);

    const uint32_t start = data.blinkClock;
    data.UpdateBlink(start + 49);
    EXPECT_FLOAT_EQ(data.blinkOpacity, 1.0f);
    for (int32_t i = 1; i <= 9; ++i) data.UpdateBlink(start + 50 * static_cast<uint32_t>(i));
    EXPECT_FLOAT_EQ(data.blinkOpacity, 0.1f);
    EXPECT_FALSE(data.blinkFalling);
    data.UpdateBlink(start + 500);
    EXPECT_NEAR(data.blinkOpacity, 0.2f, 1e-6);

    GetGameEntryState().entryModeValue = 1;
    data.RefreshEntryMark();
    EXPECT_EQ(data.rowMask, 0u);
}

}  // namespace
