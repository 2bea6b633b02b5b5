// The rules of the event windows without a device: the bingo card's lines,
// claims and shown stamps, the stamp's press animation, and the theater
// list's trimming, sorting and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/title_tables.h"
#include "tools/event_samples.h"
#include "windows/minigame/bingo_stamp.h"
#include "windows/minigame/bingo_state.h"
#include "windows/minigame/event_text.h"
#include "windows/minigame/hart_trans_list.h"
#include "windows/minigame/hart_trans_status.h"
#include "windows/minigame/theater_list.h"

namespace {

// Checks the rules behind the event windows on plain objects, with no connection or window, mostly
// by tables of inputs and results worked out by hand. Bingo progress leads to complete cells,
// these to lines, and lines set against claims decide whether a reward may be taken. The stamp and
// transfer functions are pure calculations, while the theater model depends on call order: begin,
// add entries, filter and sort, then read rows. The bingo tests also need the shared card table,
// which this fixture loads before each test and clears afterwards.
class BingoStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string cards = tools::BingoSampleCards();
        ASSERT_TRUE(CBingoContainer::Instance().LoadCells(cards.data(), cards.size()));
        state.Reset();
        // Cell i gets card i + 1, so card 5 lies in cell 4 and card 9 in cell 8.
        for (int32_t i = 0; i < BingoState::kCells; ++i) state.cardNumbers[static_cast<size_t>(i)] = i + 1;
    }
    void TearDown() override { CBingoContainer::Instance().LoadCells("", 0); }
    // Cells complete from a mask of cell bits (cards 5 and 9 need 2, the others 1).
    void Complete(uint32_t mask) {
        // A progress of 2 meets every card's count and 0 meets none, so each call sets the whole
        // card anew; cells completed by an earlier mask do not linger.
        for (int32_t i = 0; i < BingoState::kCells; ++i) state.SetProgress(i, (mask >> i) & 1u ? 2 : 0);
    }
    BingoState state;
};

TEST_F(BingoStateTest, ProgressCompletesACellAtItsCardsRequiredCount) {
    state.SetProgress(4, 1);
    EXPECT_EQ(state.complete[4], 0) << "card 5 needs two";
    state.SetProgress(4, 2);
    EXPECT_EQ(state.complete[4], 1);
    state.SetProgress(4, 0);
    EXPECT_EQ(state.complete[4], 0) << "complete follows the progress both ways";
    // Card 77 has no required count to compare with, so the flag set by hand must survive even a
    // progress of 0.
    state.cardNumbers[0] = 77;
    state.complete[0] = 1;
    state.SetProgress(0, 0);
    EXPECT_EQ(state.complete[0], 1) << "a card missing from the table keeps its flag";
    state.SetProgress(9, 5);
    state.SetProgress(-1, 5);  // outside the card: ignored
    // Cell 8 is the last valid one; it would hold 5 if the index 9 were clamped instead of
    // refused.
    EXPECT_EQ(state.progress[8], 0);
}

