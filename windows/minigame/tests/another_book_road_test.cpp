// The another-world book on its real road: the realm's game peer tells the
// own character its equipped entry (9120); "/ui_anotherbook" asks for the
// page (9124), the peer's page (9125) opens the book with its entries; a
// piece set from the bag (9126 -> 9127), the first making (9128 -> 9129)
// and equipping (9130 -> 9131) go through the confirmation boxes, and the
// peer reads each request field by field. The caption icon switches to the
// mini form at the same place, and closing the last form resets the book.
// The experience button opens the distribution window on the shown entry;
// its amounts go out in one request (9122) and the peer's answer (9123)
// updates the book and closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "data/another_tables.h"
#include "data/item_container.h"
#include "effect/skill_records.h"
#include "game/item_manager.h"
#include "game/slash_commands.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "services/input_snapshot.h"
#include "protocol/tests/own_player_fixture.h"
#include "chara/own_player.h"
#include "session/tests/game_peer_connection.h"
#include "windows/minigame/tests/peer_records.h"
#include "tools/another_book_samples.h"
#include "tools/effect_samples.h"
#include "tools/realm/another_book_keeper.h"
#include "tools/realm/record_lists.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/shortcut_wnd.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "ui/framework/text_color_table.h"
#include "windows/minigame/another_book.h"
#include "windows/minigame/another_book_actions.h"
#include "windows/minigame/another_distribute_wnd.h"
#include "windows/minigame/another_talewind_wnd.h"
#include "windows/minigame/another_world.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

