// Block list, bond, bingo, bulletin board and search records through the
// game receive table: the lists, boxes, card, board and map marks they fill
// and the lines they log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "data/title_tables.h"
#include "game/member_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/bingo_board.h"
#include "protocol/block_bond.h"
#include "core/text/banned_word_list.h"
#include "protocol/tests/game_message_helpers.h"
#include "session/game_dispatch.h"
#include "tools/realm/social_feature_records.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/request_boxes.h"
#include "windows/guide/map_search.h"
#include "windows/guide/mob_search_list.h"
#include "windows/minigame/bingo_state.h"
#include "windows/social/bbs_wnd.h"

namespace {

using message_test::Lines;
using message_test::Parse;

// Turns record builders' output into bytes, sends them through Parse and then reads the
// process-wide objects the handlers change: block list, message boxes, bingo card, board state and
// map marks. Each test walks one feature through a chain of records, so a step often relies on the
// state the step before it left. The rows here supply the wording of the expected log lines and
// boxes, and results without a matching row are expected to log nothing. Lines() hands over only
// what was logged since its last call, which lets one test check answer after answer.
constexpr char kSocialFeatureTexts[] =
    "GAME_SMSG_BLOCKLIST_REGIST,\"blocked %s\"\n"
    "GAME_SMSG_BLOCKLIST_REGISTERR2,\"regist 2\"\n"
    "GAME_SMSG_BLOCKLIST_DELETE,\"unblocked %s\"\n"
    "GAME_SMSG_BLOCKLIST_DELETEERR1,\"delete 1\"\n"
    "GAME_BOND_PUPILINVITATION_ERROR_0,\"pupil ok\"\n"
    "GAME_BOND_PUPILINVITATION_ERROR_11,\"pupil 11\"\n"
    "GAME_BOND_MASTERINVITATION_ERROR_3,\"master 3\"\n"
    "GAME_BOND_BOND_DETAIL,\"detail\"\n"
    "GAME_BOND_REQ_TITLE,\"Bond\"\n"
    "GAME_BOND_REQ_TEXT,\"%s asks for a bond\"\n"
    "GAME_BOND_RELEASE_ERROR_1,\"release failed\"\n"
    "GAME_BINGO_REWARD_ERR-2,\"reward -2\"\n"
    "GAME_BBS_TITLE,\"Board\"\n"
    "GAME_BBS_CONTRIBUTE_SUCCEED,\"posted\"\n"
    "GAME_BBS_FILE_MIN,\"too short\"\n"
    "GAME_NGWORD_CAUTION,\"(hidden)\"\n"
    "MISC_DAY_1,\"Mon\"\n"
    "GAME_MOBSEARCH_LIST_ERR,\"no monsters\"\n"
    "GAME_MOBSEARCH_ERR_NOT,\"none found\"\n"
    "GAME_BOSSSEARCH_ERR_NOT,\"no boss\"\n";

class SocialFeatureMessagesTest : public game_test::LogFixture {
protected:
    // Everything reset here outlives a single test. The pending name and pending delete id are
    // static values set apart from the list's entries, so they get their own resets: a leftover id
    // would let a delete answer remove an entry.
    void SetUp() override {
        game_test::LoadTexts(kSocialFeatureTexts);
        CBlockListMng::GetInstance().Clear();
        CBlockListMng::SetPendingName(u"");
        CBlockListMng::SetPendingDeleteId(0);
        BingoState::Instance().Reset();
        GetBbsState() = BbsState{};
        CloseMobSearchListWnd();
        MobSearchIdList().clear();
        GetMapSearchMarks() = MapSearchMarks{};
        CloseAllMsgBoxes();
        ClearChatLogLines();
    }
    // Takes away the texts and banned words, which would otherwise change what later tests in the
    // same process log or hide. Bingo, board and map state stay as they are until the next SetUp.
    void TearDown() override {
        CloseAllMsgBoxes();
        CBlockListMng::GetInstance().Clear();
        GetBannedWordList().Clear();
        GetTextTable().Clear();
    }
};

TEST_F(SocialFeatureMessagesTest, BlockListEntriesAndAnswers) {
    EXPECT_EQ(Parse(realm::IdNameRecord(8000, 42, "Mallory")), 0);
    CBlockListMng& list = CBlockListMng::GetInstance();
    ASSERT_NE(list.FindMember(42), nullptr);
    EXPECT_EQ(list.FindMember(42)->name, u"Mallory");
    EXPECT_EQ(Parse(realm::IdNameRecord(8000, 43, std::string(60, 'x'))), 0);
    EXPECT_EQ(list.FindMember(43), nullptr) << "a name over 48 bytes is dropped";
    // Ids start at 100, clear of 42 and 43, and each accepted record uses up a slot until HasRoom
    // turns false. The check on 500 below counts on the list filling before the loop gets to that
    // id.
    for (uint32_t id = 100; list.HasRoom(); ++id)
        ASSERT_EQ(Parse(realm::IdNameRecord(8000, id, "n" + std::to_string(id))), 0);
    EXPECT_EQ(Parse(realm::IdNameRecord(8000, 500, "Extra")), 0);
    EXPECT_EQ(list.FindMember(500), nullptr) << "a full list takes no new entry";
    EXPECT_EQ(Parse(realm::IdNameRecord(8000, 42, "Mallory2")), 0);
    EXPECT_EQ(list.FindMember(42)->name, u"Mallory2") << "a full list still renames";
    // Puts the first name back, so that entry 42 and the pending name agree when the delete answer
    // logs "unblocked Mallory".
    EXPECT_EQ(Parse(realm::IdNameRecord(8000, 42, "Mallory")), 0);

    // The answer record carries just a result code, so the name in "blocked %s" has to come from
    // this pending value.
    CBlockListMng::SetPendingName(u"Mallory");
    struct Case {
        uint16_t id;
        int32_t result;
        std::vector<std::u16string> lines;
    };
    // A negative result picks its row by its magnitude: 8007 with -2 logs REGISTERR2 and 8009 with
    // -1 logs DELETEERR1. Positive 5 and 3 log nothing.
    const Case cases[] = {
        {8007, 0, {u"blocked Mallory"}},
        {8007, -2, {u"regist 2"}},
        {8007, 5, {}},
        {8009, -1, {u"delete 1"}},
        {8009, 3, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(realm::ResultRecord(c.id, c.result)), 0);
        EXPECT_EQ(Lines(), c.lines) << c.id << " " << c.result;
    }
    // A delete answer names no entry either, so the id to remove must be set before the success
    // arrives.
    CBlockListMng::SetPendingDeleteId(42);
    EXPECT_EQ(Parse(realm::ResultRecord(8009, 0)), 0);
    EXPECT_EQ(list.FindMember(42), nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"unblocked Mallory"}));
    // The first success used up the pending id, so the same answer again finds nothing to remove
    // and logs no line.
    EXPECT_EQ(Parse(realm::ResultRecord(8009, 0)), 0);
    EXPECT_TRUE(Lines().empty()) << "nothing pending: nothing removed";
}