TEST_F(BingoStateTest, LinesClaimsAndTheNextReward) {
    struct Case {
        // Bit i is cell i, counted along the rows: 0x117 is cells 0, 1, 2, 4 and 8, and 0x055 is
        // cells 0, 2, 4 and 6.
        uint32_t completeMask;
        uint8_t claimedByte;
        // The next reward is the lowest one not claimed, whatever is claimed above it: 0x02 gives
        // 0, 0x01 gives 1, and 0xFF gives 8, past the last reward.
        int32_t lines, claimed, next;
        // True where there are more lines than claims: 2 against 1 may claim, 1 against 1 may not,
        // even though reward 0 is still open.
        bool canClaim;
    };
    // All nine cells make eight lines: three rows, three columns and two diagonals.
    const Case cases[] = {
        {0x000, 0x00, 0, 0, 0, false},
        {0x007, 0x00, 1, 0, 0, true},                       // the first row
        {0x117, 0x01, 2, 1, 1, true},                       // row 0 and the diagonal 0-4-8, one claimed
        {0x1FF, 0x00, 8, 0, 0, true},                       // every line
        {0x1FF, 0xFF, 8, 8, 8, false},                      // every line claimed
        {0x007, 0x02, 1, 1, 0, false},                      // bit 1 alone: reward 0 is the next
        {0x055, 0x00, 1, 0, 0, true},                       // the diagonal 2-4-6 and two lone corners
    };
    for (const Case& c : cases) {
        Complete(c.completeMask);
        state.SetClaimedByte(c.claimedByte);
        EXPECT_EQ(state.CountLines(), c.lines) << std::hex << c.completeMask;
        EXPECT_EQ(state.ClaimedCount(), c.claimed) << std::hex << c.completeMask;
        EXPECT_EQ(state.NextReward(), c.next) << std::hex << c.completeMask;
        EXPECT_EQ(state.CanClaim(), c.canClaim) << std::hex << c.completeMask;
    }
    state.SetClaimedByte(0x80);
    // 0x80 as a signed byte is -128 and widens with its sign, which sets 24 more bits; a count
    // over the full width would give 25 instead of 1.
    EXPECT_EQ(state.claimedBits, 0xFFFFFF80u) << "the byte is signed";
    EXPECT_EQ(state.ClaimedCount(), 1) << "only the low eight bits count";
}

// Follows one card through its life: the first sync marks complete cells as shown, later ones only
// take marks away, and ResetFirstFill starts over.
TEST_F(BingoStateTest, TheFirstCardMarksItsStampsShownLaterOnesOnlyClearThem) {
    Complete(0x007);
    state.SyncShownFlags();
    EXPECT_EQ(state.shown[0], 1) << "complete before log-in: no press";
    EXPECT_EQ(state.shown[3], 0);
    EXPECT_EQ(state.firstFill, 1);
    // Adds cell 3 to the first row. The first fill is over, so the sync leaves its mark at 0 and
    // the press can still be played.
    Complete(0x00F);
    state.SyncShownFlags();
    EXPECT_EQ(state.shown[3], 0) << "completed while playing: the window presses it";
    // Drops cell 0 from the mask while its shown mark is still set, the one state that a later
    // sync has to change.
    Complete(0x00E);
    state.shown[0] = 1;
    state.SyncShownFlags();
    EXPECT_EQ(state.shown[0], 0) << "an incomplete cell is cleared";
    state.ResetFirstFill();
    Complete(0x1FF);
    state.SyncShownFlags();
    EXPECT_EQ(state.shown[8], 1) << "after a logout the next card is a first card again";
}

TEST(BingoStampTest, ScaleRectAboutCentreFollowsItsWindowAndHoldModes) {
    struct Case {
        uint32_t t, start, end;
        float a, b;
        // Says what happens outside the time window: kEnd keeps the last scale after the end but
        // refuses a time before the start, kStart refuses a time after the end, and kBoth accepts
        // either side. An empty window or two equal scales are refused as well.
        ScaleHold hold;
        bool ok;
        platform::Rect out;
    };
    const platform::Rect base{100, 100, 140, 120};  // 40 x 20
    // At 300 of 600 the scale is halfway from 3 to 1, so 2: 40 x 20 becomes 80 x 40 about the
    // centre (120, 110), giving 80 to 160 and 90 to 130.
    const Case cases[] = {
        {0, 0, 600, 3.0f, 1.0f, ScaleHold::kBoth, true, {60, 80, 180, 140}},
        {300, 0, 600, 3.0f, 1.0f, ScaleHold::kBoth, true, {80, 90, 160, 130}},
        {700, 0, 600, 3.0f, 1.0f, ScaleHold::kBoth, true, {100, 100, 140, 120}},
        {400, 500, 1000, 1.0f, 1.4f, ScaleHold::kEnd, false, {}},
        {1200, 500, 1000, 1.0f, 1.4f, ScaleHold::kEnd, true, {92, 96, 148, 124}},
        {100, 500, 500, 1.0f, 1.4f, ScaleHold::kBoth, false, {}},
        {100, 0, 500, 1.0f, 1.0f, ScaleHold::kBoth, false, {}},
        {1200, 0, 1000, 1.0f, 2.0f, ScaleHold::kStart, false, {}},
    };
    for (const Case& c : cases) {
        platform::Rect r = base;
        EXPECT_EQ(ScaleRectAboutCentre(r, c.t, c.start, c.end, c.a, c.b, c.hold), c.ok) << c.t;
        // After a refusal the rectangle is not compared, so the table leaves it empty there.
        if (c.ok) {
            EXPECT_EQ(r, c.out) << c.t;
        }
    }
}

