// Knight war and offense-defense war records through the game receive
// table: the war state with its header and rankings, the player's war
// orders and the windows they open, the bases, results and the monster
// guide; malformed lists are dropped with the session kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/field_map.h"
#include "protocol/knight_war.h"
#include "protocol/tests/message_fixture.h"
#include "protocol/war_orders.h"
#include "tools/realm/layout_records.h"
#include "windows/guide/monster_guide_list.h"
#include "windows/war/knight_war.h"
#include "windows/war/recapture_gauge_wnd.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_orders.h"

namespace {

using message_test::Texts;
using realm::ByteList;
using realm::LayoutRecord;
using realm::TextList;
using realm::U32List;

constexpr char kWarTexts[] =
    "GAME_CAPTURERECEPTIONWND_ERR-1,\"reception -1\"\n"
    "GAME_MONSTERGUIDEWND_NOWORLDMAP_ERR,\"no world map\"\n"
    "GAME_SMSG_OADWAR_RECOVER,\"recovered\"\n";

class WarMessagesTest : public message_test::MessageTest {
protected:
    WarMessagesTest() : MessageTest(kWarTexts) {}
    void SetUp() override {
        MessageTest::SetUp();
        ResetKnightWarState();
        ResetWarOrderData();
        ResetWarGaugeState();
        GetMonsterGuideList() = MonsterGuideList{};
        GetWorldMapWindow() = WorldMapWindow{};
    }
    void TearDown() override {
        ResetKnightWarState();
        ResetWarOrderData();
        ResetWarGaugeState();
        MessageTest::TearDown();
    }
    static std::vector<uint8_t> State(uint32_t mode, uint32_t last) {
        return LayoutRecord<KnightWarStateMsg>(mode, 11u, 12u, 13u, 14u, 21u, 22u, 23u, 24u, last);
    }
    static std::vector<uint8_t> Ranking(uint8_t order, TextList names) {
        U32List ids;
        for (size_t i = 0; i < names.size(); ++i) ids.push_back(static_cast<uint32_t>(100 + i));
        return LayoutRecord<KnightWarRankingMsg>(order, 9u, std::move(ids), std::move(names));
    }
};

TEST_F(WarMessagesTest, KnightWarStateKeepsHeaderValuesOfMinusOne) {
    KnightWarState& war = GetKnightWarState();
    ASSERT_EQ(Parse(LayoutRecord<KnightWarRegisterMsg>(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u)), 0);
    EXPECT_TRUE(war.registration.IsOpen());
    EXPECT_EQ(war.header, (std::array<uint32_t, 7>{1, 2, 3, 4, 5, 10, 11}));
    EXPECT_EQ(war.orderIds, (std::array<uint32_t, 4>{6, 7, 8, 9}));

    ASSERT_EQ(Parse(State(2u, 30u)), 0);
    EXPECT_EQ(war.header[0], 2u);
    EXPECT_EQ(war.scores, (std::array<uint32_t, 4>{11, 12, 13, 14}));
    EXPECT_EQ(war.orderIds, (std::array<uint32_t, 4>{21, 22, 23, 24}));
    EXPECT_TRUE(war.battle.IsOpen());
    ASSERT_EQ(Parse(State(0xFFFFFFFFu, 0xFFFFFFFFu)), 0);
    EXPECT_EQ(war.header[0], 2u) << "value 1 of -1 keeps the mode";
    EXPECT_EQ(war.header[5], 30u);

    EXPECT_EQ(Parse(LayoutRecord<KnightWarMarkMsg>(realm::U16List{5})), 0);
    EXPECT_EQ(war.state, 2);
    EXPECT_EQ(Parse(LayoutRecord<KnightWarMarkMsg>(realm::U16List{0})), 0);
    EXPECT_EQ(war.state, 0);
    EXPECT_TRUE(war.firstStateFlag) << "mode 2";
    war.state = 7;
    EXPECT_EQ(Parse(LayoutRecord<KnightWarMarkMsg>(realm::U16List{})), 0);
    EXPECT_EQ(war.state, 7) << "an empty mark list is dropped";

    EXPECT_EQ(Parse(LayoutRecord<KnightWarOrderValuesMsg>(1, 2)), 0);
    EXPECT_EQ(war.orderValues, (std::array<uint8_t, 2>{2, 1}));
    EXPECT_EQ(Parse(LayoutRecord<KnightWarScoreMsg>(5u, 6u, 7u, 8u)), 0);
    EXPECT_EQ(war.scores, (std::array<uint32_t, 4>{5, 6, 7, 8}));
}

TEST_F(WarMessagesTest, KnightWarRankingsAndResults) {
    KnightWarState& war = GetKnightWarState();
    ASSERT_EQ(Parse(Ranking(1, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})), 0);
    ASSERT_EQ(Parse(Ranking(1, {"x", "y", "z"})), 0);
    const KnightWarRanking& ranking = war.rankings[1];
    EXPECT_EQ(ranking.entries[2].name, u"z");
    EXPECT_EQ(ranking.entries[2].id, 102u);
    EXPECT_EQ(ranking.entries[3].id, 0u) << "the other seven entries are cleared";
    EXPECT_TRUE(ranking.entries[9].name.empty());
    EXPECT_TRUE(war.result.IsOpen());
    EXPECT_EQ(Parse(Ranking(4, {"q"})), 0);
    EXPECT_EQ(Parse(LayoutRecord<KnightWarRankingMsg>(2, 9u, U32List{1}, TextList{"p", "q"})), 0);
    EXPECT_TRUE(war.rankings[2].entries[0].name.empty()) << "names past the ids";

