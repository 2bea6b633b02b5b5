// The iris card lottery: its rules as tables (tickets, packs, counts, the
// kept selection, rarities, the reveal timeline, file names) and its road
// through the realm: the realm opens the lottery (7640), the window lists
// the held tickets and the packs, a confirmed draw goes out (7641) and the
// realm's result (7642) is dealt and revealed in the result window; closing
// the result brings the lottery back with the fresh count, and closing the
// lottery reaches the realm (7643).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/iris_tables.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "platform/font/font.h"
#include "session/tests/game_peer_connection.h"
#include "tools/appearance_samples.h"
#include "tools/realm/item_session.h"
#include "tools/realm/look_shop_keeper.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/appearance/iris_gacha_card.h"
#include "windows/appearance/iris_gacha_model.h"
#include "windows/appearance/iris_gacha_window.h"
#include "windows/card/card_info.h"

namespace iris_gacha_tests {

using namespace iris_gacha;

// ---- the rules ----

iris_gacha::World TableWorld() {
    iris_gacha::World w;
    // The answer has three states that the rows tell apart: a count, a count of zero, and no entry
    // at all. Ticket 11 gives 3, ticket 12 gives 0, and tickets 13 and 14 give nothing.
    w.held = [](int32_t id) -> std::optional<int32_t> {
        if (id == 11) return 3;
        if (id == 12) return 0;  // a bag entry without pieces left
        return std::nullopt;
    };
    // Ticket 14 is in the ticket table but has no name here, so its row falls back to "-" and it
    // can be neither drawn nor confirmed.
    w.itemName = [](int32_t id) -> std::optional<std::u16string> {
        if (id == 11) return u"Star";
        if (id == 12) return u"Moon";
        if (id == 13) return u"Sun";
        return std::nullopt;
    };
    // Only card list 7 holds cards, one at every fifth position: position 0 gives 700, position 5
    // gives 705, and the positions between give 0, which stands for an empty place.
    w.cardAt = [](int32_t list, int32_t p) { return list == 7 && p % 5 == 0 ? 700 + p : 0; };
    return w;
}

// Builds the lottery the rule tests share. Tables and world must be set before FillTickets,
// because the rows join the table's ids with the names and counts the world answers. The pack
// names spell kind and id, so "K0-9" is kind 0, id 9, and the third pack value is its card list.
// The packs stand out of order here, which lets the sorting show. Of the tickets' second values, 2
// and 3 raise the warning while 0 and 1 do not.
Lottery TableLottery() {
    Lottery l;
    l.SetTables({{11, 0, u"star note"}, {12, 2, u""}, {13, 3, u"sun"}, {14, 1, u"none"}},
                {{1, 4, 0, u"K1-4", {11}}, {0, 9, 7, u"K0-9", {11, 12}}, {0, 2, 8, u"K0-2", {11}},
                 {1, 1, 7, u"K1-1", {12, 11}}, {0, 5, 0, u"K0-5", {13}}});
    l.SetWorld(TableWorld());
    l.FillTickets();
    return l;
}

TEST(IrisGachaLotteryTest, TicketRowsShowNamesCountsAndColours) {
    const Lottery l = TableLottery();
    struct Case {
        size_t row;
        std::u16string text;
        uint32_t colour;
        int32_t held;
    };
    // The colour follows the bag entry, not the count: Moon has an entry with 0 pieces and keeps
    // the held colour, while Sun has no entry and is grey although it also shows 0.
    const Case cases[] = {{0, u"Star", kHeldColour, 3},
                          {1, u"Moon", kHeldColour, 0},
                          {2, u"Sun", kNotHeldColour, 0},
                          {3, u"-", kNotHeldColour, 0}};
    ASSERT_EQ(l.TicketRows().size(), 4u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(l.TicketRows()[c.row].text, c.text);
        EXPECT_EQ(l.TicketRows()[c.row].colour, c.colour);
        EXPECT_EQ(l.TicketRows()[c.row].held, c.held);
    }
}

TEST(IrisGachaLotteryTest, ATicketShowsItsPacksKindZeroFirstInAscendingIdWithItsWarnings) {
    Lottery l = TableLottery();
    struct Case {
        int32_t row;
        std::vector<std::u16string> packs;
        bool ok;
        bool warning;
        std::u16string note;
    };
    // Packs are ordered by kind, then by id, whatever their order in the table: ticket 11 is taken
    // by K1-4, K0-9, K0-2 and K1-1 and lists them as K0-2, K0-9, K1-1, K1-4. OK needs at least one
    // held piece, so rows 1 and 2 list packs with OK off.
    const Case cases[] = {
        {0, {u"K0-2", u"K0-9", u"K1-1", u"K1-4"}, true, false, u"star note"},
        {1, {u"K0-9", u"K1-1"}, false, true, u""},  // none held: OK off, packs still shown
        {2, {u"K0-5"}, false, true, u"sun"},
        {3, {}, false, false, u"none"},
    };
    // One lottery goes through the rows in turn, so each selection must replace the packs, note
    // and warning of the one before and put the pack row back to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        l.SelectTicket(c.row);
        std::vector<std::u16string> names;
        for (const Pack& p : l.Packs()) names.push_back(p.name);
        EXPECT_EQ(names, c.packs);
        EXPECT_EQ(l.OkEnabled(), c.ok);
        EXPECT_EQ(l.Warning(), c.warning);
        EXPECT_EQ(l.Note(), c.note);
        EXPECT_EQ(l.PackRow(), 0);
    }
    // A row past the table: no ticket and no draw; the packs stay as they were.
    l.SelectTicket(0);
    // The loop above ended on row 3, which has no packs. Selecting row 0 again first gives four
    // packs, so the size check below can tell a kept list from a cleared one.
    l.SelectTicket(9);
    EXPECT_EQ(l.CurrentTicketId(), 0);
    EXPECT_FALSE(l.OkEnabled());
    EXPECT_EQ(l.Packs().size(), 4u);
}

