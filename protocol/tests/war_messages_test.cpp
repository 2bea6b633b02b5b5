// Knight war and offense-defense war records through the game receive
// table: the war status, registration, result and prize tables, the player's war
// orders and the windows they open, the bases, results and the monster
// guide; malformed lists are dropped with the session kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/misc_tables.h"
#include "field/field_map.h"
#include "game/group_battle_state.h"
#include "protocol/knight_war.h"
#include "protocol/tests/message_fixture.h"
#include "protocol/war_orders.h"
#include "tools/realm/layout_records.h"
#include "windows/guide/world_map.h"
#include "windows/guide/mini_map_state.h"
#include "windows/war/knight_war.h"
#include "windows/war/recapture_gauge_wnd.h"
#include "windows/war/war_gauge_windows.h"
#include "windows/war/war_orders.h"
#include "windows/war/war_result_windows.h"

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
    // The war data is process-wide, so each test starts from empty tables, orders and gauges,
    // whatever ran before it.
    void SetUp() override {
        MessageTest::SetUp();
        ResetKnightWarData();
        ClearKnightWarStatus();
        ResetWarOrderData();
        ResetWarGaugeState();
        GetRecaptureGauges() = RecaptureGaugeState{};
    }
    void TearDown() override {
        ResetKnightWarData();
        ClearKnightWarStatus();
        ResetWarOrderData();
        ResetWarGaugeState();
        MessageTest::TearDown();
    }
    // Field order: the seconds, four points 11 to 14, four group ids 21 to 24 and the state. The
    // distinct numbers let a check tell which field a value came from.
    static std::vector<uint8_t> State(uint32_t seconds, uint32_t state) {
        return LayoutRecord<KnightWarStateMsg>(seconds, 11u, 12u, 13u, 14u, 21u, 22u, 23u, 24u, state);
    }
    // Builds one value per name, starting at 100, so the third name goes with 102. The loop reads
    // the size of the list, so it has to run before the names are moved into the record.
    static std::vector<uint8_t> Prize(uint8_t index, TextList names) {
        U32List values;
        for (size_t i = 0; i < names.size(); ++i) values.push_back(static_cast<uint32_t>(100 + i));
        return LayoutRecord<KnightWarPrizeMsg>(index, 9u, std::move(values), std::move(names));
    }
};

// The knight war records (the windows' road is the war windows' test).
TEST_F(WarMessagesTest, KnightWarStateKeepsValuesOfMinusOne) {
    // Each field carries its own position as its value, so a wrong offset shows at once: seconds
    // 1, counts 2 to 5, group ids 6 to 9, map 10 and rule 11.
    ASSERT_EQ(Parse(LayoutRecord<KnightWarRegisterMsg>(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u)), 0);
    const KnightWarRegInfo& reg = GetKnightWarRegInfo();
    EXPECT_EQ(reg.seconds, 1);
    EXPECT_EQ(reg.counts, (std::array<int32_t, 4>{2, 3, 4, 5}));
    EXPECT_EQ(reg.mapId, 10);
    EXPECT_EQ(reg.rule, 11);
    EXPECT_EQ(GetKWarGroupId(3), 9);

    // A reference to the one shared status, so it shows the effect of each record parsed below.
    const KnightWarStatus& s = GetKnightWarStatus();
    // The state record also replaces the group ids the registration set: side 0 now reads 21.
    ASSERT_EQ(Parse(State(30u, 2u)), 0);
    EXPECT_EQ(s.points, (std::array<int32_t, 4>{11, 12, 13, 14}));
    EXPECT_EQ(GetKWarGroupId(0), 21);
    EXPECT_EQ(s.seconds, 30);
    EXPECT_EQ(s.state, 2);
    // All bits set reads as -1, which means leave the value as it is. What is left is 0 and not
    // the earlier 30 and 2, because the status was cleared first.
    ASSERT_EQ(Parse(State(0xFFFFFFFFu, 0xFFFFFFFFu)), 0);
    EXPECT_EQ(s.seconds, 0) << "without an own player in the war the record starts afresh; -1 keeps that";
    EXPECT_EQ(s.state, 0);
    ASSERT_EQ(Parse(LayoutRecord<KnightWarScoreMsg>(5u, 6u, 7u, 8u)), 0);
    EXPECT_EQ(s.points, (std::array<int32_t, 4>{5, 6, 7, 8}));

    // The first value of the list lands at index 1 of the handicap values, not at index 0.
    ASSERT_EQ(Parse(LayoutRecord<KnightWarHandicapMsg>(realm::U16List{250})), 0);
    EXPECT_EQ(s.handicapValues[1], 250);
    EXPECT_EQ(Parse(LayoutRecord<KnightWarHandicapMsg>(realm::U16List{})), 0);
    EXPECT_EQ(s.handicapValues[1], 250) << "an empty list is dropped";
    ASSERT_EQ(Parse(LayoutRecord<KnightWarItemsMsg>(0xFF, 2)), 0);
    EXPECT_EQ(s.itemMax, -1) << "sign-extended";
    EXPECT_EQ(s.itemCount, 2);
    ASSERT_EQ(Parse(LayoutRecord<KnightWarAreaMsg>(9901u)), 0);
    EXPECT_EQ(GetKnightWarAreaId(), 9901);
}

