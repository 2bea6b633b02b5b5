// The minigame lobby on the real road against the realm's lobby peer: the
// room list asks for its page (390) and shows the realm's rooms (391); a
// join goes through the rule window to the entry (385), a locked room first
// through the password prompt; Brandt's table then deals (386, 415); the
// set-up window opens a room (380) that the realm lists with its settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "game/chat_room_leave_box.h"
#include "game/member_manager.h"
#include "nmw/pack.h"
#include "protocol/lobby_rooms.h"
#include "session/lobby_msg_ids.h"
#include "session/tests/lobby_realm_fixture.h"
#include "tools/minigame_samples.h"
#include "tools/social_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/minigame/millionaire_game.h"
#include "windows/minigame/millionaire_wnd.h"
#include "windows/minigame/minigame_info.h"
#include "windows/minigame/minigame_rec_set_wnd.h"
#include "windows/minigame/minigame_rec_wnd.h"
#include "windows/minigame/minigame_rooms.h"
#include "windows/minigame/minigame_vyrin_wnd.h"
#include "windows/social/room_windows.h"

namespace {

// Plays the minigame lobby from both ends: window commands are given to the client's windows, and
// the records they cause are read back from lobby_. Answers come in while polling, so a test waits
// for a state such as a room id or a cleared pending flag before it reads the windows. The room
// list, the room settings and the card game are shared singletons, which SetUp resets before
// login. Texts, layouts and the stake table must be loaded before a window is opened, since the
// windows are checked by what they show.
std::u16string MinigameCtrlText(const vanta::CCtrlBase& c) {
    const char16_t* t = c.GetText();
    return t ? t : u"";
}

// The byte-array field at pos of a client record, as text.
std::string MinigameRecordBytesAt(const std::vector<uint8_t>& record, int* pos) {
    // The buffer's size goes in through n and the number of bytes read comes back in it. The text
    // is cut at its first zero byte, so an empty password gives "".
    uint8_t bytes[300] = {};
    int n = sizeof bytes;
    *pos = nmw_get_bytes(record.data(), static_cast<int>(record.size()), *pos, bytes, &n);
    // A negative position means the field could not be read; the marker text then fails the
    // comparison instead of passing for an empty field.
    if (*pos < 0) return "<malformed>";
    std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
    return text.substr(0, text.find('\0'));
}

// The windows need a desktop to stand on, so the fixture owns one and registers it as the current
// desktop for the length of a test.
class MinigameLobbyRoadTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        vanta::GetUIState() = vanta::UIState{};
        texts_ = tools::SocialSampleTexts() + tools::MinigameSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts_.data(), texts_.size()));
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        vanta::CCtrlDesktop::SetInstance(&desktop_);
        ASSERT_EQ(desktop_.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, 768},
                                  nullptr, 0),
                  1);
        ResetMinigameInfo();
        // The last two columns are the number of games and its stake: 3 games cost 150 and 5 cost
        // 300. The tests expect these figures in the rule and set-up windows.
        ApplyMinigameInfoCsv("0,1,50\n0,3,150\n0,5,300\n0,10,700\n");
        GetMinigameRoomList() = MinigameRoomList{};
        GetMinigameRoomSettings() = MinigameRoomSettings{};
        GetMiniGameSetting() = MiniGameSetting{};
        MiniGameRoomInfo().Clear();
        static_cast<RoomWindow&>(CMiniGameChatroomWnd::GetInstance()).Reset();
        CMillionaireGame::GetInstance().Reset();
        // The realm gets its two rooms, ids 1 and 2, before the login, so the first page already
        // lists them and a newly made room becomes number 3.
        lobby_->AddCardLobbyRooms();
        LobbyLogin();
    }
    void TearDown() override {
        // The windows are closed while the desktop still exists; only then is it destroyed and
        // unregistered, because it ends with the fixture.
        CloseMinigameLobbyWindows();
        CloseMinigameWindows();
        desktop_.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
        GetTextTable().Clear();
        ResetMinigameInfo();
        LobbyRealmTest::TearDown();
    }

    // Opens the list and waits for the realm's page.
    void OpenList() {
        OpenMiniGameRecWnd(0);
        ASSERT_TRUE(IsMiniGameRecWndOpen());
        // The pending flag drops to 0 when the page has come in; the count then shows that opening
        // the list asked exactly once.
        ASSERT_TRUE(PollUntil([] { return GetMinigameRoomList().requestPending == 0; }));
        ASSERT_EQ(lobby_->CountReceived(kLobbyMsgMiniRoomListRequest), 1);
    }

    // Gives the dialog the control's id directly. The control's visible and enabled states are not
    // looked at here, so the tests check them on their own.
    void Press(CCtrlDialog& window, int32_t id) {
        int64_t result = 0;
        window.OnMessage(0, static_cast<uint64_t>(id), 0, &result);
    }

    std::string texts_;
    vanta::CCtrlDesktop desktop_;
};

