// The card minigame against the realm's lobby over 127.0.0.1: a whole game
// with Brandt played through the card window's OK and CANCEL (cards chosen
// by clicks on the hand), the ranks, the next game's trade, the seat errors,
// the countdown and the parser's card caps.
#include <algorithm>
#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "ui/toolkit/ctrl_window.h"
#include "protocol/lobby_card_game.h"
#include "protocol/lobby_rooms.h"
#include "session/lobby_room_send.h"
#include "session/tests/lobby_realm_fixture.h"
#include "windows/minigame/millionaire_game.h"
#include "windows/minigame/millionaire_wnd.h"
#include "windows/social/room_windows.h"

namespace {

constexpr char kLobbyCardGameTexts[] =
    "GAME_MINIGAME_ERRLOG_2,\"seat taken\"\n"
    "GAME_MINIGAME_ERRLOG_4,\"not a play\"\n"
    "GAME_MINIGAME_ERRLOG_24,\"game running\"\n"
    "GAME_MINIGAMEWND_TIMECOUNT,\"%d s left\"\n";

class LobbyCardGameTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        ASSERT_TRUE(GetTextTable().Load(kLobbyCardGameTexts, sizeof kLobbyCardGameTexts - 1));
        Game().Reset();
        Game().playerCount = 0;
        static_cast<RoomWindow&>(CMiniGameChatroomWnd::GetInstance()).Reset();
        ClearChatLogLines();
        LobbyLogin();
    }
    void TearDown() override {
        GetTextTable().Clear();
        LobbyRealmTest::TearDown();
    }
    static CMillionaireGame& Game() { return CMillionaireGame::GetInstance(); }

    // Waits until the realm has answered everything sent so far and lets
    // every card come to rest.
    void Sync() {
        ASSERT_EQ(SendLobbyServerKeepAlive(), 0);
        const int before = lobby_->CountReceived(10);
        ASSERT_TRUE(PollUntil([&] { return lobby_->CountReceived(10) > before; }));
        for (int i = 0; i < 200; ++i) nmw_poll();
        for (int i = 0; i < 10; ++i) Game().Update(1000.0f);
    }

    // A click on the visible left strip of own card i.
    static bool ClickCard(size_t i) {
        const CardSprite& s = Game().hands[0][i].sprite;
        return Game().ToggleCardAtCursor(s.x - s.width * s.scale / 2.0f + 3.0f, s.y);
    }

    // Chooses the weakest lit set the table asks for; false when there is none.
    static bool ChoosePlay() {
        const auto& hand = Game().hands[0];
        const int32_t need = std::max(1, Game().table.Count());
        for (size_t i = 0; i < hand.size(); ++i) {
            if (!hand[i].lit || hand[i].IsJoker()) continue;
            std::vector<size_t> same;
            for (size_t j = i; j < hand.size() && static_cast<int32_t>(same.size()) < need; ++j) {
                if (hand[j].lit && hand[j].rank == hand[i].rank) same.push_back(j);
            }
            if (static_cast<int32_t>(same.size()) < need) continue;
            for (size_t j : same) {
                if (!ClickCard(j)) return false;
            }
            return true;
        }
        for (size_t i = 0; i < hand.size() && need == 1; ++i) {
            if (hand[i].lit && hand[i].IsJoker()) return ClickCard(i);
        }
        return false;
    }
};