TEST(BingoStampTest, ThePressFadesInFallsThenFadesWithItsRipple) {
    const platform::Rect d{0, 0, 40, 40};
    const BingoStampFrame start = BingoStampFrameAt(0, d);
    // The top byte of the colour is its alpha: 0 is invisible, 255 opaque and 128 about half.
    EXPECT_EQ(start.pressColour >> 24, 0u);
    // 40 x 40 tripled is 120 x 120 about the centre (20, 20), so it reaches from -40 to 80.
    EXPECT_EQ(start.press, (platform::Rect{-40, -40, 80, 80})) << "three times its size";
    EXPECT_FALSE(start.rippleShown);
    const BingoStampFrame landed = BingoStampFrameAt(500, d);
    EXPECT_EQ(landed.pressColour, 0xFFFFFFFFu);
    const BingoStampFrame gap = BingoStampFrameAt(550, d);
    EXPECT_EQ(gap.pressColour, 0u) << "between the fades the press is not drawn over the icon";
    const BingoStampFrame late = BingoStampFrameAt(800, d);
    EXPECT_EQ(late.press, d);
    EXPECT_EQ(late.pressColour >> 24, 128u);
    EXPECT_TRUE(late.rippleShown);
    EXPECT_EQ(late.ripple, (platform::Rect{-4, -4, 45, 45}));
    EXPECT_EQ(BingoStampFrameAt(1000, platform::Rect{0, 0, 130, 130}).press, (platform::Rect{0, 0, 131, 131}))
        << "a picture over 120 pixels grows by one";
}

TEST(EventTextTest, FormatsNumbersAndCutsToItsLength) {
    EXPECT_EQ(FormatEventText(u"Line %d", 256, 3), u"Line 3");
    EXPECT_EQ(FormatEventText(u"%d h %d min", 256, 2, 5), u"2 h 5 min");
    EXPECT_EQ(FormatEventText(u"Line %d", 4, 3), u"Line");
    EXPECT_EQ(FormatEventText(u"Line %d", 0, 3), u"");
}

// ---- the status transfer ----

TEST(HartTransStatusTest, DisplayedValuesScaleByTheRateInWideArithmetic) {
    struct Case {
        // The rate is in thousandths taken off: 500 at 250 gives 500 x 750 / 1000 = 375.
        // Parameters 17 and 18 are also divided by ten with the remainder dropped, so 12345 gives
        // 1234 and 5 gives 0.
        int32_t param, value, rate, shown;
        // A positive value that rounds down to 0 still reads +1, so a small gain is not hidden;
        // zero and negative values give no text.
        const char16_t* own;
    };
    // 2000000000 x 900 needs 64 bits before the division brings it back to 1800000000. A rate of
    // -1000 doubles the value to 4000000000, which is held at 2147483647.
    const Case cases[] = {
        {0, 500, 0, 500, u"+500"},
        {0, 500, 250, 375, u"+375"},
        {0, 500, 1000, 0, u"+1"},           // shown as 0 while positive: +1
        {3, 0, 0, 0, u""},                  // nothing to give
        {4, -20, 0, -20, u""},
        {17, 12345, 0, 1234, u"+1234"},     // a tenth
        {18, 5, 0, 0, u"+1"},
        {1, 2000000000, 100, 1800000000, u"+1800000000"},  // v x (1000 - rate) is past 32 bits
        {2, 2000000000, -1000, 2147483647, u"+2147483647"},  // a negative rate is held within 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HartTransDisplayValue(c.param, c.value, c.rate), c.shown) << c.param << " " << c.value;
        const HartTransValueText t = HartTransOwnText(c.param, c.value, c.rate);
        EXPECT_EQ(t.text, c.own) << c.param << " " << c.value;
        EXPECT_EQ(t.colour, 0xFF86411Fu);
    }
}