TEST_F(WarMessagesTest, KnightWarPrizeTablesResultsAndMarks) {
    const KnightWarResult& result = GetKnightWarResult();
    // All ten entries are filled first, so that the shorter list of three after it has old entries
    // to clear.
    ASSERT_EQ(Parse(Prize(1, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})), 0);
    ASSERT_EQ(Parse(Prize(1, {"x", "y", "z"})), 0);
    const KnightWarPrizeTable& table = result.tables[1];
    EXPECT_EQ(table.names[2], u"z");
    EXPECT_EQ(table.values[2], 102);
    EXPECT_EQ(table.values[3], 0) << "the other seven entries are cleared";
    EXPECT_TRUE(table.names[9].empty());
    EXPECT_EQ(Parse(Prize(9, {"q"})), 0);
    // One value for two names: a name is stored only where a value goes with it, so "q" is left
    // out.
    EXPECT_EQ(Parse(LayoutRecord<KnightWarPrizeMsg>(2, 9u, U32List{1}, TextList{"p", "q"})), 0);
    EXPECT_EQ(result.tables[2].names[0], u"p");
    EXPECT_TRUE(result.tables[2].names[1].empty()) << "names past the values";

    // Sides past the end of a list get a default, -1 for groups and 0 for values. The 0xFF is a
    // real entry that reads as -1 after sign extension. Of the seven numbers at the end, the first
    // three add up to total A, 9, the next three to total B, 18, and the last is the extra value.
    ASSERT_EQ(Parse(LayoutRecord<KnightWarResultMsg>(1u, ByteList{1, 0xFF}, U32List{50, 60, 70}, U32List{},
                                                     2u, 3u, 4u, 5u, 6u, 7u, 8u)),
              0);
    EXPECT_EQ(result.sideGroups, (std::array<int32_t, 4>{1, -1, -1, -1}));
    EXPECT_EQ(result.sideValues, (std::array<int32_t, 4>{50, 60, 70, 0}));
    EXPECT_EQ(result.totalA, 2 + 3 + 4);
    EXPECT_EQ(result.totalB, 5 + 6 + 7);
    EXPECT_EQ(result.extra, 8);

    KnightWarMapMarks& marks = GetKnightWarMapMarks();
    marks = KnightWarMapMarks{};
    std::vector<MiniMapPoint>& leaders = MiniMapState::Instance().leaderPoints;
    // An old point is planted, so that an empty list after the first message proves the clearing.
    leaders = {{9, 9}};
    EXPECT_EQ(Parse(LayoutRecord<KnightWarMapMarkMsg>(3, 1, 1)), 0);
    EXPECT_EQ(marks.refreshes, 1);
    EXPECT_TRUE(leaders.empty()) << "every leader message clears the old point";
    EXPECT_EQ(Parse(LayoutRecord<KnightWarMapMarkMsg>(1, 4, 5)), 0);
    // The second message of type 1 replaces the point of the first, so the list never grows past
    // one leader.
    EXPECT_EQ(Parse(LayoutRecord<KnightWarMapMarkMsg>(1, 6, 7)), 0);
    EXPECT_EQ(leaders, (std::vector<MiniMapPoint>{{6, 7}})) << "type 1 adds the one leader point";
    EXPECT_EQ(Parse(LayoutRecord<KnightWarMapMarkMsg>(2, 0, 0)), 0);
    EXPECT_TRUE(leaders.empty()) << "no leader: no point";
}

