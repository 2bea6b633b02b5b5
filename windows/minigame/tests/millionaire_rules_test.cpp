// The card game's rules as tables: the strength order, the cards lit for
// sets, single cards and runs (normal and reversed, with and without suit
// lock), runs recognised on the table, trade lighting and the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/minigame/millionaire_game.h"

namespace {

// A card as the test tables write it. The rank is the card's number and not its strength: 3 is the
// weakest, then the ranks climb to 13, then come 1 and 2.
struct C {
    int8_t rank;
    int8_t suit;
};
// The joker has -1 in both fields, so a test for a rank of -1 is enough to spot it.
constexpr C kJ{-1, -1};

// Only rank and suit are set; the other fields keep the defaults of MillionaireCard. The joker
// test builds its pile from this, where suits matter and sprites do not.
std::vector<MillionaireCard> Cards(const std::vector<C>& cs) {
    std::vector<MillionaireCard> out;
    for (const C& c : cs) {
        MillionaireCard m;
        m.rank = c.rank;
        m.suit = c.suit;
        out.push_back(m);
    }
    return out;
}

// Fills the table's entries from the front, with 1 as the third value of each used entry. A fifth
// card would be dropped, and unused entries keep the default state of TableCardSet.
TableCardSet Table(const std::vector<C>& cs) {
    TableCardSet t;
    for (size_t i = 0; i < cs.size() && i < 4; ++i) t.entries[i] = {cs[i].rank, cs[i].suit, 1};
    return t;
}

// Splits the cards into the parallel rank and suit arrays that BuildHand takes and deals them to
// hand 0, the one Lit reads. BuildHand sorts, so an index into the dealt hand need not match the
// order written in a test.
void Deal(CMillionaireGame& g, const std::vector<C>& hand) {
    std::vector<int8_t> r, s;
    for (const C& c : hand) {
        r.push_back(c.rank);
        s.push_back(c.suit);
    }
    g.BuildHand(0, r.data(), s.data(), static_cast<int32_t>(r.size()));
}

// "rank/suit" of every lit own card, in hand order.
std::string Lit(const CMillionaireGame& g) {
    std::string out;
    for (const MillionaireCard& c : g.hands[0]) {
        if (!c.lit) continue;
        if (!out.empty()) out += ' ';
        // The whole conditional is appended, so a joker prints as J without its suit. The int8_t
        // values are promoted to int, which makes rank 9 print as the digit and not as a control
        // character.
        out += c.rank == -1 ? "J" : std::to_string(c.rank) + "/" + std::to_string(c.suit);
    }
    return out;
}

class MillionaireRulesTest : public ::testing::Test {
protected:
    void SetUp() override { g.Reset(); }
    CMillionaireGame g;
};

TEST_F(MillionaireRulesTest, HandsSortWeakestFirstWithTheHigherSuitFirstOnEqualRanks) {
    // Dealt out of order on purpose: 5/1 comes before 5/3 here, but the sorted hand must show 5/3
    // first.
    Deal(g, {{2, 0}, kJ, {1, 0}, {5, 1}, {3, 0}, {4, 2}, {5, 3}});
    std::vector<std::pair<int, int>> order;
    for (const MillionaireCard& c : g.hands[0]) order.push_back({c.rank, c.suit});
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{3, 0}, {4, 2}, {5, 3}, {5, 1}, {1, 0}, {2, 0}, {-1, -1}}));
    EXPECT_EQ(g.hands[0][0].picture, "trump_def_003.TGA");
    // A joker may carry either of two pictures, so both pass.
    EXPECT_TRUE(g.hands[0][6].picture == "trump_def_400.TGA" || g.hands[0][6].picture == "trump_def_401.TGA");
    EXPECT_EQ(MillionaireCardPicture(2, -1, 7), "trump_def_402.TGA");  // the back
}

