/*
 * Feeds small csv texts to four castle containers and looks the records up by key, covering
 * heading rows, repeated keys, narrowed numbers and empty cells.
 */
#include "data/castle_tables.h"

#include <gtest/gtest.h>

#include <string>
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

TEST(CastleTables, FoundationsFurnitureSeatsAndHeaven) {
    CFCastleFoundationContainer foundations;
    Feed([&](const char* t, size_t n) { return foundations.Load(t, n); },
         "number,map,name\n0,30000000,First,,,,,,,,,,,1,2\n1,30000000,Second\n");
    EXPECT_EQ(foundations.FindByNumber(0)->rowNumber, 0) << "a header row is row 0 with map 0";
    // Both data rows carry 30000000; the earlier one must be found.
    EXPECT_EQ(foundations.FindByNumber(30000000)->name, u"First");
    EXPECT_EQ(foundations.FindByNumber(30000000)->secondPartVariant, 2);

    CFurnitureContainer furniture;
    Feed([&](const char* t, size_t n) { return furniture.Load(t, n); },
         "0,None\n1,A,10,0,0,1.5,2.9\n2,B,10,0,0,0,-2.9,,,,,,,300\n3,C,0,0,0,0,9e99\n");
    EXPECT_EQ(furniture.Find(0), nullptr);
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    EXPECT_EQ(furniture.Find(1)->value6, 2);
    EXPECT_EQ(furniture.Find(2)->value6, -2);
    // The cell holds 300, of which the low byte remains: 300 - 256 = 44.
    EXPECT_EQ(furniture.Find(2)->flag13, 44);
    EXPECT_EQ(furniture.Find(3)->value6, INT32_MAX) << "an out-of-range number is held at the limit";

    CFurnitureRideContainer rides;
    Feed([&](const char* t, size_t n) { return rides.Load(t, n); }, "0,A,Seat a,,Ignored,B,Seat b\n");
    const FurnitureRideRecord* r = rides.Find(0);
    EXPECT_EQ(r->seatCodes[0], "A");
    // The second seat has an empty code, so its label "Ignored" must not be stored, yet the third
    // seat keeps its place.
    EXPECT_EQ(r->seatLabels[1], u"");
    EXPECT_EQ(r->seatLabels[2], u"Seat b");

    CHeavenContainer heaven;
    Feed([&](const char* t, size_t n) { return heaven.Load(t, n); }, "256,Rejected\n257,One\n");
    EXPECT_EQ(heaven.Find(257)->name, u"One");
    // The refused row 256 must not turn up under 0, its low byte.
    EXPECT_EQ(heaven.Find(0), nullptr);
}

}  // namespace
