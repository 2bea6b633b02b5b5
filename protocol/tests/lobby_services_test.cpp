// The guest-id request over the lobby, its answers, and the posting notice.
#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "game/friend_list.h"
#include "session/ranking_requests.h"
#include "protocol/lobby_services.h"
#include "session/tests/lobby_realm_fixture.h"
#include "ui/framework/msg_box.h"
#include "windows/login/guest_id_window.h"
#include "windows/minigame/hart_trans_list.h"
#include "windows/minigame/pvp_ranking_wnd.h"
#include "windows/castle/fish_ranking_wnd.h"
#include "windows/social/gift_mng.h"
#include "windows/war/abyss_ranking.h"

namespace {

// The only text in the table belongs to code -3. Any other refusal has to fall back on the text
// the server sent.
constexpr char kLobbyServicesTexts[] = "GAME_GUESTID_REQ_RESULT_3,\"id limit reached\"\n";

// These tests connect without logging in, as the guest id is asked for on a bare lobby connection.
// The client drops that connection once an answer is handled, and the tests use this as their
// signal that the answer has arrived.
class LobbyServicesTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        ASSERT_TRUE(GetTextTable().Load(kLobbyServicesTexts, sizeof kLobbyServicesTexts - 1));
        GetGuestIdWindow().Forget();
        CloseAllMsgBoxes();
        ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
        // The connect call returns before the connection is up, so a request has to wait until the
        // socket can be written to.
        ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
    }
    void TearDown() override {
        CloseAllMsgBoxes();
        GetTextTable().Clear();
        LobbyRealmTest::TearDown();
    }
    // Without an open box this gives an empty string, so "no box" can be compared like a text. The
    // text is returned by value and stays valid after the boxes are closed.
    static std::u16string LastBox() {
        return GetOpenMsgBoxes().empty() ? u"" : GetOpenMsgBoxes().back()->text;
    }
    // An answer to a guest-id request sent by the realm of its own.
    void Answer(int32_t code, const std::string& text) {
        RealmRecord answer(360);
        // The id and password are filled in for refusals too, so a window that stays empty shows
        // that they were not taken over.
        answer.U32(static_cast<uint32_t>(code)).Text("id").Text("pw").Text(text);
        // Retried until the realm has taken the client's connection.
        ASSERT_TRUE(PollUntil([&] { return lobby_->Send(lobby_->LastConnection(), answer); }));
        ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
        // The dropped connection is gone before the next one opens (the
        // client keeps one lobby connection).
        ASSERT_TRUE(PollUntil([] { return !IsLobbyServerClosing(); }));
    }
};

TEST_F(LobbyServicesTest, AGuestIdIsCreatedAndTheLobbyConnectionCloses) {
    ASSERT_EQ(SendLobbyGuestIdRequest("hello"), 0);
    ASSERT_TRUE(PollUntil([] { return !IsLobbyServerConnected(); }));
    EXPECT_EQ(GetGuestIdWindow().GuestId(), u"guest1");
    EXPECT_EQ(GetGuestIdWindow().Password(), u"pwguest1");
    EXPECT_EQ(LastBox(), u"Welcome, hello");
    // The bytes 1 and 103 are message 359. The 6 counts the five letters of "hello" and the zero
    // byte at the end.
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
        // The first round uses the connection from SetUp. Each answer closes it, so the later
        // rounds have to connect again.
        if (!IsLobbyServerConnected()) {
            ASSERT_EQ(ConnectLobbyServer("127.0.0.1", lobby_->Port()), 0);
            ASSERT_TRUE(PollUntil(IsLobbyServerWritable));
        }
        Answer(c.code, c.server_text);
        EXPECT_EQ(LastBox(), c.box) << c.code;
        EXPECT_TRUE(GetGuestIdWindow().GuestId().empty()) << c.code;
    }
}

TEST_F(LobbyServicesTest, ThePostNoticeCarriesTheTime) {
    ASSERT_EQ(SendPostNotice(0x01020304), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(555) == 1; }));
    // Message 555 is 2 * 256 + 43. The time has four different bytes, so the record also proves
    // that the high byte goes first.
    EXPECT_EQ(lobby_->LastReceived(555)->record, (std::vector<uint8_t>{2, 43, 1, 2, 3, 4}));
}

}  // namespace