TEST(IrisGachaLotteryTest, APackShowsItsCardsByPositionAndAnEmptyListShowsNone) {
    Lottery l = TableLottery();
    l.SelectTicket(0);
    // Row 1 counts in the sorted list (K0-2, K0-9, K1-1, K1-4), not in the order the packs were
    // given to SetTables.
    l.SelectPack(1);  // K0-9, card list 7
    std::array<int32_t, kPackCards> expected{};
    for (int32_t p = 0; p < kPackCards; p += 5) expected[static_cast<size_t>(p)] = 700 + p;
    EXPECT_EQ(l.Cards(), expected);
    EXPECT_TRUE(l.CanConfirm());
    l.SelectTicket(3);  // no pack takes it
    EXPECT_EQ(l.Cards(), (std::array<int32_t, kPackCards>{}));
    EXPECT_FALSE(l.CanConfirm());
    l.SelectTicket(2);  // the ticket exists but is not held: the confirmation needs a name and a pack only
    // CanConfirm does not look at the holdings: ticket 13 has no bag entry, yet its name and pack
    // K0-5 are enough. The held count is checked through OkEnabled, so a caller that must not
    // offer an unheld ticket needs that one as well.
    EXPECT_TRUE(l.CanConfirm());
}

TEST(IrisGachaLotteryTest, CountsOfTheFiveVisibleRowsAndRememberedRowsInRange) {
    const Lottery l = TableLottery();
    // The argument is the first visible row, and the result has one slot for each of the five
    // visible lines. With four tickets and a start at row 1, slots 0 to 2 hold rows 1 to 3, and
    // slots 3 and 4 are past the end. A row without a bag entry still shows 0; only a missing row
    // has no value.
    const auto counts = l.CountsFrom(1);
    EXPECT_EQ(counts[0], std::optional<int32_t>(0));
    EXPECT_EQ(counts[2], std::optional<int32_t>(0));
    EXPECT_FALSE(counts[3].has_value()) << "rows past the end hide their count";
    EXPECT_FALSE(counts[4].has_value());
    EXPECT_EQ(l.CountsFrom(0)[0], std::optional<int32_t>(3));
    struct Case {
        int32_t value, count, expected;
    };
    // Within keeps a remembered row only if it lies from 0 up to count - 1 and otherwise gives -1:
    // row 2 of 3 stays 2, row 3 of 3 becomes -1, and an empty list accepts no row.
    for (const Case& c : {Case{0, 3, 0}, Case{2, 3, 2}, Case{3, 3, -1}, Case{-1, 3, -1}, Case{0, 0, -1}}) {
        EXPECT_EQ(Lottery::Within(c.value, c.count), c.expected) << c.value << " of " << c.count;
    }
}

