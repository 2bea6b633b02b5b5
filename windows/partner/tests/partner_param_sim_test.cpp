// The partner catalogue's simulation: the status allotment's limits, the
// level edit's clamp, the status terms, the clamps with and without the
// transformation, type bonuses and the reliance step.
#include <gtest/gtest.h>

#include <string>

#include "data/partner_tables.h"
#include "windows/partner/partner_param_sim.h"

namespace {

// The steps build on each other: value 0 takes 100 points and leaves 220, so the pool starts at
// 320 with one point per step. Each later check starts from what the earlier ones left.
TEST(PartnerParamSim, TheAllotmentKeepsThePoolAndTheValuesInBounds) {
    PartnerStatusAllotment a;
    EXPECT_FALSE(a.DownEnabled(0));
    for (int i = 0; i < 120; ++i) a.Change(0, +1);
    EXPECT_EQ(a.Values()[0], 100);
    EXPECT_EQ(a.Pool(), 220);
    EXPECT_FALSE(a.UpEnabled(0)) << "a value at 100";
    a.Change(1, -1);
    EXPECT_EQ(a.Values()[1], 0) << "nothing below 0";
    // The 220 points run out part way: values 1 and 2 take 100 each, value 3 gets the last 20, and
    // values 4 and 5 get nothing.
    for (int k = 1; k < 6; ++k)
        for (int i = 0; i < 100; ++i) a.Change(k, +1);
    EXPECT_EQ(a.Pool(), 0);
    EXPECT_EQ(a.Values()[1] + a.Values()[2] + a.Values()[3], 220);
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(a.UpEnabled(k)) << "the pool is empty";
    // Text without a number and a level below 1 both give 1; a level above 110 gives 110.
    EXPECT_EQ(PartnerSimLevel(u"0"), 1);
    EXPECT_EQ(PartnerSimLevel(u"abc"), 1);
    EXPECT_EQ(PartnerSimLevel(u"999"), 110);
    EXPECT_EQ(PartnerSimLevel(u"42"), 42);
}

class PartnerParamSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Partner 7 at level 10: every S is 10 but S20/S21 (columns 10, 12)
        // 30 and S22/S23 (columns 15, 18) 500.
        std::string row = "10";
        // c is the column number and the level stands in column 0, so the row has 26 fields.
        for (int c = 1; c <= 25; ++c) row += c == 15 || c == 18 ? ",500" : c == 10 || c == 12 ? ",30" : ",10";
        ASSERT_TRUE(tables_.ParseLevelParams(7, row.data(), row.size()));
    }
    PartnerSimResult Run(std::array<int32_t, 6> status, bool transformed = false, int32_t reliance = 0) const {
        PartnerSimInput in;
        in.partnerId = 7;
        in.level = 10;
        in.status = status;
        in.transformed = transformed;
        in.reliance = reliance;
        return SimulatePartnerParams(in, tables_);
    }
    CPartnerParamContainer tables_;
};

TEST_F(PartnerParamSimTest, StatusTermsFollowTheTable) {
    const PartnerSimResult base = Run({});
    ASSERT_TRUE(base.computed);
    const PartnerSimResult strong = Run({100, 0, 0, 0, 0, 0});
    // params[n] holds X(n + 2), so index 2 is X4.
    EXPECT_EQ(strong.params[2], 10 + 328) << "X4: S4 + 100 + 2 x (14 + 100)";
    EXPECT_EQ(strong.params[3], 10 + 444) << "X5: S5 + 144 + 300";
    EXPECT_EQ(strong.params[4], 10 + 621) << "X6: S6 + 500 + 11 x 11";
    // Each division is cut to a whole number before the product: 15 / 10 gives 1, so the term is 1
    // and not 1.5.
    EXPECT_EQ(base.params[4], 10 + 1) << "X6 with no status: (15 / 10) x (10 / 10)";
    EXPECT_EQ(base.magicHit, 400) << "magic hit is capped at 400";
    PartnerSimInput other;
    other.partnerId = 8;
    EXPECT_FALSE(SimulatePartnerParams(other, tables_).computed) << "a partner whose file was not read";
}

TEST_F(PartnerParamSimTest, TheFormDecidesTheCapsOfParametersTenAndTwelve) {
    const PartnerSimResult usual = Run({0, 0, 100, 100, 0, 0});
    EXPECT_EQ(usual.params[10], 40);
    EXPECT_EQ(usual.params[12], 40);
    const PartnerSimResult transformed = Run({0, 0, 100, 100, 0, 0}, true);
    // The sum is 56, which the usual form would have held at 40.
    EXPECT_EQ(transformed.params[10], 30 + 1 - 25 + 50) << "S20 + P2 / 100 - (P2 / 2)^2 / 100 + P2 / 2, no cap";
    // Here a quarter of the status counts: 100 / 4 is 25, and 25 x 25 / 100 is cut to 6, so the
    // result is 50.
    EXPECT_EQ(transformed.params[12], 30 + 1 - 6 + 25);
}

TEST_F(PartnerParamSimTest, TypeBonusesAndRelianceChangeTheValues) {
    constexpr char kTypes[] = "0,0,1,0,5\r\n0,0,1,50,9\r\n";  // type 0, status 0, parameter 1 -> X2
    // The size leaves out the zero byte that ends the literal.
    ASSERT_TRUE(tables_.ParseTypeParams(kTypes, sizeof kTypes - 1));
    // The fourth column is the status value from which a row counts: 49 gets the 5, 60 gets the 9.
    // The rows do not add up, as params[0] below shows with 10 + 9.
    EXPECT_EQ(tables_.GetTypeParam(0, 0, 1, 49), 5);
    EXPECT_EQ(tables_.GetTypeParam(0, 0, 1, 60), 9);
    EXPECT_EQ(tables_.GetTypeParam(0, 0, 2, 60), 0);
    const PartnerSimResult bonus = Run({60, 0, 0, 0, 0, 0});
    EXPECT_EQ(bonus.params[0], 10 + 9);
    // Reliance 3: -10 % and +2 on output 2 (columns 2 and 20).
    std::string reliance = "3,0,-10";
    for (int c = 3; c <= 19; ++c) reliance += ",0";
    reliance += ",2\r\n";
    ASSERT_TRUE(tables_.ParseRelianceParams(reliance.data(), reliance.size()));
    // -190 / 100 truncates towards zero to -1, so 19 - 1 + 2 gives 20. The share is taken from 19,
    // the value with the type bonus already in it.
    EXPECT_EQ(Run({60, 0, 0, 0, 0, 0}, false, 3).params[0], 19 + (-10 * 19) / 100 + 2) << "the share truncated";
    EXPECT_FALSE(tables_.ParseRelianceParams("", 0)) << "an empty file keeps the table";
    EXPECT_NE(tables_.FindReliance(3), nullptr);
}

}  // namespace