TEST_F(SocialFeatureMessagesTest, BondResultsAndRequestBoxes) {
    struct Case {
        uint16_t id;
        int32_t result;
        std::vector<std::u16string> lines;
    };
    // A pupil result of 0 logs two lines, and their order counts in the comparison. Result -11
    // picks ERROR_11, while -12 has no row. Release differs: 7 logs the ERROR_1 row, so its number
    // is not used as the row's suffix.
    const Case cases[] = {
        {8161, -12, {}},
        {8161, -11, {u"pupil 11"}},
        {8161, 0, {u"pupil ok", u"detail"}},
        {8161, 1, {}},
        {8165, -3, {u"master 3"}},
        {8169, 0, {}},
        {8169, 7, {u"release failed"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(realm::ResultRecord(c.id, c.result)), 0);
        EXPECT_EQ(Lines(), c.lines) << c.id << " " << c.result;
    }
    // The name holds format signs on purpose. It may only be an argument to "%s asks for a bond";
    // if the finished text were formatted again, its %s and %n would be acted on.
    EXPECT_EQ(Parse(realm::IdNameRecord(8162, 77, "Ann %s%n")), 0);
    EXPECT_EQ(Parse(realm::IdNameRecord(8166, 78, "Bob")), 0);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 2u);
    // Boxes are listed in the order they opened, so index 0 belongs to 8162 and index 1 to 8166.
    // The cast gives null for another box type, which the asserts catch before the fields are
    // read.
    auto* request = dynamic_cast<CBondListMsgBox*>(GetOpenMsgBoxes()[0]);
    auto* invite = dynamic_cast<CBondListMsgBox*>(GetOpenMsgBoxes()[1]);
    ASSERT_NE(request, nullptr);
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(request->requestKind, 0);
    EXPECT_EQ(request->characterId, 77u);
    EXPECT_EQ(request->text, u"Ann %s%n asks for a bond") << "the name is text, never a format";
    EXPECT_EQ(request->title, u"Bond");
    EXPECT_EQ(request->autoCloseMs, kRequestBoxMs);
    EXPECT_EQ(invite->requestKind, 1);
    EXPECT_EQ(invite->requesterName, u"Bob");
}

