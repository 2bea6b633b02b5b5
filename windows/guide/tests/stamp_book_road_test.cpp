// The monster stamp book on the real road: the realm's account flags and
// card (10002, 7100) fill the book from the sample "stamp.csv"; a new stamp
// (7105) opens it and presses the stamp and, when it completes its row, the
// row's mark; stamps outside the card are ignored, and the book stays shut
// while the server has it off.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/archive/data_archive.h"
#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "core/thread/lock_manager.h"
#include "data/monster_npc_tables.h"
#include "engine3d/tests/engine_fixture.h"
#include "field/map_change_request.h"
#include "platform/os/clock.h"
#include "field/tests/field_archives.h"
#include "session/account_flags.h"
#include "session/tests/game_peer_connection.h"
#include "tools/archive_writer.h"
#include "tools/guide_samples.h"
#include "tools/realm/field_state_records.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/item_choice_records.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/window_actions.h"
#include "ui/toolkit/ui_command_list.h"
#include "windows/guide/collect_stamp_wnd.h"
#include "windows/guide/mini_map.h"
#include "windows/guide/monster_guide.h"
#include "windows/guide/stamp_cards.h"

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
        CloseEveryDayStampWnd();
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

// A right click on a stamp asks the monster guide for the stamp's entry
// (open request 2 with its second value), whether or not it is collected;
// a special stamp not collected yet (a secret) asks nothing.
TEST_F(StampBookRoadTest, ARightClickOnAStampOpensTheGuideOnItsEntry) {
    std::vector<MonsterGuideSearch> asked;
    RegisterWindowAction("CloseMonsterGuideWnd", [] {});
    RegisterWindowAction("OpenMonsterGuideWnd", [&asked] { asked.push_back(GetMonsterGuideSearch()); });
    Send(realm::AccountFlagsRecord(kAccountFlagStampBook));
    Send(realm::StampCardRecord(0, {0x7, 0x3FF}));
    MonsterStampCards& cards = MonsterStampCards::Instance();
    ASSERT_TRUE(PollUntil([&] { return cards.cards[0].rows[1].completePicture != 0; }));
    OpenCollectStampWnd();
    ASSERT_TRUE(IsCollectStampWndOpen());
    CCollectStampWnd& book = CCollectStampWnd::Instance();
    const CStampIcon& missing = book.Stamp(3, 0);
    ASSERT_EQ(missing.stampNumber, 0) << "row C is not collected";
    ASSERT_NE(missing.itemId, 0);
    hand_->RightClick(missing);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, 2);
    EXPECT_EQ(asked[0].value, missing.itemId);
    ASSERT_EQ(book.Stamp(0, 5).stampNumber, 0) << "a secret special stamp";
    hand_->RightClick(book.Stamp(0, 5));
    EXPECT_EQ(asked.size(), 1u) << "the secret asks nothing";
    RegisterMonsterGuideWindows();  // the guide's own routines back
}

// The last stamp of the card completes its row and the card: when their
// presses end, each names itself (the card by its own text, not its
// tooltip's) in a box; the card's picture lies under the stamps, drawn in
// the window's own order over its body.
TEST_F(StampBookRoadTest, TheLastStampCompletesTheCardWhichNamesItselfInItsBox) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    clock.SetSeconds(100.0);
    Send(realm::AccountFlagsRecord(kAccountFlagStampBook));
    std::vector<uint16_t> masks(11, 0x3FF);
    masks[0] = 0xFF;    // the special row's eight
    masks[10] = 0x1FF;  // row J without its last stamp
    Send(realm::StampCardRecord(0, masks));
    MonsterStampCards& cards = MonsterStampCards::Instance();
    ASSERT_TRUE(PollUntil([&] { return cards.cards[0].rows[9].completePicture != 0; }));
    const size_t before = GetOpenMsgBoxes().size();
    Send(realm::StampResultRecord(0, 10, 9));
    CCollectStampWnd& book = CCollectStampWnd::Instance();
    ASSERT_TRUE(PollUntil([&book] { return IsCollectStampWndOpen() && book.CardIcon().stampNumber != 0; }));
    EXPECT_EQ(book.CardIcon().ToolTipText(), u"The whole card") << "the tooltip keeps its own text";

    vanta::UiCommandList& list = vanta::GetUiCommandList();
    const auto paint = [&] {
        list.Begin();
        book.Paint();
        list.End();
    };
    paint();
    const std::vector<vanta::DrawCommand2D>& drawn = list.Recorded();
    const auto picture = std::find_if(drawn.begin(), drawn.end(), [](const vanta::DrawCommand2D& c) {
        return c.kind == vanta::DrawCommand2D::Kind::EngineDrawing;
    });
    ASSERT_NE(picture, drawn.end()) << "the card's picture is drawn in the window's order";
    const auto stamps = std::find_if(picture, drawn.end(),
                                     [](const vanta::DrawCommand2D& c) { return c.kind == vanta::DrawCommand2D::Kind::Quads; });
    EXPECT_NE(stamps, drawn.end()) << "the stamps come after it, over it";

    clock.AdvanceSeconds(1.1);  // the presses end
    paint();
    std::vector<std::u16string> boxes;
    for (size_t i = before; i < GetOpenMsgBoxes().size(); ++i) {
        const char16_t* text = GetOpenMsgBoxes()[i]->textStatic.GetText();
        boxes.emplace_back(text != nullptr ? text : u"");
    }
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), u"Every stamp of the card completed!"), boxes.end());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), u"Card 1 row J completed!"), boxes.end());
    CloseAllMsgBoxes();
}

