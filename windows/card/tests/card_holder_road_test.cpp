// The card holder on its real road: the realm's album opens the holder
// (7652, 7651); the window shows the held cards and the numbers of the cards
// not held yet; a right click opens the details; a double click takes a card
// out (7655, read by the realm and answered with 7656); paging and the
// keepsakes' tab ask the realm for their counts (7650); closing tells the
// realm (7653), which files cards and reports them (7660) in the result
// window. The details window's rules are tables.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/castle_state.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "session/tests/game_peer_connection.h"
#include "tools/card_samples.h"
#include "tools/realm/card_holder_session.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/card/card_holder.h"
#include "windows/card/card_info.h"
#include "windows/item/quantity_dialog.h"

namespace {

constexpr char kHolderTexts[] =
    "GAME_CARDHOLDER_SET_OK,\"%s was put in.\"\n"
    "GAME_CARDHOLDER_SET_ERR,\"%s refused (%d).\"\n"
    "GAME_CARDHOLDER_GET_OK,\"taken out\"\n"
    "GAME_CARDINFO_CARD_RARITY_3,\"Rare\"\n"
    "GAME_CARDHOLDER_CARD_SETPOS_3,\"Weapon, armour\"\n"
    "GAME_CARDINFO_CARD_SETPOS_3,\"Weapon, armour\"\n"
    "GAME_ITEM_HAS_JUDGED,\"Judged\"\n"
    "GAME_ITEM_UNJUDGE,\"Not judged\"\n"
    "GAME_ITEM_STOCK_POSSIBLE,\"Stacks\"\n";

// The two bytes of a big-endian u16 and four of a u32 in a record.
uint32_t RecordU32(const std::vector<uint8_t>& r, size_t at) { return game_peer_test::Be32(r, at); }

class CardHolderRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string texts = kHolderTexts;
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        hand_ = std::make_unique<test_hand::Hand>();
        const std::string cards = tools::CardSampleCardTable();
        ASSERT_TRUE(CIrisCardContainer::Instance().Load(cards.data(), cards.size(), 65001));
        const std::string vectors = tools::CardSampleAbilityVectors();
        ASSERT_TRUE(CAbilityVectorContainer::Instance().Load(vectors.data(), vectors.size(), 65001));
        const std::string items = tools::CardSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        GetCardHolderState() = CardHolderState{};
        CCardHolderWnd::Instance().SelectTab(0);  // the tab stays with the process-wide window
        GetHousingPlacementState() = HousingPlacementState{};
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseCardInfoWnd();
        CloseCardHolderResultWnd();
        CloseCardHolderWnd();
        CloseMoveItem();
        connection_.Close();
        GetHousingPlacementState() = HousingPlacementState{};
        hand_.reset();
        vanta::GetUIState() = vanta::UIState{};
        GetTextTable().Clear();
    }
    void OpenHolder() {
        for (const std::vector<uint8_t>& r : session_.OpeningRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsCardHolderWndOpen(); }));
    }
    // The realm's answers to what the client sent.
    void PeerAnswers(const std::vector<uint8_t>& request) {
        for (const std::vector<uint8_t>& r : session_.Answer(request)) ASSERT_TRUE(connection_.Peer().Send(r));
    }
    // The player's click (or double click) at the middle of picture cell i.
    void ClickCell(uint32_t message, int32_t i) {
        const test_hand::At cell(CCardHolderWnd::Instance(), CCardHolderWnd::PictureCell(i));
        if (message == platform::WM_LBUTTONDBLCLK) {
            hand_->DoubleClick(cell);
        } else if (message == platform::WM_RBUTTONDOWN) {
            hand_->RightClick(cell);
        } else {
            hand_->Click(cell);
        }
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
    realm::CardHolderSession session_;
};