namespace {

// Ranking, search and gift answers for a client that is logged in. The windows and lists are
// singletons and are emptied first, so a filled list means that an answer came in during this
// test.
class LobbyRankingTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        CPVPRankingWnd::GetInstance().ClearRows();
        CloseFishRankingWnd();
        CFishRankingWnd::GetInstance().SetRanking({}, {});
        CAbyssRankingMng::GetInstance().Reset();
        CHartTransListMng::GetInstance() = CHartTransListMng{};
        CFriendlistMng::GetInstance().Clear();
        CGiftMng::GetInstance().Clear();
        // Twelve players are more than one page of ten, so the second page, number 1, holds just
        // players 11 and 12.
        for (uint32_t i = 1; i <= 12; ++i) lobby_->players.push_back({i, "P" + std::to_string(i)});
        LobbyLogin();
    }
    void TearDown() override {
        CFriendlistMng::GetInstance().Clear();
        LobbyRealmTest::TearDown();
    }
    template <class Pred>
    void SendAndWait(int32_t sent, Pred pred) {
        ASSERT_EQ(sent, 0);
        ASSERT_TRUE(PollUntil(pred));
    }
};

TEST_F(LobbyRankingTest, RankingRequestsAreAnsweredOverTheLobby) {
    RequestPvpRanking();
    ASSERT_TRUE(PollUntil([] { return CPVPRankingWnd::GetInstance().List().EntryCount() == 10; }));
    EXPECT_EQ(CPVPRankingWnd::GetInstance().List().Row(9).name, u"P10");
    EXPECT_EQ(CPVPRankingWnd::GetInstance().List().Row(9).rank, 9);  // the first two share rank 1
    RequestFishRanking();
    // Place 0 is read before the answer has come, so the cleared list must still have its places.
    ASSERT_TRUE(PollUntil([] { return CFishRankingWnd::GetInstance().Entries()[0].value > 0; }));
    const std::vector<FishRankingEntry>& ranking = CFishRankingWnd::GetInstance().Entries();
    EXPECT_EQ(ranking[11].name, u"P12");
    EXPECT_EQ(ranking[11].value, 890);
    // Only twelve players are ranked, and the place after them exists with an empty name.
    EXPECT_EQ(ranking[12].name, u"");
}

TEST_F(LobbyRankingTest, AbyssRankingPagesAndARefusedPage) {
    CAbyssRankingMng& ranking = CAbyssRankingMng::GetInstance();
    // Pages count from 0. Page 1 therefore starts with the eleventh player, and P12 is its second
    // entry.
    SendAndWait(SendAbyssRankingRequest(1), [&] { return ranking.currentPage == 1 && !ranking.entries.empty(); });
    EXPECT_EQ(ranking.deepestFloor, 12);
    ASSERT_EQ(ranking.entries.size(), 2u);
    EXPECT_EQ(ranking.entries[1].leaderName, u"P12");
    EXPECT_EQ(ranking.entries[1].teamName, u"team of P12");
    EXPECT_EQ(ranking.entries[1].floor, 890);

    // A refused page is taken, and its entries stay empty.
    SendAndWait(SendAbyssRankingRequest(7), [&] { return ranking.currentPage == 7; });
    EXPECT_TRUE(ranking.entries.empty());
    EXPECT_EQ(ranking.deepestFloor, 12);  // the refusal keeps the last deepest floor
    // Message 560 is 2 * 256 + 48, followed by the page as a 16-bit value.
    EXPECT_EQ(lobby_->LastReceived(560)->record, (std::vector<uint8_t>{2, 48, 0, 7}));
}

