// The guest-id request over the lobby, its answers, and the posting notice.
#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "session/lobby_services.h"
#include "session/tests/lobby_realm_fixture.h"
#include "ui/framework/msg_box.h"
#include "windows/login/guest_id_window.h"
#include "windows/minigame/ranking_windows.h"

namespace {

constexpr char kTexts[] = "GAME_GUESTID_REQ_RESULT_3,\"id limit reached\"\n";

class LobbyServicesTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        // The base comes first because the connect below needs its listening peer.
        LobbyRealmTest::SetUp();
        ASSERT_TRUE(GetTextTable().Load(kTexts, sizeof kTexts - 1));
        // The window outlives a test, so an id stored by an earlier one has to go.
        GetGuestIdWindow().Forget();
        CloseAllMsgBoxes();
        // Connects without logging in; the guest-id request and the post notice are sent on this
        // bare connection.
        ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
        ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
    }
    void TearDown() override {
        // Boxes and texts go first, and the base shuts the network library down last.
        CloseAllMsgBoxes();
        GetTextTable().Clear();
        LobbyRealmTest::TearDown();
    }
    static std::u16string LastBox() {
        return GetOpenMsgBoxes().empty() ? u"" : GetOpenMsgBoxes().back()->text;
    }
    // An answer to a guest-id request sent by the realm of its own.
    void Answer(int32_t code, const std::string& text) {
        RealmRecord answer(360);
        answer.U32(static_cast<uint32_t>(code)).Text("id").Text("pw").Text(text);
        // Retried until the realm has taken the client's connection.
        ASSERT_TRUE(PollUntil([&] { return lobby_->Send(lobby_->LastConnection(), answer); }));
        // The client closes the connection after an answer, for the positive code as well, so the
        // close shows that the answer has been handled.
        ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    }
};

TEST_F(LobbyServicesTest, AGuestIdIsCreatedAndTheLobbyConnectionCloses) {
    ASSERT_EQ(SendLobbyGuestIdRequest("hello"), 0);
    ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    EXPECT_EQ(GetGuestIdWindow().GuestId(), u"guest1");
    EXPECT_EQ(GetGuestIdWindow().Password(), u"pwguest1");
    EXPECT_EQ(LastBox(), u"Welcome, hello");
    // The first two bytes are the id, 1 * 256 + 103 = 359. The next four hold 3 * 256 + 250 =
    // 1018, and the 6 counts "hello" with its zero.
    EXPECT_EQ(lobby_->LastReceived(359)->record,
              (std::vector<uint8_t>{1, 103, 0, 0, 3, 250, 6, 'h', 'e', 'l', 'l', 'o', 0}));
}

TEST_F(LobbyServicesTest, RefusalsShowTheirTextAndPositiveCodesNothing) {
    struct Case {
        int32_t code;
        const char* server_text;
        std::u16string box;
    } const cases[] = {
        {-3, "ignored", u"id limit reached"},
        {-999, "server says no", u"server says no"},
        {5, "ignored", u""},
    };
    for (const Case& c : cases) {
        CloseAllMsgBoxes();
        // The first case uses the connection from SetUp; the answer closes it, so the later cases
        // connect again.
        if (!IsLobbyServerConnected()) {
            ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
            ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
        }
        Answer(c.code, c.server_text);
        EXPECT_EQ(LastBox(), c.box) << c.code;
        // The answer did carry "id", but a code other than 0 must not store it.
        EXPECT_TRUE(GetGuestIdWindow().GuestId().empty()) << c.code;
    }
}

TEST_F(LobbyServicesTest, ThePostNoticeCarriesTheTime) {
    ASSERT_EQ(SendPostNotice(0x01020304), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(555) == 1; }));
    // The id is 2 * 256 + 43 = 555, followed by the time with its high byte first.
    EXPECT_EQ(lobby_->LastReceived(555)->record, (std::vector<uint8_t>{2, 43, 1, 2, 3, 4}));
}

}  // namespace

namespace {

class LobbyRankingTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        // The ranking windows are single instances that live on between tests, so entries and
        // flags are reset before the login.
        CPVPRankingWnd::GetInstance() = CPVPRankingWnd{};
        CFishRankingWnd::GetInstance() = CFishRankingWnd{};
        LobbyLogin();
    }
};

TEST_F(LobbyRankingTest, PvpEntriesTakeJob156ForRace3AndFishValuesAreNeverNegative) {
    RealmRecord pvp(371);
    // Both entries send job 11. Race 1 keeps it, while race 3 turns it into 156.
    const uint8_t races[2] = {1, 3};
    const uint8_t jobs[2] = {11, 11};
    const uint8_t zero[2] = {0, 0};
    // The record is laid out by column: each list has one element per entry, so the second entry
    // is put together from the second element of each list.
    pvp.U32s({900, 800}).Strings({"Ace", "Bo"}).Bytes(races, 2).Bytes(zero, 2).Bytes(zero, 2).Bytes(jobs, 2);
    pvp.U32s({1, 2}).U32s({3, 4});
    FromRealm(pvp);
    const CPVPRankingWnd& wnd = CPVPRankingWnd::GetInstance();
    ASSERT_EQ(wnd.entries.size(), 2u);
    EXPECT_TRUE(wnd.shown);
    EXPECT_EQ(wnd.entries[0].job, 11);
    EXPECT_EQ(wnd.entries[1].job, 156);
    EXPECT_EQ(wnd.entries[1].name, u"Bo");
    EXPECT_EQ(wnd.entries[1].value3, 4u);

    std::vector<std::string> names(30, "angler");
    std::vector<uint32_t> values(30, 5);
    // Sent as 4294967289, read back as -7 and stored as 0.
    values[1] = static_cast<uint32_t>(-7);
    FromRealm(RealmRecord(541).Strings(names).U32s(values));
    const CFishRankingWnd& fish = CFishRankingWnd::GetInstance();
    EXPECT_TRUE(fish.open);
    EXPECT_EQ(fish.values[0], 5u);
    EXPECT_EQ(fish.values[1], 0u);
    EXPECT_EQ(fish.names[29], u"angler");
}

}  // namespace