TEST_F(MinigameLobbyRoadTest, TheListShowsTheRealmsRoomsAndAJoinSeatsThePlayerAtBrandtsTable) {
    OpenList();
    CMiniGameRecWnd& list = CMiniGameRecWnd::Instance();
    EXPECT_EQ(MinigameCtrlText(list.titles[0]), u"Card table");
    EXPECT_EQ(MinigameCtrlText(list.names[0]), u"Brandt(1/2)");
    EXPECT_EQ(MinigameCtrlText(list.mainTexts[0]), u"A round with Brandt");
    EXPECT_EQ(MinigameCtrlText(list.titles[1]), u"High stakes");
    EXPECT_FALSE(list.locks[0].IsVisible());
    EXPECT_TRUE(list.locks[1].IsVisible()) << "the locked room shows its lock";
    EXPECT_TRUE(list.joins[0].IsVisible());
    EXPECT_TRUE(list.joins[0].IsEnabled());
    EXPECT_FALSE(list.joins[2].IsVisible()) << "rows past the list stay hidden";
    EXPECT_EQ(MinigameCtrlText(list.pageText), u"Page 1 / 1");
    // The third column switches to the rule pictures: Brandt's room has runs.
    list.OnCommand(CMiniGameRecWnd::kLayoutButtonId);
    EXPECT_EQ(MinigameCtrlText(list.mainTexts[0]), u"");
    EXPECT_TRUE(list.rules[0][2].IsVisible());
    EXPECT_FALSE(list.rules[0][0].IsVisible());

    // A row's join button has the id kFirstJoinId plus the row number, so this is the first row,
    // Brandt's room.
    list.OnCommand(CMiniGameRecWnd::kFirstJoinId);
    ASSERT_TRUE(IsMiniGameRuleChkWndOpen());
    CMiniGameRuleChkWnd& rules = CMiniGameRuleChkWnd::Instance();
    // Three games and their stake of 150, the second row of the table loaded in SetUp.
    EXPECT_EQ(MinigameCtrlText(rules.gamesText), u"3");
    EXPECT_EQ(MinigameCtrlText(rules.stakeText), u"150");
    EXPECT_EQ(rules.ruleBoxes[2].GetCheck(), 1);
    EXPECT_EQ(rules.ruleBoxes[0].GetCheck(), 0);
    EXPECT_EQ(MinigameCtrlText(rules.ruleLabels[2]), u"Runs");
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgMiniRoomEnter), 0) << "nothing goes out before OK";

    Press(rules, kIdOk);
    EXPECT_FALSE(IsMiniGameRuleChkWndOpen());
    ASSERT_TRUE(PollUntil([this] { return lobby_->CountReceived(kLobbyMsgMiniRoomEnter) == 1; }));
    // The entry record holds the message id in bytes 0 and 1, the room number in bytes 2 to 5, the
    // type in byte 6 and the password from byte 7 on.
    const std::vector<uint8_t>& enter = lobby_->LastReceived(kLobbyMsgMiniRoomEnter)->record;
    uint32_t room = 0;
    // Starts at a value other than the expected 0, so the check below depends on what was really
    // read.
    uint8_t type = 9;
    ASSERT_GE(nmw_get_u32(enter.data(), static_cast<int>(enter.size()), 2, &room), 0);
    ASSERT_GE(nmw_get_u8(enter.data(), static_cast<int>(enter.size()), 6, &type), 0);
    int pos = 7;
    EXPECT_EQ(room, 1u);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(MinigameRecordBytesAt(enter, &pos), "") << "a room without a password is joined without one";

    // Brandt deals at once: the card table opens with the rule window over it.
    ASSERT_TRUE(PollUntil([] { return IsMillionaireWndOpen(); }));
    EXPECT_EQ(MiniGameRoomInfo().roomId, 1);
    // 0x4 is bit 2, the same rule as box 2 in the rule window, "Runs".
    EXPECT_EQ(CMillionaireGame::GetInstance().roomRuleFlags, 0x4u);
    EXPECT_TRUE(IsMiniGameRuleChkWndOpen());
    ASSERT_TRUE(IsMiniGameVyrinWndOpen()) << "a series of games shows the currency";
    EXPECT_EQ(MinigameCtrlText(CMiniGameVyrinWnd::Instance().amountText), u"0 Vyrin");
    Press(CMiniGameRuleChkWnd::Instance(), kIdOk);
    EXPECT_FALSE(IsMiniGameRuleChkWndOpen());
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgMiniRoomEnter), 1) << "at the table the rule window only closes";
    // The list's own row now leaves the room; the other rooms cannot be joined.
    ASSERT_TRUE(PollUntil([] { return GetMinigameRoomList().requestPending == 0; }));
    EXPECT_EQ(list.joins[0].normalImage, 1065);
    EXPECT_TRUE(list.joins[0].IsEnabled());
    EXPECT_FALSE(list.joins[1].IsEnabled());

    // That row asks with the minigame leave box, whose OK tells the lobby.
    list.OnCommand(CMiniGameRecWnd::kFirstJoinId);
    CMsgBox* box = FindChatRoomLeaveBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(dynamic_cast<CMiniGameChatRoomLeaveMsgBox*>(box), nullptr);
    list.OnCommand(CMiniGameRecWnd::kFirstJoinId);
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "one leave box at a time";
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgMiniRoomLeave), 0);
    Press(*box, kIdOk);
    ASSERT_TRUE(PollUntil([this] { return lobby_->CountReceived(kLobbyMsgMiniRoomLeave) == 1; })) << "387 went out";
}