TEST_F(WarMessagesTest, OrderListFillsTheSlotsAndOpensTheWindows) {
    WarOrderData& data = GetWarOrderData();
    WarGaugeState& windows = GetWarGaugeState();
    // Order ids of 0 mean no order: the slots stay at -1 and no window opens, although the flag is
    // 1.
    EXPECT_EQ(Parse(LayoutRecord<WarOrderListMsg>(1, U32List{0, 0, 0, 0}, ByteList{0, 0, 0, 0}, ByteList{0, 0, 0, 0})),
              0);
    EXPECT_FALSE(windows.warOrderMiniOpen || windows.warOrderOpen || IsRecaptureGaugeOpen());
    EXPECT_EQ(data.slots[0].orderId, -1);

    // A single order goes to slot 0 with its gauge, and its owner is set to 1, which the record
    // does not carry.
    EXPECT_EQ(Parse(LayoutRecord<WarOrderSingleMsg>(77u, 3)), 0);
    EXPECT_EQ(data.single, 1);
    EXPECT_EQ(data.slots[0].orderId, 77);
    EXPECT_EQ(data.slots[0].gauge, 3);
    EXPECT_EQ(data.slots[0].owner, 1);
    EXPECT_EQ(data.currentIndex, -1) << "not the current map";

    const uint32_t defaultOrder = WarOrderData::kDefaultOrder;
    // Ids and bytes are matched by index. The gauge comes from the first byte list, so slot 2 gets
    // 3 and not 6.
    EXPECT_EQ(Parse(LayoutRecord<WarOrderListMsg>(0, U32List{5, defaultOrder, 6}, ByteList{1, 2, 3},
                                                  ByteList{4, 5, 6})),
              0);
    EXPECT_EQ(data.single, 0);
    EXPECT_EQ(data.slots[2].orderId, 6);
    EXPECT_EQ(data.slots[2].gauge, 3);
    EXPECT_EQ(data.slots[3].orderId, -1) << "a slot past the list stays empty";
    // The default order is the second id of the list, hence index 1.
    EXPECT_EQ(data.currentIndex, 1) << "flag 0 takes the default order's slot";

    EXPECT_EQ(Parse(LayoutRecord<WarOrderListMsg>(1, U32List{5, 6}, ByteList{1}, ByteList{1, 2})), 0);
    EXPECT_EQ(data.slots[0].orderId, 5) << "fewer name bytes than ids: dropped";

    // Id 0 empties slot 0 again, so it reads -1 like a slot that was never filled.
    EXPECT_EQ(Parse(LayoutRecord<WarOrderSingleMsg>(0u, 0)), 0);
    EXPECT_EQ(data.slots[0].orderId, -1);
    EXPECT_FALSE(windows.warOrderMiniOpen) << "map 0 closes the windows";
}

TEST_F(WarMessagesTest, ReceptionResultsAndWarResults) {
    WarOrderData& data = GetWarOrderData();
    // Sent as the byte 255 and read back as -1, which selects the key ending in ERR-1. Result 0
    // below logs no line.
    EXPECT_EQ(Parse(LayoutRecord<CaptureReceptionResultMsg>(static_cast<uint8_t>(-1))), 0);
    EXPECT_EQ(TakeChatTexts(), (Texts{u"reception -1"}));
    EXPECT_EQ(Parse(LayoutRecord<CaptureReceptionResultMsg>(0)), 0);
    EXPECT_TRUE(TakeChatTexts().empty());

    // The result record (the windows, which need a desktop, have their road
    // in the war windows' test).
    EXPECT_EQ(Parse(LayoutRecord<WarResultMsg>(3, 9, 20u, 30u, 0xFFFFFFFFu, 1)), 0);
    const COfDeWarResultWnd& result = COfDeWarResultWnd::Instance();
    EXPECT_EQ(result.Experience(), 20);
    EXPECT_EQ(result.JobExperience(), 30);
    EXPECT_EQ(result.Cp(), -1) << "sign-extended";
    EXPECT_EQ(result.Grade(), 9);
    EXPECT_EQ(data.resultState, 2);
    EXPECT_EQ(Parse(LayoutRecord<WarResultMsg>(2, 0, 0u, 0u, 0u, 0)), 0);
    EXPECT_EQ(result.Experience(), 20) << "a recovery leaves the result";

    // A timer of 0 leaves the result state at 2; with 60 seconds the state goes to 1 and the time
    // is kept.
    EXPECT_EQ(Parse(LayoutRecord<WarTimerMsg>(0u)), 0);
    EXPECT_EQ(data.resultState, 2);
    EXPECT_EQ(Parse(LayoutRecord<WarTimerMsg>(60u)), 0);
    EXPECT_EQ(data.resultState, 1);
    EXPECT_EQ(data.timerSeconds, 60u);
}

TEST_F(WarMessagesTest, RecaptureGaugesTakePairsUntilTheFirstIdBelowOneAndSayWhenTheMapCannotOpen) {
    // No field map here: the world map refuses, the gauges stay hidden.
    const RecaptureGaugeState& gauges = GetRecaptureGauges();
    // Ids and percentages are read as pairs up to the first id below 1. The 0 in third place ends
    // the list, so 12023000 is not taken, although it has a percentage.
    ASSERT_EQ(Parse(LayoutRecord<WarMapMarkersMsg>(U32List{12021000, 12022000, 0, 12023000}, ByteList{37, 100, 5, 9})),
              0);
    EXPECT_EQ(gauges.gauges, (std::vector<RecaptureGauge>{{12021000, 37}, {12022000, 100}}));
    EXPECT_FALSE(gauges.show);
    // The gauges are stored even though the world map cannot open; the player gets the message box
    // instead.
    EXPECT_EQ(TakeBoxTexts(), (Texts{u"no world map"}));
    // Fewer percentages than ids: dropped whole.
    ASSERT_EQ(Parse(LayoutRecord<WarMapMarkersMsg>(U32List{12024000, 12025000}, ByteList{1})), 0);
    // The lengths are checked before anything is replaced, so the two gauges of the first record
    // stay. No box appears either, as the map is not tried for a dropped record.
    EXPECT_EQ(gauges.gauges.size(), 2u);
    EXPECT_TRUE(TakeBoxTexts().empty());
}

}  // namespace