std::u16string BookText(const vanta::CCtrlBase& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

const char* BookRoadTexts() {
    static const std::string texts = tools::AnotherBookTexts();
    return texts.c_str();
}

class AnotherBookRoadTest : public own_player_test::Fixture {
protected:
    AnotherBookRoadTest() : Fixture(BookRoadTexts()) {}
    void SetUp() override {
        Fixture::SetUp();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        const std::string pages = tools::AnotherBookPageRows();
        ASSERT_TRUE(CAnotherPageContainer::Instance().Load(pages.data(), pages.size()));
        const std::string exps = tools::AnotherBookSkillExpRows();
        ASSERT_TRUE(CAnotherSkillExpContainer::Instance().Load(exps.data(), exps.size()));
        const std::string items = tools::AnotherBookItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        std::vector<SkillEffectRecord> skills;
        ASSERT_TRUE(ParseSkillEffectTable(tools::SampleSkillEffectTable(), &skills));
        SetSkillEffectRecords(std::move(skills));
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        ResetAnotherWorld();
        RegisterAnotherWorldWindows();
        CItemManager& bag = CItemManager::Instance();
        bag.ClearAll();
        for (const auto& item : realm::AnotherBookItems())
            bag.AddItemFromFields(item.serial, item.itemId, kStoreBody, item.count, 0, 0, 0, 0, 0, 1);
        connection_.Open();
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
        for (const std::vector<uint8_t>& record : realm::AnotherBookKeeper{}.EntryRecords())
            ASSERT_TRUE(connection_.Peer().Send(record));
        ASSERT_TRUE(PollUntil([] { return OwnPlayerChara()->GetServerValue() == 101; }));
    }
    void TearDown() override {
        CloseAnotherTalewindWnd();
        CloseAnotherTalewindMiniWnd();
        connection_.Close();
        RegisterSlashCommand(u"/ui_anotherbook", nullptr);
        ResetAnotherWorld();
        CItemManager::Instance().ClearAll();
        hand_.reset();
        WindowParamDoc::Instance().Clear();
        CAnotherPageContainer::Instance() = CAnotherPageContainer{};
        CAnotherSkillExpContainer::Instance() = CAnotherSkillExpContainer{};
        SetSkillEffectRecords({});
        Fixture::TearDown();
    }
    // The last record of that id the peer received (empty when none).
    std::vector<uint8_t> Received(uint16_t id) const { return minigame_test::LastReceived(connection_.Peer(), id); }
    size_t Count(uint16_t id) const { return minigame_test::ReceivedCount(connection_.Peer(), id); }
    // Opens the book through its slash command and waits for the page.
    CAnotherTalewindWnd& OpenBook() {
        EXPECT_TRUE(DispatchSlashCommand(u"/ui_anotherbook"));
        EXPECT_TRUE(PollUntil([] { return IsAnotherTalewindWndOpen(); }));
        return CAnotherTalewindWnd::Instance();
    }
    // Answers the book's confirmation box with its OK or Cancel button.
    void Answer(int32_t answer) {
        hand_->Click(test_hand::NewestMsgBoxButton(answer == AnotherBookActions::kAnswerOk));
    }
    // Types the amount into a row's edit (what it held first erased) and
    // leaves it with Enter.
    void EnterAmount(CAnotherDistributeWnd& w, int32_t row, std::u16string_view amount) {
        hand_->Click(w.Edit(row));
        for (size_t n = BookText(w.Edit(row)).size(); n > 0; --n) hand_->Key(platform::VK_BACK);
        hand_->Type(amount);
        hand_->Key(platform::VK_RETURN);
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(AnotherBookRoadTest, TheBookOpensAtTheEquippedEntryWithThePeersPage) {
    CAnotherTalewindWnd& w = OpenBook();
    const std::vector<uint8_t> asked = Received(9124);
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[2], 0) << "the equipped entry's tab";
    EXPECT_EQ(asked[3], 1) << "and page";
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    EXPECT_EQ(book.requestPending, 0);
    EXPECT_EQ(BookText(w.RowName(0)), u"Ember Tale");
    EXPECT_EQ(BookText(w.RowName(1)), u"Frost Tale");
    EXPECT_EQ(BookText(w.RowName(2)), u"Gale Tale");
    EXPECT_EQ(BookText(w.RowName(3)), u"");
    EXPECT_EQ(BookText(w.RowMarks(0)), u"**") << "one mark a level";
    EXPECT_EQ(BookText(w.EquipName()), u"Ember Tale");
    EXPECT_EQ(BookText(w.SelectName()), u"Ember Tale");
    EXPECT_EQ(BookText(w.Experience()), u"125,000");
    EXPECT_EQ(BookText(w.Info()), u"Level 2");
    EXPECT_FALSE(w.PageEdit().IsVisible()) << "one page: no paging";
    EXPECT_FALSE(w.Button(kAnotherBookChangeId).IsEnabled()) << "the shown entry is the equipped one";
    EXPECT_TRUE(w.Button(kAnotherBookRemoveId).IsEnabled());
    EXPECT_EQ(book.shown.skills[0].experience, 150u);
    EXPECT_EQ(book.shown.skills[0].level, 1) << "150 of 100 and 400";

    // The second tab: the tab control asks for its first page and snaps
    // back until the answer comes.
    hand_->Click(test_hand::TabOf(w.Tabs(), 1));
    ASSERT_TRUE(PollUntil([] { return GetAnotherTalewindBook().tab == 1 && GetAnotherTalewindBook().requestPending == 0; }));
    EXPECT_EQ(Received(9124)[2], 1);
    w.Refresh();
    EXPECT_EQ(BookText(w.RowName(0)), u"Tide Tale");

    // The toggle closes the book; closing the last form resets it.
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_anotherbook"));
    EXPECT_FALSE(IsAnotherTalewindWndOpen());
    EXPECT_EQ(GetAnotherTalewindBook().equippedId, -1);
    EXPECT_EQ(GetAnotherTalewindBook().experiencePool, 125'000) << "the pool stays";
}

TEST_F(AnotherBookRoadTest, APieceTheFirstMakingAndEquippingGoThroughTheirBoxes) {
    CAnotherTalewindWnd& w = OpenBook();
    hand_->Click(test_hand::At(w, w.RowRect(1)));
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    ASSERT_EQ(book.shownId, 102);
    EXPECT_EQ(BookText(w.SelectName()), u"Frost Tale");
    EXPECT_FALSE(w.Button(kAnotherBookMakeId).IsEnabled()) << "piece 0 has no part yet";
    EXPECT_EQ(w.ToolTipText(15111 + 1), u"Frost Tale") << "a row's tip is its name";
    EXPECT_EQ(w.ToolTipText(15126), u"Set a part with Frost shard") << "piece 0's item";
    EXPECT_EQ(w.ToolTipText(15134), u"Make the next level");
    EXPECT_FALSE(w.Button(kAnotherBookChangeId).IsEnabled()) << "not made";

    // Piece 0 from the Frost shard in the bag.
    hand_->Click(test_hand::At(w, w.CellRect(0)));
    AnotherBookActions& actions = GetAnotherBookActions();
    ASSERT_TRUE(actions.boxOpen);
    EXPECT_EQ(actions.errorKind, AnotherBookActions::kNoError);
    EXPECT_EQ(actions.itemSerial, realm::kRealmFrostShardSerial);
    Answer(AnotherBookActions::kAnswerOk);
    ASSERT_TRUE(PollUntil([&book] { return book.shown.pieceCounts[0] == 1 && book.requestPending == 0; }));
    const std::vector<uint8_t> piece = Received(9126);
    ASSERT_EQ(piece.size(), 9u);
    EXPECT_EQ(Be16(piece, 2), 102);
    EXPECT_EQ(piece[4], 0) << "piece 0";
    EXPECT_EQ(Be32(piece, 5), realm::kRealmFrostShardSerial);
    EXPECT_EQ(connection_.Peer().AnotherBook().Held(102).pieceMask & 0xFF, 0xFFu);
    EXPECT_EQ(book.lastAction, AnotherBookActions::kPiece);

    // The piece now has as many parts as level 0 allows.
    hand_->Click(test_hand::At(w, w.CellRect(0)));
    EXPECT_EQ(actions.errorKind, AnotherBookActions::kPieceOverLevel);
    Answer(AnotherBookActions::kAnswerOk);
    EXPECT_EQ(Count(9126), 1u) << "a refusal sends nothing";

    // The first making needs no item.
    w.Refresh();
    EXPECT_TRUE(w.Button(kAnotherBookMakeId).IsEnabled());
    hand_->Click(w.Button(kAnotherBookMakeId));
    EXPECT_EQ(actions.itemSerial, -1);
    Answer(AnotherBookActions::kAnswerOk);
    ASSERT_TRUE(PollUntil([&book] { return book.shown.level == 1; }));
    const std::vector<uint8_t> make = Received(9128);
    ASSERT_EQ(make.size(), 8u);
    EXPECT_EQ(Be16(make, 2), 102);
    EXPECT_EQ(Be32(make, 4), 0xFFFFFFFFu);
    EXPECT_TRUE(actions.boxOpen) << "the make result box";
    EXPECT_EQ(actions.action, AnotherBookActions::kMakeResult);
    Answer(AnotherBookActions::kAnswerOk);
    EXPECT_EQ(BookText(w.Info()), u"Level 1");
    EXPECT_EQ(BookText(w.RowMarks(1)), u"*");

    // Equip it: Cancel first sends nothing, OK equips.
    hand_->Click(w.Button(kAnotherBookChangeId));
    Answer(AnotherBookActions::kAnswerCancel);
    EXPECT_EQ(Count(9130), 0u);
    hand_->Click(w.Button(kAnotherBookChangeId));
    Answer(AnotherBookActions::kAnswerOk);
    ASSERT_TRUE(PollUntil([&book] { return book.equippedId == 102 || book.equipped.id == 102; }));
    EXPECT_EQ(Be16(Received(9130), 2), 102);
    EXPECT_EQ(OwnPlayerChara()->GetServerValue(), 102);
    EXPECT_EQ(connection_.Peer().AnotherBook().Equipped(), 102);
    EXPECT_EQ(BookText(w.EquipName()), u"Frost Tale");
}

// Equipping, making and removing an entry change the skills the bar holds:
// the open bar is laid out again after each (its macro arrows shown, its
// slots back at their places).
TEST_F(AnotherBookRoadTest, EntryAnswersLayTheOpenShortcutBarOutAgain) {
    OpenShortcutWnd();
    ASSERT_TRUE(IsShortcutWndOpen());
    CShortcutWnd& bar = CShortcutWnd::Instance();
    const struct {
        const char* name;
        std::vector<uint8_t> record;
        int32_t serverValue;
    } answers[] = {
        {"change", realm::ScalarRecord(9131, {{1, 0}, {2, 102}}), 102},
        {"make", realm::ScalarRecord(9129, {{1, 0}, {2, 102}, {1, 1}}), 102},
        {"remove", realm::ScalarRecord(9133, {{1, 0}, {2, 0}}), -1},
    };
    for (const auto& a : answers) {
        bar.macroArrows[0].ShowWindow(0);  // a layout gone stale
        ASSERT_TRUE(connection_.Peer().Send(a.record));
        ASSERT_TRUE(PollUntil([&bar] { return bar.macroArrows[0].IsVisible(); }))
            << a.name << " answer";
        EXPECT_EQ(OwnPlayerChara()->GetServerValue(), a.serverValue);
    }
    SaveShortcutWnd();
}

TEST_F(AnotherBookRoadTest, ACompleteEntryCannotBeMadeAndAHoveredPieceBlinks) {
    CAnotherTalewindWnd& w = OpenBook();
    hand_->Click(test_hand::At(w, w.RowRect(2)));
    ASSERT_EQ(GetAnotherTalewindBook().shownId, 103);
    EXPECT_EQ(BookText(w.Info()), u"Level 5");
    EXPECT_FALSE(w.Button(kAnotherBookMakeId).IsEnabled());
    EXPECT_TRUE(w.Button(kAnotherBookChangeId).IsEnabled());
    EXPECT_EQ(BookText(w.RowMarks(2)), u"*****");

    auto hover = [&](int32_t cell) {
        const vanta::Rect c = w.CellRect(cell);
        hand_->MoveTo(test_hand::At(w, platform::Point{c.left + 5, c.top + 5}));
    };
    hover(0);
    for (int32_t i = 0; i < 95; ++i) w.Draw();
    EXPECT_EQ(w.HoveredCell(), 0);
    EXPECT_EQ(w.BlinkValue(), 85) << "up to 90, then falling";
    hover(1);
    w.Draw();
    EXPECT_EQ(w.HoveredCell(), 1);
    EXPECT_EQ(w.BlinkValue(), 10) << "a new cell restarts the blink; falling, it stops at 10";
    hand_->MoveTo(test_hand::At(w, platform::Point{2, 2}));
    w.Draw();
    EXPECT_EQ(w.HoveredCell(), -1);
    EXPECT_EQ(w.BlinkValue(), 0);
}

TEST_F(AnotherBookRoadTest, TheCaptionIconSwitchesFormsAtOnePlace) {
    CAnotherTalewindWnd& w = OpenBook();
    w.SetWindowPos(0, 140, 90, 0, 0, 0x1 | 0x4 | 0x10);
    hand_->Click(test_hand::CaptionIcon(w, kAnotherBookViewIcon));
    EXPECT_FALSE(IsAnotherTalewindWndOpen());
    ASSERT_TRUE(IsAnotherTalewindMiniWndOpen());
    CAnotherTalewindMiniWnd& mini = CAnotherTalewindMiniWnd::Instance();
    vanta::Rect r{};
    mini.GetRect(&r);
    EXPECT_EQ(r.left, 140);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(BookText(mini.EquipName()), u"Ember Tale");
    EXPECT_EQ(BookText(mini.Experience()), u"125,000");
    {
        test_hand::TipReader tips(*hand_);
        EXPECT_EQ(tips.TipAt(mini.EquipName()), u"Ember Tale") << "the equipped name's tip";
    }
    EXPECT_EQ(GetAnotherTalewindBook().equippedId, 101) << "switching keeps the book";
    hand_->Click(test_hand::CaptionIcon(mini, kAnotherBookViewIcon));
    ASSERT_TRUE(IsAnotherTalewindWndOpen());
    w.GetRect(&r);
    EXPECT_EQ(r.left, 140);
    // The toggle closes the book and its mini form.
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_anotherbook"));
    EXPECT_FALSE(IsAnotherTalewindWndOpen());
    EXPECT_FALSE(IsAnotherTalewindMiniWndOpen());
}

// A piece used from the bag while only the mini form is open: the book opens
// at the mini form's place with the page that came and asks to set the piece.
TEST_F(AnotherBookRoadTest, APieceUsedWithTheMiniFormOpenAsksInTheBook) {
    CAnotherTalewindWnd& w = OpenBook();
    hand_->Click(test_hand::CaptionIcon(w, kAnotherBookViewIcon));
    ASSERT_TRUE(IsAnotherTalewindMiniWndOpen());
    CAnotherTalewindMiniWnd::Instance().SetWindowPos(0, 150, 80, 0, 0, 0x1 | 0x4 | 0x10);

    CItemManager::Instance().UseItem(static_cast<int32_t>(realm::kRealmFrostShardSerial));
    const AnotherBookActions& actions = GetAnotherBookActions();
    ASSERT_TRUE(PollUntil([&actions] { return actions.boxOpen; }));
    EXPECT_TRUE(IsAnotherTalewindWndOpen());
    EXPECT_FALSE(IsAnotherTalewindMiniWndOpen());
    vanta::Rect r{};
    w.GetRect(&r);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 80);
    const AnotherTalewindBook& book = GetAnotherTalewindBook();
    EXPECT_EQ(book.equippedId, 101) << "the page that came is kept";
    EXPECT_EQ(book.slots[1].id, 102);
    EXPECT_GE(book.shownId, 101);
    EXPECT_EQ(actions.action, AnotherBookActions::kPiece);
}

TEST_F(AnotherBookRoadTest, TheDistributionGivesThePoolToTheShownEntrysSkills) {
    CAnotherTalewindWnd& book = OpenBook();
    hand_->Click(book.Button(kAnotherBookExpId));
    ASSERT_TRUE(IsAnotherDistributeWndOpen());
    CAnotherDistributeWnd& w = CAnotherDistributeWnd::Instance();
    EXPECT_EQ(BookText(w.Pool()), u"125,000");
    EXPECT_EQ(BookText(w.Rest()), u"125,000");
    EXPECT_EQ(BookText(w.SkillName(0)), u"Ember Strike");
    EXPECT_EQ(BookText(w.SkillName(1)), u"Cinder Veil");
    EXPECT_FALSE(w.SkillName(2).IsVisible()) << "the Ember tale has two skills";
    EXPECT_EQ(BookText(w.Level(0, 0)), u"Lv 1");
    EXPECT_FALSE(w.SendButton().IsEnabled()) << "nothing to distribute yet";
    EXPECT_EQ(w.IconTip(0, 0), u"150 / 400");

    // Typing 500 into the first row and pressing Enter.
    EnterAmount(w, 0, u"500");
    EXPECT_EQ(BookText(w.Amount(0)), u"500");
    EXPECT_EQ(BookText(w.Rest()), u"124,500");
    EXPECT_EQ(BookText(w.Level(0, 1)), u"Lv 2") << "650 is past 400";
    EXPECT_EQ(w.IconTip(0, 1), u"650 / 900");
    EXPECT_TRUE(w.SendButton().IsEnabled());
    // The second row filled to its next level: 420 of 900.
    hand_->Click(w.NextButton(1));
    EXPECT_EQ(BookText(w.Amount(1)), u"480");
    EXPECT_EQ(BookText(w.Level(1, 1)), u"Lv 3");
    // More than the max level (4 at level 2, 1,600) is cut to it.
    EnterAmount(w, 0, u"99999");
    EXPECT_EQ(BookText(w.Amount(0)), u"1,450");
    EXPECT_EQ(w.IconTip(0, 1), u"Highest level reached");

    hand_->Click(w.SendButton());
    ASSERT_TRUE(PollUntil([] { return !IsAnotherDistributeWndOpen(); })) << "the answer closes the window";
    const std::vector<uint8_t> sent = Received(9122);
    ASSERT_EQ(sent.size(), 66u);
    EXPECT_EQ(Be16(sent, 2), 101) << "the shown entry";
    EXPECT_EQ(sent[4], 6) << "six skill ids";
    EXPECT_EQ(Be16(sent, 5), 3001);
    EXPECT_EQ(Be16(sent, 7), 3002);
    EXPECT_EQ(Be16(sent, 9), 0xFFFF) << "no third skill";
    EXPECT_EQ(sent[17], 6) << "six amounts";
    EXPECT_EQ(Be32(sent, 22), 1450u);
    EXPECT_EQ(Be32(sent, 30), 480u);
    EXPECT_EQ(Be32(sent, 38), 0u);
    const AnotherTalewindBook& state = GetAnotherTalewindBook();
    EXPECT_EQ(state.experiencePool, 125'000 - 1'930);
    EXPECT_EQ(state.shown.skills[0].experience, 1'600u);
    EXPECT_EQ(state.shown.skills[0].level, 4);
    EXPECT_EQ(state.shown.skills[1].level, 3);
    EXPECT_EQ(state.equipped.skills[1].experience, 900u) << "the equipped entry is the shown one";
    EXPECT_EQ(state.distribute.id, -1) << "closing forgets the handed entry";
    EXPECT_EQ(BookText(book.Experience()), u"123,070");
    EXPECT_EQ(connection_.Peer().AnotherBook().Pool(), 123'070u);
}

// Pointing at a row's skill icons tells the experience held against the next
// level's, before the distribution and after it.
TEST_F(AnotherBookRoadTest, PointingAtADistributionIconTellsItsExperience) {
    CAnotherTalewindWnd& book = OpenBook();
    hand_->Click(book.Button(kAnotherBookExpId));
    ASSERT_TRUE(IsAnotherDistributeWndOpen());
    CAnotherDistributeWnd& w = CAnotherDistributeWnd::Instance();
    EnterAmount(w, 0, u"500");
    test_hand::TipReader tips(*hand_);
    EXPECT_EQ(tips.TipAt(w.Icon(0, 0)), u"150 / 400");
    EXPECT_EQ(tips.TipAt(w.Icon(0, 1)), u"650 / 900");
}

TEST_F(AnotherBookRoadTest, ThePoolAtItsCapShowsInTheCapColourAndResetClearsTheAmounts) {
    CAnotherTalewindWnd& book = OpenBook();
    GetAnotherTalewindBook().SetPool(AnotherTalewindBook::kPoolMax);
    hand_->Click(book.Button(kAnotherBookExpId));
    CAnotherDistributeWnd& w = CAnotherDistributeWnd::Instance();
    ASSERT_TRUE(IsAnotherDistributeWndOpen());
    EXPECT_EQ(w.Pool().textColour, GetTextColor(10));
    hand_->Click(w.NextButton(0));
    EXPECT_TRUE(w.ResetButton().IsEnabled());
    hand_->Click(w.ResetButton());
    EXPECT_EQ(w.Model().total, 0);
    EXPECT_FALSE(w.ResetButton().IsEnabled());
    EXPECT_FALSE(w.SendButton().IsEnabled());
    hand_->Click(w.SendButton());
    EXPECT_EQ(Count(9122), 0u) << "nothing to distribute";
    // The experience button closes it again (the player first drags the
    // window by its caption below the button, which it may cover), and the
    // book's toggle closes it with the book.
    const vanta::Rect button = book.Button(kAnotherBookExpId).GetAbsRect();
    hand_->Drag(test_hand::At(w, platform::Point{40, 4}), test_hand::At(40, button.bottom + 30 + 4));
    ASSERT_GT(w.GetAbsRect().top, button.bottom) << "moved below the button";
    hand_->Click(book.Button(kAnotherBookExpId));
    EXPECT_FALSE(IsAnotherDistributeWndOpen());
    hand_->Click(book.Button(kAnotherBookExpId));
    EXPECT_TRUE(DispatchSlashCommand(u"/ui_anotherbook"));
    EXPECT_FALSE(IsAnotherDistributeWndOpen());
}

}  // namespace
