// The another-world book's record: piece counts, skill levels and progress,
// what each answer does to the entries, and the pending request.
#include <gtest/gtest.h>

#include <string>

#include <vector>

#include "core/text/text_table.h"
#include "data/another_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/os/clock.h"
#include "tools/another_book_samples.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_book_actions.h"

namespace {

// another_page.csv: entry 40 in tab 1 with two skills (301 up to level 3,
// 302 up to 2), levels 1 and 5; entry 41 (one skill) at level 1 and 2.
constexpr char kPageRows[] =
    "40,Ember,1,1,7,901,902,903,904,905,906,907,908,0,0,0,0,0,0,0,0,0,0,301,3,302,2,0,0,0,0,0,0,0,0,"
    "1,-2,3,0,0,0,5,6,7\n"
    "40,Ember,1,5,7,901,902,903,904,905,906,907,908,0,0,0,0,0,0,0,0,950,0,301,5,302,4\n"
    "41,Frost,1,1,8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,311,2\n"
    "41,Frost,1,2,8,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,960,0,311,4,312,3\n";

// another_skill_exptable.csv: skill 301 of entry 40 reaches level 1 at 100,
// 2 at 300, 3 at 700; skill 311 of entry 41 has no row past level 1.
constexpr char kExpRows[] =
    "40,301,1,100\n40,301,2,300\n40,301,3,700\n"
    "41,311,1,50\n";

// Runs the book's record without windows or a server. The answers are applied by direct calls, and
// the two tables above supply the skills, level limits and experience steps.
class AnotherBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size leaves out the literal's closing zero, which is not part of the rows.
        ASSERT_TRUE(CAnotherPageContainer::Instance().Load(kPageRows, sizeof kPageRows - 1));
        ASSERT_TRUE(CAnotherSkillExpContainer::Instance().Load(kExpRows, sizeof kExpRows - 1));
        book_ = AnotherTalewindBook{};
    }
    void TearDown() override {
        // The containers are shared by the whole program, so fresh ones are assigned to keep these
        // rows out of other tests.
        CAnotherPageContainer::Instance() = CAnotherPageContainer{};
        CAnotherSkillExpContainer::Instance() = CAnotherSkillExpContainer{};
    }
    // Builds a page answer. The first id is the equipped entry, 0 when there is none, and the
    // following ids go to slots 0, 1 and so on. The count comes from the ids alone, so both lists
    // should be equally long, and neither may exceed the answer's arrays.
    static AnotherPageAnswer Answer(std::initializer_list<uint16_t> ids, std::initializer_list<uint8_t> levels) {
        AnotherPageAnswer a;
        a.pageCount = 3;
        a.count = static_cast<int32_t>(ids.size());
        std::copy(ids.begin(), ids.end(), a.ids.begin());
        std::copy(levels.begin(), levels.end(), a.levels.begin());
        return a;
    }
    AnotherTalewindBook book_;
};

