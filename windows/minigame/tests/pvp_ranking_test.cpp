// The PVP ranking window: the menu asks the realm's lobby (370), the answer
// (371) opens the window through the lobby receive table with its rows,
// medals and bonus tooltips; the refresh button asks once until the answer;
// the own row; the height-only resize; and the rules of medals and levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "app/test_hand/test_hand.h"
#include "chara/my_player.h"
#include "core/text/text_table.h"
#include "platform/font/font.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/lobby_dispatch.h"
#include "session/tests/lobby_realm_fixture.h"
#include "tools/unit_setting_samples.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/tooltip.h"
#include "ui/toolkit/ui_state.h"
#include "windows/minigame/pvp_ranking_wnd.h"

namespace {

// Built once and kept for the whole run, so the pointers that the text table load and the
// fixture's constructor receive stay valid. The added entry supplies the job name that the cells
// show.
const std::string& PvpTexts() {
    static const std::string texts = tools::UnitSettingSampleTexts() + "GAME_JOB_DEM,\"DEM\"\r\n";
    return texts;
}

// A cell without text reads as an empty string, so a comparison fails cleanly instead of reading
// through null.
std::u16string CellText(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

// The tooltip key of a row is the base key plus the row number. A refused request and a missing
// text both come back as an empty string.
std::u16string TipOf(CPVPRankingWnd& w, int32_t row) {
    vanta::ToolTipRequest request{};
    if (w.GetToolTip(kPVPRankingTipKey + row, &request, 0) == 0 || request.text == nullptr) return u"";
    return request.text;
}

// The headless fonts for the window and the test hand's desktop.
class PvpDesktop {
public:
    // The hand is made here and not in the constructor, so a fixture can finish its own set-up,
    // such as loading texts, first.
    void Open() {
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
    }
    void Close() {
        // The window is closed while the hand and the fonts still exist; it is a single shared
        // instance and would otherwise stay open into the next test.
        ClosePVPRankingWnd();
        hand_.reset();
    }
    test_hand::Hand& Hand() { return *hand_; }

private:
    // The order of these members matters: the scope refers to the fonts, so they must be built
    // first, and as members are destroyed in reverse, the hand goes first and the fonts last.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
};

TEST(PvpRankingRulesTest, MedalsFollowTheCountsInRowOrder) {
    PVPRankingList list;
    // Two rows share rank 1 and both get gold, ranks 3 and 4 get the plain medal, and 11 gets
    // none, although its row stands among the first ten.
    const int32_t ranks[] = {1, 1, 3, 4, 11};
    for (int32_t i = 0; i < 5; ++i) {
        PVPRankingRow row;
        row.rank = ranks[i];
        list.SetRow(i, row);
    }
    const int32_t medals[] = {kPVPRankingGold, kPVPRankingGold, kPVPRankingMedal, kPVPRankingMedal, 0};
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(list.MedalOf(i), medals[i]) << i;
    EXPECT_EQ(list.MedalOf(5), 0) << "past the entries";
    PVPRankingRow late;
    late.rank = 1;
    // Rows count from 0, so index 10 is the eleventh; it is ignored and the count stays at 5.
    list.SetRow(10, late);
    EXPECT_EQ(list.EntryCount(), 5) << "an eleventh row has no place";
    list.Clear();
    EXPECT_EQ(list.MedalOf(0), 0);
}

TEST(PvpRankingRulesTest, LevelsAndRowsPerPage) {
    // The third argument decides whether the job level is shown: 3 puts a dash in its place, 1
    // shows the 12.
    EXPECT_EQ(PvpLevelText(40, 12, 3), u"40/-");
    EXPECT_EQ(PvpLevelText(40, 12, 1), u"40/12");
    // From 210 to 290, eighty more pixels make room for four more rows, which is 20 a row.
    EXPECT_EQ(PvpRowsPerPage(134), 2);
    EXPECT_EQ(PvpRowsPerPage(290), 10);
    EXPECT_EQ(PvpRowsPerPage(210), 6);
}

// The menu, the realm's lobby and the refresh button.
class PvpRankingRoadTest : public LobbyRealmTest {
protected:
    void SetUp() override {
        LobbyRealmTest::SetUp();
        // The texts are loaded before the desktop opens and any window is made, since the window's
        // cells draw their words from the table.
        ASSERT_TRUE(GetTextTable().Load(PvpTexts().data(), PvpTexts().size()));
        desktop_.Open();
        RegisterPVPRankingWnd();
        // The window is one shared instance, so a pending mark left by an earlier test would block
        // the first request here.
        CPVPRankingWnd::GetInstance().pending = false;
        // Twelve players, two more than the list holds, to show that the window stops at ten
        // entries.
        for (uint32_t i = 1; i <= 12; ++i) lobby_->players.push_back({i, "P" + std::to_string(i)});
        LobbyLogin();
    }
    void TearDown() override {
        // The window goes first, while the texts and the lobby are still there.
        desktop_.Close();
        GetTextTable().Clear();
        LobbyRealmTest::TearDown();
    }
    PvpDesktop desktop_;
};

TEST_F(PvpRankingRoadTest, TheMenuAsksAndTheAnswerOpensTheWindow) {
    // Counted before the menu is used, so the checks below hold whatever the login has already
    // sent.
    const int before = lobby_->CountReceived(370);
    OpenWindowById(1, 23, 100, 80);
    // The menu just sends the request; the window opens when the answer arrives, so the test has
    // to poll.
    ASSERT_TRUE(PollUntil(IsPVPRankingWndOpen));
    EXPECT_EQ(lobby_->CountReceived(370), before + 1);
    CPVPRankingWnd& w = CPVPRankingWnd::GetInstance();
    EXPECT_EQ(w.GetAbsRect().left, 100) << "at the menu's place";
    ASSERT_EQ(w.List().EntryCount(), 10);
    EXPECT_EQ(CellText(w.Cell(0, 0)), u"1");
    EXPECT_EQ(CellText(w.Cell(0, 1)), u"P1");
    EXPECT_EQ(CellText(w.Cell(0, 2)), u"60/30");
    EXPECT_EQ(CellText(w.Cell(3, 2)), u"54/-") << "a DEM's job level";
    EXPECT_EQ(CellText(w.Cell(3, 3)), u"DEM");
    w.Draw();
    EXPECT_EQ(w.Medal(1).imageId, kPVPRankingGold) << "both first rows share rank 1";
    EXPECT_EQ(w.Medal(2).imageId, kPVPRankingMedal);
    EXPECT_EQ(TipOf(w, 0), u"PVP bonus 100");
    EXPECT_EQ(TipOf(w, 2), u"PVP bonus 80");

    // Refresh: one request until the answer.
    desktop_.Hand().Click(test_hand::ControlById(w, kPVPRankingRefreshId));
    EXPECT_TRUE(w.pending);
    // Clicked again while the first request is pending, so nothing is sent: the count ends at the
    // menu's request plus one refresh.
    desktop_.Hand().Click(test_hand::ControlById(w, kPVPRankingRefreshId));
    ASSERT_TRUE(PollUntil([&w] { return !w.pending; }));
    EXPECT_EQ(lobby_->CountReceived(370), before + 2);

    // A first argument of 0 closes the window that 1 opens.
    OpenWindowById(0, 23, 0, 0);
    EXPECT_FALSE(IsPVPRankingWndOpen());
    EXPECT_EQ(w.List().EntryCount(), 0) << "the rows are cleared on closing";
}

// The own row and the page from an answer through the lobby receive table.
class PvpOwnRowTest : public own_player_test::Fixture {
protected:
    PvpOwnRowTest() : Fixture(PvpTexts().c_str()) {}
    void SetUp() override {
        Fixture::SetUp();
        desktop_.Open();
        me_ = EnterOwnPlayer();
        ASSERT_NE(me_, nullptr);
    }
    void TearDown() override {
        desktop_.Close();
        Fixture::TearDown();
    }
    // Builds a ranking answer and hands it straight to the lobby's receive function, with no
    // connection. The columns must be written in the order the parser reads them: ranks, names,
    // four byte columns and two more number columns. The ranks and small bytes are reused as
    // filler, so the tests look at the rank column alone.
    static void Answer(const std::vector<uint32_t>& ranks) {
        std::vector<std::string> names;
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < ranks.size(); ++i) {
            names.push_back("R" + std::to_string(i));
            // Counts from 1, so the first entry holds 1 and the third holds 3.
            bytes.push_back(static_cast<uint8_t>(i + 1));
        }
        const int n = static_cast<int>(ranks.size());
        RealmRecord r(371);
        r.U32s(ranks).Strings(names).Bytes(bytes.data(), n).Bytes(bytes.data(), n).Bytes(bytes.data(), n);
        r.Bytes(bytes.data(), n).U32s(ranks).U32s(ranks);
        ASSERT_EQ(ParseLobbyServerMessage(NmwConnHandle{}, r.Data().data(), static_cast<int32_t>(r.Data().size())), 0);
    }
    PvpDesktop desktop_;
    CMyPlayerChara* me_ = nullptr;
};

TEST_F(PvpOwnRowTest, TheOwnRankShowsItsMedalOrStandsOutside) {
    // The own row comes from the player and not from the answer, which carries neither this score
    // nor the player's name.
    me_->GetHoldings().SetWord(kHoldingsPvpScoreWord, 4321);
    me_->SetRank(1);
    Answer({1, 2, 3});
    ASSERT_TRUE(IsPVPRankingWndOpen());
    CPVPRankingWnd& w = CPVPRankingWnd::GetInstance();
    EXPECT_EQ(CellText(w.OwnCell(0)), u"1");
    EXPECT_EQ(CellText(w.OwnCell(1)), me_->GetName());
    EXPECT_EQ(CellText(w.OwnCell(4)), u"4321");
    EXPECT_TRUE(w.OwnMedal().IsVisible());
    EXPECT_EQ(w.OwnMedal().imageId, kPVPRankingGold);
    // Three entries on a page of ten: the other rows stay hidden.
    EXPECT_TRUE(w.Cell(2, 0).IsVisible());
    EXPECT_FALSE(w.Cell(3, 0).IsVisible());
    // The scroll bar's range is the number of entries, not the ten rows of the page.
    EXPECT_EQ(w.Bar().max, 3);

    // Rank 5 is shown with the plain medal. Rank 11 is past the list and 0 is no rank, so both
    // show a dash and no medal.
    for (const auto& [rank, medal, text] : {std::tuple{5, kPVPRankingMedal, u"5"}, std::tuple{11, 0, u"-"},
                                            std::tuple{0, 0, u"-"}}) {
        // The rank is changed before the answer is sent again, because the checks expect the own
        // row to be filled anew with it.
        me_->SetRank(rank);
        Answer({1, 2, 3});
        EXPECT_EQ(CellText(w.OwnCell(0)), text) << rank;
        EXPECT_EQ(w.OwnMedal().IsVisible(), medal != 0) << rank;
        if (medal != 0) {
            EXPECT_EQ(w.OwnMedal().imageId, medal);
        }
    }
}

TEST_F(PvpOwnRowTest, OnlyTheHeightChangesAndThePageFollowsIt) {
    Answer({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    CPVPRankingWnd& w = CPVPRankingWnd::GetInstance();
    // Asks for a wider and much lower window: the width stays at 520 and the height stops at 134,
    // which leaves two rows.
    desktop_.Hand().Resize(w, 700, 100);
    EXPECT_EQ(w.Width(), 520);
    EXPECT_EQ(w.Height(), 134);
    EXPECT_EQ(w.RowsPerPage(), 2);
    EXPECT_TRUE(w.Cell(1, 0).IsVisible());
    EXPECT_FALSE(w.Cell(2, 0).IsVisible());
    // With two rows on a page, position 8 is the last useful one: it shows entries nine and ten.
    // Update carries the bar's position over to the cells.
    w.Bar().SetPos(8);
    w.Update();
    EXPECT_EQ(CellText(w.Cell(0, 0)), u"9") << "scrolled to the last page";
    // A height of 400 is cut to 290, where all ten entries fit.
    desktop_.Hand().Resize(w, 520, 400);
    EXPECT_EQ(w.Height(), 290);
    EXPECT_EQ(w.RowsPerPage(), 10);
}

// A notch moves the rows by one only with the pointer over the window,
// whichever of its controls holds the focus; beside it the rows stay.
TEST_F(PvpOwnRowTest, TheWheelScrollsTheRowsOnlyWithThePointerOverTheWindow) {
    Answer({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    CPVPRankingWnd& w = CPVPRankingWnd::GetInstance();
    test_hand::Hand& hand = desktop_.Hand();
    // At full height all ten rows fit and there is nothing to scroll, so the window is first made
    // as low as it goes.
    hand.Resize(w, 520, 134);
    ASSERT_EQ(w.RowsPerPage(), 2);
    const test_hand::At overRows(w, platform::Point{300, 105});
    // The click makes the window active, so from here on just the pointer's place differs between
    // the two wheel checks.
    hand.Click(overRows);
    ASSERT_EQ(vanta::CCtrlBase::GetActiveWindow(), &w);

    const vanta::Rect r = w.GetAbsRect();
    // The point lies 30 pixels left of the window if there is room, otherwise 30 to the right, so
    // it stays on the screen side wherever the window opened: a left edge of 100 gives x = 70, one
    // of 40 moves it past the right edge.
    hand.Wheel(platform::Point{r.left > 60 ? r.left - 30 : r.right + 30, r.top + 40}, -1);
    EXPECT_EQ(w.Bar().position, 0) << "the pointer beside the window";
    EXPECT_EQ(CellText(w.Cell(0, 0)), u"1");

    // A notch of -1 moves one entry down the list, and +1 moves back up.
    hand.Wheel(overRows, -1);
    EXPECT_EQ(w.Bar().position, 1);
    EXPECT_EQ(CellText(w.Cell(0, 0)), u"2") << "the second entry heads the page";
    hand.Wheel(overRows, 1);
    EXPECT_EQ(w.Bar().position, 0);
    EXPECT_EQ(CellText(w.Cell(0, 0)), u"1");
}

}  // namespace
