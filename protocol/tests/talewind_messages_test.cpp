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
#include "windows/minigame/another_world.h"

namespace {

using message_test::Lines;
using message_test::Parse;

using realm::ScalarRecord;

constexpr char kTalewindTexts[] =
    "GAME_ANOTHERTALEWINDWND_CHANGE_ERR0,\"changed (%d)\"\n"
    "GAME_ANOTHERTALEWINDWND_CHANGE_ERR-1,\"change failed\"\n"
    "GAME_ANOTHERTALEWINDWND_MAKE_ERR0,\"made %s (%d)\"\n"
    "GAME_ANOTHERTALEWINDWND_MAKE_ERR-1,\"make failed\"\n"
    "GAME_ANOTHERTALEWINDWND_MAKE_ERR-4,\"make -4\"\n"
    "GAME_ANOTHERTALEWINDWND_UPDATE_ERR3,\"update %d\"\n"
    "GAME_ANOTHERTALEWINDWND_REMOVE_ERR-1,\"remove -1\"\n"
    "GAME_ANOTHERTALEWINDWND_PIECE_ERR0,\"piece set\"\n"
    "GAME_ANOTHERDISTRIBUTEWND_RESULT_ERR0,\"distributed\"\n"
    "GAME_ANOTHERDISTRIBUTEWND_RESULT_ERR-2,\"distribute %d\"\n";

class TalewindMessagesTest : public game_test::LogFixture {
protected:
    void SetUp() override {
        game_test::LoadTexts(kTalewindTexts);
        const std::string pages = "2,Dawn page,0,1\n2,Dusk page,0,2\n";
        ASSERT_TRUE(CAnotherPageContainer::Instance().Load(pages.data(), pages.size()));
        InitGameTasks();
        realm::EnteringCharacter own;
        ASSERT_EQ(Parse(realm::GamePeer::MyCharacterInfoRecord(own)), 0);
        own_ = CCharaMngForCli::Get()->GetMyPlayerChara();
        ASSERT_NE(own_, nullptr);
        ResetAnotherWorld();
        ClearChatLogLines();
    }
    void TearDown() override {
        ReleaseMyPlayer();
        KillRootTask();
        ResetAnotherWorld();
        CAnotherPageContainer::Instance().Load("", 0);
        GetTextTable().Clear();
    }
    CMyPlayerChara* own_ = nullptr;
};

TEST_F(TalewindMessagesTest, PageChangeAndRemovalSwitchTheActivePage) {
    EXPECT_EQ(Parse(ScalarRecord(9120, {{1, 2}, {2, 5}})), 0);
    EXPECT_EQ(own_->GetInUseMode(), 2);
    EXPECT_EQ(own_->GetServerValue(), 5);

    GetTalewindBook().requestPending = true;
    EXPECT_EQ(Parse(ScalarRecord(9131, {{1, 0}, {2, 7}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"changed (0)"}));
    EXPECT_EQ(own_->GetServerValue(), 7);
    EXPECT_EQ(GetTalewindBook().activePage, 7);
    EXPECT_FALSE(GetTalewindBook().requestPending);

    GetTalewindBook().requestPending = true;
    EXPECT_EQ(Parse(ScalarRecord(9133, {{1, 0xFF}, {2, 0}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"remove -1"}));
    EXPECT_EQ(own_->GetServerValue(), 7) << "a failed removal keeps the page";
    EXPECT_FALSE(GetTalewindBook().requestPending) << "every answer clears the pending request";
    EXPECT_EQ(Parse(ScalarRecord(9133, {{1, 0}, {2, 0}})), 0);
    EXPECT_EQ(own_->GetServerValue(), -1);
    EXPECT_EQ(GetTalewindBook().activePage, -1);

    EXPECT_EQ(Parse(ScalarRecord(9134, {{4, 424242}, {2, 3}})), 0);  // an unknown player: nothing
    EXPECT_EQ(Parse(ScalarRecord(9134, {{4, own_->GetObjectId()}, {2, 3}})), 0);
    EXPECT_EQ(own_->GetServerValue(), 3);
}

TEST_F(TalewindMessagesTest, MakeResultNamesThePageOrFallsBack) {
    realm::TalewindUpdate update;
    update.pageIds = {2, 9};
    update.values = {10, 20};
    update.flags = {1, 0};
    update.pageCount = 2;
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    Lines();
    struct Case {
        uint8_t result;
        uint16_t page;
        uint8_t variant;
        std::u16string line;
    };
    const Case cases[] = {
        {0, 2, 2, u"made Dusk page (2)"},
        {0, 9, 1, u"make failed"},  // a page without a name
        {0xFC, 2, 1, u"make -4"},
        {0xFB, 2, 1, u"make failed"},  // a result without a text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(ScalarRecord(9129, {{1, c.result}, {2, c.page}, {1, c.variant}})), 0);
        EXPECT_EQ(Lines(), (std::vector<std::u16string>{c.line})) << int{c.result} << " " << c.page;
    }
    EXPECT_TRUE(GetTalewindBook().FindPage(2)->made);
    EXPECT_TRUE(GetTalewindBook().FindPage(9)->made);

    EXPECT_EQ(Parse(ScalarRecord(9127, {{1, 0}, {2, 9}, {8, 99}})), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"piece set"}));
    EXPECT_EQ(GetTalewindBook().FindPage(9)->value, 99u);
}

TEST_F(TalewindMessagesTest, BookUpdateOpensTheBookOnceAndResetsOnError) {
    realm::TalewindUpdate update;
    update.result = 3;
    update.pageIds = {2};
    update.values = {1};
    update.flags = {1};
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"update 3"}));
    EXPECT_FALSE(GetAnotherTalewindWnd().open) << "an error leaves the windows closed";
    EXPECT_TRUE(GetTalewindBook().pages.empty());

    update.result = 0;
    update.pageCount = 2;
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    TalewindBook& book = GetTalewindBook();
    ASSERT_EQ(book.pages.size(), 1u);
    EXPECT_EQ(book.pages[0].further[5], 1u);
    EXPECT_EQ(book.displayText, u"Dawn page");
    EXPECT_TRUE(GetAnotherTalewindWnd().open);
    EXPECT_EQ(GetAnotherTalewindWnd().layout, "AnotherTalewindWin");
    EXPECT_TRUE(book.shownOnce);

    book.skipRefresh = true;
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_FALSE(book.skipRefresh);
    EXPECT_EQ(GetAnotherTalewindWnd().refreshes, 0) << "a skipped refresh only clears its flag";
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_EQ(GetAnotherTalewindWnd().refreshes, 1);

    update.pageIds.assign(8, 1);
    EXPECT_EQ(Parse(realm::TalewindBookUpdateRecord(update)), 0);
    EXPECT_EQ(book.pages.size(), 1u) << "eight pages are over the layout";
}

