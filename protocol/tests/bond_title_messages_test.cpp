// Character action, bond and title records through the game receive table:
// values and wait motions on present characters, the own bond list by
// position, the bond count line, and the title tables and shown titles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/own_bond_list.h"
#include "chara/player.h"
#include "data/title_tables.h"
#include "data/motion_tables.h"
#include "game/emotion_manager.h"
#include "protocol/tests/game_message_fixture.h"
#include "tools/realm/chara_action_records.h"
#include "windows/status/chara_titles.h"

namespace {

using protocol_test::kOwnId;

// The own bond list and the title records outlive a test, so they are reset before and after it.
// The base class sets up first and tears down last, around everything done here.
class BondTitleMessagesTest : public protocol_test::GameMessageTest {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        UseTexts(
            "GAME_BOND_BONDNUM_ADD,\"bond grew\"\nGAME_ACTCMD_DEFAULT,\"back to default\"\n"
            "GAME_ACTCMD_CHANGE,\"wait motion changed\"\n");
        ResetOwnBondList();
        ResetCharaTitleRecords();
        realm::EnteringCharacter chara;
        // 700 is also the id that marks the own entry in the bond list records below.
        chara.characterId = 700;
        me_ = EnterOwnPlayer(chara);
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use me_ without
        // checking it again.
        ASSERT_NE(me_, nullptr);
    }
    void TearDown() override {
        ResetOwnBondList();
        ResetCharaTitleRecords();
        GameMessageTestOn::TearDown();
    }
    CMyPlayerChara* me_ = nullptr;
};

TEST_F(BondTitleMessagesTest, ValuesOnPresentCharactersOnly) {
    EXPECT_EQ(Parse(realm::CharaValuesRecord(kOwnId, 11, 12)), 0);
    // No character with the id kOwnId + 5 has entered: the record still returns 0, and its 13 and
    // 14 must not land on the own player.
    EXPECT_EQ(Parse(realm::CharaValuesRecord(kOwnId + 5, 13, 14)), 0);
    EXPECT_EQ(me_->GetBattleInfo().serverValueA, 11u);
    EXPECT_EQ(me_->GetBattleInfo().serverValueB, 12u);
    // An emotion the emotion manager does not know changes nothing.
    EXPECT_EQ(Parse(realm::EmotionRecord(kOwnId, 123456)), 0);
    EXPECT_EQ(me_->GetBattleInfo().emotion, -1);
}

TEST_F(BondTitleMessagesTest, WaitMotionCommandsOfTheTable) {
    // The container is a singleton that outlives the test, so the flag keeps a repeated run in the
    // same process from loading the rows twice.
    static bool loaded = false;
    if (!loaded) {
        const std::string rows = "5,1,1,1,1,Stand,0,0,stand,st\r\n8,1,1,1,1,Lean,0,0,lean,le\r\n";
        ASSERT_TRUE(CWaitMotionContainer::Instance().Load(rows.data(), rows.size()));
        loaded = true;
    }
    int32_t refreshes = 0;
    // The hook captures the local counter by reference, so it has to be cleared before the test
    // returns; a later call would write to a dead variable.
    GetEmotionHooks().refreshIcons = [&] { ++refreshes; };
    // Command 10000 + n picks row n of the table: 10001 gives the second row with id 8, and 10000
    // the first with id 5, which has its own chat line as the default. 10099 and -1 match no row,
    // so they change no motion, refresh no icons and print nothing.
    EXPECT_EQ(Parse(realm::ActionCommandRecord(kOwnId, 10001)), 0);
    EXPECT_EQ(me_->GetBattleInfo().waitMotion, 8);
    EXPECT_EQ(Parse(realm::ActionCommandRecord(kOwnId, 10000)), 0);
    EXPECT_EQ(me_->GetBattleInfo().waitMotion, 5);
    EXPECT_EQ(Parse(realm::ActionCommandRecord(kOwnId, 10099)), 0) << "not in the table";
    EXPECT_EQ(Parse(realm::ActionCommandRecord(kOwnId, -1)), 0);
    EXPECT_EQ(me_->GetBattleInfo().waitMotion, 5);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"wait motion changed", u"back to default"}));
    GetEmotionHooks().refreshIcons = nullptr;
}