TEST_F(LobbyRankingTest, StatusTransferSearchCarriesFriendsAndRingMembers) {
    CFriendlistMng::GetInstance().AddFriend(11);
    CFriendlistMng::GetInstance().AddFriend(3);
    HartTransSearch search;
    search.page = 1;
    search.flag = 2;
    HartTransSearchState range;
    // Level 3 gives the range 1 to 7: 3 - 4 is raised to 1, and 3 + 4 is kept.
    range.Defaults(3);
    search.lowestLevel = static_cast<uint8_t>(range.lowerLevel);
    search.highestLevel = static_cast<uint8_t>(range.upperLevel);
    search.jobTab = 4;
    search.ringMemberIds = {12};
    CHartTransListMng& list = CHartTransListMng::GetInstance();
    SendAndWait(RequestHartTransList(search), [&list] { return list.Entries().size() == 2u; });
    // After message 550 (2 * 256 + 38) come page 1 in 16 bits, flag 2, levels 1 and 7, and tab 4.
    // Then follow the count 2 with friends 11 and 3 in the order they were added, and the count 1
    // with ring member 12.
    EXPECT_EQ(lobby_->LastReceived(550)->record,
              (std::vector<uint8_t>{2, 38, 0, 1, 2, 1, 7, 4, 2, 0, 0, 0, 11, 0, 0, 0, 3, 1, 0, 0, 0, 12}));
    const HartTransListEntry& e = list.Entries()[0];  // page 1 holds players 11 and 12
    EXPECT_EQ(e.characterId, 11);
    // Player 11 has index 10, and 1 + 10 % 7 = 4.
    EXPECT_EQ(e.level, 1 + 10 % 7) << "inside the range 1-7 asked";
    EXPECT_EQ(e.jobClass, 4) << "the class of the tab asked";
    EXPECT_EQ(e.isFriend, 1) << "a friend when the answer came";
    EXPECT_EQ(e.name, u"P11");
    EXPECT_EQ(e.info, u"An old friend") << "the realm read the friend ids sent";
    EXPECT_EQ(e.rate, 11);

    // Without friends the search carries no friend ids; a refused answer
    // changes nothing.
    search.page = 0;
    // The first search sent the friends without setting this, so it is on by default.
    search.withFriends = false;
    SendAndWait(RequestHartTransList(search), [&list] { return list.Entries().size() == 10u; });
    // Byte 8 is the friend count. Before it lie two bytes of message number, two of page, the
    // flag, two levels and the tab.
    EXPECT_EQ(lobby_->LastReceived(550)->record[8], 0) << "no friend ids";
    // The mark comes from the client's own friend list. It is set here although no friend ids were
    // sent.
    EXPECT_EQ(list.Entries()[2].isFriend, 1) << "player 3 is a friend";
    EXPECT_EQ(list.Entries()[3].isFriend, 0);
    // A lowest level above the highest makes the realm refuse the search.
    search.lowestLevel = 9;
    search.highestLevel = 8;
    // The count is read before the next line, where the request goes out while the arguments are
    // evaluated.
    const int before = lobby_->CountReceived(550);
    SendAndWait(RequestHartTransList(search), [&] { return lobby_->CountReceived(550) > before; });
    FromRealm(RealmRecord(10).U32(0));  // one more round trip for the answer to land
    EXPECT_EQ(list.Entries().size(), 10u);
}

// The limits are 100 friend ids and 50 ring members. The second call keeps the friends at their
// limit, so only the 51 members can be the reason for -2, and the last call shows that both limits
// themselves are accepted.
TEST_F(LobbyRankingTest, OverlongSearchListsAreRefusedUnsent) {
    const std::vector<uint32_t> ids(101, 5);
    EXPECT_EQ(SendHartTransListRequest(0, 0, 1, 9, 0, ids.data(), 101, nullptr, 0), -2);
    EXPECT_EQ(SendHartTransListRequest(0, 0, 1, 9, 0, ids.data(), 100, ids.data(), 51), -2);
    HartTransSearch search;
    search.ringMemberIds.assign(51, 7);
    // The wrapper passes the -2 through to its caller.
    EXPECT_EQ(RequestHartTransList(search), -2);
    EXPECT_EQ(SendHartTransListRequest(0, 0, 1, 9, 0, ids.data(), 100, ids.data(), 50), 0);
}

TEST(HartTransLevelRange, FourLevelsEachWayWithinOneTo110) {
    struct Case {
        int32_t level;
        int32_t lowest;
        int32_t highest;
    } const cases[] = {{50, 46, 54}, {1, 1, 5}, {3, 1, 7}, {108, 104, 110}, {110, 106, 110}, {0, 1, 4}, {300, 110, 110}};
    for (const Case& c : cases) {
        HartTransSearchState r;
        // A page other than 0 is set first, to show that Defaults also goes back to the first
        // page.
        r.page = 4;
        r.Defaults(c.level);
        EXPECT_EQ(r.lowerLevel, c.lowest) << c.level;
        EXPECT_EQ(r.upperLevel, c.highest) << c.level;
        EXPECT_EQ(r.page, 0);
    }
}