TEST(IrisGachaCardRulesTest, RaritiesAndFramesAreKeptInTheirRanges) {
    struct Case {
        int32_t value, rarity, file, effect, frame;
    };
    // Rarity is held to 1..4 and frame to 0..3, so 0 becomes rarity 1 but stays frame 0, and 9
    // becomes rarity 4 and frame 3. The file number is not the rarity itself: it goes 1, 2, 3 and
    // then 5. The effect id is 1604 plus the held rarity, so out-of-range input still names one of
    // the four effects.
    const Case cases[] = {{1, 1, 1, 1605, 1}, {2, 2, 2, 1606, 2}, {3, 3, 3, 1607, 3},
                          {4, 4, 5, 1608, 3}, {0, 1, 1, 1605, 0}, {-7, 1, 1, 1605, 0},
                          {9, 4, 5, 1608, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ClampRarity(c.value), c.rarity);
        EXPECT_EQ(RarityFileNumber(c.value), c.file);
        EXPECT_EQ(RevealEffectId(c.value), c.effect);
        EXPECT_EQ(ClampFrame(c.value), c.frame);
    }
}

// The number goes into the first %d alone. In the second name 3 fills the first field, while the
// later %d, the %s, the %n and the doubled percent sign come out unchanged.
TEST(IrisGachaCardRulesTest, FileNamesFillOnlyTheirNumberFields) {
    EXPECT_EQ(IrisGachaFileName(u"iris_back_%d.png", 5), "iris_back_5.png");
    // Other '%' sequences of the text stay as they stand: the text is no format.
    EXPECT_EQ(IrisGachaFileName(u"%s%n_%d_%d%%.png", 3), "%s%n_3_%d%%.png");
    // A name without a number field comes back as it is and the number is dropped.
    EXPECT_EQ(IrisGachaFileName(u"plain.png", 1), "plain.png");
}

// ---- the reveal timeline ----

RevealTimeline Dealt(std::vector<int32_t> ids) {
    // Create comes once, before the first Deal; a later Deal on the same timeline needs no second
    // Create. The rarity callback takes the last digit of the id, so cards 101, 102 and 103 have
    // rarities 1, 2 and 3, which is where the expected effect ids come from.
    RevealTimeline t;
    t.Create();
    t.Deal(ids, [](int32_t id) { return id % 10; });
    return t;
}

TEST(IrisGachaRevealTest, CardsStartTurnAndShowTheirFacesOneAfterAnother) {
    RevealTimeline t = Dealt({101, 102, 103});
    for (int32_t i = 0; i < kResultCards; ++i) EXPECT_EQ(t.Mode(i), kFaceDown);
    struct Step {
        float to;  // timer after the step
        std::vector<int32_t> started;
        std::array<int32_t, 3> modes;
        bool allRevealed;
    };
    // Card i starts once the timer has passed 1600 + 800 * i: nothing starts at 1600, card 0
    // starts at 1601, card 1 at 2401 and card 2 at 3201. A started card is still face down at
    // first, is turning about 50 later, and is face up 668 after its mark, as at 2268 and 3868.
    const Step steps[] = {
        {1600, {}, {kFaceDown, kFaceDown, kFaceDown}, false},
        {1601, {0}, {kFaceDown, kFaceDown, kFaceDown}, false},
        {1651, {}, {kTurning, kFaceDown, kFaceDown}, false},
        {2268, {}, {kFaceUp, kFaceDown, kFaceDown}, false},
        {2401, {1}, {kFaceUp, kFaceDown, kFaceDown}, false},
        {3200, {}, {kFaceUp, kFaceUp, kFaceDown}, false},
        {3201, {2}, {kFaceUp, kFaceUp, kFaceDown}, false},
        {3868, {}, {kFaceUp, kFaceUp, kFaceUp}, true},  // the last dealt card turned: OK closes
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.to);
        std::vector<int32_t> started;
        // The table holds absolute times while Advance takes a step, hence the difference. Advance
        // returns just the cards that started within this step, so a card must not be reported a
        // second time by a later one.
        for (const auto& e : t.Advance(s.to - t.Timer())) {
            started.push_back(e.card);
            EXPECT_TRUE(e.sound);
            EXPECT_EQ(e.effectId, RevealEffectId(1 + e.card));
        }
        EXPECT_EQ(started, s.started);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(t.Mode(i), s.modes[static_cast<size_t>(i)]) << i;
        // Only the dealt cards count here: with three dealt, the timeline is complete at 3868
        // although the remaining places are still face down.
        EXPECT_EQ(t.AllRevealed(), s.allRevealed);
    }
    EXPECT_EQ(t.Mode(3), kFaceDown) << "empty places stay face down without effects";
    EXPECT_FALSE(t.Played(3));
    EXPECT_TRUE(t.Ok());
}

