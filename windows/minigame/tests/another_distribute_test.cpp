// The experience distribution's rules: amounts within the pool, levels and
// progress before and after, the cut at the max level and the next-level
// fill.
#include <gtest/gtest.h>

#include "data/another_tables.h"
#include "windows/minigame/another_distribute.h"

namespace {

// Entry 7: skills 71, 72 and 73 reach level 1 at 100, 2 at 400 and 3 at 900.
constexpr char kDistributeExpRows[] =
    "7,71,1,100\n7,71,2,400\n7,71,3,900\n"
    "7,72,1,100\n7,72,2,400\n7,72,3,900\n"
    "7,73,1,100\n7,73,2,400\n7,73,3,900\n";

// Loads a small experience table for entry 7 and builds distributions from it, so the rules can be
// checked as plain arithmetic without a window.
class AnotherDistributeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size less one leaves out the literal's terminating null, which is not part of the
        // rows.
        ASSERT_TRUE(CAnotherSkillExpContainer::Instance().Load(kDistributeExpRows, sizeof kDistributeExpRows - 1));
    }
    void TearDown() override { CAnotherSkillExpContainer::Instance() = CAnotherSkillExpContainer{}; }
    // Entry 7 with its three skills at these experiences (max level 3).
    static AnotherDistribution Load(uint64_t exp0, uint64_t exp1 = 0, uint64_t exp2 = 0) {
        AnotherEntryRecord entry;
        entry.id = 7;
        const uint64_t exps[3] = {exp0, exp1, exp2};
        for (size_t k = 0; k < 3; ++k) {
            // The level is derived from the experience through the same table, so a slot cannot
            // contradict itself: 250 lies between 100 and 400 and gives level 1.
            AnotherSkillSlot& s = entry.skills[k];
            s.id = static_cast<int16_t>(71 + k);
            s.maxLevel = 3;
            s.experience = exps[k];
            s.level = AnotherSkillLevelFromExp(7, s.id, exps[k], 3);
        }
        AnotherDistribution d;
        d.Load(entry);
        // Works out levels and progress once with nothing given, so a test can read the "before"
        // values right after loading.
        d.UpdateGauges(0);
        return d;
    }
};

TEST_F(AnotherDistributeTest, AmountsStayWithinThePool) {
    AnotherDistribution d = Load(0);
    d.SetAmount(0, 600, 1000);
    d.SetAmount(1, 600, 1000);
    EXPECT_EQ(d.amounts[0], 600);
    EXPECT_EQ(d.amounts[1], 400) << "cut to what the first row left";
    EXPECT_EQ(d.Rest(1000), 0);
    d.SetAmount(2, 50, 1000);
    EXPECT_EQ(d.amounts[2], 0) << "the whole pool is given already";
    d.SetAmount(0, -5, 1000);
    EXPECT_EQ(d.amounts[0], 0) << "a negative amount counts as 0";
    // Taking back the first row's 600 does not raise the second row, which keeps the 400 it was
    // cut to earlier: 0 + 400 + 0.
    EXPECT_EQ(d.total, 400);
    EXPECT_TRUE(d.UpdateGauges(1000));
    d.ClearAmounts();
    EXPECT_FALSE(d.UpdateGauges(1000)) << "nothing to reset or distribute";
    EXPECT_EQ(d.Rest(1000), 1000);
}

TEST_F(AnotherDistributeTest, LevelsAndProgressBeforeAndAfter) {
    AnotherDistribution d = Load(250);
    EXPECT_EQ(d.recordLevels[0], 1);
    EXPECT_FLOAT_EQ(d.progressBefore[0], 0.5f) << "150 of the 300 from level 1 to 2";
    d.SetAmount(0, 200, 5000);
    d.UpdateGauges(5000);
    // 250 + 200 = 450, which is past the 400 of level 2 but short of the 900 of level 3.
    EXPECT_EQ(d.levels[0], 2);
    EXPECT_FLOAT_EQ(d.progressAfter[0], 0.1f) << "50 of the 500 from level 2 to 3";
    EXPECT_FLOAT_EQ(d.progressBefore[0], 0.5f) << "before stays";
}

TEST_F(AnotherDistributeTest, AnAmountPastTheMaxLevelIsCutToReachItExactly) {
    AnotherDistribution d = Load(500);
    d.SetAmount(0, 10'000, 50'000);
    // SetAmount limits by the pool alone, so 10'000 passes it. The cut to the max level happens
    // here: 900 - 500 = 400, and the total is brought into line.
    d.UpdateGauges(50'000);
    EXPECT_EQ(d.amounts[0], 400) << "900 is the max level's total";
    EXPECT_EQ(d.levels[0], 3);
    EXPECT_FLOAT_EQ(d.progressAfter[0], 1.0f);
    EXPECT_EQ(d.total, 400);

    // A skill whose experience is already past the max level's total takes
    // nothing (the cut would be negative).
    AnotherDistribution past = Load(1200);
    EXPECT_TRUE(past.AtMax(0));
    past.SetAmount(0, 50, 1000);
    EXPECT_FALSE(past.UpdateGauges(1000));
    EXPECT_EQ(past.amounts[0], 0);
    EXPECT_EQ(past.total, 0);
}

TEST_F(AnotherDistributeTest, NextLevelFillsWhatThePoolAllows) {
    AnotherDistribution d = Load(150);
    // Returns 0 when the level is reached, the missing experience when the pool is too small, and
    // -1 when there is no further level or no skill. The amount is counted from the recorded
    // experience and replaces the old one: 900 - 150 = 750, not 250 more on top.
    EXPECT_EQ(d.NextLevel(0, 10'000), 0);
    EXPECT_EQ(d.amounts[0], 250) << "to level 2 at 400";
    EXPECT_EQ(d.levels[0], 2);
    EXPECT_EQ(d.NextLevel(0, 10'000), 0);
    EXPECT_EQ(d.amounts[0], 750) << "on to level 3 at 900";
    EXPECT_EQ(d.NextLevel(0, 10'000), -1) << "no row past the max";
    EXPECT_EQ(d.amounts[0], 750);

    AnotherDistribution poor = Load(150, 0);
    // The second row takes 60 of the pool of 100, so 40 remain for a step that needs 400 - 150 =
    // 250. The 40 are given all the same and 250 - 40 = 210 is returned.
    poor.SetAmount(1, 60, 100);
    EXPECT_EQ(poor.NextLevel(0, 100), 210) << "250 needed, 40 left";
    EXPECT_EQ(poor.amounts[0], 40);
    EXPECT_EQ(poor.Rest(100), 0);
    EXPECT_EQ(poor.NextLevel(5, 100), -1) << "a row without a skill";
}

}  // namespace
