// Chat rooms and minigame rooms against the realm's lobby over 127.0.0.1:
// created, listed, joined, spoken in and left; the NG-word rule and the
// result logs.
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "core/text/banned_word_list.h"
#include "core/text/text_table.h"
#include "game/member_lists.h"
#include "game/player_actions.h"
#include "protocol/lobby_rooms.h"
#include "session/tests/lobby_realm_fixture.h"
#include "windows/minigame/millionaire_wnd.h"
#include "windows/minigame/minigame_balloons.h"
#include "windows/minigame/minigame_info.h"
#include "windows/minigame/minigame_rooms.h"
#include "windows/social/room_windows.h"

namespace {

// Each line holds a key and its quoted text. The texts differ from each other, so the logged text
// tells which key was looked up. Result keys carry the code with its sign turned: result 1 finds
// "RESULT-1", and result -3 finds "RESULT3".
constexpr char kLobbyRoomsTexts[] =
    "GAME_NGWORD_CAUTION,\"(hidden)\"\n"
    "GAME_MAIN_TIP_16,\"Chat room \"\n"
    "GAME_CHATROOM_JOINNUM,\"(%d)\"\n"
    "GAME_MAIN_TIP_17,\"Game room \"\n"
    "GAME_MINIGAME_CHATROOM_JOINNUM,\"[%d]\"\n"
    "GAME_SMSG_CHATROOM_ENTER_RESULT0,\"entered\"\n"
    "GAME_SMSG_CHATROOM_ENTER_RESULT-1,\"members changed\"\n"
    "GAME_SMSG_CHATROOM_ENTER_RESULT4,\"wrong password\"\n"
    "GAME_SMSG_CHATROOM_ENTER_RESULT2147483648,\"lowest\"\n"
    "GAME_SMSG_CHATROOM_LEAVE_RESULT0,\"left\"\n"
    "GAME_SMSG_MINIGAME_CHATROOM_LEAVE_CAUSE2,\"kicked\"\n"
    "GAME_SMSG_MINIGAME_CHATROOM_LEAVE_RESULT3,\"cannot leave\"\n"
    "GAME_MINIGAME_ERRLOG_20,\"not your turn\"\n";

class LobbyRoomsTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        // The size is taken less one to leave out the zero byte that ends the literal.
        ASSERT_TRUE(GetTextTable().Load(kLobbyRoomsTexts, sizeof kLobbyRoomsTexts - 1));
        const char list[] = "curse\n";
        GetBannedWordList().Load(u"\t\r\n", reinterpret_cast<const uint8_t*>(list), sizeof list - 1);
        // The room data, windows, lists and settings from here on are shared by the whole process,
        // so each test starts by emptying them.
        ChatroomInfo().Clear();
        MiniGameRoomInfo().Clear();
        CChatroomWnd::GetInstance().Reset();
        // The cast makes the call name the Reset of RoomWindow.
        static_cast<RoomWindow&>(CMiniGameChatroomWnd::GetInstance()).Reset();
        CRecruitWnd::GetInstance() = CRecruitWnd{};
        GetMinigameRoomList() = MinigameRoomList{};
        ClearMinigameChatBalloons();
        GetMiniGameSetting() = MiniGameSetting{};
        ResetMinigameInfo();
        BlockList::GetInstance().Clear();
        ClearChatLogLines();
        GetClientSettings().block.SettingsFlags = 0;
        // The login comes last, so nothing the realm sends can land in state that is still to be
        // cleared.
        LobbyLogin();
    }
    void TearDown() override {
        GetBannedWordList().Clear();
        GetTextTable().Clear();
        LobbyRealmTest::TearDown();
    }
    // Builds the realm's answer 306 for room 3. The result decides which of the fields the client
    // takes, so callers fill the others with empty or zero values and check that these are not
    // copied.
    static RealmRecord ChatEnter(uint32_t result, const std::string& title, uint16_t members, uint8_t owner) {
        RealmRecord r(306);
        r.U32(result).U32(3).Text(title).Text("about").U16(members).U8(owner);
        return r;
    }
};

