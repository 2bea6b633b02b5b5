// The chat line and its neighbours on the player's road: a line typed into
// the bar goes out on the mode's record once the realm has put the player in
// a partner-protect room; the game keyboard's hooks (Up and Down recall, Alt
// with Up and Down scrolls the log, a double click on a player whispers) are
// the windows' own; the own character menu's chat-room leave box tells the
// lobby.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/desktop/desktop.h"
#include "game/chat_room_leave_box.h"
#include "game/game_input_task.h"
#include "game/member_manager.h"
#include "game/partner_protect.h"
#include "game/right_menu_commands.h"
#include "platform/window/ime_state.h"
#include "platform/window/messages.h"
#include "platform/window/window_system.h"
#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "session/game_msg_ids.h"
#include "session/lobby_msg_ids.h"
#include "session/lobby_room_send.h"
#include "session/tests/game_peer_connection.h"
#include "session/tests/lobby_realm_fixture.h"
#include "tools/realm/realm_peer.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/imm_wnd.h"
#include "windows/social/chat_input.h"
#include "windows/social/log_window.h"
#include "windows/social/room_windows.h"
#include "windows/social/tests/social_desktop.h"
#include "windows/social/whisper_windows.h"

namespace {

std::string RecordText(const std::vector<uint8_t>& record, size_t from) {
    return std::string(record.begin() + static_cast<std::ptrdiff_t>(std::min(from, record.size())), record.end());
}

class ChatLineRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.SetUp();
        GetClientSettings() = ClientSettings{};
        ClearChatLogLines();
        CPartnerProtectMng::Rooms().inRoom = false;
        connection_.Open();
        RegisterChatLineWindow();
        OpenLineChat();
        GameStateFlags |= 0x1;  // in the game: the bar sends
    }
    void TearDown() override {
        CloseLineChat();
        CPartnerProtectMng::Rooms().inRoom = false;
        connection_.Close();
        GetClientSettings().block.ChatMode = 0;
        desktop_.TearDown();
    }
    static CLineChat& Bar() { return CLineChat::Instance(); }
    // The player writes the line into the bar and presses Enter.
    void Say(std::u16string_view text) {
        desktop_.Hand().Click(Bar().edit);
        desktop_.Hand().Type(text);
        desktop_.Hand().Key(platform::VK_RETURN);
    }
    SocialDesktop desktop_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(ChatLineRoadTest, APartnerProtectRoomLineGoesOutOnceTheRealmPutThePlayerInTheRoom) {
    test_hand::Hand& hand = desktop_.Hand();
    ASSERT_TRUE(Bar().IsCreated());
    hand.Click(Bar().ModeButton(chat_mode::kProtectRoom));
    ASSERT_EQ(GetClientSettings().block.ChatMode, chat_mode::kProtectRoom);
    Say(u"too early");
    EXPECT_TRUE(connection_.Received(kGameMsgPartnerProtectRoomChat).empty()) << "outside the room";

    // The realm's room creation result enters the room.
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return connection_.Peer().HasClient(); }));
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(9058).U8(0).Record()));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return CPartnerProtectMng::IsInRoom(); }));
    Say(u"ready");
    const std::vector<uint8_t>* line = connection_.AwaitAnswer(kGameMsgPartnerProtectRoomChat);
    ASSERT_NE(line, nullptr) << "the room's line went out";
    EXPECT_NE(RecordText(*line, 2).find("ready"), std::string::npos);
    EXPECT_EQ(RecordText(*line, 2).find("too early"), std::string::npos);
}

// A command of the server (no local command takes it) goes out unchanged
// as normal chat, whatever mode the bar is in.
TEST_F(ChatLineRoadTest, ASlashLineNoLocalCommandTakesGoesToTheRealmAsChat) {
    test_hand::Hand& hand = desktop_.Hand();
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return connection_.Peer().HasClient(); }));
    hand.Click(Bar().ModeButton(chat_mode::kProtectRoom));
    Say(u"/gm_summon 3");
    const std::vector<uint8_t>* line = connection_.AwaitAnswer(kGameMsgChat);
    ASSERT_NE(line, nullptr) << "the line went out as normal chat";
    EXPECT_NE(RecordText(*line, 2).find("/gm_summon 3"), std::string::npos);
    EXPECT_TRUE(connection_.Received(kGameMsgPartnerProtectRoomChat).empty());
}