TEST(HartTransStatusTest, CandidatesShowBetterAndWorseValuesInTheirColours) {
    struct Case {
        int32_t current, currentRate, candidate, candidateRate;
        const char16_t* text;
        uint32_t colour;
        // False when both sides are zero: there is no text, and the colour is then left unchecked.
        bool colourSet;
    };
    // Each side is scaled by its own rate before they are compared: 200 at 500 equals 100 at 0, so
    // that case gets the neutral colour. A positive value that scales to 0 counts as 1, which
    // makes 5 at 1000 better than a candidate of 0.
    const Case cases[] = {
        {100, 0, 200, 0, u"+200", 0xFF0099FF, true},
        {300, 0, 200, 0, u"+200", 0xFFF45A70, true},
        {200, 500, 100, 0, u"+100", 0xFF86411F, true},
        {0, 0, 0, 0, u"", 0, false},
        {5, 1000, 0, 0, u"+0", 0xFFF45A70, true},  // the current is raised to 1
        {0, 0, 7, 1000, u"+1", 0xFF0099FF, true},
    };
    for (const Case& c : cases) {
        const HartTransValueText t = HartTransCandidateText(0, c.current, c.currentRate, c.candidate, c.candidateRate);
        EXPECT_EQ(t.text, c.text) << c.current << " " << c.candidate;
        EXPECT_EQ(t.colourSet, c.colourSet) << c.current << " " << c.candidate;
        if (c.colourSet) {
            EXPECT_EQ(t.colour, c.colour) << c.current << " " << c.candidate;
        }
    }
}

TEST(HartTransStatusTest, WarningsComeOnceEachAndSkipThosePassedAtTheStart) {
    CHartTransStatusMng state;
    // The end is at 2200 and the time now is 1000, so 1200 seconds are left. The warnings at 3600
    // and 1800 seconds are already past, and the index starts at the third.
    state.Set(1000 + 1200, 0, 2, 1000, 10, false);  // 20 minutes left
    EXPECT_EQ(state.warningIndex, 2) << "past the hour and the half hour";
    EXPECT_EQ(state.block, HartTransBlock{}) << "no own player: no values";
    EXPECT_FALSE(state.CheckTimeWarnings(1000).has_value());
    // Exactly 600 seconds are left, so the boundary itself raises the warning and moves the index
    // on to the last one, at 300.
    const std::optional<std::u16string> ten = state.CheckTimeWarnings(2200 - 600);
    ASSERT_TRUE(ten.has_value());
    EXPECT_EQ(state.warningIndex, 3);
    EXPECT_FALSE(state.CheckTimeWarnings(2200 - 599).has_value()) << "once";
    EXPECT_TRUE(state.CheckTimeWarnings(2200 - 300).has_value());
    // This is 100 seconds after the end; with all four used up, nothing more is raised.
    EXPECT_FALSE(state.CheckTimeWarnings(2300).has_value()) << "four at most";
    state.Reset();
    EXPECT_EQ(state.jobClass, -1);
    EXPECT_FALSE(state.CheckTimeWarnings(0).has_value()) << "no transfer, no warning";
}