TEST_F(BondTitleMessagesTest, TheBondListByPosition) {
    const OwnBondList& bond = GetOwnBondList();
    EXPECT_EQ(Parse(realm::BondListRecord(300, "Ada", 0, 1, 2)), 0);
    EXPECT_EQ(Parse(realm::BondListRecord(301, "Bo", 1, 3, 4)), 0);
    // Position 3 lies past the two entries so far, so the list is stretched to four, with no
    // record sent for place 2. The own position is kept counted from one: 3 + 1 = 4.
    EXPECT_EQ(Parse(realm::BondListRecord(700, "Rowan", 3, 5, 6)), 0);
    ASSERT_EQ(bond.entries.size(), 4u);
    EXPECT_EQ(bond.entries[1].name, u"Bo");
    EXPECT_EQ(bond.entries[3].valueA, 5u);
    EXPECT_EQ(bond.ownPosition, 4);
    EXPECT_EQ(bond.count, 3) << "the count rises to the own position";

    // Position -1 removes the entry with the given character id: 300 leaves place 0 and 301 moves
    // into it.
    EXPECT_EQ(Parse(realm::BondListRecord(300, "", -1, 0, 0)), 0);
    ASSERT_EQ(bond.entries.size(), 3u) << "a middle entry moves the later ones down";
    EXPECT_EQ(bond.entries[0].charaId, 301u);
    EXPECT_EQ(Parse(realm::BondListRecord(700, "", -1, 0, 0)), 0);
    EXPECT_EQ(bond.entries.size(), 3u);
    EXPECT_EQ(bond.entries[0].charaId, 0u) << "the own entry clears the first place";
    // -3 is negative too, but it neither adds an entry nor removes one.
    EXPECT_EQ(Parse(realm::BondListRecord(302, "Cy", -3, 0, 0)), 0);
    EXPECT_EQ(bond.entries.size(), 3u);
}

TEST_F(BondTitleMessagesTest, TheBondCountLineOnlyWhenItGrows) {
    // The new count is compared with the stored one: the rise to 2 prints the line, the fall from
    // 2 to 1 does not. Both records are stored either way, which leaves count 1 and value 101.
    EXPECT_EQ(Parse(realm::BondCountRecord(9, 100, 2)), 0);
    EXPECT_EQ(Parse(realm::BondCountRecord(9, 101, 1)), 0);
    EXPECT_EQ(ChatTexts(), std::vector<std::u16string>{u"bond grew"});
    EXPECT_EQ(GetOwnBondList().count, 1);
    EXPECT_EQ(GetOwnBondList().bondValue, 101u);
}