// Bit n of each low byte stands for one part of piece n, so a count is the number of those five
// bytes with the bit set, 5 at most. In the last case byte 0 holds bits 0 and 1 and byte 4 holds
// bit 7, giving pieces 0, 1 and 7 one part each. The top three bytes count for nothing.
TEST_F(AnotherBookTest, PieceCountsComeFromTheFiveLowBytesOfTheMask) {
    struct Case {
        uint64_t mask;
        std::array<uint8_t, 8> counts;
    } const cases[] = {
        {0x01'01'01'01'01ull, {5, 0, 0, 0, 0, 0, 0, 0}},
        {0xFFull, {1, 1, 1, 1, 1, 1, 1, 1}},
        {0xFF'FF'FF'00'00'00'00'00ull, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0xFF'FF'FF'FF'FF'FF'FF'FFull, {5, 5, 5, 5, 5, 5, 5, 5}},
        {0x80'00'00'00'03ull, {1, 1, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(AnotherPieceCounts(c.mask), c.counts) << std::hex << c.mask;
}

// Progress is the share of the way from the current level's experience to the next one's. For 699
// at level 2 that is (699 - 300) / (700 - 300) = 0.9975.
TEST_F(AnotherBookTest, SkillLevelsAndProgressFollowTheExperienceTable) {
    struct Case {
        int32_t entry, skill;
        uint64_t exp;
        int32_t max, level;
        float progress;
    } const cases[] = {
        {40, 301, 0, 3, 0, 0.0f},
        {40, 301, 50, 3, 0, 0.5f},     // 50 of the 100 to level 1
        {40, 301, 100, 3, 1, 0.0f},    // just at level 1
        {40, 301, 200, 3, 1, 0.5f},    // 100 of the 200 from 100 to 300
        {40, 301, 699, 3, 2, 0.9975f},
        {40, 301, 5000, 3, 3, 1.0f},   // the max level
        {40, 301, 5000, 2, 2, 1.0f},   // capped by the entry's max level
        {41, 311, 60, 4, 4, 1.0f},     // rows missing above level 1 do not hold the level back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        const int32_t level = AnotherSkillLevelFromExp(c.entry, c.skill, c.exp, c.max);
        EXPECT_EQ(level, c.level);
        // At the highest level there is no next level to measure against, so the progress column
        // of those cases is not compared.
        if (level < c.max) {
            EXPECT_NEAR(AnotherSkillProgress(c.entry, c.skill, c.exp, level), c.progress, 1e-4);
        }
    }
    // (7000 - 100) / 200 would be 34.5 without the clamp.
    EXPECT_EQ(AnotherSkillProgress(40, 301, 7000, 1), 1.0f) << "past the next level clamps to 1";
    EXPECT_EQ(AnotherSkillProgress(41, 311, 60, 1), 1.0f) << "a next level without a span counts as reached";
}

TEST_F(AnotherBookTest, APageAnswerFillsTheEquippedEntryAndTheSlots) {
    // A marker in a slot beyond the two that the answer fills, to show that ApplyPage does not
    // wipe the rest.
    book_.slots[4].id = 99;  // not covered by the next answer
    // Entry 40 is equipped and also sits in slot 1, as an equipped entry can be on the open page
    // too; entry 41 goes to slot 0.
    AnotherPageAnswer a = Answer({40, 41, 40}, {5, 1, 5});
    // Above the pool's cap, so it is cut to kPoolMax. The second answer below carries a smaller
    // amount, which is stored unchanged.
    a.pool = 600'000'000'000;
    a.pieceMasks[1] = 0x03;
    // 200 lies halfway between skill 301's steps at 100 and 300, hence level 1 and progress 0.5
    // further down. The limit of 5 comes from entry 40's level 5 row, not its level 1 row.
    a.skillExp[0][0] = 200;
    a.skillExp[0][1] = 60;
    book_.ApplyPage(a);
    EXPECT_EQ(book_.experiencePool, AnotherTalewindBook::kPoolMax);
    EXPECT_EQ(book_.equippedId, 40);
    EXPECT_EQ(book_.equipped.id, 40);
    EXPECT_EQ(book_.shownId, 40) << "nothing was shown: the equipped entry is";
    EXPECT_EQ(book_.equipped.skills[0].id, 301);
    EXPECT_EQ(book_.equipped.skills[0].maxLevel, 5);
    EXPECT_EQ(book_.equipped.skills[0].level, 1);
    EXPECT_NEAR(book_.equipped.skills[0].progress, 0.5f, 1e-4);
    EXPECT_EQ(book_.equipped.skills[2].id, -1) << "a row skill of id 0 stays empty";
    EXPECT_EQ(book_.slots[0].id, 41);
    EXPECT_EQ(book_.slots[0].pieceCounts[0], 1);
    EXPECT_EQ(book_.slots[0].pieceCounts[1], 1);
    // No experience was given for this slot, yet its skill reads as full, because the table has no
    // step for skill 311 at level 2.
    EXPECT_EQ(book_.slots[0].skills[0].progress, 1.0f);
    EXPECT_EQ(book_.slots[1].id, 40);
    EXPECT_EQ(book_.slots[4].id, 99) << "an answer of fewer entries keeps the other slots";
    EXPECT_EQ(book_.pageCount, 3);
    EXPECT_FALSE(book_.showCounts.at(40)) << "first seen complete";
    EXPECT_TRUE(book_.showCounts.at(41));

    // Entry 40 now arrives at level 1 and is no longer the equipped one. Neither changes its
    // stored show flag or takes it out of view.
    AnotherPageAnswer lower = Answer({41, 40}, {1, 1});
    lower.pool = 499'999'999'999;
    book_.ApplyPage(lower);
    EXPECT_EQ(book_.experiencePool, 499'999'999'999);
    EXPECT_FALSE(book_.showCounts.at(40)) << "a stored value stays";
    EXPECT_EQ(book_.shownId, 40) << "a shown entry stays shown";
}

TEST_F(AnotherBookTest, WithoutAnEquippedEntryTheFirstSlotIsShown) {
    // Id 0 in first place means nothing is equipped, so entry 41 in slot 0 is shown instead.
    book_.ApplyPage(Answer({0, 41, 40}, {0, 1, 1}));
    EXPECT_EQ(book_.shownId, 41);
    EXPECT_EQ(book_.shown.id, 41);

    // Entry 41 is still shown from the first answer and would normally stay. An open piece index
    // overrides that, and slot 1, entry 40, is taken.
    book_.selectedSlot = 1;
    book_.openPieceIndex = 3;
    book_.ApplyPage(Answer({0, 41, 40}, {0, 1, 1}));
    EXPECT_EQ(book_.shown.id, 40) << "a piece waiting to be set shows the selected slot";
}

TEST_F(AnotherBookTest, ResetKeepsThePoolAndTheShowCounts) {
    // Two different entries are seen, which leaves two show flags for Reset to keep.
    book_.ApplyPage(Answer({40, 41}, {1, 1}));
    book_.experiencePool = 77;
    book_.requestPending = 1;
    book_.page = 3;
    book_.Reset();
    EXPECT_EQ(book_.experiencePool, 77);
    EXPECT_EQ(book_.showCounts.size(), 2u);
    EXPECT_EQ(book_.page, 1);
    EXPECT_EQ(book_.selectedPage, 1);
    EXPECT_EQ(book_.equippedId, -1);
    EXPECT_EQ(book_.shownId, -1);
    EXPECT_EQ(book_.requestPending, 0);
}

TEST_F(AnotherBookTest, AnswersChangeOnlyTheRecordsThatCarryTheEntry) {
    // Equips entry 40 and puts 41, not made yet, in slot 0 and 40 in slot 1, so each answer below
    // can be checked against records that carry its entry and records that do not.
    book_.ApplyPage(Answer({40, 41, 40}, {1, 0, 1}));
    book_.SelectSlot(1, 1, 0);  // shows 41
    // The five low bits give pieces 0 to 4 one part each. The shown record and slot 0 are separate
    // copies of entry 41, so both have to change.
    book_.ApplyPieces(41, 0x1F);
    EXPECT_EQ(book_.shown.pieceCounts[4], 1);
    EXPECT_EQ(book_.slots[0].pieceCounts[4], 1);
    EXPECT_EQ(book_.equipped.pieceCounts[4], 0);

    // Making entry 41's level 2 (not the equipped one): the first slot of
    // it and the shown record take the row's skills.
    book_.ApplyMake(41, 2);
    EXPECT_EQ(book_.shown.level, 2);
    EXPECT_EQ(book_.shown.mark, 1);
    EXPECT_EQ(book_.shown.skills[0].maxLevel, 4);
    EXPECT_EQ(book_.shown.skills[1].id, 312);
    EXPECT_EQ(book_.shown.skills[1].level, 1);
    EXPECT_EQ(book_.slots[0].level, 2);
    EXPECT_EQ(book_.equipped.level, 1);
    // Entry 41 has rows for levels 1 and 2 only; without a row the records stay as they were.
    book_.ApplyMake(41, 4);  // no such row
    EXPECT_EQ(book_.shown.level, 2);
    // An entry that is not on the page: only the equipped record carries it.
    book_.slots[1].id = 7;
    book_.ApplyMake(40, 5);
    EXPECT_EQ(book_.equipped.level, 5);
    EXPECT_EQ(book_.slots[1].level, 1);

    // Equipping copies the entry into the equipped record and marks its slot. When entry 7 is
    // equipped below, slot 0 drops back from mark 2 to mark 1.
    book_.ApplyChange(41);
    EXPECT_EQ(book_.slots[0].mark, 2);
    EXPECT_EQ(book_.equipped.id, 41);
    EXPECT_EQ(book_.equippedId, 41);
    EXPECT_EQ(book_.equipped.mark, 2);
    book_.SelectSlot(1, 1, 1);
    book_.ApplyChange(7);
    EXPECT_EQ(book_.slots[0].mark, 1) << "the old equipped slot is only made";
    EXPECT_EQ(book_.slots[1].mark, 2);
}

TEST_F(AnotherBookTest, ADistributionSetsTheSkillsOfTheEntryWhereverItIsHeld) {
    AnotherPageAnswer a = Answer({40, 40}, {1, 1});
    book_.ApplyPage(a);
    // Entry 40 is now held four times, as the equipped, shown and distributed record and in slot
    // 0, and all four must agree afterwards.
    book_.distribute = book_.shown;
    // The ids are in a different order from the entry's skills and end with one it does not have:
    // amounts are matched by id, not by position, and an unknown id is passed over. Exactly 300 is
    // enough for level 2 of skill 301.
    const uint16_t ids[] = {302, 301, 999};
    const uint64_t exps[] = {5, 300, 1};
    book_.ApplyDistribution(ids, exps, 3);
    EXPECT_EQ(book_.distribute.skills[0].experience, 300u);
    EXPECT_EQ(book_.distribute.skills[0].level, 2);
    EXPECT_EQ(book_.distribute.skills[1].experience, 5u);
    EXPECT_EQ(book_.shown.skills[0].level, 2);
    EXPECT_EQ(book_.equipped.skills[0].level, 2);
    EXPECT_EQ(book_.slots[0].skills[0].level, 2);
}

// Request runs the send it is given and returns its result; a negative one does not leave the book
// waiting.
TEST_F(AnotherBookTest, APendingRequestBlocksUntilAnAnswerTheSendFailsOrItTimesOut) {
    // The timeout is measured on the platform clock, so a manual one lets the test stop a
    // millisecond short of the limit and then land right on it.
    platform::ManualClock clock;
    platform::ScopedClock use(clock);
    EXPECT_TRUE(book_.CanRequest());
    EXPECT_EQ(book_.Request([] { return -3; }), -3);
    EXPECT_EQ(book_.requestPending, 0) << "a send that failed leaves the book free";
    EXPECT_EQ(book_.Request([] { return 0; }), 0);
    EXPECT_FALSE(book_.CanRequest());
    clock.AdvanceMilliseconds(AnotherTalewindBook::kRequestTimeoutMs - 1);
    EXPECT_FALSE(book_.CanRequest());
    book_.AnswerArrived();
    EXPECT_TRUE(book_.CanRequest());
    book_.Request([] { return 0; });
    clock.AdvanceMilliseconds(AnotherTalewindBook::kRequestTimeoutMs);
    // CanRequest is more than a query: once the full timeout has passed it clears the pending mark
    // itself, as the next line checks.
    EXPECT_TRUE(book_.CanRequest()) << "an unanswered request is given up";
    EXPECT_EQ(book_.requestPending, 0);
}

// The action flows: which box each proposal shows, what Cancel offers next,
// and the page edit's page.
class AnotherBookActionsTest : public ::testing::Test {
protected:
    // Gives every box text its own short prefix, so a test can tell from the text which box was
    // proposed.
    void SetUp() override {
        constexpr char kTexts[] =
            "GAME_ANOTHERTALEWINDWND_MSG_PIECE,\"P %s\"\n"
            "GAME_ANOTHERTALEWINDWND_MSG_PIECE_1,\"P1 %s %s %s\"\n"
            "GAME_ANOTHERTALEWINDWND_MSG_PIECE_2,\"P2 %s\"\n"
            "GAME_ANOTHERTALEWINDWND_MSG_PIECE_3,\"P3\"\n"
            "GAME_ANOTHERTALEWINDWND_MSG_PIECE_ERR_0,\"PE0\"\n"
            "GAME_ANOTHERTALEWINDWND_MSG_PIECE_ERR_1,\"PE1 %s\"\n"
            "GAME_ANOTHERTALEWINDWND_MSG_MAKE_0,\"M0\"\n"
            "GAME_ANOTHERTALEWINDWND_MSG_MAKE_ERR_1,\"ME1\"\n";
        ASSERT_TRUE(GetTextTable().Load(kTexts, sizeof kTexts - 1));
        // Entry 50: piece 0 has a second item (the Frost shard) beside its
        // own (the Ember seal).
        constexpr char kRows[] =
            "50,Dune,0,1,1,5902,9011,0,0,0,0,0,0,5901,0,0,0,0,0,0,0,0,0,301,2\n";
        ASSERT_TRUE(CAnotherPageContainer::Instance().Load(kRows, sizeof kRows - 1));
        std::string items = tools::AnotherBookItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        CItemManager::Instance().ClearAll();
        // The book is a shared object, so it is replaced first and then given entry 50 at level 1
        // as the shown entry, the one the actions work on.
        GetAnotherTalewindBook() = AnotherTalewindBook{};
        AnotherTalewindBook& book = GetAnotherTalewindBook();
        book.shown.id = 50;
        book.shownId = 50;
        book.shown.level = 1;
        actions_.Clear();
        // Collects each box's text instead of opening a window; the tests then answer by calling
        // OnBoxAnswer themselves.
        actions_.SetBoxShower([this](const AnotherBookBox& box) { boxes_.push_back(box.text); });
    }
    void TearDown() override {
        CItemManager::Instance().ClearAll();
        CAnotherPageContainer::Instance() = CAnotherPageContainer{};
        GetAnotherTalewindBook() = AnotherTalewindBook{};
        GetTextTable().Clear();
    }
    // Puts one item into the bag. The serial is what the actions report as itemSerial, while the
    // item id is what the page row asks for.
    void Hold(uint32_t serial, int32_t itemId) {
        CItemManager::Instance().AddItemFromFields(serial, itemId, kStoreBody, 1, 0, 0, 0, 0, 0, 1);
    }
    // Gives an empty text when no box was shown, since back() on an empty vector is undefined.
    std::u16string Last() const { return boxes_.empty() ? u"" : boxes_.back(); }

    AnotherBookActions actions_;
    std::vector<std::u16string> boxes_;
};

// Serial 71 is the piece's own item 5902 and serial 72 the second item 5901. Each Cancel moves on
// to the next item held, and the last one clears the action without another box.
TEST_F(AnotherBookActionsTest, BothItemsHeldOfferTheSecondThenThePieceItemThenEnd) {
    Hold(71, 5902);
    Hold(72, 5901);
    actions_.AskConfirm(AnotherBookActions::kPiece, 0);
    EXPECT_EQ(Last().substr(0, 3), u"P1 ");
    EXPECT_EQ(actions_.itemSerial, 72) << "the second piece item first";
    actions_.OnBoxAnswer(AnotherBookActions::kAnswerCancel);
    EXPECT_EQ(Last().substr(0, 3), u"P2 ");
    EXPECT_EQ(actions_.itemSerial, 71);
    actions_.OnBoxAnswer(AnotherBookActions::kAnswerCancel);
    EXPECT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(actions_.action, -1) << "the flow ends";
    EXPECT_FALSE(actions_.boxOpen);
}

TEST_F(AnotherBookActionsTest, OnlyThePieceItemHeldIsProposedAtOnce) {
    Hold(71, 5902);
    actions_.AskConfirm(AnotherBookActions::kPiece, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(Last().substr(0, 3), u"P2 ");
    EXPECT_EQ(actions_.itemSerial, 71);
}

// The other pieces have 4 parts, so only piece 1 decides the result. Five parts at level 1 are
// also too many for the level, but the full piece is reported first. Two parts are too many at
// level 1. With none, the missing item is the obstacle. Making from level 3 is refused because
// piece 1 has 3 parts where the others have 4.
TEST_F(AnotherBookActionsTest, RefusalsShowTheirBoxAndSendNothing) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    struct Case {
        int32_t type, piece, level, count;
        std::u16string box;
        int32_t error;
    } const cases[] = {
        {AnotherBookActions::kPiece, 1, 1, 5, u"PE0", AnotherBookActions::kPieceFull},
        {AnotherBookActions::kPiece, 1, 1, 2, u"P3", AnotherBookActions::kPieceOverLevel},
        {AnotherBookActions::kPiece, 1, 1, 0, u"PE1 Frost shard", AnotherBookActions::kItemNotHeld},
        {AnotherBookActions::kMake, 0, 3, 3, u"ME1", AnotherBookActions::kPieceShort},
    };
    // Piece 1's item is the Frost shard of the samples' table, not held.
    const std::string row = "50,Dune,0,1,1,9001," + std::to_string(tools::kRealmFrostShardId) + "\n";
    // Replaces the fixture's table, so that entry 50 has a single level 1 row with the Frost shard
    // as piece 1's item.
    CAnotherPageContainer::Instance() = CAnotherPageContainer{};
    ASSERT_TRUE(CAnotherPageContainer::Instance().Load(row.data(), row.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        book.shown.level = static_cast<int8_t>(c.level);
        book.shown.pieceCounts.fill(4);
        // Has to follow the fill, which would overwrite it.
        book.shown.pieceCounts[1] = static_cast<uint8_t>(c.count);
        actions_.Clear();
        actions_.AskConfirm(c.type, c.piece);
        EXPECT_EQ(Last(), c.box);
        EXPECT_EQ(actions_.errorKind, c.error);
        // OK on a refusal only closes the box: no request becomes pending and no action is
        // recorded.
        actions_.OnBoxAnswer(AnotherBookActions::kAnswerOk);
        EXPECT_EQ(book.requestPending, 0) << "nothing sent";
        EXPECT_EQ(book.lastAction, -1);
    }
}

TEST_F(AnotherBookActionsTest, TheFirstMakingNeedsNoItemAndAPendingRequestStopsEveryFlow) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    // At level 0 one part in each piece is enough for the making to be offered.
    book.shown.level = 0;
    book.shown.pieceCounts.fill(1);
    actions_.AskConfirm(AnotherBookActions::kMake, 0);
    EXPECT_EQ(Last(), u"M0");
    EXPECT_EQ(actions_.itemSerial, -1);
    actions_.OnBoxAnswer(AnotherBookActions::kAnswerCancel);
    EXPECT_EQ(boxes_.size(), 1u) << "no other item to offer";

    book.requestPending = 1;
    // The request must look freshly sent. With an old time it would count as timed out, and the
    // flow would go ahead and show a second box.
    book.requestSentAt = platform::GetClock().Milliseconds();
    actions_.AskConfirm(AnotherBookActions::kChange, 0);
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(AnotherBookActionsTest, ThePageEditAsksForAPageWithinTheBook) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    struct Case {
        int32_t typed, page;
        bool asks;
    } const cases[] = {{0, 1, true}, {99, 4, true}, {3, 3, true}, {3, 3, false}};
    book.pageCount = 4;
    book.page = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The second argument is the tab to ask for, which the book takes over, as the check after
        // the loop shows.
        EXPECT_EQ(actions_.OnPageEdit(c.typed, 1), c.asks);
        EXPECT_EQ(book.page, c.page);
        book.requestPending = 0;  // no server here: the send failed anyway
    }
    EXPECT_EQ(book.tab, 1);
}

}  // namespace