TEST_F(ChatLineRoadTest, UpAndDownFromTheDesktopRecallTheBarsHistory) {
    test_hand::Hand& hand = desktop_.Hand();
    hand.Click(Bar().edit);
    hand.Type(u"first");
    hand.Key(platform::VK_RETURN);
    hand.Type(u"second");
    hand.Key(platform::VK_RETURN);
    ASSERT_TRUE(GetInputOptions().recallChatHistory) << "the game keyboard's hook is the bar's";
    GetInputOptions().recallChatHistory(platform::VK_UP);
    EXPECT_EQ(std::u16string(Bar().edit.GetText()), u"second");
    GetInputOptions().recallChatHistory(platform::VK_UP);
    EXPECT_EQ(std::u16string(Bar().edit.GetText()), u"first");
    GetInputOptions().recallChatHistory(platform::VK_DOWN);
    EXPECT_EQ(std::u16string(Bar().edit.GetText()), u"second");
}

// While the input method offers candidates, Up and Down are its keys: the
// bar's history waits until the list closes.
TEST_F(ChatLineRoadTest, UpInTheBarRecallsNothingWhileTheInputMethodOffersCandidates) {
    test_hand::Hand& hand = desktop_.Hand();
    vanta::CIMMWnd::Attach(hand.MainWindow().id);
    hand.Click(Bar().edit);
    hand.Type(u"earlier");
    hand.Key(platform::VK_RETURN);
    hand.Click(Bar().edit);  // the edit takes the keys and the input method's messages
    platform::ImeCandidateList list;
    list.candidates = {u"\u6f22", u"\u611f"};
    list.pageSize = 9;
    platform::GetWindowSystem().PostImeCandidates(hand.MainWindow(), 5, list);  // the list opens
    hand.Frames();
    hand.Key(platform::VK_UP);
    EXPECT_EQ(std::u16string(Bar().edit.GetText()), u"") << "the candidates' key";
    GetInputOptions().recallChatHistory(platform::VK_UP);
    EXPECT_EQ(std::u16string(Bar().edit.GetText()), u"") << "nor from the desktop";
    platform::GetWindowSystem().PostImeCandidates(hand.MainWindow(), 4, platform::ImeCandidateList{});  // closes
    hand.Frames();
    hand.Key(platform::VK_UP);
    EXPECT_EQ(std::u16string(Bar().edit.GetText()), u"earlier");
    vanta::CIMMWnd::Detach();
}

TEST_F(ChatLineRoadTest, AltWithUpAndDownScrollsTheChatLogARowAtATime) {
    GetClientSettings().block.LogWinType = 0x1FF;
    RegisterChatLogWindow();
    OpenChatLogWnd();
    for (int i = 0; i < 40; ++i) AddLogMessage(0, u"a system line");
    CLogWin& log = CLogWin::Instance();
    log.Rebuild(true);
    const int32_t end = log.Scroll().position;
    ASSERT_GT(end, 0) << "more rows than the page";
    ASSERT_TRUE(GetInputOptions().scrollChatLog);
    GetInputOptions().scrollChatLog(platform::VK_UP);
    EXPECT_EQ(log.Scroll().position, end - 1);
    GetInputOptions().scrollChatLog(platform::VK_DOWN);
    EXPECT_EQ(log.Scroll().position, end);
    CloseChatLogWnd();
}

TEST_F(ChatLineRoadTest, ADoubleClickOnAPlayerWhispersToHim) {
    RegisterWhisperWindows();
    CWhisperMng& whispers = CWhisperMng::GetInstance();
    whispers.CloseAll();
    CPartyMng::GetInstance().SetMember(0, 2001, u"Brandt");
    ASSERT_TRUE(GetInputOptions().openWhisper) << "the game input's double click reaches the whisper windows";
    GetInputOptions().openWhisper(2001);
    EXPECT_TRUE(whispers.IsOpen(u"Brandt"));
    const int32_t index = whispers.FindWindow(u"Brandt");
    ASSERT_GE(index, 0);
    EXPECT_TRUE(whispers.Slot(index).locked) << "the partner is set";
    GetInputOptions().openWhisper(4040);  // nobody known
    EXPECT_EQ(whispers.FirstOpenWindow(), index);
    whispers.CloseAll();
    CPartyMng::GetInstance().Clear();
}

