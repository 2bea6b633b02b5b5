// Another-world book records through the game receive table: the book, the
// points, the own player's active page and the lines the answers log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player.h"
#include "chara/my_player_entry.h"
#include "core/task/task.h"
#include "data/another_tables.h"
#include "game/tests/game_fixture.h"
#include "protocol/talewind.h"
#include "protocol/tests/game_message_helpers.h"
#include "session/game_dispatch.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/record_lists.h"
#include "tools/realm/status_feature_records.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_talewind_wnd.h"
#include "windows/minigame/another_world.h"

namespace {

using message_test::Lines;
using message_test::Parse;

using realm::ScalarRecord;

// Each key ends in the signed result of the answer, and the %d and %s fields are filled from the
// answer. Only some results have a key, so that the tests can also reach an answer without a text
// of its own.
constexpr char kTalewindTexts[] =
    "GAME_ANOTHERTALEWINDWND_CHANGE_ERR0,\"changed (%d)\"\n"
    "GAME_ANOTHERTALEWINDWND_CHANGE_ERR-1,\"change failed\"\n"
    "GAME_ANOTHERTALEWINDWND_MAKE_ERR0,\"made %s (%d)\"\n"
    "GAME_ANOTHERTALEWINDWND_MAKE_ERR-1,\"make failed\"\n"
    "GAME_ANOTHERTALEWINDWND_MAKE_ERR-4,\"make -4\"\n"
    "GAME_ANOTHERTALEWINDWND_UPDATE_ERR3,\"update %d\"\n"
    "GAME_ANOTHERTALEWINDWND_REMOVE_ERR-1,\"remove -1\"\n"
    "GAME_ANOTHERTALEWINDWND_PIECE_ERR0,\"piece set\"\n"
    "GAME_ANOTHERTALEWINDWND_PIECE_ERR2,\"piece %d\"\n"
    "GAME_ANOTHERDISTRIBUTEWND_RESULT_ERR0,\"distributed\"\n"
    "GAME_ANOTHERDISTRIBUTEWND_RESULT_ERR-2,\"distribute %d\"\n";

class TalewindMessagesTest : public game_test::LogFixture {
protected:
    // The order matters: texts and page rows must be in place before records are parsed, and the
    // own player is created by parsing its character record, not by hand. The book and the chat
    // log are cleared last, so that nothing left from entering the game shows up in a test.
    void SetUp() override {
        game_test::LoadTexts(kTalewindTexts);
        // Entry 2 (level 1 and 2, skill 301 from level 2), entry 9 without rows.
        const std::string pages =
            "2,Dawn page,0,1,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,301,1\n"
            "2,Dusk page,0,2,5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,900,0,301,3,302,2\n";
        ASSERT_TRUE(CAnotherPageContainer::Instance().Load(pages.data(), pages.size()));
        InitGameTasks();
        realm::EnteringCharacter own;
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(own)), 0);
        own_ = CCharaMngForCli::Get()->GetMyPlayerChara();
        ASSERT_NE(own_, nullptr);
        ResetAnotherWorld();
        ClearChatLogLines();
    }
    // The book, the page table and the text table are process-wide, so each is emptied here;
    // otherwise the rows of entry 2 and these texts would still be loaded for the next test.
    // Loading an empty buffer is what clears the page table.
    void TearDown() override {
        ReleaseMyPlayer();
        KillRootTask();
        ResetAnotherWorld();
        CAnotherPageContainer::Instance().Load("", 0);
        GetTextTable().Clear();
    }
    // Borrowed from the character manager: it is valid from the end of SetUp until ReleaseMyPlayer
    // in TearDown, and must not be deleted here.
    CMyPlayerChara* own_ = nullptr;
};

