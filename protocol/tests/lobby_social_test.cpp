// Friends, whispers, mail and notices against the realm's lobby over
// 127.0.0.1, and the friend list's own rules.
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "services/settings/client_settings.h"
#include "core/text/banned_word_list.h"
#include "chara/chara_manager.h"
#include "core/text/text_table.h"
#include "game/friend_list.h"
#include "game/member_lists.h"
#include "game/player_actions.h"
#include "protocol/answer_senders.h"
#include "protocol/lobby_social.h"
#include "session/tests/lobby_realm_fixture.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/shortcut_tool.h"
#include "windows/social/whisper_mail.h"

namespace {

// Exercises the client's whisper, friend, mail and notice code in two directions. Outgoing calls
// travel over the socket to lobby_, and the tests poll until its answer shows up in the log, a
// window or a list; records built with RealmRecord go in through FromRealm, and their effects are
// read straight afterwards. Most answers are recognised by their wording, which comes from this
// small text table. The managers behind the calls are singletons, so the fixture empties them
// before it logs in.
constexpr char kLobbySocialTexts[] =
    "GAME_LOG_NOT_FOUND_ADDR,\"%s is not on line\"\n"
    "GAME_SMSG_FRIEND_REGISTERR4,\"no such player\"\n"
    "GAME_SMSG_FRIEND_DELETE,\"%s left the list\"\n"
    "GAME_SMSG_FRIEND_DELETEERR1,\"not a friend\"\n"
    "GAME_SMSG_FRIEND_INVITE_ERR-1,\"nobody by that name\"\n"
    "GAME_FRIEND_REQ_TITLE,\"Friend request\"\n"
    "GAME_FRIEND_REQ,\"%s asks to be your friend\"\n"
    "GAME_SMSG_MAIL_SEND,\"mail sent\"\n"
    "GAME_SMSG_MAIL_SENDERR1,\"no mailbox for %s\"\n";

// The state under test lives in process-wide objects that outlast a test, so SetUp clears it
// rather than relying on the previous test's TearDown.
class LobbySocialTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        // The length leaves out the literal's closing zero byte, so the table text ends with its
        // last newline.
        ASSERT_TRUE(GetTextTable().Load(kLobbySocialTexts, sizeof kLobbySocialTexts - 1));
        const char list[] = "curse\n";
        // The banned word "curse" serves both directions: a whisper to be sent and a received one.
        GetBannedWordList().Load(u"\t\r\n", reinterpret_cast<const uint8_t*>(list), sizeof list - 1);
        // These two ids are what the realm can find; 999, Ghost and Nobody therefore bring out the
        // refusal answers.
        lobby_->players = {{501, "Mira"}, {502, "Tobin"}};
        CFriendlistMng::GetInstance().Clear();
        CWhisperMng::GetInstance().CloseAll();
        CMailMng::GetInstance().Clear();
        BlockList::GetInstance().Clear();
        ResetFriendRequestBoxes();
        CloseAllMsgBoxes();
        InstallSessionAnswerSender();
        ClearChatLogLines();
        // Notice 6 starts at 0, so the 1 seen in the mail test comes from that test's own mail.
        ShortcutToolNotice::Set(6, 0);
        GetClientSettings().block.SettingsFlags = 0;
        // Login comes last, once the players are in place and the lists are empty, so nothing it
        // brings in is wiped again.
        LobbyLogin();
    }
    void TearDown() override {
        GetBannedWordList().Clear();
        GetTextTable().Clear();
        CloseAllMsgBoxes();
        SetAnswerSender(nullptr);
        LobbyRealmTest::TearDown();
    }
    static int32_t LastLogChannel() { return GetChatLogLines().empty() ? 0 : GetChatLogLines().back()->channel; }
    // Compares the newest line only. A text that is already last succeeds at once, so two waits in
    // a row should look for different texts.
    bool WaitLog(const std::u16string& text) {
        return PollUntil([&] { return LastLogText() == text; });
    }
};