TEST_F(BondTitleMessagesTest, TitleWordsGrowAndShownTitlesFollow) {
    // 9547 is range 1: words 3 and 10 (a short new list gives 0); 9546 range 2,
    // where a word index past 999 is dropped.
    EXPECT_EQ(Parse(realm::TitleTableRecord(9547, {3, 10}, {30, 100}, {31})), 0);
    EXPECT_EQ(Parse(realm::TitleTableRecord(9546, {2, 70000}, {20, 1}, {21, 1})), 0);
    const CCharaTitleMng& titles = CCharaTitleMng::Instance();
    // Word index 10 stretches the list to 11 words. OwnedBits and NewBits count the ranges from
    // zero, so range 1 is read with 0.
    ASSERT_EQ(titles.OwnedBits(0).size(), 11u);
    EXPECT_EQ(titles.OwnedBits(0)[3], 30u);
    EXPECT_EQ(titles.NewBits(0)[3], 31u);
    EXPECT_EQ(titles.NewBits(0)[10], 0u) << "a short list gives 0";
    EXPECT_EQ(titles.OwnedBits(1).size(), 3u) << "a word index past 999 is dropped";
    // In this range a title id is 100001 + word * 64 + bit, so bit 2 of word 2 is 100131. The new
    // word 21 has bits 0, 2 and 4, which makes 100129 new although bit 0 is clear in the owned
    // word 20.
    EXPECT_TRUE(titles.IsOwned(100001 + 2 * 64 + 2)) << "20 = bits 2 and 4 of range 2's word 2";
    EXPECT_TRUE(titles.IsNew(100001 + 2 * 64 + 0));

    EXPECT_EQ(Parse(realm::TitleSetRecord(1, {4, 5, 6, 7})), 0);
    EXPECT_EQ(me_->GetBattleInfo().titles[0], 0u) << "a refused set changes nothing";
    // With a result of 0 the four ids are taken, and the fourth, 7, also becomes the titleId of
    // the own player's entry values.
    EXPECT_EQ(Parse(realm::TitleSetRecord(0, {4, 5, 6, 7})), 0);
    EXPECT_EQ(me_->GetBattleInfo().titles, (std::array<uint32_t, 4>{4, 5, 6, 7}));
    EXPECT_EQ(GetMyPlayerEntryValues().titleId, 7);
    // This record covers the first three titles: 8 is followed by zeros for the values not sent,
    // and the fourth keeps the 7 of the set above.
    EXPECT_EQ(Parse(realm::PlayerTitlesRecord(kOwnId, {8})), 0);
    EXPECT_EQ(me_->GetBattleInfo().titles, (std::array<uint32_t, 4>{8, 0, 0, 7}));

    // 9545: range 2's owned and new words, then range 1's, replacing both.
    EXPECT_EQ(Parse(realm::TitleFlagsRecord({1, 2, 3}, {4}, {5}, {})), 0);
    EXPECT_EQ(titles.OwnedBits(1), (std::vector<uint64_t>{1, 2, 3}));
    // The new words are brought to the length of the owned ones: {4} becomes three words, and an
    // empty list beside one owned word becomes a single 0.
    EXPECT_EQ(titles.NewBits(1), (std::vector<uint64_t>{4, 0, 0}));
    EXPECT_EQ(titles.OwnedBits(0), std::vector<uint64_t>{5});
    EXPECT_EQ(titles.NewBits(0), std::vector<uint64_t>{0});
    EXPECT_EQ(Parse(realm::TitleFlagsRecord({1, 2, 3, 4}, {}, {}, {})), 0) << "four range-2 words: dropped";
    EXPECT_EQ(titles.OwnedBits(1), (std::vector<uint64_t>{1, 2, 3}));
}

// The title over a player is composed of its parts: the left part's name
// (the title table's name column, not its category), the connector's
// composing text and the right part's name; the own player's comes with
// the answer to its own set, another player's with its shown titles.
TEST_F(BondTitleMessagesTest, ShownTitlesComposeTheTitleOverThePlayer) {
    CCharaTitleContainer& table = CCharaTitleContainer::Instance();
    // The table is a singleton, so it is emptied here and again at the end; otherwise these rows
    // would still be there for later tests.
    table = CCharaTitleContainer{};
    constexpr char kRows[] = "41,0,Deeds,0,Brave,0,0,0\n43,0,Places,0,North,0,0,0\n";
    // The second column is the composing text and keeps its outer spaces, which separate the
    // parts: "Brave" + " of the " + "North".
    constexpr char kConnectors[] = "42, of the ,of the\n";
    // sizeof counts the terminating zero of the array, so one is taken off to pass just the text.
    ASSERT_TRUE(table.LoadTitles(kRows, sizeof kRows - 1));
    ASSERT_TRUE(table.LoadConnectors(kConnectors, sizeof kConnectors - 1));

    EXPECT_EQ(Parse(realm::TitleSetRecord(0, {41, 42, 43, 41})), 0);
    EXPECT_EQ(me_->GetTitleText(), u"Brave of the North");
    EXPECT_EQ(me_->GetBattleInfo().titles, (std::array<uint32_t, 4>{41, 42, 43, 41}));

    // The other player has to be present before its titles arrive. Its ids come in the order 43,
    // 42, 41, so the parts of the composed title are swapped.
    CPlayer* other = AddOtherPlayer(protocol_test::kOtherId);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Parse(realm::PlayerTitlesRecord(protocol_test::kOtherId, {43, 42, 41})), 0);
    EXPECT_EQ(other->GetTitleText(), u"North of the Brave");
    EXPECT_EQ(other->GetBattleInfo().titles[1], 42u);
    EXPECT_EQ(Parse(realm::PlayerTitlesRecord(protocol_test::kOtherId, {0, 42, 99})), 0);
    EXPECT_EQ(other->GetTitleText(), u" of the ") << "ids the tables do not know add nothing";
    table = CCharaTitleContainer{};
}

}  // namespace
