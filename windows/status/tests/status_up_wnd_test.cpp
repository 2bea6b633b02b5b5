// The status sheet: its point rules (costs that rise with the pending
// increments, the caps, the level bonus, the preview clock, the automatic
// allocation) and the road from the realm's stat block through the sheet's
// buttons to the preview and the allocation the realm reads and answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/own_player_values.h"
#include "chara/own_status_points.h"
#include "data/daily_tables.h"
#include "data/war_order_tables.h"
#include "platform/os/clock.h"
#include "services/util/name_tables.h"
#include "nmw/pack.h"
#include "tools/realm/chara_action_records.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/own_status_points.h"
#include "tools/realm/player_records.h"
#include "tools/sample_tables.h"
#include "ui/framework/msg_box.h"
#include "ui/toolkit/tooltip.h"
#include "windows/status/equip_window.h"
#include "windows/status/status_up_wnd.h"
#include "windows/status/tests/character_windows_fixture.h"

namespace {

using status_window_test::CharacterWindowsTest;
using status_window_test::PollUntil;

// The cost of the next point depends on the points already pending, so the sheet works it out
// itself between two stat blocks. The first raise takes the server's cost; a later one takes (base
// + pending) / 6 + 1 in whole numbers. Available points are the held ones less the sum of those
// costs.
TEST(StatusUpModel, PendingIncrementsRaiseTheCostLocally) {
    StatusUpInput in;
    in.base = {29, 10, 10, 10, 10, 10};
    in.serverCost = {5, 2, 2, 2, 2, 2};
    in.statusPoints = 100;
    StatusStats pending{};
    const struct {
        int32_t pendingCount;
        int32_t nextCost;
        int32_t available;
    } kRows[] = {
        {0, 5, 100},  // the server's cost first
        {1, 6, 95},   // (29 + 1) / 6 + 1
        {7, 7, 95 - 6 * 6},  // the eighth increment: (29 + 7) / 6 + 1
    };
    // For seven pending on base 29 the costs are 5 for the first, then 6 for each value from 30 to
    // 35: 5 + 36 = 41 spent and 59 left. At 36 the next cost steps up to 7.
    for (const auto& row : kRows) {
        pending[0] = row.pendingCount;
        const StatusUpSheet sheet = ComputeStatusUpSheet(in, pending);
        EXPECT_EQ(sheet.cost[0], row.nextCost) << row.pendingCount << " pending";
        EXPECT_EQ(sheet.availablePoints, row.available) << row.pendingCount << " pending";
        EXPECT_EQ(sheet.canDecrease[0], row.pendingCount > 0);
    }
    // The last row left seven increments pending; they must go, or they would weigh on the four
    // points held here.
    pending = {};
    in.statusPoints = 4;
    EXPECT_EQ(RaiseStatusStat(in, pending, 0), StatusRaise::kRefused) << "5 points needed, 4 held";
    // The second statistic starts at 10 with a server cost of 2, and its second raise costs (10 +
    // 1) / 6 + 1 = 2, so two raises use up the 4 points exactly.
    EXPECT_EQ(RaiseStatusStat(in, pending, 1), StatusRaise::kRaised);
    EXPECT_EQ(RaiseStatusStat(in, pending, 1), StatusRaise::kRaised);
    EXPECT_EQ(RaiseStatusStat(in, pending, 1), StatusRaise::kRefused) << "no points left";
    // Lowering takes back a pending increment and stops at zero pending, so it cannot go below the
    // base the server sent.
    EXPECT_TRUE(LowerStatusStat(in, pending, 1));
    EXPECT_EQ(pending[1], 1);
    EXPECT_FALSE(LowerStatusStat(in, pending, 2)) << "nothing pending";
    // Indices run from 0 to 5. An index past the end is answered with a refusal.
    EXPECT_EQ(RaiseStatusStat(in, pending, 6), StatusRaise::kRefused) << "no seventh statistic";
}

// The cap is tested on base plus pending, so it also stops raises made locally. A raise stopped by
// the cap answers kAtCap, apart from the kRefused given when points are short or the index is
// wrong.
TEST(StatusUpModel, CapsAreOneHundredOrOneHundredTwenty) {
    StatusUpInput in;
    in.base = {99, 100, 119, 119, 0, 0};
    in.serverCost = {17, 17, 20, 20, 1, 1};
    // More than enough points for these raises, so a refusal can come from the cap alone.
    in.statusPoints = 1000;
    in.highCapFlags = 0x08;  // the fourth statistic may reach 120
    StatusStats pending{};
    const StatusUpSheet sheet = ComputeStatusUpSheet(in, pending);
    EXPECT_TRUE(sheet.canIncrease[0]) << "99 is the last value that can be raised";
    EXPECT_FALSE(sheet.canIncrease[1]);
    EXPECT_FALSE(sheet.canIncrease[2]) << "119 without the flag is past 100";
    EXPECT_TRUE(sheet.canIncrease[3]) << "119 with the flag";
    // 99 goes to 100, and the next raise meets the cap. The fourth statistic does the same one
    // step below 120, because bit 3 of the flags (0x08) belongs to index 3.
    EXPECT_EQ(RaiseStatusStat(in, pending, 0), StatusRaise::kRaised);
    EXPECT_EQ(RaiseStatusStat(in, pending, 0), StatusRaise::kAtCap);
    EXPECT_EQ(RaiseStatusStat(in, pending, 3), StatusRaise::kRaised);
    EXPECT_EQ(RaiseStatusStat(in, pending, 3), StatusRaise::kAtCap);
    // A raise answered with kAtCap leaves the pending count as it was: two tries on a statistic,
    // one increment.
    EXPECT_EQ(pending, (StatusStats{1, 0, 0, 1, 0, 0}));
}

// The group is the number divided by ten plus one: 13 gives 2 and 119 gives 12. 120 would give 13
// and falls back to 0, the group that 0 and negative numbers get as well.
TEST(StatusUpModel, LevelBonusAndAssignGroups) {
    EXPECT_EQ(StatusLevelBonus(1), 2);
    EXPECT_EQ(StatusLevelBonus(2), 5);
    EXPECT_EQ(StatusLevelBonus(5), 16);
    EXPECT_EQ(StatusAssignGroup(0), 0);
    EXPECT_EQ(StatusAssignGroup(13), 2);
    EXPECT_EQ(StatusAssignGroup(119), 12);
    EXPECT_EQ(StatusAssignGroup(120), 0) << "group 13 is outside the tables";
    EXPECT_EQ(StatusAssignGroup(-30), 0);
}

// The clock keeps the time of the last change and the values last sent. Both must agree to a
// preview: 600 ms of quiet, and values that differ from those sent.
TEST(StatusUpModel, PreviewGoesOut600MsAfterTheLastChangeOnlyForNewValues) {
    StatusPreviewClock clock;
    const StatusStats base{10, 10, 10, 10, 10, 10};
    // The base counts as already sent, so 700 ms of quiet with unchanged values asks for nothing.
    clock.Reset(base, 1000);
    EXPECT_FALSE(clock.Due(base, 1700)) << "nothing changed";
    StatusStats asked = base;
    asked[0] = 11;
    clock.Changed(2000);
    // A further change restarts the wait: 2300 + 600 = 2900 is the first moment due, not 2600.
    clock.Changed(2300);  // quick clicks
    EXPECT_FALSE(clock.Due(asked, 2899));
    // Asking is not free of effect: a true answer records the values as sent, which is why the
    // same question at 3600 is answered with false.
    EXPECT_TRUE(clock.Due(asked, 2900));
    EXPECT_EQ(clock.LastSent(), asked);
    EXPECT_FALSE(clock.Due(asked, 3600)) << "the same values again";
}

// The allocation starts at the row of the given level and raises the statistics toward that row's
// targets in the group's order, then goes on to the next level's row. The first raise it cannot
// pay for ends the walk.
TEST(StatusUpModel, AutomaticAllocationWalksTheLevelsWhilePointsLast) {
    CStatusAssignContainer tables;
    // A row holds the group, the level and the six targets. The order row below holds the group
    // and then the statistics counted from 1, while the code's own indices count from 0.
    const std::string levels = "0,12,15,11,5,12,9,5\r\n0,13,17,12,5,13,10,5\r\n";
    const std::string order = "0,1,2,3,4,5,6\r\n";
    ASSERT_TRUE(tables.LoadLevels(levels.data(), levels.size()));
    ASSERT_TRUE(tables.LoadPriorities(order.data(), order.size()));
    StatusUpInput in;
    in.base = {12, 9, 5, 10, 8, 5};
    in.serverCost = {3, 2, 1, 2, 2, 1};
    in.statusPoints = 24;
    // The five increments pending at the start are dropped, not added to: the result has four in
    // that place.
    StatusStats pending{5, 0, 0, 0, 0, 0};
    const StatusAutoAssignResult r = AutoAssignStatus(in, pending, 0, 12, tables);
    // Level 12 takes STR to 15, DEX 11, VIT 12, AGI 9 (19 points); level 13's
    // STR 16 costs 3 more, its 17 would need 25.
    EXPECT_EQ(pending, (StatusStats{4, 2, 0, 2, 1, 0}));
    // This counts increments, 4 + 2 + 2 + 1 = 9, not points. In points the walk used 19 + 3 = 22
    // of the 24.
    EXPECT_EQ(r.spent, 9);
    // The 2 points left would still buy DEX 12 at (9 + 2) / 6 + 1 = 2, but STR comes first in the
    // order and its next raise costs 3, so the walk has already ended.
    EXPECT_EQ(ComputeStatusUpSheet(in, pending).availablePoints, 2);

    StatusStats none{};
    // With no row for the starting level, or no order for the group (50 / 10 + 1 = 6), nothing is
    // raised and the result is zero.
    EXPECT_EQ(AutoAssignStatus(in, none, 0, 14, tables).spent, 0) << "no row for level 14";
    EXPECT_EQ(AutoAssignStatus(in, none, 50, 12, tables).spent, 0) << "no order for group 6";

    in.base[0] = 100;
    in.statusPoints = 1000;
    // -1 stands for no call, since 0 is a real statistic index.
    int32_t capped = -1;
    StatusStats atCap{};
    AutoAssignStatus(in, atCap, 0, 13, tables, [&capped](int32_t stat) { capped = stat; });
    EXPECT_EQ(capped, -1) << "STR 100 is above its target: nothing to raise";
    const std::string high = "0,14,120,0,0,0,0,0\r\n";
    ASSERT_TRUE(tables.LoadLevels(high.data(), high.size()));
    // No high-cap flag is set, so STR may not pass 100 although the row asks for 120. The callback
    // is told the index of the statistic that was stopped, here 0.
    AutoAssignStatus(in, atCap, 0, 14, tables, [&capped](int32_t stat) { capped = stat; });
    EXPECT_EQ(capped, 0) << "a target past the cap stops at 100";
}

// Starts a test with the own character holding 24 points, received through the game peer as real
// records. The sheet, the tables and the own values outlive a test, so what is set up here is put
// back in TearDown.
class StatusUpWndTest : public CharacterWindowsTest {
protected:
    void SetUp() override {
        CharacterWindowsTest::SetUp();
        // The preview wait is measured on this clock, so it moves when a test moves it and the 599
        // and 600 ms checks are exact.
        SetClock(&clock_);
        // The automatic button reads the shared container, not a table of the test's own, so the
        // sample rows have to be in it before a test presses that button.
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name == "status_assign.csv") CStatusAssignContainer::Instance().LoadLevels(text.data(), text.size());
            if (name == "status_assign_pri.csv") CStatusAssignContainer::Instance().LoadPriorities(text.data(), text.size());
        }
        // Afresh: an earlier test's 24 points would end the wait before this
        // test's stat block arrived.
        ResetOwnStatusPoints();
        for (const std::vector<uint8_t>& record : realm_.EntryRecords()) ASSERT_TRUE(connection_.Peer().Send(record));
        // The records arrive through the connection some time after Send returns; waiting for the
        // 24 points makes sure the stat block has been taken in before the test reads the sheet.
        ASSERT_TRUE(PollUntil([] { return GetOwnStatusPoints().points == 24; }));
    }
    // The windows are closed first, while the clock and the own values they read still stand.
    void TearDown() override {
        CloseStatusDualJobWin();
        CloseStatusUpWin();
        CloseEquipWindow();
        // The clock is a member of the fixture; left installed, the platform would keep a pointer
        // to a destroyed object.
        platform::SetClock(nullptr);
        ResetOwnPlayerValues();
        ResetOwnStatusPoints();
        CharacterWindowsTest::TearDown();
    }
    static void SetClock(platform::Clock* clock) { platform::SetClock(clock); }
    // Runs the sheet's frame after the clock moved on.
    void Frame(uint32_t ms) {
        // Time moves before the update, so the update already sees the new time: a frame of 1 ms
        // after 599 ms is judged at 600.
        clock_.AdvanceMilliseconds(ms);
        CStatusUpWin::Instance().Update();
    }
    // Reads the 16-bit values that follow the two-byte message number. A record that cannot be
    // read gives an empty list, which fails the caller's comparison instead of matching by chance.
    static std::vector<uint16_t> U16s(const std::vector<uint8_t>& record) {
        std::vector<uint16_t> values(16);
        // Goes in as the room available and comes back as the number of values read, which then
        // sets the list's size.
        int capacity = static_cast<int>(values.size());
        if (nmw_get_u16_array(record.data(), static_cast<int>(record.size()), 2, values.data(), &capacity) < 0) return {};
        values.resize(static_cast<size_t>(capacity));
        return values;
    }
    platform::ManualClock clock_;
    // Supplies the entry records alone. What the realm holds after an allocation is asked of the
    // peer's own StatusPoints().
    realm::OwnStatusPoints realm_;
};