// One row of the lighting table. flags goes into ruleFlags, where these rows use 1 for the
// reversed order and 2 for the suit lock; run goes into runOnTable; lit is the text expected from
// Lit, in sorted hand order.
struct LightCase {
    const char* name;
    std::vector<C> table;
    std::vector<C> hand;
    uint32_t flags;
    int32_t run;
    const char* lit;
};

TEST_F(MillionaireRulesTest, PlayableCardsAreLitByTheTableAndTheRules) {
    // One card of each rank from weakest to strongest, then a joker. The 9 shares its rank with
    // the single 9 on the table, so the two rows that use it also prove that an equal rank is not
    // lit in either direction.
    const std::vector<C> ladder = {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 1},
                                   {10, 0}, {11, 0}, {12, 0}, {13, 0}, {1, 0}, {2, 0}, kJ};
    // Jokers fill up a set. Against three 5s, two 8s and a joker make three, while a lone 9 and
    // the joker make two, so the 9 stays dark. In a run the joker can take the missing place: 7, 8
    // and a joker answer 4-5-6, but 7, 9 and 10 of mixed suits do not.
    const std::vector<LightCase> cases = {
        {"a leader may play anything", {}, {{3, 0}, {9, 1}, kJ}, 0, 0, "3/0 9/1 J"},
        {"single 9, normal", {{9, 2}}, ladder, 0, 0, "10/0 11/0 12/0 13/0 1/0 2/0 J"},
        {"single 9, reversed", {{9, 2}}, ladder, 1, 0, "3/0 4/0 5/0 6/0 7/0 8/0 J"},
        {"pair of 7s, an 8 and a joker", {{7, 0}, {7, 1}}, {{8, 0}, kJ}, 0, 0, "8/0 J"},
        {"pair of 7s, a lone 8", {{7, 0}, {7, 1}}, {{8, 0}}, 0, 0, ""},
        {"pair of 7s, a pair of 9s", {{7, 0}, {7, 1}}, {{6, 0}, {6, 1}, {9, 0}, {9, 3}}, 0, 0, "9/3 9/0"},
        {"three 5s need three", {{5, 0}, {5, 1}, {5, 2}}, {{8, 0}, {8, 1}, {9, 1}, kJ}, 0, 0, "8/1 8/0 J"},
        {"four of a kind never from one card", {{4, 0}, {4, 1}, {4, 2}, {4, 3}}, {{9, 1}, kJ, kJ}, 0, 0, ""},
        {"a joker alone on the table", {kJ}, {{2, 0}, kJ}, 0, 0, ""},
        {"a joker beats a 2 alone", {{2, 0}}, {{1, 0}, kJ}, 0, 0, "J"},
        {"suit lock on a 5 of suit 2", {{5, 2}}, {{4, 2}, {6, 2}, {9, 1}, kJ}, 2, 0, "6/2 J"},
        {"suit lock, one joker cannot pair", {{5, 2}, {5, 3}}, {{4, 2}, {9, 1}, kJ}, 2, 0, ""},
        {"run 4-5-6, hand 7-8-9", {{4, 1}, {5, 1}, {6, 1}}, {{7, 1}, {8, 1}, {9, 1}, {10, 2}}, 0, 1, "7/1 8/1 9/1"},
        {"run 4-5-6, hand 7-8 and a joker", {{4, 1}, {5, 1}, {6, 1}}, {{7, 1}, {8, 1}, kJ}, 0, 1, "7/1 8/1 J"},
        {"run 4-5-6, a broken run", {{4, 1}, {5, 1}, {6, 1}}, {{7, 1}, {9, 1}, {10, 2}}, 0, 1, ""},
        {"run, two jokers and a lone 2", {{4, 1}, {5, 1}, {6, 1}}, {{2, 0}, kJ, kJ}, 0, 1, ""},
        {"run reversed, 9-8-7 beaten by 6-5-4", {{9, 1}, {8, 1}, {7, 1}}, {{4, 1}, {5, 1}, {6, 1}, {10, 1}}, 1, 1,
         "4/1 5/1 6/1"},
        {"four-card run", {{4, 0}, {5, 0}, {6, 0}, {7, 0}}, {{8, 3}, {9, 3}, {10, 3}, {11, 3}, {12, 2}}, 0, 1,
         "8/3 9/3 10/3 11/3"},
        {"run under suit lock keeps the suit", {{4, 1}, {5, 1}, {6, 1}}, {{7, 1}, {8, 1}, {9, 1}, {7, 2}, {8, 2}, {9, 2}},
         2, 1, "7/1 8/1 9/1"},
    };
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one game, so it is reset before each deal. Table, flags and the run mark
        // must all be in place before UpdatePlayableCards, because the lit cards depend on them;
        // the run mark is set by hand here and not worked out from the table.
        g.Reset();
        Deal(g, c.hand);
        g.table = Table(c.table);
        g.ruleFlags = c.flags;
        g.runOnTable = c.run;
        g.UpdatePlayableCards();
        EXPECT_EQ(Lit(g), c.lit);
    }
}

