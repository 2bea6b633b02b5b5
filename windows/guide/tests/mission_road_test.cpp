// Missions on the real road: the realm's talking NPC offers two missions
// (6660), the list shows them dark where the apples fall short, the detail
// button previews one in the mission window without touching the record,
// OK sends 6661 that the peer reads back, the peer closes the list (6662)
// and starts the mission (6663), and reporting to the NPC moves it on (6664)
// and ends it (6665). The model's rules follow in tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "core/text/text_table.h"
#include "data/misc_tables.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "services/log/log_lines.h"
#include "session/game_dispatch.h"
#include "session/game_send.h"
#include "tools/guide_samples.h"
#include "tools/realm/npc_talk.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/text_color_table.h"
#include "ui/framework/window_params.h"
#include "windows/guide/mission_windows.h"
#include "windows/guide/tests/npc_road_fixture.h"
#include "windows/guide/tests/quest_road_fixture.h"
#include "windows/guide/tests/quest_sample_tables.h"

namespace {

using game_peer_test::Be32;

// One item id serves both sides of the entry check: the stack given in SetUp and the entryItem the
// tests write into the mission record.
constexpr int32_t kApple = 100;

// Puts the hero, his apples and an empty mission record in place before the NPC road starts, so
// each test begins with no mission and no offers. Tests either let the peer fill the record by
// talking, or write GetMissionState() directly and open the windows themselves.
class MissionRoadTest : public QuestRoadFixture {
protected:
    void SetUp() override {
        LoadGuideSamples();
        // A fatal assertion inside a helper returns only from that helper, so SetUp has to check
        // for it and stop here.
        if (HasFatalFailure()) return;
        ResetMissionState();
        EnterOwnCharacter();
        if (HasFatalFailure()) return;
        CItemManager::Instance().ClearAll();
        // A stack of 25 lies between the two sample missions' prices: it covers the 5 apples of
        // the first and falls short of the 30 of the second.
        CItemManager::Instance().AddItemFromFields(901, kApple, 2, 0, 0, 0, 0, 0, 0, 25);
        NpcRoadTest::SetUp();
    }
    // The windows close first, while the record and the items they show still exist.
    void TearDown() override {
        CloseMissionListWnd();
        CloseMissionWnd();
        ResetMissionState();
        CItemManager::Instance().ClearAll();
        EndQuestRoad();
    }
    // Hides the base helper of the same name to add a step to its waiting: an open mission list
    // gets its Update there. The guard keeps a closed list from being updated. Being static, it
    // can be handed to TalkAndChoose as a plain function.
    static bool RunUntil(const std::function<bool()>& done) {
        return NpcRoadTest::RunUntil(done, [] {
            if (IsMissionListWndOpen()) CMissionListWnd::Instance().Update();
        });
    }
    // Talks to the NPC and takes its mission entry.
    void TalkAboutMissions() { TalkAndChoose(realm::kTalkChoiceMission, RunUntil); }
    // Rows count from zero in the order shown. The buttons and labels beside the list follow the
    // selected row, so tests select before they read or press them.
    void Select(int32_t row) {
        hand_->Click(test_hand::ListRow(CMissionListWnd::Instance().list, row));
    }
};

TEST_F(MissionRoadTest, AMissionIsOfferedPreviewedTakenFollowedAndEnded) {
    TalkAboutMissions();
    ASSERT_TRUE(RunUntil([] { return IsMissionListWndOpen(); }));
    CMissionListWnd& list = CMissionListWnd::Instance();
    ASSERT_EQ(list.list.GetCount(), 2);
    EXPECT_EQ(std::u16string(list.list.GetItemText(0)), u"The gatekeeper's round");
    EXPECT_EQ(list.LabelText(u"STC_ITEMTAG"), u"Apple") << "the entry item's name";
    // Nothing is selected yet, so even the affordable first row does not light OK.
    EXPECT_FALSE(list.okButton.IsEnabled());
    EXPECT_FALSE(list.detailButton.IsEnabled());

    // 30 apples asked, 25 held: dark, no OK, but the detail shows it.
    Select(1);
    EXPECT_FALSE(list.okButton.IsEnabled());
    EXPECT_TRUE(list.detailButton.IsEnabled());
    EXPECT_EQ(list.LabelText(u"STC_ITEMTEXT"), u"30 needed to enter");
    EXPECT_EQ(list.LabelText(u"STC_TIMETEXT"), u"45 min");
    hand_->Click(list.detailButton);
    ASSERT_TRUE(IsMissionWndOpen());
    CMissionInfoWnd& window = CMissionInfoWnd::Instance();
    // The window's Shown() and the record from GetMissionState() are separate: a preview changes
    // only the former, which is why both are checked.
    EXPECT_EQ(window.Shown().state, kMissionStatePreview);
    EXPECT_EQ(window.LabelText(u"TITLE"), u"Night watch");
    EXPECT_EQ(window.LabelText(u"TIME"), u"45 min");
    EXPECT_EQ(window.Content().Plain(), u"Keep the bats from the\nsquare until dawn.");
    EXPECT_FALSE(window.LabelShown(u"STATEPIC"));
    EXPECT_EQ(GetMissionState().state, kMissionStateNone) << "the preview leaves the record alone";
    hand_->Click(list.okButton);
    EXPECT_TRUE(Received(6661).empty()) << "OK is off while the apples fall short";

    Select(0);
    EXPECT_TRUE(list.okButton.IsEnabled());
    EXPECT_EQ(list.LabelText(u"STC_ITEMTEXT"), u"5 needed to enter");
    hand_->DoubleClick(list.okButton);  // a second press before the realm's answer sends nothing more
    const auto choices = Received(6661);
    ASSERT_EQ(choices.size(), 1u);
    // Six bytes in all, the last four being the big-endian choice read at offset 2. Its value 1 is
    // the mission id of the chosen row, whose row number is 0.
    ASSERT_EQ(choices[0].size(), 6u);
    EXPECT_EQ(Be32(choices[0], 2), 1u);

    // The realm closes the list and starts the first step.
    ASSERT_TRUE(RunUntil([] { return !IsMissionListWndOpen() && GetMissionState().state == kMissionStateRunning; }));
    EXPECT_TRUE(GetMissionState().offered.empty());
    // The reference taken during the preview still serves, since the window is one shared
    // instance; what it shows has switched from the preview to the record.
    EXPECT_EQ(window.Shown().state, kMissionStateRunning) << "the preview ended with the list";
    EXPECT_EQ(window.LabelText(u"TITLE"), u"Visit the merchant");
    EXPECT_EQ(window.LabelText(u"CLIENT"), u"Gatekeeper");
    EXPECT_EQ(window.LabelText(u"STATEPIC"), u"Working");
    EXPECT_EQ(window.LabelText(u"TIME"), u"30 min");
    EXPECT_EQ(window.Gauge(), 0);
    EXPECT_NE(window.Content().Plain().find(u"Merchant waits for your word."), std::u16string::npos)
        << std::string(window.Content().Plain().begin(), window.Content().Plain().end());

    // Reporting moves it to the meadow's pests, then ends it.
    TalkAboutMissions();
    // Steps count from zero, so 1 is the second step. The same talk that brought the offers now
    // reports, because the peer has a mission running.
    ASSERT_TRUE(RunUntil([] { return GetMissionState().step == 1; }));
    EXPECT_EQ(window.Gauge(), 40) << "the first step's weight";
    EXPECT_EQ(window.LabelText(u"TITLE"), u"Clear the meadow");
    EXPECT_NE(window.Content().Plain().find(u"Field rabbit x 3\nCave bat x 1"), std::u16string::npos);
    TalkAboutMissions();
    ASSERT_TRUE(RunUntil([] { return GetMissionState().state == kMissionStateSuccess; }));
    EXPECT_EQ(window.Gauge(), 100);
    // On success the title goes from the step's name back to the mission's own, and the content
    // shrinks to the report line.
    EXPECT_EQ(window.LabelText(u"TITLE"), u"The gatekeeper's round");
    EXPECT_EQ(window.LabelText(u"STATEPIC"), u"Success");
    EXPECT_EQ(window.LabelText(u"TIME"), u"");
    EXPECT_EQ(window.Content().Plain(), u"Report to Merchant.");
}

TEST_F(MissionRoadTest, CancelTurnsTheOfferDownAndKeepsTheRunningMission) {
    MissionState& m = GetMissionState();
    // The running mission is written straight into the record and the peer is not told, so talking
    // still brings the offer list. Mission 2 is used because row 0 previews mission 1, which keeps
    // the two apart in the checks below.
    m.state = kMissionStateRunning;
    m.missionId = 2;
    m.step = 0;
    m.timeValue = 600;
    m.receiptTime = platform::TimeGetTime();
    TalkAboutMissions();
    ASSERT_TRUE(RunUntil([] { return IsMissionListWndOpen(); }));
    Select(0);
    hand_->Click(CMissionListWnd::Instance().detailButton);
    EXPECT_EQ(CMissionInfoWnd::Instance().Shown().missionId, 1) << "the window previews";
    EXPECT_EQ(m.missionId, 2) << "the record keeps the running mission";
    hand_->DoubleClick(CMissionListWnd::Instance().cancelButton);  // a second press before the realm's answer
    const auto choices = Received(6661);
    ASSERT_EQ(choices.size(), 1u);
    // Cancel answers with the same message as OK, carrying all ones (-1 as a signed number) where
    // the mission id would stand.
    EXPECT_EQ(Be32(choices[0], 2), 0xFFFFFFFFu);
    ASSERT_TRUE(RunUntil([] { return !IsMissionListWndOpen(); })) << "the realm closes the list";
    EXPECT_EQ(m.state, kMissionStateRunning);
    EXPECT_EQ(m.missionId, 2);
    EXPECT_EQ(CMissionInfoWnd::Instance().Shown().missionId, 2);
    EXPECT_EQ(CMissionInfoWnd::Instance().LabelText(u"TITLE"), u"Drive off the bats");
    // The 600 seconds give 10 minutes, and the moments spent talking do not change that, as a
    // started minute counts whole.
    EXPECT_EQ(CMissionInfoWnd::Instance().LabelText(u"TIME"), u"10 min");
}

TEST_F(MissionRoadTest, TheWindowCountsTheTimeDownAndMarksTheStepFailedWhenItIsUp) {
    MissionState& m = GetMissionState();
    m.state = kMissionStateRunning;
    m.missionId = 2;
    m.step = 0;
    m.timeValue = 90;
    // One clock value is used for the receipt and for each Tick, so the elapsed time is exact and
    // the test need not wait: 90 seconds left, then 59, then -5.
    const uint32_t start = platform::TimeGetTime();
    m.receiptTime = start;
    OpenMissionWnd();
    CMissionInfoWnd& window = CMissionInfoWnd::Instance();
    window.Tick(start);
    EXPECT_EQ(window.LabelText(u"TIME"), u"2 min") << "a started minute counts";
    window.Tick(start + 31 * 1000);
    EXPECT_EQ(window.LabelText(u"TIME"), u"1 min");
    window.Tick(start + 95 * 1000);  // past the end without a frame in its second
    // The Tick itself writes the failure into the record; no message from the peer is involved.
    EXPECT_EQ(m.state, kMissionStateFailed);
    EXPECT_EQ(window.LabelText(u"STATEPIC"), u"Failed");
    EXPECT_EQ(window.LabelText(u"TIME"), u"");
    EXPECT_EQ(window.Content().Plain(), u"Report to Gatekeeper.") << "the failure names the client";
}

TEST_F(MissionRoadTest, OffersAreAppendedAndTheGaugeCoversItsShare) {
    MissionState& m = GetMissionState();
    m.entryItem = kApple;
    m.offered = {1};
    OpenMissionListWnd();
    m.offered.push_back(1);  // offered again before the list closed
    OpenMissionListWnd();
    // Reopening shows the record's two entries as they are: the duplicate is not merged into one
    // row, and the earlier row is not added again to make three.
    EXPECT_EQ(CMissionListWnd::Instance().list.GetCount(), 2) << "listed twice";
    const std::vector<MissionListRow> rows = BuildMissionListRows({1, 99, 2}, 25);
    ASSERT_EQ(rows.size(), 2u) << "an offer without a table row is left out";
    // offerIndex is the place in the offered list, not the row number: with 99 skipped, row 1
    // still points at offer 2.
    EXPECT_EQ(rows[1].offerIndex, 2);
    EXPECT_EQ(rows[1].missionId, 2);
    EXPECT_EQ(rows[0].colour, GetTextColor(0));
    EXPECT_EQ(rows[1].colour, 0xFF505050u) << "dark grey: 30 asked, 25 held";
    EXPECT_TRUE(BuildMissionListRows({2}, 30)[0].affordable) << "exactly enough";

    m.state = kMissionStateRunning;
    m.missionId = 1;
    m.step = 1;
    m.timeValue = 600;
    m.receiptTime = platform::TimeGetTime();
    m.gauge = 37;
    OpenMissionWnd();
    // The percentage is scaled in whole numbers: 146 * 37 / 100 is 5402 / 100, which gives 54.
    EXPECT_EQ(CMissionInfoWnd::Instance().GaugeFill(), 146 * 37 / 100);
    // A full gauge makes the check telling: the fill can drop to 0 only because of the failed
    // state.
    m.gauge = 100;
    m.state = kMissionStateFailed;
    RefreshMissionWnd();
    EXPECT_EQ(CMissionInfoWnd::Instance().GaugeFill(), 0) << "a failed mission shows no progress";
}

// A long list scrolls by the wheel while the pointer is over its rows,
// row by row with the scroll bar, and not while it is elsewhere.
TEST_F(MissionRoadTest, TheWheelOverTheRowsScrollsALongList) {
    MissionState& m = GetMissionState();
    m.entryItem = kApple;
    // Ids alternate 1, 2, 1, 2, both with table rows, so none is left out and 80 offers make 80
    // rows.
    for (int i = 0; i < 80; ++i) m.offered.push_back(1 + i % 2);
    OpenMissionListWnd();
    CMissionListWnd& list = CMissionListWnd::Instance();
    ASSERT_EQ(list.list.GetCount(), 80);
    ASSERT_TRUE(list.scrollBar.IsVisible()) << "more rows than the list shows";
    Select(0);
    ASSERT_EQ(list.list.top, 0);

    // A wheel step of -1 scrolls down and 1 scrolls up, one row each. The top row goes 0, 0, 1, 2,
    // 1 through the four turns below.
    hand_->Wheel(list.okButton, -1);
    EXPECT_EQ(list.list.top, 0) << "the pointer is below the rows";
    hand_->Wheel(test_hand::ListRow(list.list, 1), -1);
    EXPECT_EQ(list.list.top, 1);
    EXPECT_EQ(list.scrollBar.position, 1);
    hand_->Wheel(list.scrollBar, -1);
    EXPECT_EQ(list.list.top, 2) << "over the scroll bar too";
    hand_->Wheel(test_hand::ListRow(list.list, 3), 1);
    EXPECT_EQ(list.list.top, 1) << "away from the player scrolls up";
}

TEST(MissionModelTest, RemainingMinutesCountEveryStartedMinuteAndTheDays) {
    struct Case {
        int64_t seconds;
        int32_t minutes;
    };
    // The cases sit at the edges: 60 full minutes gain no extra one, 59 seconds still count as 1,
    // time overrun gives 0 and not a negative, and a day plus a minute is 1440 + 1.
    for (const Case c : {Case{90, 2}, Case{3600, 60}, Case{59, 1}, Case{0, 0}, Case{-5, 0}, Case{86400 + 60, 1441}}) {
        EXPECT_EQ(MissionRemainingMinutes(c.seconds), c.minutes) << c.seconds;
    }
}

TEST(MissionModelTest, TargetTextsLeaveOutWhatIsDone) {
    // This test has no fixture, so it loads the texts and tables itself and empties the shared
    // text table at the end, lest later tests find these texts in it.
    std::string texts = tools::GuideSampleTexts();
    ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
    ASSERT_TRUE(quest_test::LoadQuestSampleTables());
    MissionStepEntry visit;
    visit.targetKind = kMissionTargetVisit;
    visit.targetMap = 0;
    visit.targets[0] = {10000001, 1};
    visit.targets[1] = {10000002, 2};
    // Progress is matched to targets by position: the 1 marks the first NPC as visited. His text
    // becomes a space while the line breaks stay.
    const QuestTextBlock first = MissionTargetText(visit, {1, 0, 0});
    EXPECT_EQ(first.Plain(), u" \nMerchant has a parcel for you.\n ") << "the visited gatekeeper is emptied";

    MissionStepEntry defeat;
    defeat.targetKind = kMissionTargetDefeat;
    defeat.targetMap = 0;
    defeat.targets[0] = {40001, 5};
    defeat.targets[1] = {40002, 3};
    // Each line shows what is left, not what was asked: 5 of 5 rabbits drops the line, and 1 of 3
    // bats leaves 2.
    EXPECT_EQ(MissionTargetText(defeat, {5, 1, 0}).Plain(), u"Defeat Cave bat x 2");
    EXPECT_EQ(MissionTargetText(defeat, {0, 0, 0}).Plain(), u"Defeat Field rabbit x 5\nCave bat x 3");
    defeat.targets[0] = {99999, 5};  // no monster row
    // A target without a monster row is passed over, and the next one takes its place right after
    // the opening word.
    EXPECT_EQ(MissionTargetText(defeat, {0, 0, 0}).Plain(), u"Defeat Cave bat x 3");
    GetTextTable().Clear();
}

}  // namespace