TEST_F(LobbySocialTest, WhispersGoOutAndTheAnswersLandByTheWindowSetting) {
    ASSERT_EQ(SendWhisper(u"Mira", u"hello there"), 0);
    ASSERT_TRUE(WaitLog(u"hello there"));
    EXPECT_EQ(LastLogChannel(), -4);  // no window, setting off: the chat log
    // The message id comes first, high byte first, then two strings with a length byte that counts
    // the zero byte: 5 for "Mira" and 12 for the eleven characters of "hello there".
    EXPECT_EQ(lobby_->LastReceived(201)->record,
              (std::vector<uint8_t>{0, 201, 5, 'M', 'i', 'r', 'a', 0, 12, 'h', 'e', 'l', 'l', 'o', ' ', 't', 'h', 'e',
                                    'r', 'e', 0}));

    // With this flag set, the same kind of answer opens a whisper window for the partner instead
    // of going to the chat log.
    GetClientSettings().block.SettingsFlags = 0x800;
    ASSERT_EQ(SendWhisper(u"Tobin", u"second"), 0);
    ASSERT_TRUE(PollUntil([] { return CWhisperMng::GetInstance().IsOpen(u"Tobin"); }));
    EXPECT_EQ(CWhisperMng::GetInstance().Lines(u"Tobin")->back().text, u"second");

    ASSERT_EQ(SendWhisper(u"Nobody", u"anyone?"), 0);
    ASSERT_TRUE(WaitLog(u"Nobody is not on line"));

    const int sent = lobby_->CountReceived(201);
    // The call still returns 0, so the return value cannot tell a withheld whisper from a sent
    // one; the unchanged count of 201 does.
    EXPECT_EQ(SendWhisper(u"Mira", u"you curse"), 0);  // a banned word: nothing goes out
    EXPECT_EQ(SendWhisper(u"AVeryLongNameOfMoreThanThirtyTwoBytes", u"x"), -2);
    // The keep-alive is a marker: it follows on the same connection, so once the lobby has it, a
    // whisper wrongly sent before it would have been counted too.
    ASSERT_EQ(SendLobbyServerKeepAlive(), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(10) == 1; }));
    EXPECT_EQ(lobby_->CountReceived(201), sent);
}

TEST_F(LobbySocialTest, ReceivedWhispersAreDroppedForLongBlockedOrBannedSenders) {
    BlockList::GetInstance().Add(u"Pest");
    struct Case {
        std::string sender;
        std::string text;
        bool shown;
    } const cases[] = {
        {std::string(18, 'a'), "eighteen", true},
        {std::string(19, 'b'), "nineteen", false},
        {"Pest", "blocked", false},
        {"Mira", "a curse", false},
    };
    // The log is emptied for each case, so a line shown for one sender cannot count for the next.
    // The first two cases mark the length limit: 18 characters pass, 19 do not.
    for (const Case& c : cases) {
        ClearChatLogLines();
        FromRealm(RealmRecord(206).Text(c.sender).Text(c.text));
        EXPECT_EQ(!GetChatLogLines().empty(), c.shown) << c.sender;
    }
}

TEST_F(LobbySocialTest, AFriendIsAddedDescribedAndRemoved) {
    ASSERT_EQ(SendFriendRequest(501), 0);
    auto& friends = CFriendlistMng::GetInstance();
    // An entry can be in the list before its description has arrived, so the wait also asks for a
    // name before the fields are read.
    ASSERT_TRUE(PollUntil([&] { return friends.FindMember(501) != nullptr && !friends.FindMember(501)->name.empty(); }));
    // This refers to the entry inside the list, so it must not be read after the delete below.
    const MemberEntry& mira = *friends.FindMember(501);
    EXPECT_EQ(mira.name, u"Mira");
    EXPECT_EQ(mira.jobId, 11);
    EXPECT_EQ(mira.level, 20);
    EXPECT_EQ(mira.tierLevels[0], 5);
    EXPECT_EQ(mira.online, 1);
    EXPECT_EQ(mira.comment, u"hello");

    ASSERT_EQ(SendFriendDelete(501), 0);
    ASSERT_TRUE(WaitLog(u"Mira left the list"));
    EXPECT_EQ(friends.FindMember(501), nullptr);

    ASSERT_EQ(SendFriendRequest(999), 0);  // nobody with that id
    ASSERT_TRUE(WaitLog(u"no such player"));
    ASSERT_EQ(SendFriendDelete(999), 0);
    ASSERT_TRUE(WaitLog(u"not a friend"));
}

