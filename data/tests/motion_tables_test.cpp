/*
 * Checks how emotion, motion, wait motion and weapon visibility rows are numbered, sorted into
 * lists and found again. Emotions and motions also feed one shared palette, where ownership
 * decides the order. Lookups use either the number in a row or its icon id, and the two must not
 * be mixed up.
 */
#include "data/motion_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

TEST(MotionTables, EmotionListsAndTheLoopEmotion) {
    CEmotionContainer emotions;
    Feed([&](const char* t, size_t n) { return emotions.Load(t, n); },
         "1,11,Wave,5,/wave,,0\n2,12,Bow,6,/bow,,1\n3,13,Odd,7,/odd,,-5\n");
    EXPECT_EQ(emotions.FindByIconId(2, 13)->typeCode, -2) << "a negative kind goes to list 2";
    // No row has number 99: the load adds this entry itself after the three rows, which is why the
    // entry count below is 4.
    const MotionEntry* loop = emotions.FindByNumber(1, 99);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->seq, 3);
    EXPECT_EQ(loop->command, u"/*exemotion_loop");
    EXPECT_EQ(emotions.GetEntryCount(), 4);
    EXPECT_EQ(emotions.GetNumberOfIcon(11), 1);
    // Icon 12 is of kind 1 and gives its number 2; icon 11 is of kind 0 and gives -1, although
    // GetNumberOfIcon finds it.
    EXPECT_EQ(emotions.GetValue(12), 2);
    EXPECT_EQ(emotions.GetEmotionValue(12), 6);
    EXPECT_EQ(emotions.GetValue(11), -1);

    CEmotionContainer none;
    const std::string empty = "# nothing\n";
    EXPECT_FALSE(none.Load(empty.data(), empty.size()));
    EXPECT_EQ(none.GetEntryCount(), 0) << "no loop emotion without rows";
}

TEST(MotionTables, PaletteKeysPutOwnedEntriesFirst) {
    CEmotionContainer emotions;
    Feed([&](const char* t, size_t n) { return emotions.Load(t, n); },
         "1,11,Owned kind 0,0,/a,,0\n-1,12,Always,0,/b,,0\n3,13,Unowned kind 0,0,/c,,0\n4,14,Owned kind 1,0,/d,,1\n");
    CMotionContainer motions;
    Feed([&](const char* t, size_t n) { return motions.Load(t, n); }, "500,7,21,Owned motion,0,/m,,0\n501,8,22,Other,0,/n,,-1\n");
    const std::set<int32_t> owned = {1, 4, 7};
    EmotionPalette palette;
    emotions.AppendPaletteEntries(palette, [&](int32_t n) { return owned.count(n) != 0; });
    // Motion 21 ends up ahead of emotion 13 from the earlier call, so the palette is ordered by
    // key and not by the order of the calls.
    motions.AppendPaletteEntries(palette, [&](int32_t n) { return owned.count(n) != 0; });
    std::vector<int32_t> ids;
    for (const EmotionPaletteEntry& p : palette) ids.push_back(p.id);
    // Owned kind-1 emotions and the loop emotion after them, owned kind-0
    // emotions (number -1 counts as owned), owned motions, then the rest.
    EXPECT_EQ(ids, (std::vector<int32_t>{14, 99, 11, 12, 21, 13, 22}));
    EXPECT_EQ(motions.FindByIconId(22)->typeCode, -1);
    EXPECT_TRUE(motions.HasMotion(501));
    // 7 is the number in column 1 of the first motion; HasMotion expects the id in column 0, here
    // 500.
    EXPECT_FALSE(motions.HasMotion(7));
}

TEST(MotionTables, WaitMotionsAndWeaponVisibility) {
    CWaitMotionContainer waits;
    Feed([&](const char* t, size_t n) { return waits.Load(t, n); }, "5,1,0,1\n-1\n7,0,0,0,1\n");
    // Rows are numbered from 10000 in file order, and the -1 row uses up no number, so id 7 gets
    // 10001.
    EXPECT_EQ(waits.Find(10001)->id, 7);
    // The cells 1, 0, 1 become bits 0 and 2: 1 + 4 = 5.
    EXPECT_EQ(waits.Find(10000)->availability, 5);
    EXPECT_EQ(waits.Find(10002), nullptr);

    CWeaponVisibleContainer weapons;
    Feed([&](const char* t, size_t n) { return weapons.Load(t, n); }, "100,3,4\n100,9,9\n0,1\n");
    EXPECT_EQ(weapons.GetValue(100, 0), 3);
    // Indexes 0 and 1 both read the first value. The repeated row with 9,9 is ignored.
    EXPECT_EQ(weapons.GetValue(100, 1), 3);
    EXPECT_EQ(weapons.GetValue(100, 2), 4);
    EXPECT_EQ(weapons.GetValue(100, 35), -1);
    EXPECT_EQ(weapons.GetValue(101, 1), -1);
}

}  // namespace
