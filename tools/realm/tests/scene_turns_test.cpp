// Scene turns: the list of scenes one realm run plays, a turn per map entry
// from the scripted map change on.
#include <gtest/gtest.h>

#include <string>

#include "tools/realm/scene_turns.h"

namespace {

using realm::SceneTurn;
using realm::SceneTurns;

TEST(SceneTurnsTest, EachTurnIsGivenOnceAtItsMapEntry) {
    auto turns = SceneTurns::Parse("card-select=1/dem-parts=1,dem-cost=1/material-scene=4");
    ASSERT_TRUE(turns.has_value());
    EXPECT_EQ(turns->Count(), 3u);
    // The first entry (before the scripted map change) plays nothing.
    EXPECT_FALSE(turns->Due(0).has_value());
    EXPECT_FALSE(turns->Due(1).has_value());
    auto first = turns->Due(2);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->first, 0u);
    EXPECT_EQ(first->second, (SceneTurn{{"card-select", "1"}}));
    // Asked again on the same entry, the turn is not given a second time.
    EXPECT_FALSE(turns->Due(2).has_value());
    auto second = turns->Due(3);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->first, 1u);
    EXPECT_EQ(second->second, (SceneTurn{{"dem-parts", "1"}, {"dem-cost", "1"}}));
    auto third = turns->Due(4);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->second, (SceneTurn{{"material-scene", "4"}}));
    // Past the last turn nothing more comes.
    EXPECT_FALSE(turns->Due(5).has_value());
}

// A plain turn is the field without a scene; the scenes of the other
// families take turns as the card family's do.
TEST(SceneTurnsTest, APlainTurnSetsNoSceneOption) {
    auto turns = SceneTurns::Parse("job-switch=1/none/cash-shop=1,hair-try-on=1");
    ASSERT_TRUE(turns.has_value());
    ASSERT_EQ(turns->Count(), 3u);
    EXPECT_EQ(turns->Due(2)->second, (SceneTurn{{"job-switch", "1"}}));
    auto plain = turns->Due(3);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->first, 1u);
    EXPECT_TRUE(plain->second.empty());
    EXPECT_EQ(turns->Due(4)->second, (SceneTurn{{"cash-shop", "1"}, {"hair-try-on", "1"}}));
}

TEST(SceneTurnsTest, AMalformedListIsRefused) {
    for (const std::string list : {"", "card-select", "card-select=", "=1", "card-select=1//card-holder=1",
                                   "card-select=1,", "card-select=1/user=x", "card-select=1/trace=1", "none=1",
                                   "none,card-select=1", "card-select=1/nothing"}) {
        EXPECT_FALSE(SceneTurns::Parse(list).has_value()) << list;
    }
}

}  // namespace