TEST(HartTransListTest, TheSearchClampsPagesWrapAndTheJobFilterIsTheTabLessOne) {
    HartTransSearchState s;
    s.lowerLevel = 0;
    s.upperLevel = 150;
    s.page = 10;
    // Levels are held to 1 to 110 and pages to 0 to 9. Pages count from 0, so index 9 is the
    // tenth.
    s.Clamp();
    EXPECT_EQ(s.lowerLevel, 1);
    EXPECT_EQ(s.upperLevel, 110);
    EXPECT_EQ(s.page, 9);
    s.page = -1;
    s.Clamp();
    EXPECT_EQ(s.page, 0);
    // Stepping wraps round at the ends, while Clamp stops at them.
    s.PageLeft();
    EXPECT_EQ(s.page, 9) << "page 1 left is page 10";
    s.PageRight();
    EXPECT_EQ(s.page, 0) << "page 10 right is page 1";
    // Tab 0 gives 0xFF instead of a job number; the other tabs are one above their job, so tab 3
    // filters by 2.
    s.tab = 0;
    EXPECT_EQ(s.JobFilter(), 0xFF);
    s.tab = 3;
    EXPECT_EQ(s.JobFilter(), 2);
    s.lastRequestMs = 1000;
    // The gap must be more than 500: 1500 - 1000 is exactly 500 and refused, 501 passes.
    EXPECT_FALSE(s.MayRequest(1500)) << "500 ms or less after the last request";
    EXPECT_TRUE(s.MayRequest(1501));
}

// ---- the theater list ----

struct TheaterRow {
    int32_t key, item;
    std::u16string second;
};

// Adds the rows in the order given and does not filter or sort, so a test sees arrival order until
// it calls FilterAndSort itself.
TheaterListModel MakeTheater(uint32_t limit, const std::vector<TheaterRow>& rows) {
    TheaterListModel m;
    m.Begin(7, limit);
    for (const TheaterRow& r : rows) {
        const std::u16string first = u"Play";
        m.AddEntry(r.key, r.item, &first, &r.second);
    }
    return m;
}

std::vector<int32_t> TheaterKeys(const TheaterListModel& m) {
    std::vector<int32_t> keys;
    for (const TheaterListEntry& e : m.Entries()) keys.push_back(e.key);
    return keys;
}