TEST(IrisGachaRevealTest, OkBeforeTheEndStartsTheRestAtOnceWithoutTheirSoundsThenCloses) {
    struct Case {
        float at;
        int32_t skip;
        float catchUp;
    };
    // SkipIndex is the number of cards already started, and CatchUp is the time left to the next
    // card's start. At 1700 card 0 has started and card 1 is due at 2400, so they are 1 and 700.
    // At 9000 the tenth card, due at 8800, has started but not finished turning, so OK still
    // reveals first, with nothing left to catch up.
    const Case cases[] = {{500, 0, 1100}, {1700, 1, 700}, {2500, 2, 700}, {3300, 3, 700}, {9000, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        RevealTimeline t = Dealt({1, 2, 3, 4, 5, 6, 7, 8, 9, 11});
        t.Advance(c.at);
        EXPECT_FALSE(t.Ok()) << "the first OK reveals";
        EXPECT_TRUE(t.AllRevealed());
        EXPECT_EQ(t.SkipIndex(), c.skip);
        EXPECT_FLOAT_EQ(t.CatchUp(), c.catchUp);
        EXPECT_FALSE(t.RevealAll()) << "a second reveal plays no second sound";
        // The smallest step is enough: the catch-up has brought the remaining cards to their
        // start, so they come out of one Advance together, for example nine of them after an OK at
        // 1700. They carry no sound because the reveal has a single one for the whole group.
        const auto started = t.Advance(1);
        EXPECT_EQ(static_cast<int32_t>(started.size()), kResultCards - c.skip);
        for (const auto& e : started) EXPECT_FALSE(e.sound);
        // A turn is over 668 after its start, so 700 more brings even the cards started just now
        // face up.
        t.Advance(700);
        for (int32_t i = 0; i < kResultCards; ++i) EXPECT_EQ(t.Mode(i), kFaceUp) << i;
        EXPECT_TRUE(t.Ok()) << "the second OK closes";
    }
}

TEST(IrisGachaRevealTest, EveryDealStartsUnrevealed) {
    RevealTimeline t = Dealt({5, 6});
    t.Advance(5000);
    // With two cards the second starts after 2400 and is face up by 3068, so 5000 is well past the
    // end and the next Deal meets a finished timeline.
    ASSERT_TRUE(t.AllRevealed());
    // A second result into the window still open: face down, nothing played,
    // and OK reveals before it closes.
    t.Deal({7}, [](int32_t) { return 2; });
    EXPECT_FALSE(t.AllRevealed());
    EXPECT_FALSE(t.Played(0));
    EXPECT_EQ(t.Mode(0), kFaceDown);
    EXPECT_EQ(t.Timer(), 0);
    // The timer began again at 0, so the first card of the new deal starts just past 1600 as
    // before, with its sound.
    const auto started = t.Advance(1601);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0].sound);
    // At 1601 the card has started but is not yet face up, so this OK reveals and must not close
    // the window.
    EXPECT_FALSE(t.Ok());
}

// ---- the windows on the realm's road ----

constexpr const char* kGachaStarCards =
    "9001,9001,1,Morning star,ACTIVE,AB12-0345,1,1,3,0,9002,1,1,1,0,10,0,0,0,0,0,0,1,5,0,0,0,0\r\n"
    "9002,9002,1,Evening star,SUPPORT,AB13-0001,1,2,4,0,0,2,1,0,1\r\n";