TEST_F(MinigameLobbyRoadTest, ALockedRoomAsksForItsPasswordAfterTheRules) {
    OpenList();
    // The second row is the locked room, which has five games and so a stake of 300.
    CMiniGameRecWnd::Instance().OnCommand(CMiniGameRecWnd::kFirstJoinId + 1);
    ASSERT_TRUE(IsMiniGameRuleChkWndOpen());
    EXPECT_EQ(MinigameCtrlText(CMiniGameRuleChkWnd::Instance().stakeText), u"300");
    Press(CMiniGameRuleChkWnd::Instance(), kIdOk);
    EXPECT_FALSE(IsMiniGameRuleChkWndOpen());
    ASSERT_TRUE(IsMiniGamePwdInputWndOpen());
    // There is no event to wait for when nothing should be sent, so the connection is polled a
    // number of times to let a mistaken entry arrive and be counted.
    for (int i = 0; i < 200; ++i) nmw_poll();
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgMiniRoomEnter), 0);
    CMiniGamePwdInputWnd& prompt = CMiniGamePwdInputWnd::Instance();
    prompt.passwordEdit.SetText(u"ace");
    Press(prompt, kIdOk);
    EXPECT_FALSE(IsMiniGamePwdInputWndOpen());
    // The room id changes only when the realm has let the player in, so this also shows that "ace"
    // was accepted.
    ASSERT_TRUE(PollUntil([] { return MiniGameRoomInfo().roomId == 2; }));
    const std::vector<uint8_t>& enter = lobby_->LastReceived(kLobbyMsgMiniRoomEnter)->record;
    int pos = 7;
    EXPECT_EQ(MinigameRecordBytesAt(enter, &pos), "ace");
    EXPECT_TRUE(CMiniGameChatroomWnd::GetInstance().IsOpen());
    // The room's own settings arrive with the entry and replace the defaults from SetUp.
    EXPECT_EQ(GetMinigameRoomSettings().gameCount, 5);
    EXPECT_EQ(GetMinigameRoomSettings().stake, 300);
}

