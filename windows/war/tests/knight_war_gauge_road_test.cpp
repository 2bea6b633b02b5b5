// The knight war gauges on their real road: the realm's army standing (7041)
// and world standing (7042) come through the game receive table; the
// military window opens with the points and the bonus lines, its two areas
// fold open with their buttons, and the world window replaces it with the
// world bonuses. Plus the shares, bars and bonus texts in tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "tools/knight_war_samples.h"
#include "tools/realm/knight_war_session.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "windows/war/knight_war_gauge.h"
#include "windows/war/knight_war_gauge_wnd.h"
#include "windows/war/tests/war_window_fixture.h"

namespace {

using game_peer_test::PollUntil;

class KnightWarGaugeRoadTest : public WarWindowRoadTest {
protected:
    void SetUp() override {
        GetKnightWarGauge() = KnightWarGauge{};
        const std::string worlds = "1,0,255,128,0,0\r\n2,1,0,128,255,0\r\n";
        ASSERT_TRUE(CWorldKWarInfoContainer::Instance().Load(worlds.data(), worlds.size()));
        OpenDesktopAndPeer(tools::KnightWarSampleTexts());
    }
    void TearDown() override {
        CloseMilitaryGageWnd();
        CloseWorldGageWnd();
        CloseDesktopAndPeer();
        ASSERT_TRUE(CWorldKWarInfoContainer::Instance().Load("99,0,0,0,0,0\r\n", 14));  // no war group of ours
        SetKWarGroupIds(0, 0, 0, 0);
        GetKnightWarGauge() = KnightWarGauge{};
    }
    void Send(const std::vector<uint8_t>& record) { ASSERT_TRUE(connection_.Peer().Send(record)); }
};

TEST_F(KnightWarGaugeRoadTest, TheArmyStandingFoldsOpenAndTheWorldStandingReplacesIt) {
    for (const std::vector<uint8_t>& r : realm::KnightWarSession::MilitaryGaugeRecords()) Send(r);
    ASSERT_TRUE(PollUntil([] { return IsMilitaryGageWndOpen(); }));
    CMilitaryGageWnd& w = CMilitaryGageWnd::Instance();
    const KnightWarGauge& g = GetKnightWarGauge();
    EXPECT_EQ(g.group, 1);
    EXPECT_EQ(g.world1, 2) << "H";
    EXPECT_EQ(g.world2, 1) << "G";
    int32_t sum = 0;
    for (const int32_t s : g.shares) sum += s;
    EXPECT_EQ(sum, kKnightWarShareWhole) << "the rest went to the east";
    EXPECT_EQ(w.PointText(), u"36 / 48");
    EXPECT_EQ(w.ArmyLine(0, 0), u"Attack +5%");
    EXPECT_EQ(w.ArmyLine(0, 1), u"Speed +5%");
    EXPECT_EQ(w.ArmyLine(0, 2), u"");
    EXPECT_EQ(w.ExerciseLine(0, 0), u"Free repairs");
    EXPECT_FALSE(w.ArmyLineShown(1, 0)) << "the second set waits in the folded area";
    EXPECT_EQ(w.Height(), 252);

    // The bonus area: the second set (army bits 1 and 3) and the group's tip.
    desktop_.Hand().Click(test_hand::ControlById(w, CMilitaryGageWnd::kBonusButtonId));
    EXPECT_TRUE(w.ArmyLineShown(1, 1));
    EXPECT_FALSE(w.ArmyLineShown(1, 2));
    EXPECT_EQ(w.ArmyLine(1, 1), u"Healing +10%");
    EXPECT_EQ(w.Height(), 252 + 126) << "a second exercise set: the largest area";
    vanta::ToolTipRequest tip;
    ASSERT_EQ(w.GetToolTip(CMilitaryGageWnd::kGroupTipKey, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"East army");
    // The world area: both worlds' bonuses, 150 hundredths as 1.50.
    desktop_.Hand().Click(test_hand::ControlById(w, CMilitaryGageWnd::kWorldButtonId));
    EXPECT_EQ(w.WorldBonusLine(0, 0), u"Experience x1.25");
    EXPECT_EQ(w.WorldBonusLine(0, 1), u"Drops x1.10");
    EXPECT_EQ(w.WorldBonusLine(1, 0), u"Experience x1.50");
    EXPECT_TRUE(w.WorldBonusShown(1, 0));
    EXPECT_FALSE(w.NextWorldShown());
    EXPECT_EQ(w.Height(), 252 + 126 + 128);
    ASSERT_EQ(w.GetToolTip(CMilitaryGageWnd::kWorld1TipKey, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Corvale") << "world 2's record: index 1";
    EXPECT_EQ(w.OnCommand(1), 0);  // no button sends a command: the window's rule for one, sent here

    // The world standing closes the army standing.
    for (const std::vector<uint8_t>& r : realm::KnightWarSession::WorldGaugeRecords()) Send(r);
    ASSERT_TRUE(PollUntil([] { return IsWorldGageWndOpen(); }));
    EXPECT_FALSE(IsMilitaryGageWndOpen());
    EXPECT_EQ(CWorldGageWnd::Instance().BonusLine(0), u"Experience x1.20");
    EXPECT_EQ(CWorldGageWnd::Instance().BonusLine(1), u"Drops x1.05");
    EXPECT_EQ(GetKWarGroupId(3), 4);
    ASSERT_EQ(CWorldGageWnd::Instance().GetToolTip(0, &tip, 0), 1);
    EXPECT_EQ(std::u16string(tip.text), u"Brimsa");
    OpenMilitaryGageWnd();
    EXPECT_FALSE(IsWorldGageWndOpen()) << "and the reverse";
}

TEST(KnightWarGaugeRules, SharesBarsAndTexts) {
    struct Share {
        std::vector<uint32_t> points;
        int32_t group;
        std::array<int32_t, 4> shares;
    };
    for (const Share& s : {Share{{1, 1, 1, 0}, 2, {3333, 3334, 3333, 0}}, Share{{1, 1, 1, 0}, 0, {3333, 3333, 3333, 0}},
                           Share{{0, 0, 0, 0}, 1, {0, 0, 0, 0}}, Share{{5, 0, 0, 0}, 3, {10000, 0, 0, 0}},
                           Share{{1, 2}, 1, {3334, 6666, 0, 0}}}) {
        EXPECT_EQ(KnightWarShares(s.points, s.group), s.shares) << s.group;
    }
    // Every bar at least its minimum; all zero: four equal bars.
    const std::array<KnightWarBar, 4> equal = KnightWarGaugeBars(256, 34, {0, 0, 0, 0});
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(equal[k].width, 34 + (256 - 136) / 4);
    EXPECT_EQ(equal[3].left, 3 * (34 + 30));
    const std::array<KnightWarBar, 4> bars = KnightWarGaugeBars(256, 34, {5000, 5000, 0, 0});
    EXPECT_EQ(bars[0].width, 34 + 60);
    EXPECT_EQ(bars[2].width, 34);
    EXPECT_EQ(bars[3].left, 94 + 94 + 34);
    for (const auto& [value, world] : {std::pair{12u, 2}, {5u, 0}, {0xFFFFFFFFu, -1}, {9u, 4}}) {
        EXPECT_EQ(KnightWarWorldNumber(value), world) << value;
    }
    const std::string texts = tools::KnightWarSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    EXPECT_EQ(KnightWarBonusLines(0b1010, "GAME_MILITARYGAGEWND_ARMYBONUS_"),
              (std::vector<std::u16string>{u"Defence +5%", u"Healing +10%"}));
    EXPECT_EQ(KnightWarBonusLines(0x1F, "GAME_MILITARYGAGEWND_ARMYBONUS_").size(), 4u) << "at most four lines";
    EXPECT_EQ(KnightWarWorldBonusText("GAME_MILITARYGAGEWND_WORLDBONUS_", 0, 150), u"Experience x1.50");
    GetTextTable().Clear();
}

}  // namespace