// Follows one room through its life with real round trips. A send returns before the answer is
// there, so each step polls for a visible change before it checks the rest.
TEST_F(LobbyRoomsTest, AChatRoomIsCreatedListedJoinedSpokenInAndLeft) {
    ASSERT_EQ(SendChatroomCreate(1, u"Tea", u"Come in", u""), 0);
    ASSERT_TRUE(PollUntil([] { return ChatroomInfo().roomId == 1; }));
    EXPECT_EQ(ChatroomInfo().title, u"Tea");
    EXPECT_EQ(ChatroomInfo().ownerFlag, 1);
    CChatroomWnd& wnd = CChatroomWnd::GetInstance();
    EXPECT_TRUE(wnd.IsOpen());
    EXPECT_EQ(wnd.Caption(), u"Chat room (1)");
    EXPECT_EQ(LastLogText(), u"entered");

    CRecruitWnd::GetInstance().open = true;
    ASSERT_EQ(RequestChatroomPage(0), 0);
    // A return of 0 does not mean that a request went out. The second call is swallowed while the
    // first is pending, and the count of 315 below stays at 1.
    EXPECT_EQ(RequestChatroomPage(0), 0);  // pending: not sent twice
    ASSERT_TRUE(PollUntil([] { return !CRecruitWnd::GetInstance().entries.empty(); }));
    EXPECT_EQ(lobby_->CountReceived(315), 1);
    const ChatroomListEntry& e = CRecruitWnd::GetInstance().entries.front();
    EXPECT_EQ(CRecruitWnd::GetInstance().kind, CRecruitWnd::kChatroomKind);
    EXPECT_EQ(e.roomId, 1);
    EXPECT_EQ(e.title, u"Tea");
    EXPECT_EQ(e.text, u"Come in");
    EXPECT_FALSE(CRecruitWnd::GetInstance().requestPending);

    ASSERT_EQ(SendChatroomMessage(u"hello room"), 0);
    ASSERT_TRUE(PollUntil([&] { return !wnd.Lines().empty(); }));
    EXPECT_EQ(wnd.Lines().back().speaker, u"Rowan");
    EXPECT_EQ(wnd.Lines().back().text, u"hello room");
    // The bytes 1 and 64 are message 320. The 11 counts the ten characters of the line and the
    // zero byte at its end.
    EXPECT_EQ(lobby_->LastReceived(320)->record,
              (std::vector<uint8_t>{1, 64, 1, 0, 11, 'h', 'e', 'l', 'l', 'o', ' ', 'r', 'o', 'o', 'm', 0}));
    EXPECT_EQ(SendChatroomMessage(u"a curse"), 0);  // nothing goes out

    ASSERT_EQ(SendChatroomLeave(), 0);
    ASSERT_TRUE(PollUntil([] { return ChatroomInfo().roomId == 0; }));
    EXPECT_FALSE(wnd.IsOpen());
    EXPECT_EQ(LastLogText(), u"left");
    // The refused line would have been sent before the leave request on the same connection. With
    // the leave already answered, a count of 1 proves that the line never went out.
    EXPECT_EQ(lobby_->CountReceived(320), 1);

    ASSERT_EQ(SendChatroomEnter(1, 1, u"wrong"), 0);
    ASSERT_TRUE(PollUntil([] { return LastLogText() == u"wrong password"; }));
    // A refused entry only logs its text, and the room id stays 0 as the leave had set it.
    EXPECT_EQ(ChatroomInfo().roomId, 0);
}

TEST_F(LobbyRoomsTest, EnterResultsUpdateTheRoomAndLogTheirKey) {
    // A received title with a banned word is replaced as a whole by the caution text, not just at
    // the word.
    FromRealm(ChatEnter(0, "a curse here", 2, 0));
    EXPECT_EQ(ChatroomInfo().title, u"(hidden)");
    // Result 1 brings a new member count, which also goes into the window caption.
    FromRealm(ChatEnter(1, "", 7, 0));
    EXPECT_EQ(ChatroomInfo().members, 7);
    EXPECT_EQ(CChatroomWnd::GetInstance().Caption(), u"Chat room (7)");
    EXPECT_EQ(LastLogText(), u"members changed");
    // Result 2 takes the title alone. The 0 sent as the member count must not overwrite the 7.
    FromRealm(ChatEnter(2, "New title", 0, 0));
    EXPECT_EQ(ChatroomInfo().title, u"New title");
    EXPECT_EQ(ChatroomInfo().members, 7);
    // Result 3 changes the owner flag.
    FromRealm(ChatEnter(3, "", 0, 1));
    EXPECT_EQ(ChatroomInfo().ownerFlag, 1);
    // The lowest 32-bit result has a key too: its negation does not overflow.
    FromRealm(ChatEnter(0x80000000u, "", 0, 0));
    EXPECT_EQ(LastLogText(), u"lowest");
}

TEST_F(LobbyRoomsTest, ListKindsAndReceivedLines) {
    RealmRecord other(316);
    // The kind byte 2 is stored as kind 1, so it is not copied as it comes. The lone zero byte is
    // passed with its length, since a string ending in zero could not carry it.
    other.U8(2).U32(0).U32(1).U16s({4}).U16s({3}).Bytes("\0", 1).Strings({"t"}).Strings({"x"});
    FromRealm(other);
    EXPECT_EQ(CRecruitWnd::GetInstance().kind, 1);

    BlockList::GetInstance().Add(u"Pest");
    GetClientSettings().block.SettingsFlags = 0x2000000;  // room lines without the window
    // A blocked speaker's line is dropped before it reaches the log.
    FromRealm(RealmRecord(321).Text("Pest").Text("annoying"));
    EXPECT_TRUE(GetChatLogLines().empty());
    // Balloons are counted against this earlier number, so the check does not depend on how many
    // already exist.
    const int balloons = GetChatBalloonCount();
    FromRealm(RealmRecord(321).Text("Mira").Text("hi all"));
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
    // A line without a speaker is logged as its bare text.
    FromRealm(RealmRecord(321).Text("").Text("room notice"));
    EXPECT_EQ(LastLogText(), u"room notice");
    EXPECT_FALSE(CChatroomWnd::GetInstance().IsOpen());
}