// A take-out that cannot go out (the connection is gone) leaves the holder
// usable: no answer will come to enable it again.
TEST_F(CardHolderRoadTest, ATakeOutThatCannotBeSentLeavesTheHolderUsable) {
    OpenHolder();
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    GetHousingPlacementState().housingMode = true;
    DestroyGameServerContext();
    const vanta::Rect cell = CCardHolderWnd::PictureCell(0);  // the Ember fox, held once
    const vanta::Rect abs = window.GetAbsRect();
    hand_->DoubleClick(test_hand::At(abs.left + (cell.left + cell.right) / 2, abs.top + (cell.top + cell.bottom) / 2));
    EXPECT_EQ(GetCardHolderState().pendingCount, 1) << "the take-out was tried";
    EXPECT_TRUE(window.IsEnabled());
}

TEST_F(CardHolderRoadTest, TheAlbumShowsHeldAndUnknownCardsAndACardIsTakenOut) {
    OpenHolder();
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    EXPECT_EQ(window.OwnerText(), u"Rowan's album");
    EXPECT_EQ(window.PageCountText(), u"/2") << "the sample cards fill two pages of the first album";
    // Slot 1: the Morning star, held twice; slot 3: the Tide turtle, not held.
    EXPECT_EQ(window.Slot(1).count, 2);
    EXPECT_TRUE(window.PictureShown(1));
    EXPECT_FALSE(window.CountLabelShown(1));
    EXPECT_EQ(window.CellText(1, 1), u"Morning star");
    EXPECT_EQ(window.CellText(1, 2), u"2");
    EXPECT_EQ(window.CellText(1, 3), u"Weapon, armour");
    EXPECT_EQ(window.CellText(1, 4), u"Rare");
    EXPECT_FALSE(window.PictureShown(3));
    EXPECT_TRUE(window.CountLabelShown(3));
    EXPECT_EQ(window.CountLabel(3), u"AB12-0008") << "a card not held shows its number";
    EXPECT_EQ(window.CellText(3, 1), u"？？？？？？？？？？？？？？？？");
    EXPECT_EQ(window.CellText(3, 2), u"0");
    EXPECT_EQ(window.CellText(12, 0), u"") << "a slot no card names stays empty";

    // A right click opens the details; a card not held takes no click.
    ClickCell(platform::WM_RBUTTONDOWN, 3);
    EXPECT_FALSE(IsCardInfoWndOpen());
    ClickCell(platform::WM_RBUTTONDOWN, 1);
    ASSERT_TRUE(IsCardInfoWndOpen());
    EXPECT_EQ(CCardInfoWnd::Instance().Text(5901), u"Morning star");
    CloseCardInfoWnd();

    // Without the room's permission a double click takes nothing out.
    ClickCell(platform::WM_LBUTTONDBLCLK, 0);
    GetHousingPlacementState().housingMode = true;
    // The Ember fox, held once: out at once, no quantity dialog.
    ClickCell(platform::WM_LBUTTONDBLCLK, 0);
    EXPECT_FALSE(IsItemQuantityDialogOpen());
    EXPECT_FALSE(window.IsEnabled()) << "disabled until the answer";
    const std::vector<uint8_t>* take = connection_.AwaitAnswer(7655);
    ASSERT_NE(take, nullptr);
    EXPECT_EQ(RecordU32(*take, 2), 9003u);
    EXPECT_EQ((*take)[6], 1);
    PeerAnswers(*take);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return window.Slot(0).count == 0; }));
    EXPECT_TRUE(window.IsEnabled());
    EXPECT_FALSE(window.PictureShown(0));
    EXPECT_TRUE(window.CountLabelShown(0)) << "the card turns into its number";
    EXPECT_EQ(session_.Held(9003), 0);

    // The Gale hawk, held three times: the quantity dialog asks first.
    ClickCell(platform::WM_LBUTTONDBLCLK, 4);
    EXPECT_TRUE(IsItemQuantityDialogOpen());
    ASSERT_TRUE(RunMoveItemOperation(MoveItemRequest{19, 9005, 3, 2, 0}));
    const std::vector<uint8_t>* takeTwo = connection_.AwaitAnswer(7655);
    ASSERT_NE(takeTwo, nullptr);
    EXPECT_EQ(RecordU32(*takeTwo, 2), 9005u);
    EXPECT_EQ((*takeTwo)[6], 2);
    PeerAnswers(*takeTwo);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return window.Slot(4).count == 1; }));
    EXPECT_TRUE(window.PictureShown(4));
}

