// Quests on the real road: the realm's talking NPC offers its errands
// (6500), the list window shows them with a preview, OK sends 6501 that the
// peer reads back, the peer's quest record (6505) and window message (6506)
// fill and open the quest window, and reporting to the NPC clears the
// record (6540) that the window then shows empty.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/desktop.h"
#include "app/test_hand/test_hand.h"
#include "app/event_world.h"
#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "core/text/text_table.h"
#include "data/world_map_tables.h"
#include "engine3d/image_draw.h"
#include "engine3d/texture_file.h"
#include "game/server_events.h"
#include "session/game_dispatch.h"
#include "session/game_send.h"
#include "session/tests/game_peer_connection.h"
#include "tools/guide_samples.h"
#include "tools/realm/npc_talk.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "services/log/log_lines.h"
#include "ui/framework/msg_box.h"
#include "windows/guide/event_dialogs.h"
#include "windows/guide/quest_windows.h"
#include "windows/guide/tests/npc_road_fixture.h"
#include "windows/guide/tests/quest_road_fixture.h"
#include "windows/guide/tests/quest_sample_tables.h"

namespace {

using game_peer_test::Be32;

class QuestRoadTest : public QuestRoadFixture {
protected:
    void SetUp() override {
        LoadGuideSamples();
        if (HasFatalFailure()) return;
        GetOwnQuestState() = QuestState{};
        GetQuestOfferList().clear();
        // The world route nodes replaced by one of no map (another test's
        // may be loaded): no field is reachable.
        const std::string noMapNode = "1,0,0,0\r\n";
        ASSERT_TRUE(CWorldMapNodeContainer::Instance().Load(noMapNode.data(), noMapNode.size()));
        EnterOwnCharacter();
        if (HasFatalFailure()) return;
        ASSERT_NE(CCharaMngForCli::GetMyPlayer(), nullptr);
        NpcRoadTest::SetUp();
    }
    void TearDown() override {
        CloseQuestListWnd();
        CloseQuestWnd();
        EndQuestRoad();
    }
    static bool RunUntil(const std::function<bool()>& done) {
        return NpcRoadTest::RunUntil(done, [] {
            if (IsQuestListWndOpen()) CQuestListWnd::Instance().Update();
        });
    }
    // Talks to the NPC and picks the choice entry of that answer code.
    void TalkAndChoose(uint8_t code) { QuestRoadFixture::TalkAndChoose(code, RunUntil); }
    // The player asks for work and takes the first errand; its quest window
    // comes with the realm's record.
    void TakeTheFirstErrand() {
        TalkAndChoose(realm::kTalkChoiceQuest);
        ASSERT_TRUE(RunUntil([] { return IsQuestListWndOpen(); }));
        hand_->Click(test_hand::ListRow(CQuestListWnd::Instance().list, 0));
        hand_->Click(CQuestListWnd::Instance().okButton);
        ASSERT_TRUE(RunUntil([] { return IsQuestWndOpen() && GetOwnQuestState().questId == 3; }));
    }
};

TEST_F(QuestRoadTest, AQuestIsOfferedPreviewedTakenAndReported) {
    TalkAndChoose(realm::kTalkChoiceQuest);
    ASSERT_TRUE(RunUntil([] { return IsQuestListWndOpen(); }));
    CQuestListWnd& list = CQuestListWnd::Instance();
    ASSERT_EQ(list.list.GetCount(), 3);
    EXPECT_EQ(std::u16string(list.list.GetItemText(0)), u"Lv 3  Rabbits in the garden");
    EXPECT_EQ(list.LabelText(u"QUESTCNT"), u"12 pt") << "the points the NPC sent before the offer";
    EXPECT_FALSE(list.okButton.IsEnabled()) << "nothing chosen yet";

    // The gathering filter leaves the apples; pressing it again shows all.
    hand_->Click(test_hand::ControlById(list, kQuestFilterFirst + 1));
    ASSERT_EQ(list.list.GetCount(), 1);
    EXPECT_EQ(list.Filter(), 2);
    hand_->Click(test_hand::ControlById(list, kQuestFilterFirst + 1));
    EXPECT_EQ(list.list.GetCount(), 3);

    // Selecting previews into the own record, and the list's own controls.
    hand_->Click(test_hand::ListRow(list.list, 0));
    EXPECT_TRUE(list.okButton.IsEnabled());
    EXPECT_EQ(GetOwnQuestState().state, kQuestStateNone) << "the preview leaves the own record alone";
    EXPECT_EQ(list.LabelText(u"TITLE"), u"Rabbits in the garden");
    EXPECT_EQ(list.LabelText(u"TIME"), u"30 min");
    EXPECT_EQ(list.LabelText(u"USEPOINT"), u"1");
    ASSERT_EQ(list.detail.Goal().lines.size(), 2u);
    EXPECT_EQ(list.detail.Goal().lines[0].text.Plain(), u"Field rabbit x 3");
    ASSERT_FALSE(list.reward.Rewards().lines.empty());
    EXPECT_EQ(list.reward.Rewards().lines[0].value, u"120");

    hand_->Click(list.okButton);
    EXPECT_FALSE(IsQuestListWndOpen());
    const auto choices = Received(6501);
    ASSERT_EQ(choices.size(), 1u) << "one answer per list";
    ASSERT_EQ(choices[0].size(), 6u);
    EXPECT_EQ(Be32(choices[0], 2), 3u);
    EXPECT_EQ(connection_.Peer().Talk().questChoices, std::vector<int32_t>{3});

    // The realm's record and the window message open the quest window.
    ASSERT_TRUE(RunUntil([] { return IsQuestWndOpen() && GetOwnQuestState().state == kQuestStateRunning; }));
    CQuestInfoWnd& window = CQuestInfoWnd::Instance();
    EXPECT_EQ(window.Quest().questId, 3);
    EXPECT_EQ(window.LabelText(u"TITLE"), u"Rabbits in the garden");
    EXPECT_EQ(window.LabelText(u"CLIENT"), u"Gatekeeper");
    EXPECT_EQ(window.LabelText(u"TIME"), u"30 min");
    EXPECT_EQ(window.LabelText(u"QUESTCNT"), u"12 pt");
    EXPECT_EQ(window.PictureOf(238), 671) << "the running state";
    EXPECT_EQ(window.PictureOf(239), 667) << "the subjugation kind";
    EXPECT_EQ(window.Height(), 430) << "expanded to the layout's second height";
    ASSERT_EQ(window.detail.Goal().lines.size(), 2u);
    EXPECT_EQ(window.detail.Goal().lines[1].text.Plain(), u"Defeat Cave bat x 1");
    EXPECT_TRUE(window.Expanded()) << "the rewards show by default";
    EXPECT_EQ(window.reward.Rewards().lines.size(), 3u);

    // Reporting to the NPC clears the quest; the points stay.
    TalkAndChoose(realm::kTalkChoiceReport);
    ASSERT_TRUE(RunUntil([] { return GetOwnQuestState().questId == 0; }));
    EXPECT_EQ(connection_.Peer().Talk().reportedQuests, std::vector<uint32_t>{3});
    ASSERT_TRUE(RunUntil([] { return GetOwnQuestState().questPoints == 13; }));
    EXPECT_EQ(window.LabelText(u"TITLE"), u"");
    EXPECT_FALSE(window.PictureShown(238));
    EXPECT_TRUE(window.detail.Goal().lines.empty());
    EXPECT_EQ(window.LabelText(u"QUESTCNT"), u"13 pt");
}

TEST_F(QuestRoadTest, CancelAfterAPreviewSendsNoChoiceAndLeavesNoQuest) {
    TalkAndChoose(realm::kTalkChoiceQuest);
    ASSERT_TRUE(RunUntil([] { return IsQuestListWndOpen(); }));
    OpenQuestWnd();
    CQuestListWnd& list = CQuestListWnd::Instance();
    hand_->Click(test_hand::ListRow(list.list, 1));
    EXPECT_EQ(CQuestInfoWnd::Instance().Quest().state, kQuestStatePreview) << "an open quest window shows the preview";
    EXPECT_EQ(CQuestInfoWnd::Instance().LabelText(u"TITLE"), u"Apples for the inn");
    hand_->Click(list.cancelButton);
    EXPECT_FALSE(IsQuestListWndOpen());
    list.OnCancel();  // the window's own guard: a late Cancel on the closed window sends nothing
    const auto choices = Received(6501);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(Be32(choices[0], 2), 0xFFFFFFFFu);
    EXPECT_EQ(GetOwnQuestState().state, kQuestStateNone);
    EXPECT_EQ(CQuestInfoWnd::Instance().Quest().state, kQuestStateNone) << "the preview ends with the list";
    EXPECT_EQ(CQuestInfoWnd::Instance().LabelText(u"TITLE"), u"");
    EXPECT_TRUE(GetQuestOfferList().empty());
    EXPECT_EQ(connection_.Peer().Talk().takenQuest, 0u);
}

TEST_F(QuestRoadTest, EnterInTheListChoosesAndTheCloseAllRoutineSendsNothing) {
    TalkAndChoose(realm::kTalkChoiceQuest);
    ASSERT_TRUE(RunUntil([] { return IsQuestListWndOpen(); }));
    CQuestListWnd& list = CQuestListWnd::Instance();
    hand_->DoubleClick(test_hand::ListRow(list.list, 2));
    EXPECT_FALSE(IsQuestListWndOpen());
    ASSERT_EQ(Received(6501).size(), 1u);
    ASSERT_TRUE(RunUntil([] { return IsQuestWndOpen() && GetOwnQuestState().questId == 5; }));
    EXPECT_EQ(CQuestInfoWnd::Instance().PictureOf(239), 666) << "the transport kind";

    // A fresh offer closed by the close-all routine answers nothing.
    std::vector<QuestOffer>& offers = GetQuestOfferList();
    offers = {{3, -1}};
    OpenQuestListWnd();
    ASSERT_TRUE(IsQuestListWndOpen());
    EXPECT_EQ(CQuestListWnd::Instance().list.GetCurSel(), 0) << "a single row is selected at once";
    EXPECT_EQ(CQuestInfoWnd::Instance().Quest().questId, 3) << "the quest window shows the preview";
    EXPECT_EQ(GetOwnQuestState().questId, 5) << "while the running quest stays as the server set it";
    CloseQuestListWnd();
    EXPECT_EQ(Received(6501).size(), 1u);
    EXPECT_EQ(CQuestInfoWnd::Instance().Quest().questId, 5);
    EXPECT_EQ(CQuestInfoWnd::Instance().Quest().state, kQuestStateRunning);
}

// The choice that cannot go out (the game server is gone) leaves the list
// open for another try.
TEST_F(QuestRoadTest, TheListStaysOpenWhenTheChoiceCouldNotBeSent) {
    TalkAndChoose(realm::kTalkChoiceQuest);
    ASSERT_TRUE(RunUntil([] { return IsQuestListWndOpen(); }));
    CQuestListWnd& list = CQuestListWnd::Instance();
    hand_->Click(test_hand::ListRow(list.list, 0));
    const size_t sent = Received(6501).size();
    DestroyGameServerContext();
    hand_->Click(list.okButton);
    EXPECT_TRUE(IsQuestListWndOpen()) << "nothing went out";
    EXPECT_EQ(Received(6501).size(), sent);
}

TEST_F(QuestRoadTest, TheRewardButtonFoldsTheWindowAndAutoRunWithoutARouteIsRefused) {
    ASSERT_NO_FATAL_FAILURE(TakeTheFirstErrand());
    CQuestInfoWnd& window = CQuestInfoWnd::Instance();
    ASSERT_TRUE(window.Expanded());
    hand_->Click(window.rewardButton);
    EXPECT_FALSE(window.Expanded());
    EXPECT_EQ(window.Height(), 300);
    EXPECT_FALSE(window.reward.IsVisible());
    EXPECT_TRUE(window.autoRunButton.IsVisible()) << "a running quest shows the button";

    // No world route leads from the test's map to the quest's field: the
    // button is off, and a click on it asks nothing.
    EXPECT_FALSE(window.autoRunButton.IsEnabled());
    ClearChatLogLines();
    hand_->Click(window.autoRunButton);
    EXPECT_TRUE(GetOpenMsgBoxes().empty()) << "no question without a route";

    // Closing keeps the folded style for the next opening.
    CloseQuestWnd();
    OpenQuestWnd();
    EXPECT_FALSE(CQuestInfoWnd::Instance().Expanded());
    hand_->Click(CQuestInfoWnd::Instance().rewardButton);
    EXPECT_TRUE(CQuestInfoWnd::Instance().Expanded()) << "the reward button unfolds it again";
}

// Every interface picture is one 8 x 8 page, so that the buttons lay out
// their pictures.
CTextureFile g_questRoadPicturePage;
int32_t QuestRoadPictureOf(int32_t id, vanta::ImageRecord* out) {
    *out = vanta::ImageRecord{&g_questRoadPicturePage, vanta::Rect{id, 0, id + 8, 8}, 8, 8};
    return 1;
}

// The goal's monster guide buttons sit inside the goal control: when the
// player drags the quest window, their pictures go with it.
TEST_F(QuestRoadTest, TheGoalsGuideButtonsFollowTheDraggedWindow) {
    struct PicturesForTheTest {
        ImageProvider previous = GetImageProvider();
        PicturesForTheTest() { vanta::SetImageProvider(QuestRoadPictureOf); }
        ~PicturesForTheTest() { vanta::SetImageProvider(previous); }
    } pictures;
    ASSERT_NO_FATAL_FAILURE(TakeTheFirstErrand());
    CQuestInfoWnd& window = CQuestInfoWnd::Instance();
    const vanta::CButton& guide = window.detail.GuideButton(0);
    ASSERT_TRUE(guide.IsVisible());
    ASSERT_NE(guide.image.texture, nullptr) << "the button wears its picture";
    const auto pictureOffset = [&guide] {
        const vanta::Rect abs = guide.GetAbsRect();
        return platform::Point{guide.image.destination.left - abs.left, guide.image.destination.top - abs.top};
    };
    const platform::Point offset = pictureOffset();
    const vanta::Rect before = window.GetAbsRect();
    hand_->Drag(test_hand::At(window, platform::Point{60, 4}), test_hand::At(before.left + 60 + 40, before.top + 4 + 30));
    ASSERT_EQ(window.GetAbsRect().left, before.left + 40) << "dragged by its caption";
    const platform::Point after = pictureOffset();
    EXPECT_EQ(after.x, offset.x) << "the button's picture moved with the window";
    EXPECT_EQ(after.y, offset.y);
}

}  // namespace