// Follows two points through the whole road: pending on the sheet, previewed as totals, sent as
// increments, and finally returned by the realm as the new base.
TEST_F(StatusUpWndTest, PointsArePreviewedAndSpentThroughTheRealm) {
    OpenStatusUpWin();
    ASSERT_TRUE(IsStatusUpWinOpen());
    CStatusUpWin& sheet = CStatusUpWin::Instance();
    EXPECT_EQ(std::u16string(sheet.GetText()), u"Status");
    EXPECT_EQ(sheet.Sheet().availablePoints, 24);
    // A statistic's row holds the value, the bonus from equipment and the cost of the next point,
    // in that order; -1 in the bonus place below belongs to a statistic without one.
    EXPECT_EQ(sheet.StatRow(0)[0].value, 12);
    EXPECT_EQ(sheet.StatRow(0)[1].value, 3) << "the sword's bonus";
    EXPECT_EQ(sheet.StatRow(4)[1].value, -1);
    EXPECT_EQ(sheet.StatRow(0)[2].value, 3) << "the server's cost";
    EXPECT_EQ(sheet.LevelBonus(), StatusLevelBonus(12));
    EXPECT_EQ(sheet.Snapshot().extraValue, 4);
    EXPECT_FALSE(sheet.DecreaseButton(0).IsEnabled());
    EXPECT_TRUE(sheet.IncreaseButton(0).IsEnabled());
    EXPECT_FALSE(sheet.HasDualJob());
    EXPECT_FALSE(sheet.DualJobButton().IsVisible()) << "no dual job: no button";
    // The equipment window opens docked on its right.
    EXPECT_TRUE(IsEquipWindowOpen());
    EXPECT_EQ(sheet.EquipDock(), 2);
    EXPECT_EQ(CEquipWindow::Instance().GetAbsRect().left, sheet.GetAbsRect().right);

    // Two quick clicks on STR's raise: one preview 600 ms after the last.
    hand_->Click(test_hand::ControlById(sheet, kStatusUpFirstIncrease));
    // Less than the 600 ms wait, so no preview has gone out yet and the second click starts the
    // wait again.
    Frame(300);
    hand_->Click(test_hand::ControlById(sheet, kStatusUpFirstIncrease));
    EXPECT_EQ(sheet.StatRow(0)[0].value, 14);
    EXPECT_EQ(sheet.StatRow(0)[0].kind, 2) << "a pending value is drawn in kind 2";
    // STR 12 costs the server's 3, STR 13 costs 13 / 6 + 1 = 3: 24 - 6 = 18.
    EXPECT_EQ(sheet.Sheet().availablePoints, 18);
    EXPECT_TRUE(sheet.DecreaseButton(0).IsEnabled());
    // This is 899 ms after the first click, so a wait counted from that one would already have
    // sent a preview.
    Frame(599);
    EXPECT_EQ(connection_.AwaitAnswer(600), nullptr) << "599 ms after the last click";
    Frame(1);
    const std::vector<uint8_t>* preview = connection_.AwaitAnswer(600);
    ASSERT_NE(preview, nullptr);
    // The preview (message 600) carries the six totals asked for, base plus pending. The
    // allocation (520) further down carries the increments alone.
    EXPECT_EQ(U16s(*preview), (std::vector<uint16_t>{14, 9, 5, 10, 8, 5}));
    // The realm's answer shows the attack it would give, higher.
    ASSERT_TRUE(PollUntil([&sheet] { return sheet.PreviewShown(); }));
    const StatusUpNumber atk = sheet.DerivedValue(3);
    // 28 + 1 + 12 = 41, as 9 / 5 is a whole-number division. STR 12 in the same sum gives 37.
    EXPECT_EQ(atk.value, 14 * 2 + 9 / 5 + 12);
    EXPECT_EQ(atk.kind, 2);
    // Longer than the wait, so it is the unchanged values that hold the second preview back, not
    // the clock.
    Frame(700);
    EXPECT_EQ(connection_.AwaitAnswer(600), nullptr) << "no second preview for the same values";

    // OK spends them: 520 with the increments; the realm's new block follows.
    hand_->Click(test_hand::ControlById(sheet, kIdOk));
    const std::vector<uint8_t>* assign = connection_.AwaitAnswer(520);
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(U16s(*assign), (std::vector<uint16_t>{2, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(sheet.PreviewShown());
    // The increments are cleared as soon as they are sent, not when the answer comes; kept, they
    // would be added to a base that already contains them.
    EXPECT_EQ(sheet.Pending(), StatusStats{});
    ASSERT_TRUE(PollUntil([] { return GetOwnStatusPoints().points == 18; }));
    EXPECT_EQ(connection_.Peer().StatusPoints().Base()[0], 14);
    // The same 14 as before OK, but now it is the base from the realm's block with nothing pending
    // on top.
    EXPECT_EQ(sheet.StatRow(0)[0].value, 14);
    EXPECT_EQ(sheet.Sheet().availablePoints, 18);
}

TEST_F(StatusUpWndTest, CancelAndTheAutomaticAllocation) {
    OpenStatusUpWin();
    CStatusUpWin& sheet = CStatusUpWin::Instance();
    // The raise buttons have consecutive ids in the order of the statistics, so + 1 is the second
    // one.
    hand_->Click(test_hand::ControlById(sheet, kStatusUpFirstIncrease + 1));
    hand_->Click(test_hand::ControlById(sheet, kIdCancel));
    EXPECT_EQ(sheet.Pending(), StatusStats{});
    EXPECT_TRUE(IsStatusUpWinOpen()) << "cancel only takes the points back";

    // The automatic button asks; its OK fills the points by the job's rows and
    // asks again; that OK sends them.
    hand_->Click(test_hand::ControlById(sheet, kStatusUpAutoId));
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    hand_->Click(test_hand::NewestMsgBoxButton());
    // The sheet reaches the same increments as the table test above, which starts from the same
    // six values and 24 points.
    EXPECT_EQ(sheet.Pending(), (StatusStats{4, 2, 0, 2, 1, 0}));
    ASSERT_NE(sheet.PendingBox(), nullptr) << "the confirmation";
    hand_->Click(test_hand::NewestMsgBoxButton());
    const std::vector<uint8_t>* assign = connection_.AwaitAnswer(520);
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(U16s(*assign), (std::vector<uint16_t>{4, 2, 0, 2, 1, 0}));
    ASSERT_TRUE(PollUntil([] { return GetOwnStatusPoints().points == 2; }));
    // One allocation in all: neither the cancelled click nor the first box's OK sent anything to
    // the realm.
    EXPECT_EQ(connection_.Peer().StatusPoints().Assignments(), 1);

    // With two points left nothing more can be spent: the failure box.
    hand_->Click(test_hand::ControlById(sheet, kStatusUpAutoId));
    // The first box comes up even with too few points; the failure is found when its OK runs the
    // allocation.
    hand_->Click(test_hand::NewestMsgBoxButton());
    ASSERT_FALSE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"No points could be spent the way your job suggests.");
    hand_->Click(test_hand::NewestMsgBoxButton());
}

// The short form is half as wide and gives up the parts that spend points or show derived values,
// while the tooltip for the points stays. Unfolding brings the full width back.
TEST_F(StatusUpWndTest, FoldingAndTheToggle) {
    OpenStatusUpWin();
    CStatusUpWin& sheet = CStatusUpWin::Instance();
    EXPECT_EQ(sheet.Width(), 400);
    hand_->Click(test_hand::ControlById(sheet, kStatusUpExpandId));
    EXPECT_TRUE(sheet.Collapsed());
    EXPECT_EQ(sheet.Width(), 200);
    EXPECT_FALSE(sheet.IncreaseButton(0).IsEnabled()) << "the short form takes no points";
    vanta::ToolTipRequest request;
    // The answer tells whether a tooltip exists: 0 for none, 1 when the request has been filled
    // in.
    EXPECT_EQ(sheet.GetToolTip(1000 + 26, &request, 0), 0) << "no derived tooltips while folded";
    EXPECT_EQ(sheet.GetToolTip(1000 + 68, &request, 0), 1);
    EXPECT_EQ(std::u16string(request.text), u"Status points");
    hand_->Click(test_hand::ControlById(sheet, kStatusUpExpandId));
    EXPECT_EQ(sheet.Width(), 400);
    // The toggle closes the sheet and the equipment window docked to it.
    ToggleStatusUpWin();
    EXPECT_FALSE(IsStatusUpWinOpen());
    EXPECT_FALSE(IsEquipWindowOpen());
}

// An equip answer refreshes the open sheet: it shows the own player's values
// as they stand then.
TEST_F(StatusUpWndTest, AnEquipAnswerRefreshesTheOpenSheet) {
    OpenStatusUpWin();
    CStatusUpWin& sheet = CStatusUpWin::Instance();
    CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    const int64_t before = sheet.Snapshot().level;
    // Written straight into the character, past the handlers. The sheet shows a snapshot taken at
    // its last refresh, so the old level must still stand there until something refreshes it.
    me->GetBaseInfo().level = static_cast<decltype(me->GetBaseInfo().level)>(before + 1);
    ASSERT_EQ(sheet.Snapshot().level, before) << "nothing refreshed it yet";
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemEquipResultRecord(987654, 6, 0, 0)));
    EXPECT_TRUE(PollUntil([&sheet, before] { return sheet.Snapshot().level == before + 1; }));
}