// ---- the chat-room leave box of the own character's menu ----

class ChatRoomLeaveBoxTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        desktop_.SetUp();
        CChatroomWnd::GetInstance().Reset();
        GetChatRoomInfo().Clear();
        LobbyLogin();
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        CChatroomWnd::GetInstance().Reset();
        GetChatRoomInfo().Clear();
        desktop_.TearDown();
        LobbyRealmTest::TearDown();
    }
    static size_t OpenLeaveBoxes() {
        size_t count = 0;
        for (const CBaseMsgBox* open : GetOpenMsgBoxes()) count += open->id == kChatRoomLeaveBoxId ? 1 : 0;
        return count;
    }
    SocialDesktop desktop_;
};

TEST_F(ChatRoomLeaveBoxTest, TheMenusLeaveBoxTellsTheLobbyOnOkAndIsOneAtATime) {
    ASSERT_EQ(SendChatroomCreate(1, u"Tavern", u"Tales and ale", u""), 0);
    ASSERT_TRUE(PollUntil([] { return CChatroomWnd::GetInstance().IsOpen(); }));
    RunRightMenuCommand(169, 0);  // the own character's menu: leave the chat room
    CMsgBox* box = FindChatRoomLeaveBox();
    ASSERT_NE(box, nullptr);
    RunRightMenuCommand(169, 0);
    EXPECT_EQ(ShowMiniGameChatRoomLeaveBox(u"", u"", false, kMsgBoxOkCancel, 0, 0, 0, nullptr, 3675), nullptr)
        << "one leave box of either kind";
    EXPECT_EQ(OpenLeaveBoxes(), 1u);
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgChatroomLeave), 0);
    desktop_.Hand().Click(box->okButton);
    ASSERT_TRUE(PollUntil([this] { return lobby_->CountReceived(kLobbyMsgChatroomLeave) == 1; })) << "310 went out";
    ASSERT_TRUE(PollUntil([] { return !CChatroomWnd::GetInstance().IsOpen(); })) << "the leave result (311)";
    EXPECT_EQ(FindChatRoomLeaveBox(), nullptr);
}

// The room window's own leave button asks with the same box: one of either
// kind at a time, its OK tells the lobby.
TEST_F(ChatRoomLeaveBoxTest, TheRoomWindowsLeaveButtonAsksWithTheLeaveBox) {
    ASSERT_EQ(SendChatroomCreate(1, u"Tavern", u"Tales and ale", u""), 0);
    ASSERT_TRUE(PollUntil([] { return CChatroomWnd::GetInstance().IsOpen(); }));
    const RoomStyle& style = CChatroomWnd::GetInstance().Style();
    const vanta::CCtrlBase* room = vanta::FindWindowById(style.firstControlId);
    ASSERT_NE(room, nullptr) << "the room window is on the desktop";
    const vanta::CCtrlBase& leave = test_hand::ControlById(*room, style.firstControlId + 3);
    desktop_.Hand().Click(leave);
    CMsgBox* box = FindChatRoomLeaveBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(dynamic_cast<CChatRoomLeaveMsgBox*>(box), nullptr);
    desktop_.Hand().Click(leave);
    EXPECT_EQ(OpenLeaveBoxes(), 1u);
    EXPECT_EQ(lobby_->CountReceived(kLobbyMsgChatroomLeave), 0);
    desktop_.Hand().Click(box->okButton);
    ASSERT_TRUE(PollUntil([this] { return lobby_->CountReceived(kLobbyMsgChatroomLeave) == 1; })) << "310 went out";
    ASSERT_TRUE(PollUntil([] { return !CChatroomWnd::GetInstance().IsOpen(); })) << "the leave result (311)";
}

// ---- the mini-game room window's buttons ----

class MiniGameRoomButtonsTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        desktop_.SetUp();
        GetClientSettings() = ClientSettings{};
        static_cast<RoomWindow&>(CMiniGameChatroomWnd::GetInstance()).Reset();
        GetMinigameRoomInfo().Clear();
        RegisterRoomWindows();
        RegisterChatLineWindow();
        OpenLineChat();
        GameStateFlags |= 0x1;
        LobbyLogin();
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        CloseLineChat();
        static_cast<RoomWindow&>(CMiniGameChatroomWnd::GetInstance()).Reset();
        GetMinigameRoomInfo().Clear();
        desktop_.TearDown();
        LobbyRealmTest::TearDown();
    }
    static const vanta::CCtrlBase* RoomDialog() {
        return vanta::FindWindowById(CMiniGameChatroomWnd::GetInstance().Style().firstControlId);
    }
    SocialDesktop desktop_;
};

// The room's maker may start the game: the start button shows again when the
// window, closed with its close box, is opened from the chat line; both
// buttons tell what they do when pointed at; a line of the room opens the
// closed window again.
TEST_F(MiniGameRoomButtonsTest, TheMakersStartButtonComesBackWithTheWindowAndTheButtonsTellWhatTheyDo) {
    test_hand::Hand& hand = desktop_.Hand();
    ASSERT_EQ(SendMiniGameChatroomCreate(1, u"Night cards", u"All welcome", u"", 2, 1, 0), 0);
    ASSERT_TRUE(PollUntil([] { return RoomDialog() != nullptr && GetMinigameRoomInfo().roomId > 0; }));
    const int32_t startId = CMiniGameChatroomWnd::GetInstance().Style().firstControlId + 4;
    const int32_t leaveId = CMiniGameChatroomWnd::GetInstance().Style().firstControlId + 3;
    EXPECT_TRUE(test_hand::ControlById(*RoomDialog(), startId).IsVisible()) << "the maker's room";
    {
        test_hand::TipReader tips(hand);
        EXPECT_EQ(tips.TipAt(test_hand::ControlById(*RoomDialog(), leaveId)), u"Leave the game room");
        EXPECT_EQ(tips.TipAt(test_hand::ControlById(*RoomDialog(), startId)), u"Start the game");
    }

    hand.Click(test_hand::CaptionIcon(*RoomDialog(), vanta::kIconTypeClose));
    ASSERT_EQ(RoomDialog(), nullptr) << "the close box closed the window";
    // A third player sits down while the window is closed.
    const int16_t room = GetMinigameRoomInfo().roomId;
    ASSERT_TRUE(lobby_->Send(lobby_->LastConnection(), RealmRecord(kLobbyMsgMiniRoomEnterResult)
                                                          .U32(1).U32(static_cast<uint32_t>(room)).Text("").Text("")
                                                          .U16(3).U8(1).U8(0).U16(4).U16(1).U32(0)));
    ASSERT_TRUE(PollUntil([] { return GetMinigameRoomInfo().members == 3; }));
    ASSERT_EQ(SendMiniGameChatroomMessage(u"Deal me in"), 0);  // the realm says it back to the room
    ASSERT_TRUE(PollUntil([] { return RoomDialog() != nullptr; })) << "the room's next line opens the window again";
    ASSERT_FALSE(CMiniGameChatroomWnd::GetInstance().Lines().empty());
    EXPECT_EQ(CMiniGameChatroomWnd::GetInstance().Lines().back().text, u"Deal me in");
    EXPECT_EQ(CMiniGameChatroomWnd::GetInstance().Caption(), u"Game room [3]") << "the room's count";

    hand.Click(test_hand::CaptionIcon(*RoomDialog(), vanta::kIconTypeClose));
    ASSERT_EQ(RoomDialog(), nullptr);
    hand.Click(CLineChat::Instance().ModeButton(chat_mode::kMiniGameRoom));
    ASSERT_NE(RoomDialog(), nullptr) << "the chat line's game room button opens the room's window";
    EXPECT_TRUE(test_hand::ControlById(*RoomDialog(), startId).IsVisible()) << "still the maker's room";
}

}  // namespace
