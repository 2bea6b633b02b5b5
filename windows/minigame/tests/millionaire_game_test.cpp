// The card game following the lobby: seats seen from the player, the deal
// and its layout, plays and passes reaching the table, the clearing, the
// result board's order and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "windows/minigame/millionaire_game.h"
#include "windows/minigame/millionaire_wnd.h"

namespace {

class MillionaireGameTest : public ::testing::Test {
protected:
    void SetUp() override { g.Reset(); }
    // A game of `players` with the player at server seat `own`, dealt.
    void StartGame(int32_t players, uint32_t own) {
        g.OnGameState(2);
        g.OnGameState(3);
        g.OnSeating(players, own);
        const std::vector<int8_t> ranks = {3, 7, 7, 12, -1};
        const std::vector<int8_t> suits = {0, 1, 2, 0, -1};
        g.OnOwnHandDealt(ranks.data(), suits.data(), static_cast<int32_t>(ranks.size()));
    }
    void Settle() {
        for (int i = 0; i < 400; ++i) g.Update(20.0f);
    }
    CMillionaireGame g;
};

TEST_F(MillionaireGameTest, ServerSeatsAreSeenFromThePlayersSeat) {
    g.playerCount = 6;
    g.ownSeat = 4;
    EXPECT_EQ(g.ViewSeat(4), 0);
    EXPECT_EQ(g.ViewSeat(5), 1);
    EXPECT_EQ(g.ViewSeat(0), 2);
    EXPECT_EQ(g.ViewSeat(1), 3);
}

TEST_F(MillionaireGameTest, TheDealLaysOutHandsPerSeatAndSplitsLongSideHandsInTwoRows) {
    StartGame(6, 0);
    ASSERT_EQ(g.hands[1].size(), 9u);  // 54 / 6 face-down cards
    EXPECT_TRUE(g.hands[1][0].IsFaceDown());
    // Seat 1 of six: down the left side, five cards then four in a second row.
    EXPECT_FLOAT_EQ(g.hands[1][0].sprite.x, 60.0f);
    EXPECT_FLOAT_EQ(g.hands[1][4].sprite.y, 330.0f + 4 * 14.0f);
    EXPECT_FLOAT_EQ(g.hands[1][5].sprite.x, 36.0f);
    EXPECT_FLOAT_EQ(g.hands[1][5].sprite.y, 336.0f);
    EXPECT_FLOAT_EQ(g.hands[1][8].sprite.y, 336.0f + 3 * 14.0f);
    EXPECT_FLOAT_EQ(g.hands[1][0].sprite.rotation, 270.0f);
    // The own hand flies in from the centre and grows to full size.
    ASSERT_EQ(g.hands[0].size(), 5u);
    EXPECT_TRUE(g.hands[0][0].sprite.IsMoving());
    Settle();
    EXPECT_FLOAT_EQ(g.hands[0][0].sprite.x, 270.0f);
    EXPECT_FLOAT_EQ(g.hands[0][1].sprite.x, 284.0f);
    EXPECT_FLOAT_EQ(g.hands[0][0].sprite.scale, 1.0f);
    EXPECT_EQ(g.battleNumber, 1);
}

TEST_F(MillionaireGameTest, APlayByAnotherSeatReachesTheTableEvenWhileItsCardsStillFly) {
    StartGame(2, 0);
    g.OnPlayerInfo(27, 1, u"Brandt", 1, 120);
    ASSERT_TRUE(g.hands[1][0].sprite.IsMoving());  // still flying in from the deal
    g.OnPlayResult(0, 1, 0, 25, {9, 9}, {1, 3});
    ASSERT_EQ(g.pile.size(), 2u);
    EXPECT_EQ(g.pile[0].rank, 9);
    EXPECT_EQ(g.pile[1].picture, "trump_def_309.TGA");
    EXPECT_EQ(g.hands[1].size(), 25u);
    EXPECT_EQ(g.table, (TableCardSet{{CardTriple{9, 1, 1}, CardTriple{9, 3, 1}, CardTriple{}, CardTriple{}}}));
    EXPECT_EQ(g.seats[1].cardCount, u"25");
    EXPECT_EQ(g.seats[1].name, u"Brandt");
    EXPECT_EQ(g.seats[1].rankImage, 2225);
}

TEST_F(MillionaireGameTest, TheOwnPlayLeavesTheHandAndTheLeaderCannotPass) {
    StartGame(2, 1);
    g.OnGameState(5);
    g.OnTurnStart(1, 0, 0);
    EXPECT_EQ(g.myTurn, 1);
    EXPECT_EQ(g.buttonFlags & (CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown), CMillionaireGame::kOkShown);
    // The 7 of suit 2 and the joker are played; the selected 7 of suit 1 stays.
    g.hands[0][2].selected = 1;
    g.OnPlayResult(0, 1, 0, 3, {7, -1}, {2, -1});
    EXPECT_EQ(g.hands[0].size(), 3u);
    for (const MillionaireCard& c : g.hands[0]) EXPECT_FALSE(c.IsJoker() || (c.rank == 7 && c.suit == 2));
    EXPECT_EQ(g.table.Count(), 2);
    EXPECT_EQ(g.buttonFlags & (CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown), 0u);

    // The next turn with cards on the table offers a pass too.
    g.OnTurnStart(1, 0, 0);
    EXPECT_TRUE(g.buttonFlags & CMillionaireGame::kCancelShown);
}

TEST_F(MillionaireGameTest, AClearedTableGivesTheLeaderOkOnlyOnceItsCardsAreGone) {
    StartGame(2, 0);
    g.OnGameState(5);
    g.OnPlayResult(0, 1, 0, 26, {5}, {0});
    g.OnPlayResult(1, 0, 0, 0, {}, {});  // a pass
    g.OnTurnStart(0, 1, 0);
    EXPECT_EQ(g.clearing, 1);
    EXPECT_EQ(g.table.Count(), 0);
    g.Update(100.0f);
    EXPECT_EQ(g.buttonFlags & CMillionaireGame::kOkShown, 0u);  // the pile still moves
    Settle();
    EXPECT_TRUE(g.pile.empty());
    EXPECT_EQ(g.clearing, 0);
    EXPECT_EQ(g.buttonFlags & (CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown), CMillionaireGame::kOkShown);
    // With an empty table every card may lead.
    for (const MillionaireCard& c : g.hands[0]) EXPECT_EQ(c.lit, 1);
}

TEST_F(MillionaireGameTest, RanksDuringAGameFinishThePlayerAndTheResultWaitsForQuietEffects) {
    StartGame(3, 0);
    g.OnGameState(5);
    g.OnPlayerRank(1, 0, 300);
    EXPECT_EQ(g.finished, 1);
    EXPECT_EQ(g.seats[0].rankImage, 2229);
    EXPECT_EQ(g.seats[0].score, u"300");
    EXPECT_EQ(g.hands[0][0].sprite.colour, 0x00FFFFFFu);
    g.OnPlayerRank(3, 1, 0);
    g.OnPlayerRank(1, 2, 0);
    ASSERT_EQ(g.finishOrder.size(), 3u);
    EXPECT_EQ(g.finishOrder[0].seat, 0);  // equal ranks by view seat
    EXPECT_EQ(g.finishOrder[1].seat, 2);
    EXPECT_EQ(g.finishOrder[2].seat, 1);

    g.OnPlayResult(0, 1, 0b11, 0, {}, {});  // two announcements still run
    g.OnGameState(7);
    EXPECT_FALSE(g.EffectRunning(CMillionaireGame::kResultEffect));
    EXPECT_TRUE(g.hands[0].empty());
    g.Update(2100.0f);
    EXPECT_TRUE(g.EffectRunning(CMillionaireGame::kResultEffect));
    EXPECT_EQ(g.resultShown, 0);
    g.Update(3100.0f);
    EXPECT_EQ(g.resultShown, 1);
    EXPECT_EQ(g.buttonFlags & (CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown),
              CMillionaireGame::kOkShown | CMillionaireGame::kCancelShown);
    EXPECT_EQ(g.resultPending, 0);
}

struct TableRateLog {
    std::vector<std::pair<int32_t, float>> rates;  // (instance, rate)
};
TableRateLog& RateLog() {
    static TableRateLog log;
    return log;
}

TEST_F(MillionaireGameTest, TheResultEffectAndTheReadyMarkersSlowTheirNodes) {
    RateLog() = {};
    SetMillionaireEffectPlayer({[](int32_t id) { return id; }, [](int32_t) {},
                                [](int32_t instance, float rate) { RateLog().rates.emplace_back(instance, rate); }});
    StartGame(2, 0);
    g.OnGameState(5);
    g.OnGameState(7);
    ASSERT_TRUE(g.EffectRunning(CMillionaireGame::kResultEffect)) << "nothing else runs: the result at once";
    g.Update(999.0f);
    EXPECT_TRUE(RateLog().rates.empty()) << "the result's first second runs as authored";
    g.Update(1.0f);
    ASSERT_EQ(RateLog().rates.size(), 1u);
    EXPECT_EQ(RateLog().rates[0], std::make_pair(CMillionaireGame::kResultEffect, 0.9999f));
    g.OnPlayerName(0, 1, u"Brandt");  // the ready marker beside his name
    ASSERT_TRUE(g.EffectRunning(CMillionaireGame::kReadyEffect));
    RateLog() = {};
    g.Update(1999.0f);
    EXPECT_TRUE(g.EffectRunning(CMillionaireGame::kResultEffect));
    for (const auto& [instance, rate] : RateLog().rates) EXPECT_NE(instance, CMillionaireGame::kReadyEffect);
    RateLog() = {};
    g.Update(1.0f);  // the result is over; the marker has run two seconds
    EXPECT_FALSE(g.EffectRunning(CMillionaireGame::kResultEffect));
    EXPECT_EQ(RateLog().rates, (std::vector<std::pair<int32_t, float>>{{CMillionaireGame::kReadyEffect, 0.99f}}));
    g.Update(500.0f);
    EXPECT_EQ(RateLog().rates.size(), 1u) << "once per marker";
    SetMillionaireEffectPlayer({});
}

TEST_F(MillionaireGameTest, TradesAndTheirErrors) {
    StartGame(2, 0);
    g.OnGameState(4);
    g.OnTradeTurn(0, 4);
    EXPECT_EQ(g.myTurn, 1);
    EXPECT_EQ(g.hands[0].back().lit, 1);
    g.hands[0].back().selected = 1;
    EXPECT_STREQ(g.OnTradeResult(-20), "GAME_MINIGAME_ERRLOG_20");
    EXPECT_EQ(g.hands[0].back().selected, 0);
    EXPECT_EQ(g.OnTradeResult(0), nullptr);
    EXPECT_EQ(g.myTurn, 0);
    g.OnTradeTurn(1, 0);
    for (const MillionaireCard& c : g.hands[0]) EXPECT_EQ(c.lit, 0);
    const std::vector<const char*> keys = g.OnPlayerName(-24, 0, u"x");
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()),
              (std::vector<std::string>{"GAME_MINIGAME_ERRLOG_2", "GAME_MINIGAME_ERRLOG_24"}));
}

