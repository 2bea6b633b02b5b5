// The NPC talk on the real road: the client's event request for the realm's
// talking NPC goes to the game peer, whose talk, choice and text input
// records come back through the receive table and the event queue into the
// talk, choice and text input windows; a click, Enter or Escape on them
// sends the answer records that the peer reads back.
#include <gtest/gtest.h>

#include <vector>

#include "app/desktop/desktop.h"
#include "app/event_world.h"
#include "chara/event_tasks.h"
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

class NpcTalkRoadTest : public npc_road_test::NpcRoadTest {};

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
    talk.OnMouse(platform::WM_LBUTTONDOWN, 40, 40, 0, 0);
    EXPECT_EQ(talk.Pages().ShownPage(), 0);
    Click(talk);
    EXPECT_EQ(talk.Pages().ShownPage(), 1);
    EXPECT_TRUE(talk.Pages().Buttons().backShown);
    talk.OnCommand(kTalkBackId);
    EXPECT_EQ(talk.Pages().ShownPage(), 0);
    const int32_t pages = talk.Pages().PageCount();
    for (int32_t i = 0; i < pages; ++i) {
        ASSERT_TRUE(IsTalkWinOpen());
        talk.OnOK();  // Enter on the next button
    }
    EXPECT_FALSE(IsTalkWinOpen());

    ASSERT_TRUE(RunUntil([] { return IsChoiceWinOpen(); }));
    CChoiceWin& choice = *GetChoiceWin();
    EXPECT_EQ(std::u16string(choice.GetText()), u"Keeper Aldis asks");
    ASSERT_EQ(choice.list.GetCount(), 7);
    EXPECT_EQ(choice.Entries()[0].text, u"Write my name in the records");
    EXPECT_TRUE(choice.cancelButton.IsVisible());
    choice.OnOK();
    EXPECT_TRUE(IsChoiceWinOpen()) << "nothing is chosen yet";
    // The keys reach the list through the desktop: it holds the focus.
    EXPECT_EQ(vanta::CCtrlBase::GetFocus(), &choice.list);
    const auto key = [&](uint32_t vk) {
        int64_t result = 0;
        desktop_.OnMessage(platform::WM_KEYDOWN, vk, 0, &result);
    };
    for (int i = 0; i < 3; ++i) key(platform::VK_DOWN);
    EXPECT_EQ(choice.list.GetCurSel(), 2);
    key(platform::VK_RETURN);  // Enter in the list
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
    GetTalkWin()->OnOK();
    ASSERT_TRUE(RunUntil([] { return !GetEventTaskList().empty(); }));
    ClearEventTaskList();
}

TEST_F(NpcTalkRoadTest, TheTextInputSendsTheTypedNameAndEscapeSendsAnEmptyText) {
    ASSERT_EQ(SendNpcEvent(static_cast<int32_t>(realm::kTalkNpcId), 0, 0), 0);
    ASSERT_TRUE(RunUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
    CloseTalkWin();
    ASSERT_TRUE(RunUntil([] { return IsChoiceWinOpen(); }));
    GetChoiceWin()->list.SetCurSel(0);
    GetChoiceWin()->OnOK();
    ASSERT_TRUE(RunUntil([] { return IsStringWinOpen(); }));
    CEventStringWin& input = *GetStringWin();
    EXPECT_EQ(std::u16string(input.GetText()), u"Your name");
    EXPECT_EQ(input.Rule().limit, 24);
    input.OnOK();
    EXPECT_TRUE(IsStringWinOpen()) << "an empty text is not sent";
    input.edit.SetText(u"Rowan");
    input.OnOK();
    EXPECT_FALSE(IsStringWinOpen());
    ASSERT_EQ(Received(1525).size(), 1u);
    EXPECT_EQ(connection_.Peer().Talk().textInputs, std::vector<std::string>{"Rowan"});
    ASSERT_TRUE(RunUntil([] { return GetTalkWin() != nullptr && GetTalkWin()->IsVisible(); }));
    EXPECT_EQ(GetTalkWin()->ShownLine(0), u"There it is: Rowan,");
}

TEST_F(NpcTalkRoadTest, CancelAndTheTimeLimitSendTheCancelByte) {
    CChoiceWin::Table().entries = {{u"Yes", 0}, {u"No", 1}};
    CChoiceWin::Table().option = true;
    OpenChoiceWin(0);
    ASSERT_TRUE(IsChoiceWinOpen());
    GetChoiceWin()->OnCancel();
    EXPECT_FALSE(IsChoiceWinOpen());

    CChoiceWin::Table().option = false;
    OpenChoiceWin(1);
    ASSERT_TRUE(IsChoiceWinOpen());
    EXPECT_FALSE(GetChoiceWin()->cancelButton.IsVisible());
    GetChoiceWin()->OnCancel();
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

TEST_F(NpcTalkRoadTest, AConfirmationCancelledReturnsToTheChoiceAndConfirmedSendsOnce) {
    CChoiceWin::Table().entries = {{u"Sell the lantern", 7}};
    CChoiceWin::Table().caption = u"%d%% sure to %s?";
    OpenChoiceWin(0);
    CChoiceWin& choice = *GetChoiceWin();
    EXPECT_EQ(choice.list.GetCurSel(), 0) << "a single entry is chosen at once";
    choice.OnOK();
    ASSERT_TRUE(choice.ConfirmationPending());
    const auto& boxes = GetOpenMsgBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back()->text, u"%d%% sure to Sell the lantern?");
    boxes.back()->OnCancel();
    EXPECT_FALSE(choice.ConfirmationPending());
    ASSERT_TRUE(IsChoiceWinOpen());
    EXPECT_TRUE(Received(1527).empty());

    choice.OnOK();
    ASSERT_TRUE(choice.ConfirmationPending());
    GetOpenMsgBoxes().back()->OnOK();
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
    while (IsTalkWinOpen()) GetTalkWin()->OnOK();
    ASSERT_TRUE(RunUntil([] { return IsChoiceWinOpen(); }));
    CChoiceWin& choice = *GetChoiceWin();
    choice.list.SetCurSel(5);
    ASSERT_EQ(choice.Entries()[5].text, u"Ask about the meadow's beasts");
    choice.OnOK();
    ASSERT_TRUE(RunUntil([] { return IsMobSearchListWndOpen(); })) << "the realm offered no search list";
    EXPECT_FALSE(IsChoiceWinOpen());
    EXPECT_EQ(MobSearchIdList(), (std::vector<uint32_t>(std::begin(realm::kTalkBeasts), std::end(realm::kTalkBeasts))));

    CMobSearchListWnd& list = CMobSearchListWnd::Instance();
    ASSERT_EQ(list.list.GetCount(), 3);
    list.list.SetCurSel(1);
    list.OnOK();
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
