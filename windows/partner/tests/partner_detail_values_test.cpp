// The partner status window's shown values: the level sync's caps, the
// attack rows by attack type, a ride partner's dashes, the preview colours,
// the rank picture, the trust multiplier, the meal timer and the gauge.
#include <gtest/gtest.h>

#include <string>

#include "data/war_order_tables.h"
#include "windows/partner/partner_detail_values.h"

namespace {

// Gives each value a number that tells where it came from: status entry hN holds 10 + N, so h10 is
// 20 and h25 is 35, while the three V values are 1000, 200 and 100. A row that reads the wrong
// entry then shows the wrong number. Changing these figures means working out the expectations
// below again.
PartnerParams ValuesBlock(int32_t attackType) {
    PartnerParams p;
    p.level = 75;
    p.values = {1000, 200, 100};
    for (size_t i = 0; i < p.status.size(); ++i) p.status[i] = static_cast<int16_t>(10 + i);
    p.attackType = attackType;
    return p;
}

TEST(PartnerDetailValues, TheAttackRowsFollowTheAttackType) {
    struct Case {
        int32_t type;
        bool shown;
        int32_t attack, defence;
    };
    // Blow, slash and stab index the attack values h0..h2 and the defences h3..h5.
    const Case cases[] = {{1, true, 10, 13}, {2, true, 11, 14}, {3, true, 12, 15}, {0, false, 0, 0}, {-1, false, 0, 0}};
    for (const Case& c : cases) {
        // Types count from 1, so type t reads h(t - 1) for row 3 and h(t + 2) for row 4: type 2
        // gives h1 = 11 and h4 = 14. For 0 and -1 both rows must turn to dashes instead of
        // indexing outside the three entries.
        const auto rows = PartnerShownParams(ValuesBlock(c.type), nullptr, PartnerSyncCaps{}, false);
        EXPECT_EQ(!rows[3].dash, c.shown) << c.type;
        EXPECT_EQ(!rows[4].dash, c.shown) << c.type;
        if (c.shown) {
            EXPECT_EQ(rows[3].value, c.attack) << c.type;
            EXPECT_EQ(rows[4].value, c.defence) << c.type;
        }
    }
    const auto rows = PartnerShownParams(ValuesBlock(1), nullptr, PartnerSyncCaps{}, false);
    EXPECT_EQ(rows[0].value, 1000);
    // Rows don't simply follow the order of the status entries: 9 and 10 are crossed, and by row
    // 13 some entries have been skipped.
    EXPECT_EQ(rows[9].value, 20) << "row 9 is h10";
    EXPECT_EQ(rows[10].value, 19) << "row 10 is h9";
    EXPECT_EQ(rows[13].value, 27) << "row 13 is h17";
    EXPECT_EQ(rows[16].value, 35) << "row 16 is h25";
}

TEST(PartnerDetailValues, ALevelSyncCapsTheLevelAndColoursValuesAtTheirCaps) {
    SyncRecord row{};
    row.id = 1;
    row.syncLevel = 60;
    // The record starts zeroed, and -1 is what marks a column as having no cap, so the loop has to
    // run before the three real caps are set.
    for (int32_t& v : row.values) v = -1;
    // Index n of the record is column n + 2. The three caps are chosen to lie at, above and below
    // the shown values 1000, 17 and 18.
    row.values[0] = 1000;  // column 2: V0
    row.values[5] = 18;    // column 7: h7 (row 5 shows 17)
    row.values[6] = 17;    // column 8: h8 (row 6 shows 18)
    const PartnerSyncCaps caps = PartnerCapsOf(&row);
    // The level is replaced by its cap, 75 becoming 60, and takes the cap colour. Default caps
    // leave it at 75.
    EXPECT_EQ(PartnerShownLevel(ValuesBlock(1), caps), (PartnerShownValue{60, kPartnerCapColour, false}));
    EXPECT_EQ(PartnerShownLevel(ValuesBlock(1), PartnerSyncCaps{}), (PartnerShownValue{75, kPartnerTextColour, false}));
    const auto rows = PartnerShownParams(ValuesBlock(1), nullptr, caps, false);
    EXPECT_EQ(rows[0].colour, kPartnerCapColour) << "equal to its cap";
    EXPECT_EQ(rows[5].colour, kPartnerTextColour) << "one below its cap";
    EXPECT_EQ(rows[6].colour, kPartnerCapColour) << "above its cap";
    EXPECT_EQ(rows[1].colour, kPartnerTextColour) << "a cap of -1 never colours";
    EXPECT_EQ(PartnerCapsOf(nullptr).level, -1);
}

TEST(PartnerDetailValues, APreviewColoursWhatRisesAndARidePartnerShowsDashes) {
    const PartnerParams confirmed = ValuesBlock(2);
    PartnerParams preview = confirmed;
    preview.values[0] = 1100;
    // Entry h7 feeds row 5, so this drops that row from 17 to 5. The preview's number is shown
    // either way, but just a rise changes the colour.
    preview.status[7] = 5;  // lower than confirmed
    const auto rows = PartnerShownParams(confirmed, &preview, PartnerSyncCaps{}, false);
    EXPECT_EQ(rows[0], (PartnerShownValue{1100, kPartnerRaisedColour, false}));
    EXPECT_EQ(rows[5], (PartnerShownValue{5, kPartnerTextColour, false}));
    EXPECT_EQ(rows[2], (PartnerShownValue{100, kPartnerTextColour, false}));
    const auto ride = PartnerShownParams(confirmed, nullptr, PartnerSyncCaps{}, true);
    EXPECT_TRUE(ride[1].dash);
    EXPECT_TRUE(ride[2].dash);
    EXPECT_EQ(ride[1].colour, kPartnerGreyColour);
    EXPECT_FALSE(ride[0].dash);
}

TEST(PartnerDetailValues, RankPictures) {
    struct Case {
        int32_t rank;
        PartnerRankPicture picture;
    };
    // Ten steps make one group and the tenth step still belongs to it, so 20 is {1, 10} and 23 is
    // {2, 3}. Rank 0 gives the same picture as rank 10.
    const Case cases[] = {{0, {0, 10}},  {1, {0, 1}},   {9, {0, 9}},   {10, {0, 10}},
                          {11, {1, 1}},  {20, {1, 10}}, {23, {2, 3}},  {110, {10, 10}}};
    for (const Case& c : cases) EXPECT_EQ(PartnerRankPictureOf(c.rank), c.picture) << c.rank;
}

TEST(PartnerDetailValues, TrustMultiplierMealTimerAndGauge) {
    // The number is in hundredths, 125 reading as 1.25; zero and negative input fall back to 1.00.
    EXPECT_EQ(PartnerTrustMultiplierText(0), u"\u00D71.00");
    EXPECT_EQ(PartnerTrustMultiplierText(125), u"\u00D71.25");
    EXPECT_EQ(PartnerTrustMultiplierText(-5), u"\u00D71.00");
    struct Timer {
        int32_t left;
        // Clock readings in milliseconds, while left is in seconds. They are unsigned so that now
        // - arrived stays right across a wrap: 0x00000800 - 0xFFFFF000 is 0x1800, or 6144 ms,
        // which leaves 114 of the 120 seconds and rounds up to 2 minutes.
        uint32_t arrived, now;
        std::u16string text;
    };
    const Timer timers[] = {
        {61, 1000, 1000, u"00 : 02"},     // a rest of seconds adds a minute
        {0, 1000, 1000, u"-- : --"},      // none left
        {-1, 1000, 1000, u"-- : --"},     // no meal time
        {3600, 0, 0, u"01 : 00"},
        {3599, 0, 0, u"01 : 00"},         // 59 minutes 59 seconds round up to the hour
        {3700, 0, 100000, u"01 : 00"},    // 100 seconds later
        {90, 0, 95000, u"-- : --"},       // ran out
        {120, 0xFFFFF000u, 0x00000800u, u"00 : 02"},  // the clock wrapped: 6 s passed
    };
    for (const Timer& t : timers) EXPECT_EQ(PartnerMealTimerText(t.left, t.arrived, t.now), t.text) << t.left;
    EXPECT_EQ(PartnerTrustFillWidth(1000), 76);
    EXPECT_EQ(PartnerTrustFillWidth(5), 0);
    // A full gauge of 1000 is 76 wide and fractions are cut off: 640 * 76 / 1000 is 48.64, shown
    // as 48.
    EXPECT_EQ(PartnerTrustFillWidth(640), 48);
}

}  // namespace