TEST_F(LobbyCardGameTest, AGameWithBrandtIsPlayedToTheEndAndTheNextBeginsWithATrade) {
    ASSERT_EQ(SendMiniGameStart(), 0);
    Sync();
    EXPECT_EQ(Game().state, 2);
    EXPECT_EQ(Game().playerCount, 2);
    EXPECT_EQ(Game().seats[1].name, u"Brandt");
    EXPECT_TRUE(Game().buttonFlags & CMillionaireGame::kOkShown);

    ASSERT_EQ(MillionaireOkButton(), 0);  // ready
    Sync();
    EXPECT_EQ(lobby_->CountReceived(412), 1);
    EXPECT_EQ(Game().state, 5);
    ASSERT_EQ(Game().hands[0].size(), 27u);
    EXPECT_EQ(Game().hands[1].size(), 27u);
    EXPECT_EQ(Game().seats[1].cardCount, u"27");
    ASSERT_EQ(Game().myTurn, 1);
    EXPECT_EQ(TimeCountText(), u"30 s left");  // the realm times the player's move
    // The leader may not pass: OK alone.
    EXPECT_EQ(Game().buttonFlags & (CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown),
              CMillionaireGame::kOkShown);

    // The first play, read back field by field by the realm.
    ASSERT_TRUE(ChoosePlay());
    const MillionaireCard first = *std::find_if(Game().hands[0].begin(), Game().hands[0].end(),
                                                [](const MillionaireCard& c) { return c.selected; });
    ASSERT_EQ(MillionaireOkButton(), 0);
    Sync();
    ASSERT_EQ(lobby_->CountReceived(430), 1);
    EXPECT_EQ(lobby_->LastReceived(430)->record,
              (std::vector<uint8_t>{1, 174, 0, 1, static_cast<uint8_t>(first.rank), 1, static_cast<uint8_t>(first.suit)}));
    EXPECT_EQ(Game().hands[0].size(), 26u);
    EXPECT_EQ(lobby_->cardTable.hands[0].size(), 26u);

    int plays = 1;
    int passes = 0;
    for (int turn = 0; turn < 200 && Game().state == 5; ++turn) {
        ASSERT_EQ(Game().myTurn, 1) << "turn " << turn;
        if (ChoosePlay()) {
            ASSERT_EQ(MillionaireOkButton(), 0);
            ++plays;
        } else {
            ASSERT_TRUE(Game().buttonFlags & CMillionaireGame::kCancelShown);
            ASSERT_EQ(MillionaireCancelButton(), 0);
            ++passes;
        }
        Sync();
        // The client's mirror agrees with the realm's table.
        if (Game().state != 5) break;
        EXPECT_EQ(Game().hands[0].size(), lobby_->cardTable.hands[0].size());
        EXPECT_EQ(Game().hands[1].size(), lobby_->cardTable.hands[1].size());
    }
    ASSERT_EQ(Game().state, 7);
    EXPECT_EQ(lobby_->CountReceived(430), plays + passes);
    for (const auto& line : GetChatLogLines()) EXPECT_NE(std::u16string(line->text), u"not a play");
    ASSERT_EQ(Game().finishOrder.size(), 2u);
    const int32_t ownRank = Game().finishRanks[0].rank;
    EXPECT_EQ(ownRank, lobby_->cardTable.lastRank[0]);
    EXPECT_EQ(Game().resultShown, 1);
    EXPECT_EQ(Game().buttonFlags & (CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown),
              CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown);

    // Play again: the next game starts with the trade.
    ASSERT_EQ(MillionaireOkButton(), 0);
    Sync();
    ASSERT_EQ(Game().state, 4);
    ASSERT_EQ(Game().myTurn, 1);
    std::vector<size_t> lit;
    for (size_t i = 0; i < Game().hands[0].size(); ++i) {
        if (Game().hands[0][i].lit) lit.push_back(i);
    }
    ASSERT_GE(lit.size(), 2u);
    const std::vector<size_t> give = ownRank == 1 ? std::vector<size_t>{lit[0], lit[1]}
                                                  : std::vector<size_t>{lit[lit.size() - 2], lit[lit.size() - 1]};
    for (size_t i : give) Game().hands[0][i].selected = 1;
    const MillionaireCard a = Game().hands[0][give[0]];
    const MillionaireCard b = Game().hands[0][give[1]];
    ASSERT_EQ(MillionaireOkButton(), 0);
    Sync();
    ASSERT_EQ(lobby_->CountReceived(426), 1);
    EXPECT_EQ(lobby_->LastReceived(426)->record,
              (std::vector<uint8_t>{1, 170, 2, static_cast<uint8_t>(a.rank), static_cast<uint8_t>(b.rank), 2,
                                    static_cast<uint8_t>(a.suit), static_cast<uint8_t>(b.suit)}));
    EXPECT_EQ(Game().state, 5);
    EXPECT_EQ(Game().hands[0].size(), 27u);
    EXPECT_EQ(Game().battleNumber, 1);  // the series' count restarts after a result

    // Three cards in a trade are never sent.
    Game().state = 4;
    for (size_t i = 0; i < 3; ++i) Game().hands[0][i].selected = 1;
    EXPECT_EQ(MillionaireOkButton(), 0);
    for (const MillionaireCard& c : Game().hands[0]) EXPECT_EQ(c.selected, 0);
    Sync();
    EXPECT_EQ(lobby_->CountReceived(426), 1);
}