TEST(TheaterListTest, EntriesAreReplacedInPlaceTrimmedAndSortedByKey) {
    TheaterListModel m = MakeTheater(40, {{30, 1, u"c"}, {10, 2, u"a"}, {50, 3, u"e"}, {20, 4, u"b"}});
    const std::u16string first = u"Encore", second = u"Late";
    m.AddEntry(10, 9, &first, &second);
    // Key 11 is new and within the limit, so only the null text can be why it is missing.
    m.AddEntry(11, 9, &first, nullptr);
    EXPECT_EQ(TheaterKeys(m), (std::vector<int32_t>{30, 10, 50, 20})) << "same key in place; a missing text is dropped";
    EXPECT_EQ(m.Find(10)->itemId, 9);
    EXPECT_EQ(m.Find(10)->second, u"Late");
    // Removes 50, which is over the limit of 40, and sorts the rest by key upwards. That is why
    // the first press on the key header turns the order round.
    m.FilterAndSort();
    EXPECT_EQ(TheaterKeys(m), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(m.SortState(), 0);
    EXPECT_EQ(m.SortByColumn(TheaterListModel::kKeyHeader), -1) << "the first press sorts down";
    EXPECT_EQ(TheaterKeys(m), (std::vector<int32_t>{30, 20, 10}));
    // A column the list doesn't know returns -2 and leaves the order as it was.
    EXPECT_EQ(m.SortByColumn(1199), -2);
    EXPECT_EQ(TheaterKeys(m), (std::vector<int32_t>{30, 20, 10}));

    TheaterListModel none = MakeTheater(0, {{0, 1, u"a"}, {5, 1, u"b"}});
    none.FilterAndSort();
    // Key 0 goes as well, although it is not above the limit.
    EXPECT_EQ(none.Count(), 0) << "key limit 0 keeps nothing";

    const std::u16string longText(200, u'x');
    m.AddEntry(1, 1, &longText, &longText);
    // Texts are cut to 127 characters; 200 were given.
    EXPECT_EQ(m.Find(1)->first.size(), 127u);
}

// Each sort starts from the order the last one left, so the expected keys hold only for this
// sequence of presses.
TEST(TheaterListTest, TextAndItemSortsToggleAndTreatEqualEntriesAsTheirDirectionSays) {
    TheaterListModel m = MakeTheater(100, {{1, 5, u"same"}, {2, 3, u"same"}, {3, 5, u"ab"}, {4, 1, u"a"}});
    m.FilterAndSort();
    EXPECT_EQ(m.SortByColumn(TheaterListModel::kTextHeader), 1);
    // From 1, 2, 3, 4 the texts sort as "a", "ab", "same", "same"; keys 1 and 2 have equal texts
    // and change places.
    EXPECT_EQ(TheaterKeys(m), (std::vector<int32_t>{4, 3, 2, 1})) << "a prefix first; equal texts reversed";
    EXPECT_EQ(m.SortByColumn(TheaterListModel::kTextHeader), -1);
    EXPECT_EQ(TheaterKeys(m), (std::vector<int32_t>{2, 1, 3, 4})) << "descending keeps equal texts in order";
    EXPECT_EQ(m.SortByColumn(TheaterListModel::kItemHeader), 2);
    // Starting from 2, 1, 3, 4, the items 1, 3, 5, 5 give 4, 2, 1, 3: keys 1 and 3 share item 5
    // and stay in order.
    EXPECT_EQ(TheaterKeys(m), (std::vector<int32_t>{4, 2, 1, 3})) << "ascending keeps equal items in order";
    EXPECT_EQ(m.SortByColumn(TheaterListModel::kItemHeader), -1);
    EXPECT_EQ(TheaterKeys(m), (std::vector<int32_t>{3, 1, 2, 4})) << "descending reverses equal items";
    EXPECT_EQ(m.SortState(), 5);
}

TEST(TheaterListTest, RowsFollowTheScrollAndTheWheelStopsAtTheLastPage) {
    std::vector<TheaterRow> rows;
    for (int32_t k = 0; k < 10; ++k) rows.push_back({k, 1, u"x"});
    TheaterListModel ten = MakeTheater(100, rows);
    ten.FilterAndSort();
    // A negative position is read as the top.
    EXPECT_EQ(ten.RowKeys(-1), (std::array<int32_t, 4>{0, 1, 2, 3}));
    // Only two entries are left from position 8; the unused rows get -1, which is no key in this
    // list.
    EXPECT_EQ(ten.RowKeys(8), (std::array<int32_t, 4>{8, 9, -1, -1}));
    EXPECT_EQ(ten.RowKeys(10), (std::array<int32_t, 4>{0, 1, 2, 3})) << "a position past the end starts at the top";
    int32_t position = 0;
    for (int i = 0; i < 12; ++i) position = ten.WheelPosition(position, -120);
    // Each -120 moves one row down. Twelve would reach 12, but the last full page of four starts
    // at 10 - 4 = 6.
    EXPECT_EQ(position, 6);
    EXPECT_EQ(ten.WheelPosition(6, 0), 6);
    // 240 is two steps up, from 6 to 4.
    EXPECT_EQ(ten.WheelPosition(6, 240), 4);
    EXPECT_EQ(ten.WheelPosition(0, 120), 0);
    TheaterListModel four = MakeTheater(100, {{1, 1, u"a"}, {2, 1, u"b"}, {3, 1, u"c"}, {4, 1, u"d"}});
    EXPECT_EQ(four.WheelPosition(0, -120), 0) << "four entries never scroll";
}

}  // namespace
