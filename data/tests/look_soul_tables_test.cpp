/*
 * Checks the lookups of the hair, face, soul and gimmick tables on rows made for their edge cases.
 * Several share the same habits: narrow columns cut large numbers, missing columns read as 0, and
 * rows with an unusable id are dropped. Each test fills its own containers, and only the hair
 * table is loaded twice.
 */
#include "data/look_soul_tables.h"

#include <gtest/gtest.h>

#include <string>
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

TEST(LookTables, HairRulesAndFaceLookups) {
    CHairInfoContainer hair;
    Feed([&](const char* t, size_t n) { return hair.Load(t, n); },
         "500,0,1,1,0,a,b\n500,2,2,2,-1,c,d\n501,0,3,3,0,e,f\n502,1,3,3,0,g,h\n");
    // Item 500 has a second row with 2 in the second column, and that row allows 1. Item 501 has
    // only a 0 there and does not.
    EXPECT_TRUE(hair.IsAllowed(500, 1));
    EXPECT_FALSE(hair.IsAllowed(501, 1));
    EXPECT_TRUE(hair.Find(999).empty());
    EXPECT_EQ(hair.FindStyle(2, 2, -1), nullptr) << "an entry that is not selectable is never found";
    // The last argument selects by the second column, and -1 accepts any value. Items 501 and 502
    // share style (3, 3), so -1 gives the first one and 1 gives 502.
    EXPECT_EQ(hair.FindStyle(3, 3, -1)->itemId, 501);
    EXPECT_EQ(hair.FindStyle(3, 3, 1)->itemId, 502);
    Feed([&](const char* t, size_t n) { return hair.Load(t, n); }, "600,0,1,1,0\n");
    EXPECT_TRUE(hair.Find(500).empty()) << "a new load replaces the table";

    CFaceChangeContainer faces;
    Feed([&](const char* t, size_t n) { return faces.Load(t, n, 932); }, "1,70000,12,1,a\n2,5,12,0,b\n0,6,1,0,c\n");
    // The item id is kept in 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(faces.Find(4464)->id, 1);
    // Both rows use model 12. The base entry is the one with 0 in the fourth column, not the first
    // in the file.
    EXPECT_EQ(faces.FindBaseByModel(12)->id, 2);
    EXPECT_EQ(faces.Find(6), nullptr);
    CFaceTypeContainer types;
    Feed([&](const char* t, size_t n) { return types.Load(t, n); }, "3,,7\n");
    EXPECT_EQ(types.Find(3)->modelCode, "");
}

TEST(SoulTable, KeysAndSlots) {
    CHartTransContainer souls;
    // In the last row each column from 2 on holds its own number minus 1, so a value tells where
    // it came from: 18 was read from column 19.
    Feed([&](const char* t, size_t n) { return souls.Load(t, n); },
         "15,2,1,2,3,70000\n-1,0,9\n1,1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19\n");
    const HartTransRecord* h = souls.Find(2, 15);
    ASSERT_NE(h, nullptr);
    // Kind 1 with id 1015 reaches the same record as kind 2 with id 15.
    EXPECT_EQ(souls.Find(1, 1015), h);
    // Slots are 16 bits wide, so 70000 is stored as 4464. The row ends there, and values[3] reads
    // 0.
    EXPECT_EQ(h->block.slots[1], 4464);
    EXPECT_EQ(h->block.values[3], 0);
    EXPECT_EQ(souls.Find(0, -1), nullptr);
    const SoulStatusBlock& b = souls.Find(1, 1)->block;
    EXPECT_EQ(b.values[3], 18);
    EXPECT_EQ(b.slots[9], 11) << "slot 9 comes from column 12";
    EXPECT_EQ(b.slots[25], 17);
}

TEST(GimmickTable, PlacementsAndMarkerFallback) {
    CGimmickContainer gimmicks;
    std::string row = "1,Beacon";
    for (int column = 2; column <= 68; ++column) {
        // Columns 24 and 25 hold the marker position of side 0. A -1 means that a place is not
        // used, while 0 is a valid position.
        const char* v = column == 24 ? "10" : column == 25 ? "20" : column == 56 ? "-1" : column == 3 ? "-1" : "0";
        row += std::string(",") + v;
    }
    Feed([&](const char* t, size_t n) { return gimmicks.Load(t, n); }, row + "\n2,Bare\n0,Skipped\n");
    EXPECT_EQ(gimmicks.GetMarker(1, 1, 0).x, 10) << "side 1 falls back to side 0";
    EXPECT_EQ(gimmicks.GetMarker(1, 1, 0).y, 20);
    EXPECT_EQ(gimmicks.GetMarker(1, 2, 0).x, -1);
    EXPECT_EQ(gimmicks.Find(1)->placements[0][0].cellX, -1);
    EXPECT_EQ(gimmicks.GetMarker(2, 0, 0).x, 0) << "missing columns read 0 and count";
    EXPECT_EQ(gimmicks.Find(0), nullptr);
}

}  // namespace