    ASSERT_EQ(Parse(LayoutRecord<KnightWarResultMsg>(1u, ByteList{1, 0}, U32List{50, 60, 70}, U32List{},
                                                     2u, 3u, 4u, 5u, 6u, 7u, 8u)),
              0);
    EXPECT_EQ(war.resultOrders.size(), 2u);
    EXPECT_EQ(war.resultOrders[1].second, 60u);
    EXPECT_EQ(war.resultTotals, (std::array<uint32_t, 2>{9, 18}));

    EXPECT_EQ(Parse(LayoutRecord<KnightWarMapMarkMsg>(3, 1, 1)), 0);
    EXPECT_EQ(war.markRefreshes, 1);
    EXPECT_TRUE(war.mapMarks.empty());
    EXPECT_EQ(Parse(LayoutRecord<KnightWarMapMarkMsg>(1, 4, 5)), 0);
    EXPECT_EQ(war.mapMarks.size(), 1u);
}

TEST_F(WarMessagesTest, OrderListFillsTheSlotsAndOpensTheWindows) {
    WarOrderData& data = GetWarOrderData();
    WarGaugeState& windows = GetWarGaugeState();
    EXPECT_EQ(Parse(LayoutRecord<WarOrderListMsg>(1, U32List{0, 0, 0, 0}, ByteList{0, 0, 0, 0}, ByteList{0, 0, 0, 0})),
              0);
    EXPECT_FALSE(windows.warOrderMiniOpen || windows.warOrderOpen || IsRecaptureGaugeOpen());
    EXPECT_EQ(data.slots[0].orderId, -1);

    EXPECT_EQ(Parse(LayoutRecord<WarOrderSingleMsg>(77u, 3)), 0);
    EXPECT_EQ(data.single, 1);
    EXPECT_EQ(data.slots[0].orderId, 77);
    EXPECT_EQ(data.slots[0].gauge, 3);
    EXPECT_EQ(data.slots[0].owner, 1);
    EXPECT_EQ(data.currentIndex, -1) << "not the current map";
    EXPECT_TRUE(windows.warOrderMiniOpen) << "the war order window shown last";

    const uint32_t defaultOrder = WarOrderData::kDefaultOrder;
    EXPECT_EQ(Parse(LayoutRecord<WarOrderListMsg>(0, U32List{5, defaultOrder, 6}, ByteList{1, 2, 3},
                                                  ByteList{4, 5, 6})),
              0);
    EXPECT_EQ(data.single, 0);
    EXPECT_EQ(data.slots[2].orderId, 6);
    EXPECT_EQ(data.slots[2].gauge, 3);
    EXPECT_EQ(data.slots[3].orderId, -1) << "a slot past the list stays empty";
    EXPECT_EQ(data.currentIndex, 1) << "flag 0 takes the default order's slot";

    EXPECT_EQ(Parse(LayoutRecord<WarOrderListMsg>(1, U32List{5, 6}, ByteList{1}, ByteList{1, 2})), 0);
    EXPECT_EQ(data.slots[0].orderId, 5) << "fewer name bytes than ids: dropped";

    EXPECT_EQ(Parse(LayoutRecord<WarOrderSingleMsg>(0u, 0)), 0);
    EXPECT_EQ(data.slots[0].orderId, -1);
    EXPECT_FALSE(windows.warOrderMiniOpen) << "map 0 closes the windows";
}