TEST_F(MillionaireRulesTest, RunsAreRecognisedOnTheTableWithAndWithoutJokers) {
    struct RunCase {
        std::vector<C> set;
        int32_t run;
    };
    // A run needs at least three cards of one suit and may pass from 13 to 1 and 2. A joker fills
    // one gap: in 4, joker, 6 it is the 5, but between 4 and 7 two ranks are missing and one joker
    // is not enough.
    const std::vector<RunCase> cases = {
        {{{4, 1}, {5, 1}, {6, 1}}, 1},  {{{12, 0}, {13, 0}, {1, 0}}, 1}, {{{13, 0}, {1, 0}, {2, 0}}, 1},
        {{{4, 1}, {5, 2}, {6, 1}}, 0},  {{{4, 1}, {4, 2}, {4, 3}}, 0},   {{{4, 1}, {5, 1}}, 0},
        {{{4, 1}, kJ, {6, 1}}, 1},      {{{4, 1}, {5, 1}, kJ, {7, 1}}, 1}, {{{4, 1}, kJ, {7, 1}}, 0},
        {{{1, 1}, {2, 1}, kJ}, 1},  // the joker stands for a rank above the 2: missing
    };
    for (const RunCase& c : cases) EXPECT_EQ(g.IsSequenceSet(Table(c.set)), c.run) << c.set[0].rank << "," << c.set.size();
}

TEST_F(MillionaireRulesTest, TradesLightTheCardsTheTradeKindGives) {
    struct TradeCase {
        uint32_t kind;
        std::vector<C> hand;
        const char* lit;
    };
    // Kind 4 takes two cards from the strong end and lights ties for the last place: with two 2s
    // and a joker, the joker is one and either 2 may be the other, so three cards are lit. Kind 0
    // does the same from the weak end. Kind 1 lights just the first two of three equal 3s.
    const std::vector<TradeCase> cases = {
        {0, {{3, 0}, {3, 1}, {4, 0}, {9, 0}}, "3/1 3/0"},
        {0, {{3, 0}, {4, 0}, {4, 1}, {9, 0}}, "3/0 4/1 4/0"},
        {1, {{3, 0}, {3, 1}, {3, 2}}, "3/2 3/1"},
        {3, {{3, 0}, {2, 0}, {2, 1}}, "2/1 2/0"},
        {4, {{3, 0}, {2, 0}, {2, 1}, kJ}, "2/1 2/0 J"},
        {4, {{3, 0}, {1, 0}, {1, 1}, {2, 1}}, "1/1 1/0 2/1"},
        {2, {{3, 0}, {4, 0}}, ""},
        {4, {{3, 0}}, "3/0"},
    };
    for (const TradeCase& c : cases) {
        g.Reset();
        Deal(g, c.hand);
        g.LightTradeCards(c.kind);
        EXPECT_EQ(Lit(g), c.lit) << "kind " << c.kind;
        // Checked for kind 2 as well, which lights nothing: the turn and the OK button do not
        // depend on a card being lit.
        EXPECT_EQ(g.myTurn, 1);
        EXPECT_TRUE(g.buttonFlags & CMillionaireGame::kOkShown);
    }
}