TEST_F(LobbyRankingTest, GiftsKeepThePlacesWithAnItemAndIgnoreARepeatedId) {
    // Places without an item are skipped together with their count, here 9, and the rest move up.
    // Place 0 stays first, and place 9 with item 7001 becomes the second.
    const std::vector<uint32_t> items = {0, 500, 0, 0, 0, 0, 0, 0, 0, 7001};
    const std::vector<uint16_t> counts = {9, 2, 9, 9, 9, 9, 9, 9, 9, 30};
    FromRealm(RealmRecord(500).U32(77).U32(1200).Text("Santa").Text("for you").U32s(items).U16s(counts));
    const GiftRecord* gift = CGiftMng::GetInstance().Find(77);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->sender, u"Santa");
    EXPECT_EQ(gift->message, u"for you");
    EXPECT_EQ(gift->time, 1200);
    EXPECT_EQ(gift->unopened, 1);
    EXPECT_EQ(gift->items[0], 500);
    EXPECT_EQ(gift->counts[0], 2);
    EXPECT_EQ(gift->items[1], 7001);
    EXPECT_EQ(gift->counts[1], 30);
    EXPECT_EQ(gift->items[2], 0);

    // The id 77 is already known, so the whole record is dropped: the list keeps one gift, and the
    // first sender remains.
    FromRealm(RealmRecord(500).U32(77).U32(1).Text("Other").Text("again").U32s({1}).U16s({1}));
    ASSERT_EQ(CGiftMng::GetInstance().gifts.size(), 1u);
    EXPECT_EQ(CGiftMng::GetInstance().Find(77)->sender, u"Santa");
    // Fewer counts than ids: the places past the counts take 0.
    FromRealm(RealmRecord(500).U32(78).U32(1).Text("Short").Text("").U32s({4, 5}).U16s({3}));
    const GiftRecord* shortGift = CGiftMng::GetInstance().Find(78);
    ASSERT_NE(shortGift, nullptr);
    EXPECT_EQ(shortGift->counts[0], 3);
    EXPECT_EQ(shortGift->items[1], 5);
    EXPECT_EQ(shortGift->counts[1], 0);
}

TEST_F(LobbyRankingTest, PvpEntriesTakeTheDemJobForRace3AndFishValuesAreNeverNegative) {
    RealmRecord pvp(371);
    const uint8_t races[2] = {1, 3};
    // Both rows have job 11 and differ only in race, so the -100 in the second row can come only
    // from race 3.
    const uint8_t jobs[2] = {11, 11};
    const uint8_t zero[2] = {0, 0};
    // The record is laid out by columns: each list holds one field for all rows, and a row is put
    // together from the same place in every list.
    pvp.U32s({900, 800}).Strings({"Ace", "Bo"}).Bytes(races, 2).Bytes(zero, 2).Bytes(zero, 2).Bytes(jobs, 2);
    pvp.U32s({1, 2}).U32s({3, 4});
    FromRealm(pvp);
    const PVPRankingList& wnd = CPVPRankingWnd::GetInstance().List();
    ASSERT_EQ(wnd.EntryCount(), 2);
    EXPECT_EQ(wnd.Row(0).job, 11);
    EXPECT_EQ(wnd.Row(1).job, -100);
    EXPECT_EQ(wnd.Row(1).name, u"Bo");
    // The bonus is read from the last list, where the second row has 4.
    EXPECT_EQ(wnd.Row(1).bonus, 4u);

    std::vector<std::string> names(30, "angler");
    std::vector<uint32_t> values(30, 5);
    // The -7 travels as the unsigned number 4294967289. It has to be read as signed before it is
    // raised to 0, or it would show as a huge score.
    values[1] = static_cast<uint32_t>(-7);
    FromRealm(RealmRecord(541).Strings(names).U32s(values));
    const std::vector<FishRankingEntry>& fish = CFishRankingWnd::GetInstance().Entries();
    ASSERT_EQ(fish.size(), 30u);
    EXPECT_EQ(fish[0].value, 5);
    EXPECT_EQ(fish[1].value, 0) << "a negative score counts as none";
    EXPECT_EQ(fish[29].name, u"angler");
}

}  // namespace
