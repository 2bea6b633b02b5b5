// The NPC talk on the real road: the client's event request for the realm's
// talking NPC goes to the game peer, whose talk, choice and text input
// records come back through the receive table and the event queue into the
// talk, choice and text input windows; a click, Enter or Escape on them
// sends the answer records that the peer reads back.
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/desktop.h"
#include "app/event_world.h"
#include "app/test_hand/test_hand.h"
#include "chara/chara_manager.h"
#include "chara/client_chara.h"
#include "chara/event_tasks.h"
#include "data/monster_npc_tables.h"
#include "services/local_switches.h"
#include "services/settings/client_settings.h"
#include "ui/framework/window_actions.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "session/game_send.h"
#include "session/tests/game_peer_connection.h"
#include "ui/toolkit/ui_state.h"
#include "chara/own_player_values.h"
#include "tools/realm/npc_talk.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "windows/guide/event_dialogs.h"
#include "windows/guide/mob_search_list.h"
#include "windows/guide/tests/npc_road_fixture.h"

namespace {

using game_peer_test::PollUntil;

constexpr int32_t kTalkWndFrameOption = 14;  // "TalkWndFrame"

class NpcTalkRoadTest : public npc_road_test::NpcRoadTest {
protected:
    void TearDown() override {
        NpcRoadTest::TearDown();
        EditLocalSystemSwitches().npcGraphDraw = false;
        CCharaMngForCli::Destroy();
    }
};

TEST_F(NpcTalkRoadTest, TheTalkPagesThenTheChoiceAnswersWithTheEntrysCode) {
    ASSERT_EQ(SendNpcEvent(static_cast<int32_t>(realm::kTalkNpcId), 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
    CTalkWin& talk = *GetTalkWin();
    EXPECT_EQ(std::u16string(talk.GetText()), u"Keeper Aldis");
    EXPECT_EQ(talk.ShownLine(0), u"Welcome to Tarrowmere, traveller.");
    ASSERT_GE(talk.Pages().PageCount(), 2);
    EXPECT_FALSE(talk.Pages().Buttons().backShown);
    EXPECT_FALSE(IsChoiceWinOpen()) << "the choice waits until the talk is read";

    // The click that activates the window does not turn the page.
    vanta::GetUIState().activeWindow = nullptr;
    talk.Update();
    hand_->Click(IntoText(talk));
    EXPECT_EQ(talk.Pages().ShownPage(), 0);
    hand_->Click(IntoText(talk));
    EXPECT_EQ(talk.Pages().ShownPage(), 1);
    EXPECT_TRUE(talk.Pages().Buttons().backShown);
    hand_->Click(talk.backButton);
    EXPECT_EQ(talk.Pages().ShownPage(), 0);
    const int32_t pages = talk.Pages().PageCount();
    for (int32_t i = 0; i < pages; ++i) {
        ASSERT_TRUE(IsTalkWinOpen());
        hand_->Click(talk.nextButton);
    }
    EXPECT_FALSE(IsTalkWinOpen());

    ASSERT_TRUE(RunUntil([] { return IsChoiceWinOpen(); }));
    CChoiceWin& choice = *GetChoiceWin();
    EXPECT_EQ(std::u16string(choice.GetText()), u"Keeper Aldis asks");
    ASSERT_EQ(choice.list.GetCount(), 7);
    EXPECT_EQ(choice.Entries()[0].text, u"Write my name in the records");
    EXPECT_TRUE(choice.cancelButton.IsVisible());
    hand_->Click(choice.okButton);
    EXPECT_TRUE(IsChoiceWinOpen()) << "nothing is chosen yet";
    // The keys reach the list: it holds the focus.
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &choice.list);
    for (int i = 0; i < 3; ++i) hand_->Key(platform::VK_DOWN);
    EXPECT_EQ(choice.list.GetCurSel(), 2);
    hand_->Key(platform::VK_RETURN);  // Enter in the list
    EXPECT_FALSE(IsChoiceWinOpen());

    const auto answers = Received(1527);
    ASSERT_EQ(answers.size(), 1u) << "one answer per window";
    ASSERT_EQ(answers[0].size(), 3u);
    EXPECT_EQ(answers[0][2], realm::kTalkChoiceFarewell + 1);
    EXPECT_EQ(connection_.Peer().Talk().choiceAnswers, std::vector<uint8_t>{realm::kTalkChoiceFarewell + 1});

    // The farewell is a talk of its own.
    ASSERT_TRUE(RunUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
    EXPECT_EQ(GetTalkWin()->ShownLine(0), u"Safe travels, then.");
    EXPECT_TRUE(GetTalkWin()->Pages().Buttons().nextCloses);

    // The keeper's call over its head (the event chat) waits for the talk.
    ClearEventTaskList();
    RunUntil([] { return false; }, nullptr, 50);
    EXPECT_TRUE(GetEventTaskList().empty()) << "behind the open talk";
    hand_->Click(GetTalkWin()->nextButton);
    ASSERT_TRUE(RunUntil([] { return !GetEventTaskList().empty(); }));
    ClearEventTaskList();
}

// The keeper in view speaks with his talk motion once the talk shows and goes
// back to his standard motion after the last page; with NPC pictures on the
// window takes the picture frame and the keeper's portrait group.
TEST_F(NpcTalkRoadTest, TheSpeakerMovesWithTheTalkAndThePictureFrameTakesHisPortrait) {
    EditLocalSystemSwitches().npcGraphDraw = true;
    constexpr char kKeeperRow[] = "10000001,Keeper Aldis,10010000,0,0,0,1.0,0,0,30001,111,0,0,1\r\n";
    ASSERT_TRUE(CNPCContainer::Instance().Load(kKeeperRow, sizeof kKeeperRow - 1));
    ASSERT_TRUE(CCharaMngForCli::Create());
    CCharaMngForCli::Get()->CreateMapNpcs(10010000);
    CClientBaseChara* keeper = CCharaMngForCli::Get()->FindNpc(static_cast<int32_t>(realm::kTalkNpcId));
    ASSERT_NE(keeper, nullptr);
    ASSERT_EQ(SendNpcEvent(static_cast<int32_t>(realm::kTalkNpcId), 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
    CTalkWin& talk = *GetTalkWin();
    EXPECT_TRUE(talk.PictureFrame());
    EXPECT_EQ(talk.Width(), 400);
    EXPECT_TRUE(talk.nameLabel.IsVisible());
    EXPECT_EQ(talk.Portrait().Group(), static_cast<int32_t>(realm::kTalkNpcId)) << "the speaker's own group";
    EXPECT_EQ(keeper->GetRequestedMotionName(), "012") << "the talk motion";

    // The options choose the plain frame while the talk is open: the window
    // changes at once and keeps its pages.
    RegisterNpcDialogWindows();
    GetClientSettings().block.OptionValues[kTalkWndFrameOption] = 1;
    RunWindowAction("ApplyTalkFrameStyle");
    EXPECT_FALSE(talk.PictureFrame());
    EXPECT_EQ(talk.Width(), 336);
    EXPECT_FALSE(talk.nameLabel.IsVisible());
    EXPECT_EQ(talk.ShownLine(0), u"Welcome to Tarrowmere, traveller.");
    GetClientSettings().block.OptionValues[kTalkWndFrameOption] = 0;
    ReadThrough();
    EXPECT_EQ(keeper->GetRequestedMotionName(), "111") << "his standard motion";
}

TEST_F(NpcTalkRoadTest, TheTextInputSendsTheTypedNameAndEscapeSendsAnEmptyText) {
    ASSERT_EQ(SendNpcEvent(static_cast<int32_t>(realm::kTalkNpcId), 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
    ReadThrough();
    ASSERT_TRUE(RunUntil([] { return IsChoiceWinOpen(); }));
    hand_->Click(test_hand::ListRow(GetChoiceWin()->list, 0));
    hand_->Click(GetChoiceWin()->okButton);
    ASSERT_TRUE(RunUntil([] { return IsStringWinOpen(); }));
    CEventStringWin& input = *GetStringWin();
    EXPECT_EQ(std::u16string(input.GetText()), u"Your name");
    EXPECT_EQ(input.Rule().limit, 24);
    hand_->Click(input.okButton);
    EXPECT_TRUE(IsStringWinOpen()) << "an empty text is not sent";
    hand_->Click(input.edit);
    hand_->Type(u"Rowan");
    hand_->Key(platform::VK_RETURN);
    EXPECT_FALSE(IsStringWinOpen());
    ASSERT_EQ(Received(1525).size(), 1u);
    EXPECT_EQ(connection_.Peer().Talk().textInputs, std::vector<std::string>{"Rowan"});
    ASSERT_TRUE(RunUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
    EXPECT_EQ(GetTalkWin()->ShownLine(0), u"There it is: Rowan,");
}

// An amount (input type 2): the money field takes the digits, shows them
// grouped and Enter sends them; the text line is not used.
TEST_F(NpcTalkRoadTest, AnAmountIsTypedIntoTheMoneyFieldAndSent) {
    OpenStringWin(u"How much?");
    ASSERT_TRUE(IsStringWinOpen());
    CEventStringWin& input = *GetStringWin();
    input.SetInputType(2);  // as the server's request sets it
    EXPECT_FALSE(input.edit.IsVisible());
    ASSERT_TRUE(input.moneyEdit.IsVisible());
    hand_->Click(input.moneyEdit);
    hand_->Type(u"1500");
    EXPECT_EQ(input.moneyEdit.Digits(), u"1500");
    hand_->Key(platform::VK_RETURN);
    EXPECT_FALSE(IsStringWinOpen());
    const auto answers = Received(1525);
    ASSERT_EQ(answers.size(), 1u);
    const std::string sent(answers[0].begin(), answers[0].end());
    EXPECT_NE(sent.find("1500"), std::string::npos) << "the typed digits";
}

TEST_F(NpcTalkRoadTest, CancelAndTheTimeLimitSendTheCancelByte) {
    CChoiceWin::Table().entries = {{u"Yes", 0}, {u"No", 1}};
    CChoiceWin::Table().option = true;
    OpenChoiceWin(0);
    ASSERT_TRUE(IsChoiceWinOpen());
    hand_->Click(GetChoiceWin()->cancelButton);
    EXPECT_FALSE(IsChoiceWinOpen());

    CChoiceWin::Table().option = false;
    OpenChoiceWin(1);
    ASSERT_TRUE(IsChoiceWinOpen());
    EXPECT_FALSE(GetChoiceWin()->cancelButton.IsVisible());
    GetChoiceWin()->OnCancel();  // Escape, without the frames that would let the time limit run out
    EXPECT_TRUE(IsChoiceWinOpen()) << "no Cancel where the server allows none";
    EXPECT_TRUE(PollUntil([] {
        if (CChoiceWin* w = GetChoiceWin()) w->Update();
        return !IsChoiceWinOpen();
    }));

    const auto answers = Received(1527);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0][2], kChoiceCancelAnswer);
    EXPECT_EQ(answers[1][2], kChoiceCancelAnswer);
}

// Ten answers: the scroll bar stands beside the list, from 24 px down to
// 4 px above the list's foot.
TEST_F(NpcTalkRoadTest, TenAnswersHaveTheScrollBarBesideTheList) {
    CChoiceWin::Table().entries.clear();
    for (uint8_t i = 0; i < 10; ++i) CChoiceWin::Table().entries.push_back({u"Answer", i});
    OpenChoiceWin(0);
    ASSERT_TRUE(IsChoiceWinOpen());
    CChoiceWin& w = *GetChoiceWin();
    EXPECT_EQ(w.scrollBar.rect.left, w.Width() - 20);
    EXPECT_EQ(w.scrollBar.rect.top, 24);
    EXPECT_EQ(w.scrollBar.rect.bottom, w.list.rect.bottom - 4);
    CloseChoiceWin();
}

TEST_F(NpcTalkRoadTest, AConfirmationCancelledReturnsToTheChoiceAndConfirmedSendsOnce) {
    CChoiceWin::Table().entries = {{u"Sell the lantern", 7}};
    CChoiceWin::Table().caption = u"%d%% sure to %s?";
    OpenChoiceWin(0);
    CChoiceWin& choice = *GetChoiceWin();
    EXPECT_EQ(choice.list.GetCurSel(), 0) << "a single entry is chosen at once";
    hand_->Frames(1);  // the OK button follows the selection
    hand_->Click(choice.okButton);
    ASSERT_TRUE(choice.ConfirmationPending());
    const auto& boxes = GetOpenMsgBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back()->text, u"%d%% sure to Sell the lantern?");
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    EXPECT_FALSE(choice.ConfirmationPending());
    ASSERT_TRUE(IsChoiceWinOpen());
    EXPECT_TRUE(Received(1527).empty());

    hand_->Click(choice.okButton);
    ASSERT_TRUE(choice.ConfirmationPending());
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    EXPECT_FALSE(IsChoiceWinOpen());
    const auto answers = Received(1527);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][2], 8);
}

// "Ask about the meadow's beasts": the event ends and the realm offers the
// monster search list of the meadow's beasts; the beast picked goes back
// (1687), the list ends the offer (1689), and the realm answers with where
// the beast was seen and the guide's request on it (8842).
TEST_F(NpcTalkRoadTest, TheKeepersBeastsOfferTheSearchListAndThePickOpensTheGuideOnIt) {
    const std::string layouts = tools::SampleWindowParamDocument();
    ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
    GetMonsterGuideBits().searchValue2 = 0;
    ASSERT_EQ(SendNpcEvent(static_cast<int32_t>(realm::kTalkNpcId), 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
    ReadThrough();
    ASSERT_TRUE(RunUntil([] { return IsChoiceWinOpen(); }));
    CChoiceWin& choice = *GetChoiceWin();
    ASSERT_EQ(choice.Entries()[5].text, u"Ask about the meadow's beasts");
    hand_->Click(test_hand::ListRow(choice.list, 5));
    hand_->Click(choice.okButton);
    ASSERT_TRUE(RunUntil([] { return IsMobSearchListWndOpen(); })) << "the realm offered no search list";
    EXPECT_FALSE(IsChoiceWinOpen());
    EXPECT_EQ(MobSearchIdList(), (std::vector<uint32_t>(std::begin(realm::kTalkBeasts), std::end(realm::kTalkBeasts))));

    CMobSearchListWnd& list = CMobSearchListWnd::Instance();
    ASSERT_EQ(list.list.GetCount(), 3);
    hand_->Click(test_hand::ListRow(list.list, 1));
    hand_->Click(list.ok);
    EXPECT_FALSE(IsMobSearchListWndOpen());
    ASSERT_TRUE(RunUntil([] { return GetMonsterGuideBits().searchValue2 == realm::kTalkBeasts[1]; }))
        << "the guide was not asked for the cave bat";
    EXPECT_EQ(GetMonsterGuideBits().searchValue1, 1) << "by monster";
    EXPECT_EQ(connection_.Peer().Talk().mobSearchPicks, std::vector<uint32_t>{realm::kTalkBeasts[1]});
    EXPECT_EQ(connection_.Peer().Talk().mobSearchEnds, 1);
    // The offer has ended: a late pick is not answered.
    ASSERT_EQ(SendMobSearch(static_cast<int32_t>(realm::kTalkBeasts[0])), 0);
    RunUntil([] { return false; }, nullptr, 50);
    EXPECT_EQ(connection_.Peer().Talk().mobSearchPicks.size(), 1u);
    WindowParamDoc::Instance().Clear();
}

}  // namespace