// The login stamp icon (8050) chimes once it is shown, but not before a
// running map change has ended.
TEST_F(StampBookRoadTest, TheLoginStampIconChimesOnceTheMapChangeIsOver) {
    MapChangeRequestState().state = 2;
    Send(realm::GameRecordWriter(8050).U8(1).Record());
    ASSERT_TRUE(PollUntil([] { return CEveryDayIcon::Instance().IsCreated(); }));
    EXPECT_TRUE(GetLoginStampState().chimePending);
    hand_->Frames(3);
    EXPECT_TRUE(GetLoginStampState().chimePending) << "the chime waits for the map";
    MapChangeRequestState().state = 0;
    hand_->Frames(1);
    EXPECT_FALSE(GetLoginStampState().chimePending) << "the chime has played";
    CloseEveryDayIcon();
}

// The player moves the icon; when the server takes it away (8050 with 0)
// its place is written, so that it comes back there.
TEST_F(StampBookRoadTest, TheLoginStampIconWritesItsPlaceWhenTheServerHidesIt) {
    SettingsStore::Init(nullptr, "vyrwnd");
    Send(realm::GameRecordWriter(8050).U8(1).Record());
    ASSERT_TRUE(PollUntil([] { return CEveryDayIcon::Instance().IsCreated(); }));
    CEveryDayIcon& icon = CEveryDayIcon::Instance();
    const vanta::Rect before = icon.GetAbsRect();
    hand_->Drag(test_hand::At(icon, platform::Point{16, 4}), test_hand::At(before.left + 16 + 40, before.top + 4 + 30));
    const vanta::Rect moved = icon.GetAbsRect();
    ASSERT_EQ(moved.left, before.left + 40) << "dragged by its caption";
    Send(realm::GameRecordWriter(8050).U8(0).Record());
    ASSERT_TRUE(PollUntil([] { return !CEveryDayIcon::Instance().IsCreated(); }));
    EXPECT_EQ(ReadSettingInt("EveryDayIconWin", "px", -1), moved.left);
    EXPECT_EQ(ReadSettingInt("EveryDayIconWin", "py", -1), moved.top);
}

// The daily card (8053, daily id 0): a fresh stamp (mode 2) is pressed
// onto the card; its own picture stays hidden for the press's first half,
// then stands in its place under the fading press until the press ends. A
// count past the card's ten shows ten, and a refresh (mode 1) presses none.
TEST_F(StampBookRoadTest, TheDailyCardsNewStampStandsUnderItsFadingPress) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    clock.SetSeconds(100.0);
    Send(realm::GameRecordWriter(8053).U16(0).U32(3).U8(2).Record());
    CEveryDayStampWnd& card = CEveryDayStampWnd::Instance();
    ASSERT_TRUE(PollUntil([&card] { return card.IsCreated(); }));
    ASSERT_EQ(card.Slots().size(), 10u);
    const StampSlot& third = card.Slots()[2];
    ASSERT_NE(third.pressedAtMs, 0u);
    const vanta::Rect abs = card.GetAbsRect();
    const float left = static_cast<float>(abs.left + third.x), top = static_cast<float>(abs.top + third.y);
    vanta::UiCommandList& list = vanta::GetUiCommandList();
    // Whether the third stamp's picture stands whole (full alpha) in its place.
    const auto standsInItsPlace = [&] {
        list.Begin();
        card.Paint();
        list.End();
        for (const vanta::DrawCommand2D& c : list.Recorded()) {
            for (const vanta::DrawQuad2D& q : c.quads) {
                if (q.x == left && q.y == top && q.width == 48.0f && q.height == 48.0f && q.colour == 0xFFFFFFFFu) {
                    return true;
                }
            }
        }
        return false;
    };
    clock.AdvanceMilliseconds(300);
    EXPECT_FALSE(standsInItsPlace()) << "hidden while the press brings it down";
    clock.AdvanceMilliseconds(500);  // 800 ms: the press fades out over it
    EXPECT_TRUE(standsInItsPlace()) << "the stamp stands under the fading press";
    clock.AdvanceMilliseconds(300);
    hand_->Frames(1);
    EXPECT_EQ(third.pressedAtMs, 0u) << "the press has ended";
    EXPECT_TRUE(standsInItsPlace());

    Send(realm::GameRecordWriter(8053).U16(0).U32(12).U8(1).Record());
    ASSERT_TRUE(PollUntil([&card] { return card.Slots()[9].picture != 0; }));
    for (const StampSlot& s : card.Slots()) EXPECT_EQ(s.pressedAtMs, 0u) << "a refresh presses nothing";
}

TEST(StampCsvTable, ValuesByCardAndKeyWithCommentsAndGaps) {
    const StampCsv table = StampCsv::Parse("# card,key,picture,second\r\n0,12,105,40001\r\n1,12,106\r\n0,12,999,1\r\n");
    EXPECT_EQ(table.Value(0, 12, 2), 105);
    EXPECT_EQ(table.Value(0, 12, 3), 40001) << "the first line of the key wins";
    EXPECT_EQ(table.Value(1, 12, 3), 0) << "a missing column reads 0";
    EXPECT_EQ(table.Value(1, 13, 2), 0) << "a missing key reads 0";
}

}  // namespace