// Runs the two lottery windows against a realm peer. The tables, layouts, item bag and windows are
// process-wide, so SetUp loads or clears them and TearDown closes and empties what would reach the
// next test. A test calls Connect itself, before it opens the lottery, since the held tickets
// arrive only with the realm's item list.
class IrisGachaRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lottery windows laid out as the client lays them, under the test hand.
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        // Column 3 is the item's name, which the ticket rows and the confirmation text show. The
        // three tickets need it, since a ticket without a name shows "-" and cannot be confirmed.
        game_test::LoadItems({{5001, "POTION", {}},
                              {5641, "USE", {{3, "Star lottery ticket"}}},
                              {5642, "USE", {{3, "Festival lottery ticket"}}},
                              {5643, "USE", {{3, "Spring fair ticket"}}}});
        game_test::LoadTexts(tools::AppearanceSampleTexts() + "GAME_ABILITY_UNUSED,\"-\"\r\n");
        const std::string cards = std::string(kGachaStarCards) + tools::AppearanceSampleIrisCards();
        ASSERT_TRUE(CIrisCardContainer::Instance().Load(cards.data(), cards.size(), 932));
        const std::string packs = tools::AppearanceSampleGachaPacks();
        // Assigning a fresh container drops the packs an earlier test loaded, so the lists below
        // hold this test's packs alone.
        CIrisGachaContainer::Instance() = CIrisGachaContainer{};
        ASSERT_TRUE(CIrisGachaContainer::Instance().Load(packs.data(), packs.size(), 932));
        const std::string tickets = tools::AppearanceSampleGachaTickets();
        ASSERT_TRUE(CIrisGachaBlankContainer::Instance().Load(tickets.data(), tickets.size(), 932));
        // Ability 1 is given the name "Strength", which the tooltip of the second dealt card
        // prints in front of its value.
        const std::string abilities = "1,Strength,STR_UP,5,NONE,0\r\n";
        ASSERT_TRUE(CAbilityVectorContainer::Instance().Load(abilities.data(), abilities.size(), 932));
        CItemManager::Instance().ClearAll();
    }
    void Connect() {
        connection_.Open();
        connected_ = true;
        // The peer can send only once it has a client. The item list is then handled some time
        // after Send, so the second wait looks for the festival ticket in the bag; a lottery
        // opened earlier could list its tickets as not held.
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
        ASSERT_TRUE(connection_.Peer().Send(realm::ItemListRecord(realm::RealmBag())));
        ASSERT_TRUE(game_peer_test::PollUntil(
            [] { return CItemManager::Instance().FindItem(realm::kFestivalTicketSerial) != nullptr; }));
    }
    void TearDown() override {
        // Windows go first, while the connection, the hand and the layouts still exist: closing
        // the lottery sends a message to the realm. The layouts are cleared last.
        CloseIrisGachaWindows();
        CloseCardInfoWnd();
        CloseAllMsgBoxes();
        // A test that closes the connection itself sets connected_ to false, so it is not closed a
        // second time here.
        if (connected_) connection_.Close();
        CItemManager::Instance().ClearAll();
        hand_.reset();
        WindowParamDoc::Instance().Clear();
    }
    // The one open message box of the draw confirmation.
    static CBaseMsgBox* Confirmation() {
        // Other message boxes are passed over by their kind. With several confirmations open the
        // first in the list is returned, and null when there is none, which the tests check before
        // they press a button.
        for (CBaseMsgBox* box : GetOpenMsgBoxes()) {
            if (box->GetKind() == kIrisGachaConfirmKind) return box;
        }
        return nullptr;
    }

    // Must stay declared before scopedFonts_, which is initialised from it. Members are destroyed
    // in reverse order, so the scope ends before the font system it refers to is gone.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    bool connected_ = false;
};