TEST_F(TalewindMessagesTest, PageChangeAndRemovalSwitchTheActivePage) {
    // Each pair is a field's width in bytes and its value, so this record holds a one-byte mode 2
    // and a two-byte entry 5.
    EXPECT_EQ(Parse(ScalarRecord(9120, {{1, 2}, {2, 5}})), 0);
    EXPECT_EQ(own_->GetInUseMode(), 2);
    EXPECT_EQ(own_->GetServerValue(), 5);

    AnotherTalewindBook& book = GetAnotherTalewindBook();
    realm::TalewindUpdate update;
    // The first id is the equipped entry and the rest fill the slots in order: 5 is equipped,
    // slots[0] holds 2 and slots[1] holds 7.
    update.entryIds = {5, 2, 7};
    update.levels = {1, 1, 1};
    update.pieceMasks = {0, 0, 0};
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    book.SelectSlot(0, 1, 0);  // shows entry 2
    book.requestPending = 1;
    // Result 0 with entry 2. The answer has to move three things together: the player's own value
    // from 5 to 2, the book's equipped entry, and the mark of the slot that holds it.
    EXPECT_EQ(Parse(ScalarRecord(9131, {{1, 0}, {2, 2}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"changed (0)"}));
    EXPECT_EQ(own_->GetServerValue(), 2);
    EXPECT_EQ(book.equipped.id, 2) << "the shown entry is equipped";
    EXPECT_EQ(book.equippedId, 2);
    EXPECT_EQ(book.slots[0].mark, 2);
    EXPECT_EQ(book.requestPending, 0);

    book.requestPending = 1;
    // The result byte is read as signed: 0xFF is -1, which selects the key ending in ERR-1.
    EXPECT_EQ(Parse(ScalarRecord(9133, {{1, 0xFF}, {2, 0}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"remove -1"}));
    EXPECT_EQ(own_->GetServerValue(), 2) << "a failed removal keeps the entry";
    EXPECT_EQ(book.requestPending, 0) << "every answer clears the pending request";
    EXPECT_EQ(book.equipped.id, 2);
    // A removal while the book is closed changes only the data.
    EXPECT_EQ(Parse(ScalarRecord(9133, {{1, 0}, {2, 0}})), 0);
    // The record carries entry 0, yet the player's value and the book's ids go to -1, which stands
    // for no entry.
    EXPECT_EQ(own_->GetServerValue(), -1);
    EXPECT_EQ(book.equipped.id, -1);
    EXPECT_EQ(book.equippedId, -1) << "the book names no equipped entry";
    EXPECT_FALSE(IsAnotherTalewindWndOpen());

    EXPECT_EQ(Parse(ScalarRecord(9134, {{4, 424242}, {2, 3}})), 0);  // an unknown player: nothing
    // This record starts with a four-byte object id, and the entry goes to the player with that
    // id; here that is the own player, whose value goes from -1 to 3.
    EXPECT_EQ(Parse(ScalarRecord(9134, {{4, own_->GetObjectId()}, {2, 3}})), 0);
    EXPECT_EQ(own_->GetServerValue(), 3);
}

TEST_F(TalewindMessagesTest, MakeAndPieceAnswersUpdateTheEntryAndLogTheirText) {
    realm::TalewindUpdate update;
    // Entry 9, which has no row, takes the equipped place, so that entry 2 lands in slots[0],
    // where the checks below look for it.
    update.entryIds = {9, 2};
    update.levels = {1, 1};
    update.pieceMasks = {0, 0};
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    // Reading the lines also takes them out, so this drops whatever the book record logged before
    // the cases start.
    Lines();
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    struct Case {
        uint8_t result;
        uint16_t entry;
        uint8_t level;
        std::u16string line;
    };
    // The first case takes its name from the row of entry 2 at level 2, "Dusk page". 0xFC is -4
    // and has its own key; 0xFB is -5 and has none, so the text of -1 stands in. A result of 0 for
    // an entry without a row is reported as a failure too.
    const Case cases[] = {
        {0, 2, 2, u"made Dusk page (2)"},
        {0, 9, 1, u"make failed"},  // an entry without a row
        {0xFC, 2, 1, u"make -4"},
        {0xFB, 2, 1, u"make failed"},  // a result without a text
    };
    for (const Case& c : cases) {
        book.requestPending = 1;
        EXPECT_EQ(Parse(ScalarRecord(9129, {{1, c.result}, {2, c.entry}, {1, c.level}})), 0);
        EXPECT_EQ(Lines(), (std::vector<std::u16string>{c.line})) << int{c.result} << " " << c.entry;
        EXPECT_EQ(book.requestPending, 0);
    }
    // The first case raised the slot to level 2. The refused cases after it name level 1, so a
    // level still at 2 shows that they wrote nothing back.
    EXPECT_EQ(book.slots[0].level, 2);
    EXPECT_EQ(book.slots[0].skills[1].id, 302) << "the made level's skills";
    EXPECT_EQ(book.slots[0].mark, 1);

    // The answer holds a result, the entry and an eight-byte piece mask. With result 2 the mask
    // must be ignored, although it has bits set.
    EXPECT_EQ(Parse(ScalarRecord(9127, {{1, 2}, {2, 2}, {8, 0xFF}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"piece 2"}));
    EXPECT_EQ(book.slots[0].pieceCounts[3], 0) << "a refused piece changes nothing";
    EXPECT_EQ(Parse(ScalarRecord(9127, {{1, 0}, {2, 2}, {8, 0xFF}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"piece set"}));
    // Counts go by bit position across the bytes of the mask: 0xFF sets bit 3 in one byte, which
    // gives 1, while 0x0101010101 in the next test sets bit 0 in five bytes, which gives 5.
    EXPECT_EQ(book.slots[0].pieceCounts[3], 1);
}

TEST_F(TalewindMessagesTest, APageAnswerOpensTheBookOnceAndAnErrorResetsIt) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    realm::TalewindUpdate update;
    update.result = 3;
    update.entryIds = {2};
    update.levels = {1};
    update.pieceMasks = {1};
    book.experiencePool = 40;
    book.page = 2;
    book.requestPending = 1;
    // The record carries a valid entry besides result 3, but none of it is taken: the book goes
    // back to page 1 and the pending request ends.
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"update 3"}));
    EXPECT_EQ(book.openedOnce, 0) << "an error opens nothing";
    EXPECT_EQ(book.page, 1) << "the book is reset";
    EXPECT_EQ(book.experiencePool, 40) << "but keeps its pool";
    EXPECT_EQ(book.requestPending, 0);

    update.result = 0;
    update.tab = 1;
    update.page = 2;
    update.pageCount = 2;
    // Larger than the book may hold, so the stored pool is cut to kPoolMax.
    update.pool = 600'000'000'000;
    // The same entry stands in both places with different levels, so the equipped level 2 proves
    // that the first element was used. Skill 302 exists only in the level 2 row.
    update.entryIds = {2, 2};
    update.levels = {2, 1};
    update.pieceMasks = {0x0101010101, 0};
    update.skillExp[0] = {7, 0};
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_EQ(book.tab, 1);
    EXPECT_EQ(book.page, 2);
    EXPECT_EQ(book.pageCount, 2);
    EXPECT_EQ(book.experiencePool, AnotherTalewindBook::kPoolMax);
    EXPECT_EQ(book.equipped.level, 2);
    EXPECT_EQ(book.equipped.pieceCounts[0], 5);
    EXPECT_EQ(book.equipped.skills[0].experience, 7u);
    EXPECT_EQ(book.equipped.skills[1].id, 302);
    EXPECT_EQ(book.openedOnce, 1);

    book.openedOnce = 0;
    // The quiet flag serves one answer: the first record clears it and leaves openedOnce at 0, and
    // the same record sent again opens the book.
    book.quietAnswer = 1;
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_EQ(book.quietAnswer, 0);
    EXPECT_EQ(book.openedOnce, 0) << "a quiet answer only updates the data";
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_EQ(book.openedOnce, 1);

    // The record would set tab 1, so a tab still at 9 shows that it was dropped before any field
    // was copied.
    book.tab = 9;
    update.entryIds.assign(8, 1);
    update.levels.assign(8, 1);
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_EQ(book.tab, 9) << "eight entries are over the layout: not handled";
}