TEST_F(SocialFeatureMessagesTest, BingoCardMarksCompleteAndShownCells) {
    // Each row is 11 bytes with its line end, so 22 covers both. The first column is the cell
    // number and the last the required count: cell 5 needs 3, cell 6 needs 1.
    ASSERT_TRUE(CBingoContainer::Instance().LoadCells("5,a,b,,,,3\n6,c,d,,,,1\n", 22));
    BingoState& card = BingoState::Instance();
    // Cell 5 has 3 of 3 and is complete, cell 6 has 0 of 1 and is not, and 9 is not in the table.
    // The claimed byte 0x84 is negative as a signed byte, hence 0xFFFFFF84.
    EXPECT_EQ(Parse(realm::BingoCardRecord(9230, {5, 6, 9}, {3, 0, 8}, 0x84)), 0);
    EXPECT_EQ(card.cardNumbers[2], 9);
    EXPECT_EQ(card.progress[2], 8);
    EXPECT_EQ(card.complete[0], 1);
    EXPECT_EQ(card.complete[1], 0);
    EXPECT_EQ(card.complete[2], 0) << "a number the table lacks keeps its mark";
    EXPECT_EQ(card.shown[0], 1) << "complete at the first card after log-in: no press";
    EXPECT_EQ(card.shown[1], 0);
    EXPECT_EQ(card.claimedBits, 0xFFFFFF84u) << "the claimed byte is sign-extended";

    card.shown[0] = 0;
    // Progress 2 of 3 takes cell 5's mark away again, and 1 of 1 completes cell 6. Unlike 9230,
    // this record does not set the shown flag of a complete cell.
    EXPECT_EQ(Parse(realm::BingoCardRecord(9231, {5, 6}, {2, 1}, 9)), 0);
    EXPECT_EQ(card.complete[0], 0) << "complete follows the progress against the required count";
    EXPECT_EQ(card.complete[1], 1);
    EXPECT_EQ(card.shown[1], 0) << "an update leaves the shown flags to the window";
    EXPECT_EQ(card.claimedBits, 9u);

    EXPECT_EQ(Parse(realm::BingoCardRecord(9230, {5, 6}, {3}, 9)), 0);
    EXPECT_EQ(card.progress[1], 0) << "a short progress array reads as 0";
    EXPECT_EQ(card.complete[1], 0);
    EXPECT_EQ(card.shown[1], 0) << "an incomplete cell is marked not shown";

    // This text key keeps the minus sign, "ERR-2", unlike the block list and bond keys, which use
    // the bare number.
    EXPECT_EQ(Parse(realm::BingoRewardResultRecord(-2, 1)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"reward -2"}));
    EXPECT_EQ(card.claimedBits, 9u) << "a refused claim keeps the bits";
    EXPECT_EQ(Parse(realm::BingoRewardResultRecord(0, 1)), 0);
    EXPECT_EQ(card.claimedBits, 1u);
    // The record carries claimed bits 2, so a handler that applied it before checking the count
    // would show up as a changed value.
    EXPECT_EQ(Parse(realm::BingoCardRecord(9230, std::vector<uint32_t>(10, 1), {}, 2)), 0);
    EXPECT_EQ(card.claimedBits, 1u) << "ten numbers are over the layout: dropped";
    // The cell table is a singleton that neither SetUp nor TearDown touches, so the test that
    // loaded it also replaces it.
    CBingoContainer::Instance().LoadCells("", 0);
}