// A level sync from the server caps the level the sheet's header shows,
// drawn in kind 6, while the own level reaches the sync row's level.
TEST_F(StatusUpWndTest, ALevelSyncShowsTheSynchronisedLevel) {
    // The two rows give key 7 the level 5 and key 8 the level 200, one below the own level and one
    // meant to lie above it.
    const std::string sync = "7,5\n8,200\n";
    ASSERT_TRUE(CSyncContainer::Instance().Load(sync.data(), sync.size()));
    OpenStatusUpWin();
    CStatusUpWin& sheet = CStatusUpWin::Instance();
    const int64_t own = sheet.Snapshot().level;
    ASSERT_GE(own, 5);
    EXPECT_EQ(sheet.BaseLevel().value, own);
    EXPECT_EQ(sheet.BaseLevel().kind, 4);
    CCharaMngForCli* manager = CCharaMngForCli::Get();
    ASSERT_NE(manager, nullptr);
    // The shown level is the lower of the own level and the row's: 5 for key 7, the own level for
    // key 8. The test needs no Refresh between the two, unlike for the snapshot.
    manager->SetTargetPair(7, 0);
    EXPECT_EQ(sheet.BaseLevel().value, 5);
    EXPECT_EQ(sheet.BaseLevel().kind, 6);
    manager->SetTargetPair(8, 0);
    EXPECT_EQ(sheet.BaseLevel().value, own) << "a sync above the own level caps nothing";
    EXPECT_EQ(sheet.BaseLevel().kind, 4);
    // The pair lives in the shared manager; zero ends the sync for the tests that follow.
    manager->SetTargetPair(0, 0);
}