TEST_F(MillionaireGameTest, TheDealEndsWhileTheTurnMarkerStaysOnTheLeader) {
    StartGame(2, 0);
    g.OnGameState(6);
    EXPECT_EQ(g.dealing, 1);
    g.OnGameState(5);
    g.OnTurnStart(0, 0, 1);  // the leader's marker and the order marker run until stopped
    ASSERT_TRUE(g.EffectRunning(CMillionaireGame::kTurnEffect));
    g.Update(16.0f);
    EXPECT_EQ(g.dealing, 0) << "the hands show although the markers still run";
    g.OnPlayResult(0, 1, 0b1, 26, {5}, {0});  // an announcement holds a new deal until it ends
    g.OnGameState(6);
    g.Update(1000.0f);
    EXPECT_EQ(g.dealing, 1);
    g.Update(1000.0f);
    EXPECT_EQ(g.dealing, 0);
}

// What the fake effect player saw: started effect ids and stopped instances.
struct TableEffectLog {
    std::vector<int32_t> started;
    std::vector<int32_t> stopped;
};
TableEffectLog& EffectLog() {
    static TableEffectLog log;
    return log;
}

TEST_F(MillionaireGameTest, TableEffectsRunAsInstancesThatStopWhenTheirSlotIsFreed) {
    EffectLog() = {};
    SetMillionaireEffectPlayer({[](int32_t id) {
                                    EffectLog().started.push_back(id);
                                    return 100 + static_cast<int32_t>(EffectLog().started.size());
                                },
                                [](int32_t instance) { EffectLog().stopped.push_back(instance); }});
    StartGame(2, 0);
    g.OnGameState(5);
    g.OnTurnStart(1, 0, 1);  // Brandt's turn in the reversed order: the order marker and the turn marker
    EXPECT_EQ(EffectLog().started, (std::vector<int32_t>{CMillionaireGame::kReversedEffect, CMillionaireGame::kTurnEffect}));
    g.OnPlayResult(1, 1, 0, 0, {}, {});  // his pass marker lasts a second
    ASSERT_EQ(EffectLog().started.back(), CMillionaireGame::kPassEffect);
    g.Update(1000.0f);
    EXPECT_EQ(EffectLog().stopped, (std::vector<int32_t>{103}));
    g.OnTurnStart(0, 0, 0);  // the order turns back: its marker stops, the turn marker moves
    EXPECT_EQ(EffectLog().stopped, (std::vector<int32_t>{103, 101, 102}));
    EXPECT_EQ(EffectLog().started.back(), CMillionaireGame::kTurnEffect);
    g.Reset();  // closing the table stops what still runs
    EXPECT_EQ(EffectLog().stopped, (std::vector<int32_t>{103, 101, 102, 104}));
    for (const MillionaireEffectSlot& slot : g.effects) EXPECT_EQ(slot.instance, -1);
    SetMillionaireEffectPlayer({});
}

