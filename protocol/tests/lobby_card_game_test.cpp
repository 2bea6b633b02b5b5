// The card minigame against the realm's lobby over 127.0.0.1: dealt, made
// ready, played and exchanged by phase; the seat errors and the time count.
#include <string>
#include <vector>

#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "protocol/lobby_card_game.h"
#include "session/tests/lobby_realm_fixture.h"
#include "windows/minigame/card_game_state.h"
#include "windows/minigame/minigame_windows.h"
#include "windows/social/room_windows.h"
#include "protocol/lobby_rooms.h"

namespace {

constexpr char kLobbyCardGameTexts[] =
    "GAME_MINIGAME_ERRLOG_2,\"seat taken\"\n"
    "GAME_MINIGAME_ERRLOG_24,\"game running\"\n"
    "GAME_MINIGAMEWND_TIMECOUNT,\"%d s left\"\n";

class LobbyCardGameTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        ASSERT_TRUE(GetTextTable().Load(kLobbyCardGameTexts, sizeof kLobbyCardGameTexts - 1));
        CardGameState::GetInstance().Reset();
        GetTimeCountWindow() = TimeCountWindow{};
        static_cast<RoomWindow&>(CMiniGameChatroomWnd::GetInstance()).Reset();
        ClearChatLogLines();
        LobbyLogin();
    }
    void TearDown() override {
        GetTextTable().Clear();
        LobbyRealmTest::TearDown();
    }
    static CardGameState& Game() { return CardGameState::GetInstance(); }
};

TEST_F(LobbyCardGameTest, AGameIsDealtPlayedAndExchangedPhaseByPhase) {
    ASSERT_EQ(SendMiniGameStart(), 0);
    ASSERT_TRUE(PollUntil([] { return Game().Hand().size() == 3; }));
    EXPECT_EQ(Game().Phase(), 2);
    EXPECT_EQ(Game().Players(), 1);
    EXPECT_EQ(Game().Seat(0)->name, u"Rowan");
    EXPECT_EQ(Game().Hand()[1], (Card{7, 1}));

    ASSERT_EQ(CardGameMainButton(), 0);  // phase 2: ready
    ASSERT_TRUE(PollUntil([] { return Game().Phase() == 4; }));
    EXPECT_EQ(Game().TurnSeat(), 0);

    for (const Card& c : Game().Hand()) Game().Select(c);
    EXPECT_EQ(CardGameMainButton(), 0);  // three selected: refused here
    EXPECT_TRUE(Game().Selection().empty());
    Game().Select(Game().Hand()[0]);
    Game().Select(Game().Hand()[2]);
    ASSERT_EQ(CardGameMainButton(), 0);
    ASSERT_TRUE(PollUntil([] { return Game().Phase() == 5; }));
    EXPECT_EQ(Game().LastPlay(), (std::vector<Card>{{3, 0}, {12, 2}}));
    EXPECT_EQ(lobby_->CountReceived(426), 1);
    EXPECT_EQ(lobby_->LastReceived(426)->record, (std::vector<uint8_t>{1, 170, 2, 3, 12, 2, 0, 2}));

    ASSERT_EQ(CardGameSecondButton(), 0);  // phase 5: exchange nothing (mode 1)
    ASSERT_TRUE(PollUntil([] { return Game().Phase() == 7; }));
    EXPECT_EQ(lobby_->LastReceived(430)->record, (std::vector<uint8_t>{1, 174, 1, 0, 0}));

    GetCardGameWindows().gameOpen = true;
    ASSERT_EQ(CardGameSecondButton(), 0);  // phase 7: leave the room
    EXPECT_FALSE(GetCardGameWindows().gameOpen);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(387) == 1; }));
}