TEST_F(IrisGachaRoadTest, TheRealmsLotteryDrawsDealsRevealsAndComesBack) {
    Connect();
    ASSERT_TRUE(connection_.Peer().Send(realm::IrisGachaOpenRecord(false)));
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsIrisGachaWndOpen(); }));
    CIrisGachaWnd& w = CIrisGachaWnd::Instance();
    // The list shows every ticket of the table, held or not: the spring fair ticket has no piece,
    // so its count is 0 and its row grey. The fourth count line has no row and is hidden.
    ASSERT_EQ(w.TicketList().GetCount(), 3);
    EXPECT_EQ(std::u16string(w.TicketList().GetItemText(0)), u"Star lottery ticket");
    EXPECT_EQ(std::u16string(w.TicketList().GetItemText(2)), u"Spring fair ticket");
    EXPECT_EQ(std::u16string(w.CountStatic(0).GetText()), u"3");
    EXPECT_EQ(std::u16string(w.CountStatic(1).GetText()), u"1");
    EXPECT_EQ(std::u16string(w.CountStatic(2).GetText()), u"0");
    EXPECT_FALSE(w.CountStatic(3).IsVisible());
    EXPECT_EQ(w.Model().TicketRows()[2].colour, kNotHeldColour);
    ASSERT_EQ(w.PackList().GetCount(), 2);
    EXPECT_EQ(std::u16string(w.PackList().GetItemText(0)), u"Star pack");
    EXPECT_EQ(std::u16string(w.PackList().GetItemText(1)), u"Creature pack");
    EXPECT_EQ(std::u16string(w.CardListStatic().GetText()), u"Cards of the Star pack");
    EXPECT_EQ(w.Card(1).GetCardId(), 9001);
    EXPECT_EQ(w.Card(2).GetCardId(), 9002);
    // Places keep their position in the pack: the Star pack begins at place 1, so place 0 is empty
    // and is not filled by moving the cards up.
    EXPECT_EQ(w.Card(0).GetCardId(), 0);
    EXPECT_EQ(std::u16string(w.NoteStatic().GetText()), u"One card of the chosen pack.");
    EXPECT_EQ(std::u16string(w.WarningStatic().GetText()), u"");
    EXPECT_TRUE(w.DrawButton().IsEnabled());

    // The creature pack, then the draw and its confirmation.
    hand_->Click(test_hand::ListRow(w.PackList(), 1));
    EXPECT_EQ(w.Card(0).GetCardId(), 9101);
    EXPECT_EQ(w.Card(7).GetCardId(), 9108);
    EXPECT_EQ(w.Card(8).GetCardId(), 0);
    EXPECT_EQ(std::u16string(w.CardListStatic().GetText()), u"Cards of the Creature pack");
    hand_->Click(w.DrawButton());
    CBaseMsgBox* box = Confirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, u"Use one Star lottery ticket on the Creature pack?");
    hand_->Click(box->okButton);
    EXPECT_FALSE(w.IsVisible()) << "the lottery hides while the draw is out";
    const std::vector<uint8_t>* draw = connection_.AwaitAnswer(7641);
    ASSERT_NE(draw, nullptr);
    // Two bytes of message number come before the body, so its three 32-bit values stand at 2, 6
    // and 10. The last is the ticket's id, not its row in the list.
    EXPECT_EQ(game_peer_test::Be32(*draw, 2), 0u);
    EXPECT_EQ(game_peer_test::Be32(*draw, 6), 2u);
    EXPECT_EQ(game_peer_test::Be32(*draw, 10), realm::kStarTicketId);

    // The realm deals five cards face down; they turn one after another.
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsIrisGachaResultWndOpen(); }));
    CIrisGachaResultWnd& r = CIrisGachaResultWnd::Instance();
    EXPECT_EQ(r.Card(0).GetCardId(), 9101);
    EXPECT_EQ(r.Card(4).GetCardId(), 9105);
    EXPECT_EQ(r.Card(5).GetCardId(), 0);
    EXPECT_EQ(r.Card(0).GetMode(), kFaceDown);
    EXPECT_TRUE(r.Card(0).GetToolTipText().empty()) << "a face-down card has no tooltip";
    // 2300 lies between the end of the first card's turn (2268) and the start of the second
    // (2400), so exactly one card is face up and one sound has played.
    r.Advance(2300);
    EXPECT_EQ(r.Card(0).GetMode(), kFaceUp);
    EXPECT_EQ(r.Card(1).GetMode(), kFaceDown);
    EXPECT_EQ(r.SoundsPlayed(), 1);
    EXPECT_EQ(r.Card(0).GetToolTipText(), u"Dawn lark\n\nWind  6\n\nRight-click for the card's details.");
    hand_->Click(test_hand::ControlById(r, kIdOk));  // everything left at once, one sound
    EXPECT_TRUE(IsIrisGachaResultWndOpen());
    EXPECT_EQ(r.SoundsPlayed(), 2);
    // The OK above brought the four waiting cards to their start, and 700 is longer than a turn.
    // The effects rise from 1 to 5, one for each dealt card, while the sounds stay at 2: the first
    // card's and the one for the reveal.
    r.Advance(700);
    EXPECT_EQ(r.EffectsStarted(), 5);
    EXPECT_EQ(r.SoundsPlayed(), 2);
    EXPECT_EQ(r.Card(4).GetMode(), kFaceUp);
    EXPECT_EQ(r.Card(1).GetToolTipText(),
              u"Tide turtle\n\nStrength  3\nWater  8\n\nRight-click for the card's details.");
    hand_->Click(test_hand::ControlById(r, kIdOk));
    EXPECT_FALSE(IsIrisGachaResultWndOpen());

    // The lottery is back with the count the realm sent and the selection kept.
    EXPECT_TRUE(w.IsVisible());
    // Hiding for the draw has two parts, the window's visibility and forceHidden, and both have to
    // be undone when the result closes.
    EXPECT_EQ(w.forceHidden, 0);
    EXPECT_EQ(std::u16string(w.CountStatic(0).GetText()), u"2");
    EXPECT_EQ(w.PackList().GetCurSel(), 1);
    EXPECT_EQ(w.Card(0).GetCardId(), 9101);
    ASSERT_EQ(connection_.Peer().Stylist().Draws().size(), 1u);
    EXPECT_EQ(connection_.Peer().Stylist().TicketsLeft(realm::kStarTicketId), 2);

    // Closing tells the realm once.
    hand_->Click(test_hand::ControlById(w, kIdCancel));
    EXPECT_FALSE(IsIrisGachaWndOpen());
    // The close reaches the realm asynchronously, so the count is polled instead of read once
    // after the click.
    ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().Stylist().LotteryCloses() == 1; }));
}