TEST_F(LobbyRoomsTest, AMinigameRoomIsJoinedSpokenInAndLeft) {
    // The two rows share the first column and differ in the second. The room is created with kind
    // 0 and 3 games, so the row "0,3,42" applies and the option value is 42, not 40.
    ApplyMinigameInfoCsv("0,1,40\n0,3,42\n");
    ASSERT_EQ(SendMiniGameChatroomCreate(0, u"Cards", u"Bring luck", u"", 4, 3, 9), 0);
    ASSERT_TRUE(PollUntil([] { return MiniGameRoomInfo().roomId == 1; }));
    CMiniGameChatroomWnd& wnd = CMiniGameChatroomWnd::GetInstance();
    EXPECT_TRUE(wnd.IsOpen());
    EXPECT_EQ(wnd.roomId, 1);
    EXPECT_EQ(wnd.Caption(), u"Game room [2]") << "Brandt sits down in a new room";
    EXPECT_EQ(GetMiniGameSetting().optionValue, 42);
    EXPECT_EQ(GetMinigameRoomSettings().gameCount, 3);
    EXPECT_EQ(GetMinigameRoomSettings().ruleFlags, 9u);
    // The room list is polled on its own, because joining the room does not prove that the list
    // has arrived.
    ASSERT_TRUE(PollUntil([] { return !GetMinigameRoomList().rooms.empty(); }));
    const MinigameRoom& e = GetMinigameRoomList().rooms.front();
    EXPECT_EQ(e.maxPlayers, 4);
    EXPECT_EQ(e.gameCount, 3);
    // The text joins the present members and the limit: two seated out of the 4 asked for.
    EXPECT_EQ(e.members, u"2/4");
    EXPECT_EQ(e.ruleFlags, 9u);
    EXPECT_EQ(e.owner, u"Rowan");
    EXPECT_EQ(e.title, u"Cards");

    ASSERT_EQ(SendMiniGameChatroomMessage(u"deal!"), 0);
    // The spoken line is found as a balloon under the speaker's name, so the lookup gives null
    // until the realm has sent it back.
    ASSERT_TRUE(PollUntil([] { return FindChatBalloon(u"Rowan") != nullptr; }));
    EXPECT_EQ(FindChatBalloon(u"Rowan")->text, u"deal!");
    ASSERT_EQ(SendMiniGameStart(), 0);

    ASSERT_EQ(SendMiniGameChatroomLeave(), 0);
    ASSERT_TRUE(PollUntil([] { return MiniGameRoomInfo().roomId == 0; }));
    EXPECT_FALSE(wnd.IsOpen());
    EXPECT_FALSE(IsMillionaireWndOpen());
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(410) == 1; }));
}

TEST_F(LobbyRoomsTest, MinigameLeaveCausesAndErrors) {
    // The room is set by hand, so the leave records can be tested without joining one.
    MiniGameRoomInfo().Set(5, 2, u"t", u"x", 0);
    // A positive code names a cause and finds "CAUSE2", while -3 below is a failed leave and finds
    // "RESULT3". Neither of them clears the room id.
    FromRealm(RealmRecord(388).U32(2));
    EXPECT_EQ(MiniGameRoomInfo().roomId, 5);
    EXPECT_EQ(LastLogText(), u"kicked");
    FromRealm(RealmRecord(388).U32(static_cast<uint32_t>(-3)));
    EXPECT_EQ(MiniGameRoomInfo().roomId, 5);
    EXPECT_EQ(LastLogText(), u"cannot leave");

    // With the window open, the error must appear in its lines as well as in the log.
    CMiniGameChatroomWnd::GetInstance().Open();
    FromRealm(RealmRecord(411).U32(static_cast<uint32_t>(-20)));
    EXPECT_EQ(LastLogText(), u"not your turn");
    EXPECT_EQ(CMiniGameChatroomWnd::GetInstance().Lines().back().text, u"not your turn");
    // The log is emptied first, so that an empty log afterwards proves the code -2 wrote nothing.
    ClearChatLogLines();
    FromRealm(RealmRecord(411).U32(static_cast<uint32_t>(-2)));  // not one of the listed codes
    EXPECT_TRUE(GetChatLogLines().empty());
}

}  // namespace