TEST_F(MillionaireRulesTest, JokersUnderSuitLockTakeTheSuitOfThePreviousPlay) {
    // Previous play 6 of suit 1 and 6 of suit 3; now a 7 of suit 3 and a joker.
    g.pile = Cards({{6, 1}, {6, 3}, {7, 3}, kJ});
    // The pile ends with the cards now on the table, and the two before them are the previous
    // play. Its suits are 1 and 3; the 7 already covers suit 3, so suit 1 is left for the joker.
    g.table = Table({{7, 3}, kJ});
    g.AssignLockedJokerSuits();
    EXPECT_EQ(g.table.entries[1], (CardTriple{-1, 1, 1}));
    // The joker's copy in the pile gets the suit too, so pile and table agree, while the 7 keeps
    // its own.
    EXPECT_EQ(g.pile[3].suit, 1);
    EXPECT_EQ(g.pile[2].suit, 3);

    g.pile = Cards({kJ});  // no previous play: nothing changes
    g.table = Table({kJ});
    g.AssignLockedJokerSuits();
    EXPECT_EQ(g.table.entries[0].suit, -1);
}

TEST_F(MillionaireRulesTest, ClickedCardsRiseAndTheSelectionHoldsAtMostFour) {
    Deal(g, {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}});
    g.LayoutHand(0);
    for (MillionaireCard& c : g.hands[0]) c.sprite.scale = 1.0f;
    g.hands[0][1].lit = 0;
    // Taken before any click, as selecting a card lifts it and changes its y.
    const float y0 = g.hands[0][0].sprite.y;
    // Cards overlap: the last one under the cursor wins.
    EXPECT_TRUE(g.ToggleCardAtCursor(g.hands[0][0].sprite.x + 10.0f, y0));
    EXPECT_EQ(g.hands[0][0].selected, 0);
    EXPECT_EQ(g.hands[0][2].selected, 1);
    EXPECT_FLOAT_EQ(g.hands[0][2].sprite.y, y0 - CMillionaireGame::kSelectLift);
    EXPECT_FALSE(g.ToggleCardAtCursor(g.hands[0][1].sprite.x - 10.0f, y0 + 30.0f));  // unlit card 1: ignored
    EXPECT_EQ(g.hands[0][1].selected, 0);
    // The target is the card's own place, so nothing shifts; the running duration alone makes it
    // count as moving.
    g.hands[0][5].sprite.TweenTo(g.hands[0][5].sprite.x, y0, 100.0f);
    EXPECT_TRUE(g.ToggleCardAtCursor(g.hands[0][5].sprite.x + 20.0f, y0));  // moving: sound, no toggle
    EXPECT_EQ(g.hands[0][5].selected, 0);

    // Card 2 is still selected from the first click, so these three bring the selection to four.
    // It is collected in hand order, which puts the 5 of suit 0 in front.
    for (size_t i : {3, 4, 5}) g.hands[0][i].selected = 1;
    const auto four = g.CollectSelection();
    ASSERT_TRUE(four.has_value());
    EXPECT_EQ(four->Count(), 4);
    EXPECT_EQ(four->entries[0], (CardTriple{5, 0, 1}));
    // A fifth card gives no selection at all, not the first four.
    g.hands[0][0].selected = 1;
    EXPECT_FALSE(g.CollectSelection().has_value());
    g.hands[0][5].sprite.duration = 0.0f;
    g.ResetSelection();
    for (const MillionaireCard& c : g.hands[0]) EXPECT_EQ(c.selected, 0);
}

}  // namespace