// The buttons also settle the window's pending choice: ready in phase 2
// clears 0x40, a cancelled play in phase 4 clears 0x40 and 0x80; an
// exchange sends at most four selected cards and cancels the selection.
TEST_F(LobbyCardGameTest, ButtonsClearTheWindowFlagsAndAnExchangeTakesAtMostFour) {
    CardGameWindows& window = GetCardGameWindows();
    window.gameFlags = 0x1C0;
    Game().SetPhase(2);
    ASSERT_EQ(CardGameMainButton(), 0);
    EXPECT_EQ(window.gameFlags, 0x180u);
    window.gameFlags = 0x1C0;
    Game().SetPhase(4);
    ASSERT_EQ(CardGameSecondButton(), 0);
    EXPECT_EQ(window.gameFlags, 0x100u);

    const uint8_t first[5] = {1, 2, 3, 4, 5};
    const uint8_t second[5] = {0, 0, 0, 0, 0};
    Game().SetHand(first, 5, second);
    for (const Card& c : Game().Hand()) Game().Select(c);
    ASSERT_EQ(Game().Selection().size(), 4u);  // the selection holds four at most
    Game().SetPhase(5);
    ASSERT_EQ(CardGameMainButton(), 0);
    EXPECT_TRUE(Game().Selection().empty());
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(430) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(430)->record, (std::vector<uint8_t>{1, 174, 0, 4, 1, 2, 3, 4, 4, 0, 0, 0, 0}));
    window.gameFlags = 0;
}

TEST_F(LobbyCardGameTest, SendersRefuseTooManyCards) {
    const Card cards[5] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    EXPECT_EQ(SendMiniGamePlay(cards, 3), -2);
    EXPECT_EQ(SendMiniGameExchange(0, cards, 5), -2);
    ASSERT_EQ(SendMiniGameExchange(0, cards, 4), 0);
    ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(430) == 1; }));
    EXPECT_EQ(lobby_->LastReceived(430)->record, (std::vector<uint8_t>{1, 174, 0, 4, 1, 2, 3, 4, 4, 0, 0, 0, 0}));
    EXPECT_EQ(lobby_->CountReceived(426), 0);
}

TEST_F(LobbyCardGameTest, SeatErrorsTimeCountAndAnOversizedHand) {
    CMiniGameChatroomWnd::GetInstance().Open();
    FromRealm(RealmRecord(413).U32(static_cast<uint32_t>(-24)).U16(1).Text("Mira"));
    const auto& lines = CMiniGameChatroomWnd::GetInstance().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"seat taken");
    EXPECT_EQ(lines[1].text, u"game running");
    FromRealm(RealmRecord(413).U32(static_cast<uint32_t>(-5)).U16(1).Text("Mira"));
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Game().Seat(1)->name.empty());

    FromRealm(RealmRecord(234).U32(30));
    EXPECT_TRUE(GetTimeCountWindow().open);
    EXPECT_EQ(GetTimeCountWindow().text, u"30 s left");
    FromRealm(RealmRecord(234).U32(0));
    EXPECT_FALSE(GetTimeCountWindow().open);

    const std::vector<uint8_t> cards(28, 1);
    FromRealm(RealmRecord(428).Bytes(cards.data(), 28).Bytes(cards.data(), 28));  // over 27: dropped
    EXPECT_TRUE(Game().Hand().empty());
    FromRealm(RealmRecord(428).Bytes(cards.data(), 27).Bytes(cards.data(), 27));
    EXPECT_EQ(Game().Hand().size(), 27u);
}

TEST_F(LobbyCardGameTest, TheTimeCountWindowTakesItsPositionFromTheSettingsStoreOnce) {
    const TimeCountWindow& w = GetTimeCountWindow();
    {
        vyr_test::TempBaseDirectory base("timect");
        SettingsStore::Init(nullptr, "vyrwnd");
        ASSERT_EQ(WriteSettingInt("regTimeCtWinPx", "px", 120), 1);
        ASSERT_EQ(WriteSettingInt("regTimeCtWinPy", "py", 80), 1);
        FromRealm(RealmRecord(234).U32(30));
        EXPECT_EQ(w.px, 120);
        EXPECT_EQ(w.py, 80);
        FromRealm(RealmRecord(234).U32(29));  // open already: activated, text renewed
        EXPECT_EQ(w.activations, 1);
        EXPECT_EQ(w.text, u"29 s left");

        ASSERT_EQ(WriteSettingInt("regTimeCtWinPx", "px", 5), 1);
        CloseMiniGameWindows();
        EXPECT_FALSE(w.open);
        FromRealm(RealmRecord(234).U32(10));
        EXPECT_TRUE(w.open);
        EXPECT_EQ(w.px, 120);  // read on the first opening only
    }

    // Without stored values the window is centred (-1).
    GetTimeCountWindow() = TimeCountWindow{};
    vyr_test::TempBaseDirectory empty("timect_empty");
    SettingsStore::Init(nullptr, "vyrwnd");
    FromRealm(RealmRecord(234).U32(10));
    EXPECT_EQ(w.px, -1);
    EXPECT_EQ(w.py, -1);
}

}  // namespace