TEST_F(MinigameLobbyRoadTest, TheSetUpOpensARoomWithItsSettingsAndNoUntickedPassword) {
    OpenList();
    CMiniGameRecWnd::Instance().OnCommand(CMiniGameRecWnd::kCreateId);
    ASSERT_TRUE(IsMiniGameRecSetWndOpen());
    CMiniGameRecSetWnd& set = CMiniGameRecSetWnd::Instance();
    EXPECT_EQ(MinigameCtrlText(set.typeText), u"Card game");
    EXPECT_EQ(MinigameCtrlText(set.sizeText), u"2");
    EXPECT_EQ(MinigameCtrlText(set.gamesText), u"1");
    EXPECT_EQ(MinigameCtrlText(set.stakeText), u"50");
    EXPECT_FALSE(set.ruleBoxes[4].IsEnabled()) << "one game: no fifth rule";
    // The offset counts rows of the stake table: 0 is 1 game, 1 is 3 games and 2 is 5 games. The
    // choice also updates the stake and enables the fifth rule.
    set.ChooseMenuItem(kMinigameGameCountFirstCommand + 2);  // 5 games
    EXPECT_EQ(MinigameCtrlText(set.gamesText), u"5");
    EXPECT_EQ(MinigameCtrlText(set.stakeText), u"300");
    EXPECT_TRUE(set.ruleBoxes[4].IsEnabled());
    set.ChooseMenuItem(kMinigamePlayerCountFirstCommand + 2);  // 4 players
    EXPECT_EQ(MinigameCtrlText(set.sizeText), u"4");
    set.nameEdit.SetText(u"Night cards");
    set.commentEdit.SetText(u"All welcome");
    // The text is filled in on purpose while its box is unticked; the room made from it must have
    // an empty password.
    set.passwordEdit.SetText(u"hidden");  // the box stays unticked
    Press(set, CMiniGameRecSetWnd::kFirstRuleBoxId + 2);
    // The box states are written directly, and OK gathers them into the rule bits: boxes 2 and 4
    // give 0x4 + 0x10 = 0x14.
    set.ruleBoxes[2].state = 1;
    set.ruleBoxes[4].state = 1;
    Press(set, kIdOk);
    EXPECT_FALSE(IsMiniGameRecSetWndOpen());
    // Two rooms came from the fixture, so a size of 3 means the new one is there, and it is the
    // last.
    ASSERT_TRUE(PollUntil([this] { return lobby_->Minirooms().size() == 3; }));
    const LobbyPeer::Room& made = lobby_->Minirooms().back();
    EXPECT_EQ(made.title, "Night cards");
    EXPECT_EQ(made.text, "All welcome");
    EXPECT_EQ(made.password, "");
    EXPECT_EQ(made.maxPlayers, 4);
    EXPECT_EQ(made.games, 5);
    EXPECT_EQ(made.rules, 0x14u);
    ASSERT_TRUE(PollUntil([] { return MiniGameRoomInfo().roomId == 3; }));
    EXPECT_EQ(GetMiniGameSetting().optionValue, 300) << "the stake of the room's five games";

    // The owner's room window (its start button is checked by the gallery) starts Brandt's series.
    CMiniGameChatroomWnd& room = CMiniGameChatroomWnd::GetInstance();
    ASSERT_TRUE(room.WindowShown());
    // Brandt must be in the room before the series is started, and his line in the room window is
    // the sign of it.
    EXPECT_TRUE(PollUntil([&room] { return !room.Lines().empty() && room.Lines().back().speaker == u"Brandt"; }))
        << "Brandt sits down in the new room";
    room.Start();
    ASSERT_TRUE(PollUntil([this] { return lobby_->CountReceived(kLobbyMsgMiniGameStart) == 1; }));
    // The lobby having the start request is not enough; the game's state changes later, when the
    // realm's answer has been handled.
    ASSERT_TRUE(PollUntil([] { return CMillionaireGame::GetInstance().state == 2; }));
    EXPECT_TRUE(IsMillionaireWndOpen());
}

}  // namespace