TEST_F(SocialFeatureMessagesTest, BoardOpensAndFiltersItsPosts) {
    // Post dates are written in local time, so the expected 00:00:05 holds only with the zone
    // fixed. tzset makes the C library take up the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::u16string delimiters = u",";
    const std::string words = "spam";
    GetBannedWordList().Load(delimiters.c_str(), reinterpret_cast<const uint8_t*>(words.data()), words.size());
    // A post carries its author's name but no id, so the match with the block list is by name.
    CBlockListMng::GetInstance().SetEntry(9, u"Mallory");

    BbsState& board = GetBbsState();
    board.page = 4;
    EXPECT_EQ(Parse(realm::ResultRecord(6900, 31)), 0);
    EXPECT_EQ(board.fee, 31) << "the posting fee";
    EXPECT_EQ(board.page, 1);

    // 2024-01-01 00:00:05 UTC was a Monday.
    const std::vector<realm::RealmBbsPost> posts = {
        {1704067205, "Ann", "Hello", "first %s post"},
        {0, "Mallory", "x", "y"},
        {0, "Bob", "buy spam", "cheap"},
    };
    // Mallory's post is skipped, which moves Bob's to index 1. Time 0 gives an empty date, and
    // Monday uses MISC_DAY_1. A banned word replaces the whole title, not just the word, and
    // leaves the body of the same post alone.
    EXPECT_EQ(Parse(realm::BbsPageRecord(0, posts)), 0);
    ASSERT_EQ(board.posts.size(), 2u) << "a blocked author's post is left out";
    EXPECT_EQ(board.posts[0].date, u"2024/01/01(Mon) 00:00:05");
    EXPECT_EQ(board.posts[0].body, u"first %s post");
    EXPECT_EQ(board.posts[1].date, u"");
    EXPECT_EQ(board.posts[1].title, u"(hidden)");
    EXPECT_EQ(board.posts[1].body, u"cheap");

    EXPECT_EQ(board.posts[0].name, u"Ann");
    // Starting away from page 1 tells the two outcomes apart: the refusal must leave 3 and the
    // success must set 1.
    board.page = 3;
    EXPECT_EQ(Parse(realm::ResultRecord(6911, -3)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"too short"}));
    EXPECT_EQ(board.page, 3);
    EXPECT_EQ(Parse(realm::ResultRecord(6911, 0)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"posted"}));
    EXPECT_EQ(board.page, 1) << "a successful post jumps to page 1";
    EXPECT_EQ(Parse(realm::ResultRecord(6911, -5)), 0);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(SocialFeatureMessagesTest, SearchesMarkTheMapOrSayNothingWasFound) {
    EXPECT_EQ(Parse(realm::MobSearchListRecord({})), 0);
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes()[0]->text, u"no monsters");
    CloseAllMsgBoxes();
    EXPECT_EQ(Parse(realm::MobSearchListRecord({7, 8})), 0);
    EXPECT_EQ(MobSearchIdList(), (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(Parse(realm::MobSearchListRecord(std::vector<uint32_t>(41, 1))), 0);
    EXPECT_EQ(MobSearchIdList().size(), 2u) << "41 ids are over the layout";

    EXPECT_EQ(Parse(realm::SearchCellsRecord(1688, {1, 2, 3}, {4, 5, 6})), 0);
    EXPECT_TRUE(GetOpenMsgBoxes().empty());
    EXPECT_EQ(GetMapSearchMarks().monsters, (std::vector<MapCell>{{1, 4}, {2, 5}, {3, 6}}));
    // Cells pair the two arrays by index, so {9, 9} with {1} yields the single cell (9, 1). The
    // result replaces the three earlier marks instead of adding to them.
    EXPECT_EQ(Parse(realm::SearchCellsRecord(1688, {9, 9}, {1})), 0);
    EXPECT_EQ(GetMapSearchMarks().monsters, (std::vector<MapCell>{{9, 1}})) << "an x without its y marks nothing";
    // An empty result does two things: it wipes the old marks and opens the message box.
    EXPECT_EQ(Parse(realm::SearchCellsRecord(1688, {}, {})), 0);
    EXPECT_TRUE(GetMapSearchMarks().monsters.empty());
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    EXPECT_EQ(GetOpenMsgBoxes()[0]->text, u"none found");
    CloseAllMsgBoxes();

    EXPECT_EQ(Parse(realm::SearchCellsRecord(1690, {4}, {2})), 0);
    EXPECT_EQ(GetMapSearchMarks().bosses, (std::vector<MapCell>{{4, 2}}));
    EXPECT_EQ(Parse(realm::SearchCellsRecord(1690, std::vector<uint8_t>(11, 1), std::vector<uint8_t>(11, 1))), 0);
    EXPECT_EQ(GetMapSearchMarks().bosses.size(), 1u) << "eleven cells are over the layout";
    // Boss marks are kept apart from the monster marks, and a 1691 result of 0 clears them.
    EXPECT_EQ(Parse(realm::ResultRecord(1691, 0)), 0);
    EXPECT_TRUE(GetMapSearchMarks().bosses.empty());
}

}  // namespace