// A friend standing nearby is named at once from the character manager, the
// system log says so, and the first friend asks for the own entry anew.
TEST_F(LobbySocialTest, ANewFriendNearbyIsNamedAndAnnounced) {
    // This text is not among the fixture's own, so the announcement has wording in this test
    // alone.
    const std::string text = "GAME_SMSG_FRIEND_REGIST,\"%s joined your friends\"\n";
    ASSERT_TRUE(GetTextTable().Load(text.data(), text.size()));
    ASSERT_TRUE(CCharaMngForCli::Create());
    // The nearby character has the id that the request uses, 502; that match is what supplies the
    // name.
    ASSERT_TRUE(CCharaMngForCli::Get()->AddPlayer(502, u"Tobin", 0, 0, 0, 2, 50, -1, 0xFF, 0, 0, 0, 0, -1, 0));
    auto& friends = CFriendlistMng::GetInstance();
    // The counter is compared with its earlier value because SetUp does not set it to a known
    // number.
    const int32_t refreshes = friends.OwnEntryRefreshes();
    ASSERT_EQ(SendFriendRequest(502), 0);
    EXPECT_TRUE(WaitLog(u"Tobin joined your friends"));
    ASSERT_NE(friends.FindMember(502), nullptr);
    EXPECT_EQ(friends.FindMember(502)->name, u"Tobin");
    EXPECT_EQ(friends.OwnEntryRefreshes(), refreshes + 1);  // the list held fewer than two
    CCharaMngForCli::Destroy();
}

TEST_F(LobbySocialTest, TheIdLookupActsByThePendingRegisterKind) {
    auto& friends = CFriendlistMng::GetInstance();
    // Kind 0 makes the answer to the name lookup go on to a friend request with the id found.
    friends.pendingRegisterKind = 0;
    ASSERT_EQ(SendCharaIdRequest(u"Tobin"), 0);
    ASSERT_TRUE(PollUntil([&] { return friends.FindMember(502) != nullptr; }));  // 210 went out and was accepted
    // 502 is 0x01F6, sent as four bytes with the high byte first: 0, 0, 1, 0xF6.
    EXPECT_EQ(lobby_->LastReceived(210)->record, (std::vector<uint8_t>{0, 210, 0, 0, 1, 0xF6}));
    EXPECT_EQ(friends.pendingRegisterKind, -1);

    friends.pendingRegisterKind = 0;
    ASSERT_EQ(SendCharaIdRequest(u"Ghost"), 0);
    ASSERT_TRUE(WaitLog(u"nobody by that name"));
    EXPECT_EQ(friends.pendingRegisterKind, -1);
    // Still the one request for Tobin: the failed lookup of Ghost resets the pending kind but
    // sends no 210.
    EXPECT_EQ(lobby_->CountReceived(210), 1);
}

TEST_F(LobbySocialTest, FriendRequestsFromOthers) {
    BlockList::GetInstance().Add(u"Pest");
    FromRealm(RealmRecord(211).U32(77).Text("Pest"));
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(212) == 1; }));
    // After the message id come two four-byte numbers, the answer and the asker's id. A blocked
    // name is refused with 0 without a box; accepting id 78 below sends 1 in the same place.
    EXPECT_EQ(lobby_->LastReceived(212)->record, (std::vector<uint8_t>{0, 212, 0, 0, 0, 0, 0, 0, 0, 77}));

    FromRealm(RealmRecord(211).U32(78).Text("Mira"));
    FromRealm(RealmRecord(211).U32(78).Text("Mira"));  // the open box stays the only one
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes().back()->text, u"Mira asks to be your friend");
    EXPECT_EQ(GetOpenMsgBoxes().back()->autoCloseMs, 30000u);
    AnswerFriendRequestBox(78, true);
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(212) == 2; }));
    EXPECT_EQ(lobby_->LastReceived(212)->record, (std::vector<uint8_t>{0, 212, 0, 0, 0, 1, 0, 0, 0, 78}));

    // The block box is checked to be closed before ids 80, 81 and 82, so two refusals are not
    // enough to open it.
    for (uint32_t id = 80; id < 83; ++id) {
        EXPECT_FALSE(IsFriendBlockBoxOpen());
        ShowFriendRequestBox(id, u"Tobin");
        AnswerFriendRequestBox(id, false);
    }
    EXPECT_TRUE(IsFriendBlockBoxOpen());  // the third refusal in a row
}