TEST_F(CardHolderRoadTest, PagesAndTheKeepsakesAreAskedForAndClosingFilesCards) {
    OpenHolder();
    CCardHolderWnd& window = CCardHolderWnd::Instance();
    // One page on: the request goes out with the next check.
    hand_->Click(test_hand::ControlById(window, CCardHolderWnd::kOneRight));
    EXPECT_EQ(window.Page(), 2);
    window.RunPeriodicCheck();
    const std::vector<uint8_t>* page = connection_.AwaitAnswer(7650);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*page, 2), 2);
    PeerAnswers(*page);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return window.Slot(0).pageKey == 2 && window.IsEnabled(); }));
    EXPECT_EQ(window.CellText(0, 1), u"Frost wolf");
    hand_->Click(test_hand::ControlById(window, CCardHolderWnd::kFiveRight));
    EXPECT_EQ(window.Page(), 2) << "five on stops at the last page";

    // The keepsakes: page 2001, paged here and sorted by the card's sequence.
    hand_->Click(test_hand::TabOf(window.Tabs(), 2));
    window.RunPeriodicCheck();
    const std::vector<uint8_t>* keepsakes = connection_.AwaitAnswer(7650);
    ASSERT_NE(keepsakes, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*keepsakes, 2), 2001);
    PeerAnswers(*keepsakes);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return window.Slot(0).pageKey == 2001; }));
    EXPECT_EQ(window.CellText(0, 1), u"Lost coin") << "CL01-0001 before CL01-0002";
    EXPECT_EQ(window.CellText(1, 1), u"Old map");
    EXPECT_EQ(window.PageCountText(), u"/1");
    EXPECT_EQ(window.CellText(2, 0), u"");

    // Closing tells the realm, which files three cards and reports them.
    CloseCardHolderWnd();
    const std::vector<uint8_t>* closed = connection_.AwaitAnswer(7653);
    ASSERT_NE(closed, nullptr);
    PeerAnswers(*closed);
    ASSERT_TRUE(game_peer_test::PollUntil([] { return IsCardHolderResultWndOpen(); }));
    CCardHolderResultWnd& results = CCardHolderResultWnd::Instance();
    EXPECT_EQ(results.Line(0), u"Morning star was put in.");
    EXPECT_EQ(results.Line(1), u"Evening star was put in.");
    EXPECT_EQ(results.Line(2), u"Stone golem refused (3).");
    EXPECT_EQ(results.Line(3), u"");
    hand_->Click(test_hand::ControlById(results, kIdOk));
    EXPECT_FALSE(IsCardHolderResultWndOpen());
    EXPECT_TRUE(GetCardHolderState().results.empty());
    EXPECT_EQ(session_.Held(9001), 3);
}

TEST_F(CardHolderRoadTest, TheTypedPageAndTheResultWindowsSize) {
    struct PageCase {
        int32_t typed, pages, page;
    };
    for (const PageCase& c : {PageCase{0, 4, 1}, PageCase{3, 4, 3}, PageCase{4, 4, 4}, PageCase{9, 4, 4},
                              PageCase{-2, 4, 1}}) {
        EXPECT_EQ(CardHolderTypedPage(c.typed, c.pages), c.page) << c.typed;
    }
    // Five known cards: 80 pixels lower than the base box; eleven: full
    // height and 16 wider; a card missing from the table does not count.
    std::vector<CardHolderResult>& results = GetCardHolderState().results;
    results.assign(5, CardHolderResult{0, 9001});
    const vanta::Rect five = CalcCardHolderResultSize();
    results.assign(11, CardHolderResult{0, 9001});
    const vanta::Rect eleven = CalcCardHolderResultSize();
    EXPECT_EQ(eleven.bottom - five.bottom, 80);
    EXPECT_EQ(eleven.right - five.right, 16);
    EXPECT_EQ(five.right, 12 * (12 - 2) + 206) << "\"Morning star\" of level 1: two characters less";
    results.push_back(CardHolderResult{0, 4242});
    EXPECT_EQ(CalcCardHolderResultSize().right, eleven.right);
    results.clear();
}