TEST_F(TalewindMessagesTest, DistributionAndSkillList) {
    GetAnotherDistributeWnd().open = true;
    TalewindPoints() = 50;
    EXPECT_EQ(Parse(realm::TalewindDistributeResultRecord(0xFE, {1}, {5}, 10)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"distribute -2"}));
    EXPECT_EQ(TalewindPoints(), 50u);
    EXPECT_TRUE(GetAnotherDistributeWnd().open);
    EXPECT_EQ(Parse(realm::TalewindDistributeResultRecord(0, {1, 2}, {5, 6}, 10)), 0);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"distributed"}));
    EXPECT_EQ(TalewindPoints(), 10u);
    EXPECT_FALSE(GetAnotherDistributeWnd().open);
    EXPECT_EQ(GetTalewindBook().distributed.size(), 2u);

    EXPECT_EQ(Parse(realm::TalewindSkillListRecord({301, 302}, {3, 4})), 0);
    const LearnedSkillTable& skills = own_->GetSkillList();
    EXPECT_EQ(skills.ids[8][1], 302);
    EXPECT_EQ(skills.levels[8][1], 4);
    EXPECT_EQ(Parse(realm::TalewindSkillListRecord(std::vector<uint16_t>(7, 1), {1})), 0);
    EXPECT_EQ(skills.ids[8][0], 301) << "seven skills are over the layout: dropped";
}

}  // namespace