TEST_F(IrisGachaRoadTest, TheLastTicketUsedTurnsItsRowGreyAndARefusedDrawBringsTheLotteryBack) {
    Connect();
    OpenIrisGachaWnd();
    CIrisGachaWnd& w = CIrisGachaWnd::Instance();
    w.SelectTicketRow(1);  // the festival ticket: a warning, two packs
    EXPECT_EQ(std::u16string(w.WarningStatic().GetText()), u"Festival tickets cannot be traded back.");
    ASSERT_EQ(w.PackList().GetCount(), 2);
    EXPECT_EQ(std::u16string(w.PackList().GetItemText(1)), u"Festival pack") << "kind 1 after kind 0";
    hand_->Click(test_hand::ListRow(w.PackList(), 1));
    hand_->Click(w.DrawButton());
    ASSERT_NE(Confirmation(), nullptr);
    hand_->Click(Confirmation()->okButton);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsIrisGachaResultWndOpen(); }));
    // Even ten cards are face up by 8800 + 668 = 9468, so 20000 completes any deal and the single
    // OK that follows closes the window instead of revealing.
    CIrisGachaResultWnd::Instance().Advance(20000);
    hand_->Click(test_hand::ControlById(CIrisGachaResultWnd::Instance(), kIdOk));
    ASSERT_FALSE(IsIrisGachaResultWndOpen());
    EXPECT_EQ(w.Model().CurrentTicketRow(), 1) << "the ticket row is kept";
    EXPECT_EQ(w.PackList().GetCurSel(), 1);
    EXPECT_EQ(std::u16string(w.CountStatic(1).GetText()), u"0");
    // A grey row goes with a missing bag entry, not with a count of 0, so the used-up ticket has
    // to leave the bag entirely for this colour.
    EXPECT_EQ(w.Model().TicketRows()[1].colour, kNotHeldColour);
    EXPECT_FALSE(w.DrawButton().IsEnabled()) << "no festival ticket is left";

    // The realm refuses a draw it cannot make (-1): the lottery comes back.
    w.ShowWindow(0);
    w.forceHidden = 1;
    ASSERT_TRUE(connection_.Peer().Send(realm::IrisGachaResultRecord(-1, {})));
    ASSERT_TRUE(game_peer_test::PollUntil([&w] { return w.IsVisible(); }));
    EXPECT_FALSE(IsIrisGachaResultWndOpen());
}