TEST_F(CardHolderRoadTest, TheDetailsTabsAndTheVectorBrowser) {
    OpenCardInfoWnd(9001);
    ASSERT_TRUE(IsCardInfoWndOpen());
    CCardInfoWnd& info = CCardInfoWnd::Instance();
    EXPECT_EQ(info.SelectedTab(), 1) << "the window opens on the card's data";
    EXPECT_EQ(info.Text(5902), u"No.AB12-0345");
    EXPECT_EQ(info.Text(5908), u"Rare");
    EXPECT_EQ(info.Text(5911), u"10");
    EXPECT_EQ(info.AbilityName(0), u"Strength");
    EXPECT_EQ(info.Text(5920), u"5");
    EXPECT_EQ(info.AbilityName(2), u"") << "a step without a vector stays empty";
    EXPECT_EQ(info.UsageText(), u"Raises strength.\nWorn on a weapon or a helm.");
    EXPECT_EQ(info.Text(5926), u" 0.5") << "weight 5 in tenths";
    EXPECT_EQ(info.Text(5928), u"Judged");
    EXPECT_EQ(info.Text(5929), u"Stacks");
    // Vectors (1, 2, 0): positions 0..1, the buttons shown on tab 3 only.
    EXPECT_EQ(info.MaxPosition(), 1);
    EXPECT_FALSE(info.Shown(CCardInfoWnd::kPositionUp));
    hand_->Click(test_hand::TabOf(info.Tabs(), 3));
    EXPECT_TRUE(info.Shown(CCardInfoWnd::kPositionUp));
    // The vector tab's frames: two column boxes reaching 12 pixels above the
    // window's bottom, then five row boxes 17 high and 32 apart.
    const std::vector<vanta::Rect> boxes = info.VectorBoxes();
    ASSERT_EQ(boxes.size(), 7u);
    const int32_t height = info.rect.bottom - info.rect.top;
    EXPECT_EQ(boxes[0].bottom, height - 12);
    EXPECT_EQ(boxes[1].bottom, height - 12);
    EXPECT_LT(boxes[0].right, boxes[1].right);
    for (size_t k = 2; k < 7; ++k) EXPECT_EQ(boxes[k].bottom - boxes[k].top, 17);
    EXPECT_EQ(boxes[3].top - boxes[2].top, 32);
    EXPECT_EQ(boxes[2].left, boxes[0].left);
    EXPECT_EQ(boxes[2].right - boxes[2].left, boxes[0].right - boxes[0].left + 47)
        << "46 wider than the first header's grown box, of which the column box leaves out 1 pixel";
    EXPECT_EQ(info.Text(5939), u"Strength");
    hand_->Click(test_hand::ControlById(info, CCardInfoWnd::kLevelUp));
    hand_->Click(test_hand::ControlById(info, CCardInfoWnd::kLevelUp));
    EXPECT_EQ(info.Text(5940), u"3");
    const std::vector<std::pair<int32_t, int32_t>> atThree = {{StatusEffectKindOfName(u"STR_UP"), 5},
                                                              {StatusEffectKindOfName(u"DEX_UP"), 2}};
    EXPECT_EQ(info.Abilities(), atThree);
    hand_->Click(test_hand::ControlById(info, CCardInfoWnd::kPositionDown));
    hand_->Click(test_hand::ControlById(info, CCardInfoWnd::kPositionDown));
    EXPECT_EQ(info.VectorPosition(), 1) << "stops at the last vector";
    EXPECT_EQ(info.Text(5939), u"Packing");
    // Reopening returns to level 1 and the first vector but keeps tab 3.
    OpenCardInfoWnd(9001);
    EXPECT_EQ(info.SelectedTab(), 3);
    EXPECT_EQ(info.Level(), 1);
    EXPECT_EQ(info.VectorPosition(), 0);
    // Another card: (1, 2, 3) gives position 2; the level stops at 10.
    OpenCardInfoWnd(9009);
    EXPECT_EQ(info.MaxPosition(), 2);
    for (int i = 0; i < 12; ++i) hand_->Click(test_hand::ControlById(info, CCardInfoWnd::kLevelUp));
    EXPECT_EQ(info.Level(), 10);
    for (int i = 0; i < 12; ++i) hand_->Click(test_hand::ControlById(info, CCardInfoWnd::kLevelDown));
    EXPECT_EQ(info.Level(), 1);
    // A right click closes it; a card id of 0 closes it at once.
    hand_->RightClick(test_hand::At(info, platform::Point{10, info.Height() - 10}));
    EXPECT_FALSE(IsCardInfoWndOpen());
    OpenCardInfoWnd(0);
    EXPECT_FALSE(IsCardInfoWndOpen());
}