// The player's press on an own card chooses it and leaves the table where it
// is, with the client's area away from the screen's corner (as the hand has it).
TEST(MillionaireTable, APressOnAnOwnCardChoosesIt) {
    test_hand::Hand hand;
    OpenMillionaireWnd();
    ASSERT_TRUE(IsMillionaireWndOpen());
    CMillionaireWnd& table = CMillionaireWnd::Instance();
    CMillionaireGame& g = CMillionaireGame::GetInstance();
    g.OnGameState(2);
    g.OnGameState(3);
    g.OnSeating(2, 1);
    const std::vector<int8_t> ranks = {3, 7, 7, 12, 13};
    const std::vector<int8_t> suits = {0, 1, 2, 0, 1};
    g.OnOwnHandDealt(ranks.data(), suits.data(), static_cast<int32_t>(ranks.size()));
    g.OnGameState(5);
    g.OnTurnStart(1, 0, 0);
    for (int i = 0; i < 400; ++i) g.Update(20.0f);
    ASSERT_EQ(g.myTurn, 1);
    ASSERT_FALSE(g.hands[0].empty());
    const MillionaireCard& last = g.hands[0].back();
    ASSERT_TRUE(last.lit);
    ASSERT_FALSE(last.sprite.IsMoving());
    // Near the bottom of the last card's left strip.
    const vanta::Rect before = table.GetAbsRect();
    const float hw = last.sprite.width * last.sprite.scale / 2.0f;
    const float hh = last.sprite.height * last.sprite.scale / 2.0f;
    const platform::Point at{before.left + static_cast<int32_t>(last.sprite.x - hw) + 3,
                             before.top + static_cast<int32_t>(last.sprite.y + hh) - 4};
    hand.Click(test_hand::At(at));
    EXPECT_EQ(g.hands[0].back().selected, 1) << "the card is chosen";
    EXPECT_EQ(table.GetAbsRect(), before) << "the table stays";
    CloseMillionaireWnd();
}

}  // namespace