TEST_F(IrisGachaRoadTest, ADrawThatCannotBeSentLeavesTheLotteryUsable) {
    // The tickets arrived, then the game connection went: the request cannot go out.
    Connect();
    // The bag keeps the tickets it received, so the draw button still works and the failure comes
    // only when the confirmed request is sent.
    connection_.Close();
    connected_ = false;
    OpenIrisGachaWnd();
    CIrisGachaWnd& w = CIrisGachaWnd::Instance();
    ASSERT_TRUE(IsIrisGachaWndOpen());
    hand_->Click(test_hand::ListRow(w.PackList(), 1));
    hand_->Click(w.DrawButton());
    ASSERT_NE(Confirmation(), nullptr);
    hand_->Click(Confirmation()->okButton);
    // With no request sent, no result will come that could bring the lottery back, so it has to
    // stay visible and not be marked as hidden.
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.forceHidden, 0);
    EXPECT_EQ(w.PackList().GetCurSel(), 1) << "the selection is kept";
}

TEST_F(IrisGachaRoadTest, ConfirmationsCloseAsOneKindAndCancelSendsNothing) {
    Connect();
    OpenIrisGachaWnd();
    CIrisGachaWnd& w = CIrisGachaWnd::Instance();
    // Two confirmations at once (no press reaches the lottery past the first
    // one's modal box): the kind closes as one.
    w.OnOK();
    w.OnOK();
    ASSERT_EQ(GetOpenMsgBoxes().size(), 2u);
    const MsgBoxKind kinds[] = {kIrisGachaConfirmKind};
    // CloseMsgBoxes takes a list of kinds and returns how many boxes it closed. The draw button
    // pressed next shows that the lottery accepts a new confirmation afterwards.
    EXPECT_EQ(CloseMsgBoxes(kinds), 2) << "every open confirmation";
    hand_->Click(w.DrawButton());
    ASSERT_NE(Confirmation(), nullptr);
    hand_->Click(Confirmation()->cancelButton);
    EXPECT_TRUE(IsIrisGachaWndOpen()) << "Cancel of the box keeps the lottery open";
    EXPECT_TRUE(w.IsVisible());
    EXPECT_TRUE(connection_.Peer().Stylist().Draws().empty());
}

TEST_F(IrisGachaRoadTest, ARightClickOnAFaceUpCardShowsItsDetailsWhereverTheWindowStands) {
    Connect();
    OpenIrisGachaWnd();
    CIrisGachaWnd& w = CIrisGachaWnd::Instance();
    // At the desktop's corner window and screen coordinates would be equal, and a card looked up
    // with the wrong ones would still be found. The offset is what gives the clicks below their
    // meaning.
    ASSERT_GT(w.GetAbsRect().left, 0) << "the lottery stands centred, away from the desktop's corner";
    // An empty place of the pack: nothing.
    ASSERT_EQ(w.Card(0).GetCardId(), 0);
    hand_->RightClick(test_hand::At(w, w.Card(0).GetRect()));
    EXPECT_FALSE(IsCardInfoWndOpen());
    ASSERT_EQ(w.Card(1).GetCardId(), 9001);
    hand_->RightClick(test_hand::At(w, w.Card(1).GetRect()));
    EXPECT_TRUE(IsCardInfoWndOpen()) << "the card under the pointer, not one a window's offset away";
    // Closed again so that the face-down check further down starts without a details window.
    CloseCardInfoWnd();

    // The result window: a face-down card shows nothing, a face-up one its details.
    hand_->Click(w.DrawButton());
    ASSERT_NE(Confirmation(), nullptr);
    hand_->Click(Confirmation()->okButton);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsIrisGachaResultWndOpen(); }));
    CIrisGachaResultWnd& r = CIrisGachaResultWnd::Instance();
    ASSERT_EQ(r.Card(0).GetMode(), kFaceDown);
    hand_->RightClick(test_hand::At(r, r.Card(0).GetRect()));
    EXPECT_FALSE(IsCardInfoWndOpen());
    r.Advance(2300);
    ASSERT_EQ(r.Card(0).GetMode(), kFaceUp);
    hand_->RightClick(test_hand::At(r, r.Card(0).GetRect()));
    EXPECT_TRUE(IsCardInfoWndOpen());
}

}  // namespace iris_gacha_tests