TEST(CardInfoRules, TextsAreBrokenAtMarkersAndLongRuns) {
    struct Case {
        std::u16string in, out;
    };
    const std::u16string forty(40, u'b');
    const std::u16string thirty(30, u'c');
    for (const Case& c : {Case{u"abc$R" + forty, u"abc\n" + forty},
                          Case{thirty + u"$R", std::u16string(28, u'c') + u"\ncc\n"},
                          Case{u"no marker at all", u"no marker at all"}, Case{u"$R$R", u"\n\n"}, Case{u"", u""}}) {
        EXPECT_EQ(card_info::WrapCardText(c.in), c.out);
    }
}

TEST(CardInfoRules, VectorPositionsLevelsAndShownValues) {
    struct PositionCase {
        int32_t ids[3];
        int32_t max;
    };
    for (const PositionCase& c : {PositionCase{{12, 0, 34}, 0}, PositionCase{{12, 34, 0}, 1},
                                  PositionCase{{0, 0, 0}, -1}, PositionCase{{1, 2, 3}, 2}}) {
        EXPECT_EQ(card_info::VectorMaxPosition(c.ids), c.max);
    }
    AbilityVectorRow v;
    const int32_t str = StatusEffectKindOfName(u"STR_UP"), dex = StatusEffectKindOfName(u"DEX_UP");
    const int32_t kinds[10] = {str, str, dex, -1, dex, -1, -1, -1, -1, -1};
    const int32_t values[10] = {5, 3, 2, 9, 7, 0, 0, 0, 0, 0};
    std::copy(kinds, kinds + 10, v.effectKind);
    std::copy(values, values + 10, v.effectValue);
    using Pairs = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(card_info::VectorAbilities(v, 3), (Pairs{{str, 5}, {dex, 2}}));
    EXPECT_EQ(card_info::VectorAbilities(v, 10), (Pairs{{str, 5}, {dex, 7}})) << "empty steps add nothing";
    EXPECT_EQ(card_info::ShownAbilityValue(StatusEffectKindOfName(u"PAYLOAD_FIX_UP"), 25), 2);
    EXPECT_EQ(card_info::ShownAbilityValue(StatusEffectKindOfName(u"CAPACITY_FIX_UP"), 19), 1);
    EXPECT_EQ(card_info::ShownAbilityValue(str, 25), 25);
    EXPECT_EQ(card_info::TenthsText(123), u"12.3");
    EXPECT_EQ(card_info::TenthsText(5), u" 0.5");
}

}  // namespace
