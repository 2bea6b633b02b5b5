// The monster stamp book on the real road: the realm's account flags and
// card (10002, 7100) fill the book from the sample "stamp.csv"; a new stamp
// (7105) opens it and presses the stamp and, when it completes its row, the
// row's mark; stamps outside the card are ignored, and the book stays shut
// while the server has it off.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/test_hand/test_hand.h"
#include "core/archive/data_archive.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/tests/field_archives.h"
#include "session/account_flags.h"
#include "session/tests/game_peer_connection.h"
#include "tools/archive_writer.h"
#include "tools/guide_samples.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/item_choice_records.h"
#include "windows/guide/collect_stamp_wnd.h"
#include "windows/guide/mini_map.h"

namespace {

using game_peer_test::PollUntil;

class StampBookRoadTest : public engine_test::EngineTest {
protected:
    StampBookRoadTest() : base_("stamp_road") {}

    void SetUp() override {
        LockManager::Create();
        tools::ArchiveWriter tables;
        const std::string stamps = tools::SampleStampTable();
        tables.Add("stamp.csv", std::string_view(stamps));
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 1, tables));
        tools::ArchiveWriter pictures;  // the stamps and the cards' 640 x 481 backgrounds
        tools::AddGuideSampleRecords(5, pictures);
        ASSERT_TRUE(field_test::WriteTestArchive(base_.root(), 5, pictures));
        hand_ = std::make_unique<test_hand::Hand>();
        RegisterMapWindows();
        const std::string texts = tools::GuideSampleTexts();
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        MonsterStampCards::Instance().Reset();
        ResetCollectStampPlacement();
        SetAccountFlags(0);
        connection_.Open();
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseCollectStampWnd();
        MonsterStampCards::Instance().Reset();
        SetAccountFlags(0);
        connection_.Close();
        GetTextTable().Clear();
        hand_.reset();
        CloseAllArchives();
        LockManager::Destroy();
    }
    void Send(const std::vector<uint8_t>& record) {
        ASSERT_TRUE(PollUntil([&] { return connection_.Peer().Send(record); }));
    }

    vyr_test::TempBaseDirectory base_;
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(StampBookRoadTest, ANewStampOpensTheBookAndCompletesItsRow) {
    // The book is off: a new stamp opens nothing.
    Send(realm::StampResultRecord(0, 1, 0));
    EXPECT_FALSE(PollUntil([] { return IsCollectStampWndOpen(); }));

    Send(realm::AccountFlagsRecord(kAccountFlagStampBook));
    // Special row: three stamps; row A whole; row B without its last stamp.
    Send(realm::StampCardRecord(0, {0x7, 0x3FF, 0x1FF}));
    MonsterStampCards& cards = MonsterStampCards::Instance();
    ASSERT_TRUE(PollUntil([&] { return cards.cards[0].rows[1].completePicture != 0; }));
    EXPECT_EQ(cards.cards[0].rows[1].completePicture, 200) << "row A complete";
    EXPECT_EQ(cards.cards[0].rows[2].completePicture, 0);
    EXPECT_EQ(cards.cards[0].rows[2].picture[8], 102);
    EXPECT_EQ(cards.cards[0].rows[2].picture[9], 0);
    EXPECT_EQ(cards.cards[0].rows[0].count, 8) << "card 1's special row has eight places";
    EXPECT_FALSE(IsCollectStampWndOpen()) << "the card's data opens nothing";

    // The last stamp of row B: the book opens, the stamp and row B are pressed.
    Send(realm::StampResultRecord(0, 2, 9));
    ASSERT_TRUE(PollUntil([] { return IsCollectStampWndOpen(); }));
    CCollectStampWnd& book = CCollectStampWnd::Instance();
    EXPECT_EQ(std::u16string(book.GetText()), u"Monster stamps");
    ASSERT_TRUE(book.HasBackground()) << "the card's picture, wider than one texture part";
    EXPECT_EQ(book.Stamp(2, 9).stampNumber, 102);
    EXPECT_NE(book.Stamp(2, 9).revealStart, 0u) << "the new stamp is pressed";
    EXPECT_FALSE(book.Stamp(2, 9).IsEnabled()) << "until its press ends";
    EXPECT_EQ(book.RowIcon(2).stampNumber, 200);
    EXPECT_NE(book.RowIcon(2).revealStart, 0u) << "row B completes";
    EXPECT_EQ(book.RowIcon(2).ToolTipText(), u"Card 1 row B");
    EXPECT_EQ(book.CardIcon().stampNumber, 0) << "the card is not complete";
    EXPECT_EQ(book.Stamp(3, 0).stampNumber, 0) << "row C not collected";
    EXPECT_EQ(book.Stamp(1, 4).itemId, 5108) << "the second value names the stamp's monster entry";
    // Card 1 shows eight special places, card 2 ten.
    EXPECT_TRUE(book.Stamp(0, 7).IsVisible());
    EXPECT_FALSE(book.Stamp(0, 8).IsVisible());
    hand_->Click(test_hand::TabOf(book.tabs, 1));
    EXPECT_EQ(book.ShownCard(), 1);
    EXPECT_TRUE(book.HasBackground()) << "the second card's picture";
    // The login and campaign cards' pictures come from the same pack.
    for (const char* file : {"EverydayLoginbg.tga", "harvest_bg.tga"}) {
        StampCardPicture picture;
        EXPECT_TRUE(picture.Load(file)) << file;
    }
    EXPECT_TRUE(book.Stamp(0, 9).IsVisible());
    EXPECT_EQ(book.Stamp(2, 9).stampNumber, 0) << "the second card has nothing yet";
    hand_->Click(test_hand::TabOf(book.tabs, 0));

    // Outside the card: row 11, and stamp 8 of card 1's special row.
    Send(realm::StampResultRecord(0, 11, 0));
    Send(realm::StampResultRecord(0, 0, 8));
    Send(realm::StampResultRecord(5, 1, 1));
    PollUntil([] { return false; });
    EXPECT_EQ(cards.cards[0].rows[0].picture[8], 0);
    EXPECT_EQ(cards.cards[0].rows[0].count, 8);
}

TEST(StampCsvTable, ValuesByCardAndKeyWithCommentsAndGaps) {
    const StampCsv table = StampCsv::Parse("# card,key,picture,second\r\n0,12,105,40001\r\n1,12,106\r\n0,12,999,1\r\n");
    EXPECT_EQ(table.Value(0, 12, 2), 105);
    EXPECT_EQ(table.Value(0, 12, 3), 40001) << "the first line of the key wins";
    EXPECT_EQ(table.Value(1, 12, 3), 0) << "a missing column reads 0";
    EXPECT_EQ(table.Value(1, 13, 2), 0) << "a missing key reads 0";
}

}  // namespace