TEST_F(WarMessagesTest, ReceptionResultsAndWarResults) {
    WarOrderData& data = GetWarOrderData();
    EXPECT_EQ(Parse(LayoutRecord<CaptureReceptionResultMsg>(static_cast<uint8_t>(-1))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"reception -1"}));
    EXPECT_FALSE(GetWarGaugeState().warOrderMiniOpen);
    EXPECT_EQ(Parse(LayoutRecord<CaptureReceptionResultMsg>(0)), 0);
    EXPECT_TRUE(GetWarGaugeState().warOrderMiniOpen) << "the war order window shown last opens";

    EXPECT_EQ(Parse(LayoutRecord<WarResultMsg>(3, 9, 20u, 30u, 40u, 1)), 0);
    EXPECT_TRUE(data.defenseResult.IsOpen());
    EXPECT_EQ(data.defenseResultMode, 1);
    EXPECT_EQ(data.resultPair, (std::array<uint32_t, 2>{40, 20}));
    EXPECT_EQ(data.resultState, 2);
    EXPECT_TRUE(data.captureReception.IsOpen());
    EXPECT_EQ(Parse(LayoutRecord<WarResultMsg>(2, 0, 0u, 0u, 0u, 0)), 0);
    EXPECT_TRUE(data.recoverResult.IsOpen());
    EXPECT_EQ(TakeChatTexts(), (Texts{u"recovered"}));

    EXPECT_EQ(Parse(LayoutRecord<WarTimerMsg>(0u)), 0);
    EXPECT_EQ(data.resultState, 2);
    EXPECT_EQ(Parse(LayoutRecord<WarTimerMsg>(60u)), 0);
    EXPECT_EQ(data.resultState, 1);
    EXPECT_EQ(data.timerSeconds, 60u);
}

TEST_F(WarMessagesTest, BasesOfTheCurrentMapAndOfOthers) {
    WarOrderData& data = GetWarOrderData();
    const auto list = LayoutRecord<WarBaseListMsg>(ByteList{1, 2}, U32List{10, 11}, ByteList{1, 1}, ByteList{2, 2},
                                                   ByteList{3, 3}, U32List{4, 4}, U32List{5, 5}, U32List{6, 6});
    ASSERT_EQ(Parse(list), 0);
    ASSERT_EQ(data.bases.size(), 2u);
    EXPECT_EQ(data.bases[11].values, (std::array<uint32_t, 3>{4, 5, 6}));
    EXPECT_EQ(Parse(LayoutRecord<WarBaseListMsg>(ByteList{0}, U32List{10}, ByteList{0}, ByteList{0}, ByteList{0},
                                                 U32List{0}, U32List{0}, U32List{0})),
              0);
    EXPECT_EQ(data.bases.count(10), 0u) << "kind 0 removes";

    const int32_t here = CFieldMap::Instance().GetCurrentMapId();
    const int32_t redraws = data.warOrderRedraws;
    EXPECT_EQ(Parse(LayoutRecord<WarBaseMsg>(1, 20u, 1, 2, 3, static_cast<uint32_t>(here + 1))), 0);
    EXPECT_EQ(data.bases.count(20), 0u);
    EXPECT_EQ(data.otherMapBases[static_cast<uint32_t>(here + 1)].count(20), 1u);
    EXPECT_EQ(data.warOrderRedraws, redraws) << "another map's base redraws nothing";
    EXPECT_EQ(Parse(LayoutRecord<WarBaseMsg>(1, 20u, 1, 2, 3, static_cast<uint32_t>(here))), 0);
    EXPECT_EQ(data.bases[20].bytes, (std::array<uint8_t, 3>{1, 2, 3}));

    EXPECT_EQ(Parse(LayoutRecord<WarBaseValuesMsg>(20u, 7, 8, 0u, 1, 1, 99u, 1, 1, 0u, 0, 0, 0u, 0, 0)), 0);
    EXPECT_EQ(data.bases[20].liveValue, 7);
    EXPECT_EQ(data.bases[20].liveByte, 8);
    EXPECT_EQ(data.bases.count(99), 0u) << "an unknown base is not created";
}

TEST_F(WarMessagesTest, MonsterGuideTakesIdsUntilTheFirstZero) {
    MonsterGuideList& guide = GetMonsterGuideList();
    ASSERT_EQ(Parse(LayoutRecord<MonsterGuideMsg>(U32List{5, 0, 6}, ByteList{1, 2, 3})), 0);
    ASSERT_EQ(guide.current.size(), 1u);
    EXPECT_EQ(guide.current[0].first, 5u);
    EXPECT_TRUE(GetWorldMapWindow().open);
    ASSERT_EQ(Parse(LayoutRecord<MonsterGuideMsg>(U32List{7}, ByteList{1})), 0);
    EXPECT_EQ(guide.last.size(), 1u);
    EXPECT_EQ(GetWorldMapWindow().fronts, 1);
    GetWorldMapWindow() = WorldMapWindow{};
    GetWorldMapWindow().canOpen = false;
    ASSERT_EQ(Parse(LayoutRecord<MonsterGuideMsg>(U32List{8}, ByteList{1})), 0);
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"no world map"}));
}

}  // namespace