TEST_F(TalewindMessagesTest, DistributionAndSkillList) {
    AnotherTalewindBook& book = GetAnotherTalewindBook();
    book.experiencePool = 50;
    book.requestPending = 1;
    // 0xFE is -2. The record also brings a pool of 10, which must not replace the 50 while the
    // result is a failure.
    EXPECT_EQ(Parse(realm::TalewindDistributeResultRecord(0xFE, {1}, {5}, 10)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"distribute -2"}));
    EXPECT_EQ(book.experiencePool, 50);
    EXPECT_EQ(Parse(realm::TalewindDistributeResultRecord(0, {1, 2}, {5, 6}, 10)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"distributed"}));
    EXPECT_EQ(book.experiencePool, 10);
    EXPECT_EQ(book.requestPending, 1) << "the distribution answer leaves the book's request alone";

    // Ids and levels are matched by index and land in row 8 of the learned skills, so 302 gets
    // level 4.
    EXPECT_EQ(Parse(realm::TalewindSkillListRecord({301, 302}, {3, 4})), 0);
    const LearnedSkillTable& skills = own_->GetSkillList();
    EXPECT_EQ(skills.ids[8][1], 302);
    EXPECT_EQ(skills.levels[8][1], 4);
    EXPECT_EQ(Parse(realm::TalewindSkillListRecord(std::vector<uint16_t>(7, 1), {1})), 0);
    EXPECT_EQ(skills.ids[8][0], 301) << "seven skills are over the layout: dropped";
}

}  // namespace