// The realm's countdown of the player's move stands clear of the middle of
// the table, where the played cards land (it once covered them), on a
// desktop as large as the table and on a larger one.
TEST_F(LobbyCardGameTest, TheMoveCountdownLeavesThePlayedCardsInSight) {
    for (const int32_t height : {768, 480}) {
        vanta::CCtrlDesktop desktop;
        vanta::CCtrlDesktop::SetInstance(&desktop);
        ASSERT_EQ(desktop.Create(0, vanta::kKindDesktop, u"", vanta::kStyleVisible, vanta::Rect{0, 0, 1024, height},
                                 nullptr, 0),
                  1);
        ASSERT_EQ(SendMiniGameStart(), 0);
        Sync();
        ASSERT_EQ(MillionaireOkButton(), 0);  // ready: the deal, then the countdown of the first move
        Sync();
        ASSERT_TRUE(IsTimeCountWndOpen()) << height;
        ASSERT_TRUE(IsMillionaireWndOpen());
        const vanta::Rect countdown = CTimeCountWnd::Instance().GetAbsRect();
        const vanta::Rect table = CMillionaireWnd::Instance().GetAbsRect();
        const auto centreX = table.left + static_cast<int32_t>(CMillionaireGame::kTableCentreX);
        const auto centreY = table.top + static_cast<int32_t>(CMillionaireGame::kTableCentreY);
        const vanta::Rect played{centreX - 60, centreY - 40, centreX + 140, centreY + 120};
        EXPECT_FALSE(countdown.left < played.right && played.left < countdown.right && countdown.top < played.bottom &&
                     played.top < countdown.bottom)
            << height;
        EXPECT_GE(countdown.top, 0);
        EXPECT_LE(countdown.bottom, height);
        CloseMinigameWindows();
        Game().Reset();
        Game().playerCount = 0;
        desktop.Destroy();
        vanta::CCtrlDesktop::SetInstance(nullptr);
    }
}

TEST_F(LobbyCardGameTest, AnIllegalPlayIsLoggedAndPassingFromTheLeadIsRefused) {
    lobby_->cardTable.fixedPlayerHand = {{3, 0}, {3, 1}, {9, 2}};
    ASSERT_EQ(SendMiniGameStart(), 0);
    Sync();
    ASSERT_EQ(MillionaireOkButton(), 0);
    Sync();
    // 3 and 9 together are no set: the realm refuses, the hand stays.
    const auto& hand = Game().hands[0];
    for (size_t i = 0; i < hand.size(); ++i) {
        if ((hand[i].rank == 3 && hand[i].suit == 0) || (hand[i].rank == 9 && hand[i].suit == 2)) {
            Game().hands[0][i].selected = 1;
        }
    }
    ASSERT_EQ(MillionaireOkButton(), 0);
    Sync();
    EXPECT_EQ(LastLogText(), u"not a play");
    EXPECT_EQ(Game().hands[0].size(), 27u);
    for (const MillionaireCard& c : Game().hands[0]) EXPECT_EQ(c.selected, 0);

    // A pass straight from the senders is refused by the realm (-4) and logged.
    ClearChatLogLines();
    ASSERT_EQ(SendMinigamePlay(1, nullptr, nullptr, 0), 0);
    Sync();
    EXPECT_EQ(LastLogText(), u"not a play");
    EXPECT_EQ(SendMinigamePlay(0, nullptr, nullptr, 5), -2);
    EXPECT_EQ(SendMinigameTrade(nullptr, nullptr, 3), -2);
}

TEST_F(LobbyCardGameTest, SeatErrorsTheCountdownAndOversizedCardArrays) {
    CMiniGameChatroomWnd::GetInstance().Open();
    FromRealm(RealmRecord(413).U32(static_cast<uint32_t>(-24)).U16(1).Text("Mira"));
    const auto& lines = CMiniGameChatroomWnd::GetInstance().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"seat taken");
    EXPECT_EQ(lines[1].text, u"game running");
    FromRealm(RealmRecord(413).U32(static_cast<uint32_t>(-5)).U16(1).Text("Mira"));
    EXPECT_EQ(lines.size(), 2u);

    FromRealm(RealmRecord(234).U32(30));
    EXPECT_EQ(TimeCountText(), u"30 s left");
    FromRealm(RealmRecord(234).U32(0));
    EXPECT_FALSE(IsTimeCountWndOpen());

    Game().state = 3;
    const std::vector<uint8_t> cards(28, 1);
    FromRealm(RealmRecord(428).Bytes(cards.data(), 28).Bytes(cards.data(), 28));  // over 27: dropped
    EXPECT_TRUE(Game().hands[0].empty());
    FromRealm(RealmRecord(428).Bytes(cards.data(), 27).Bytes(cards.data(), 26));  // only cards both arrays give
    EXPECT_EQ(Game().hands[0].size(), 26u);
    const std::vector<uint8_t> five(5, 4);
    FromRealm(RealmRecord(431).U32(0).U16(1).U32(0).U32(20).Bytes(five.data(), 5).Bytes(five.data(), 5));
    EXPECT_TRUE(Game().pile.empty());
}

}  // namespace