// The realm's job change names the job, or its joint job (41 or 42) while
// one is set; the dual job is the own player's own value, sent with the
// same record, and brings the dual-job button.
TEST_F(StatusUpWndTest, TheJobChangeNamesTheJobOrItsJointJobAndTheDualJobBringsItsButton) {
    // The job names point into the text table: they go with it.
    struct JobNames {
        // Runs on a failed ASSERT too, as that returns from the test. The table is cleared first
        // and the names are built again after it, so none is left pointing at freed text.
        ~JobNames() {
            GetTextTable().Clear();
            BuildJobNameTable();
        }
    } jobNames;
    const std::string texts = tools::StatusSampleTexts() + "GAME_JOB_SWORDMAN,\"Swordman\"\r\n";
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    // Has to follow the load, because the names point at the texts loaded just before.
    BuildJobNameTable();
    const CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
    ASSERT_TRUE(connection_.Peer().Send(realm::PlayerDualJobRecord(1, 41, 0)));
    // The joint job is kept in dualJobId, while the dual job proper is kept in the own values'
    // dualJobIndex. The two fields are easily mixed up, and the sheet's dual-job button follows
    // the second.
    ASSERT_TRUE(PollUntil([me] { return me->GetBaseInfo().dualJobId == 41; }));
    EXPECT_EQ(me->GetBaseInfo().jobId, 1);
    OpenStatusUpWin();
    CStatusUpWin& sheet = CStatusUpWin::Instance();
    EXPECT_EQ(sheet.JobText(), u"Warden");
    EXPECT_FALSE(sheet.HasDualJob()) << "a joint job is no dual job";
    realm::RealmLevelUp up;
    up.charaId = static_cast<uint32_t>(CCharaMngForCli::Get()->GetMyPlayerId());
    // The level is sent unchanged, so the record moves the job levels and nothing else that the
    // header shows.
    up.level = static_cast<uint8_t>(me->GetBaseInfo().level);
    up.jobLevel = 17;
    up.classValues = {9, 4, 3, 2, 17};
    ASSERT_TRUE(connection_.Peer().Send(realm::LevelUpRecord(up)));
    ASSERT_TRUE(PollUntil([me] { return me->GetBaseInfo().dualJobLevel == 17; }));
    // The job level comes from the snapshot, so the open sheet has to be refreshed after the
    // record was taken in.
    sheet.Refresh();
    EXPECT_EQ(sheet.Snapshot().jobLevel, 17) << "the header shows the joint job's level";
    // A joint job of 0 ends it and the name goes back to job 1's own; the 2 is the dual job,
    // carried in the same record.
    ASSERT_TRUE(connection_.Peer().Send(realm::PlayerDualJobRecord(1, 0, 2)));
    ASSERT_TRUE(PollUntil([] { return GetOwnPlayerValues().dualJobIndex == 2; }));
    sheet.Refresh();
    EXPECT_EQ(sheet.JobText(), u"Swordman") << "the joint job was left";
    EXPECT_TRUE(sheet.HasDualJob());
}

}  // namespace