TEST_F(LobbySocialTest, MailIsSentCheckedAndReceived) {
    ASSERT_EQ(SendMail("Mira;Rowan", "Hi", "See you"), 0);
    ASSERT_TRUE(PollUntil([] { return !CMailMng::GetInstance().received.empty(); }));
    // A copy, so its id is still at hand for the read message after more mail traffic.
    const MailRecord mail = CMailMng::GetInstance().received.front();
    EXPECT_EQ(mail.name, u"Rowan");
    EXPECT_EQ(mail.subject, u"Hi");
    EXPECT_EQ(mail.body, u"See you");
    EXPECT_EQ(mail.time, 1700000000);
    EXPECT_EQ(mail.unread, 1);
    EXPECT_EQ(ShortcutToolNotice::Get(6), 1);
    EXPECT_EQ(LastLogText(), u"mail sent");

    ASSERT_EQ(SendMail("Ghost", "Hi", "x"), 0);
    ASSERT_TRUE(WaitLog(u"no mailbox for Ghost"));

    EXPECT_EQ(SendMail(std::string(320, 'a').c_str(), "Hi", "x"), -2);  // 321 bytes with the zero byte
    EXPECT_EQ(SendMail("Mira", "Hi", std::string(4096, 'b').c_str()), -2);
    ASSERT_EQ(SendMailRead(static_cast<uint32_t>(mail.id)), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(248) == 1; }));
    // Two mails reached the lobby, the first and the one to Ghost. The two oversized ones were
    // refused with -2 before sending, and the read message sent after them has already arrived.
    EXPECT_EQ(lobby_->CountReceived(245), 2);
}

TEST_F(LobbySocialTest, OwnRecordAndNotices) {
    auto& friends = CFriendlistMng::GetInstance();
    // Sets the known state and comment that the following calls are compared with; without it
    // "away" would not count as unchanged.
    FromRealm(RealmRecord(221).U8(2).Text("away"));
    EXPECT_EQ(friends.ownState, 2);
    EXPECT_EQ(friends.ownComment, u"away");
    EXPECT_EQ(friends.SetMyComment(u"away"), 0);  // unchanged: not sent
    ASSERT_EQ(friends.SetMyComment(u"back soon"), 0);
    EXPECT_EQ(friends.SetMyComment(u"back soon"), 0);  // the same text twice goes once
    ASSERT_EQ(friends.SetMyState(1), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(235) == 1; }));
    EXPECT_EQ(lobby_->CountReceived(240), 1);
    EXPECT_EQ(friends.ownComment, u"back soon");

    // The number picks the place: 0 writes to the log, 1 shows a balloon and leaves the last log
    // line alone, and 2 does neither.
    FromRealm(RealmRecord(191).U32(0).Text("server restarts soon"));
    EXPECT_EQ(LastLogText(), u"server restarts soon");
    const int balloons = GetChatBalloonCount();
    FromRealm(RealmRecord(191).U32(1).Text("announcement"));
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
    EXPECT_EQ(GetLastChatBalloonText(), u"announcement");
    FromRealm(RealmRecord(191).U32(2).Text("other kind"));
    EXPECT_EQ(GetChatBalloonCount(), balloons + 1);
    EXPECT_EQ(LastLogText(), u"server restarts soon");
}

}  // namespace
