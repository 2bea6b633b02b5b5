// The DEM cost window: its rules as tables (pages, effects, the bar, the
// raise button, the parameter rows) and its road: the realm's EP and 7770
// open it, the raise button opens the EP dialog whose OK sends 7772, the
// realm's 7773 shows the new cost with its effects, the close sends 7771.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/own_player_info.h"
#include "services/log/log_lines.h"
#include "tools/realm/player_records.h"
#include "windows/card/dem_cost_model.h"
#include "windows/card/dem_cost_wnd.h"
#include "windows/card/tests/dem_windows_fixture.h"

namespace {

// Checks the DEM cost rules twice: on the model alone with plain numbers, and in the open window
// with a realm session that answers its records. In the model an info or a raise sets the cost,
// maximum, cells and pages, and a raise also returns the effects to play. In the window a raise
// stays pending from the request until its answer has been played or refused, and the button and
// the EP dialog depend on that. EffectIds reduces effects to their ids in playing order, so the
// tests can compare whole sequences.
std::vector<int32_t> EffectIds(const std::vector<DemCostEffect>& effects) {
    std::vector<int32_t> ids;
    for (const DemCostEffect& e : effects) ids.push_back(e.id);
    return ids;
}

TEST(DemCostModelTest, PagesCountWholeAndStartedPages) {
    struct Case {
        int32_t cells, previous, pages;
    };
    // A page holds 81 cells and a started page counts: 81 gives 1, 82 gives 2, and 405 = 5 x 81
    // gives 5 while 406 gives 6. Zero cells keep the previous number of pages, which is why the
    // first case gives 4.
    for (const Case& c : {Case{0, 4, 4}, Case{1, 0, 1}, Case{81, 0, 1}, Case{82, 0, 2}, Case{405, 0, 5},
                          Case{406, 5, 6}, Case{648, 0, 8}}) {
        EXPECT_EQ(DemCostPages(c.cells, c.previous), c.pages) << c.cells;
    }
}

TEST(DemCostModelTest, ARaisePlaysTheEffectsOfWhatChanged) {
    DemCostModel m;
    // The second number is what the cost can still gain, not the maximum itself, so the maximum is
    // 10 + 5 = 15.
    m.ApplyInfo(10, 5, 405);
    EXPECT_EQ(m.maximum, 15);
    EXPECT_EQ(m.pages, 5);
    EXPECT_FALSE(m.maxFlag);
    // Cells 405 -> 406 start page 6; the level differs from the remembered 0.
    EXPECT_EQ(EffectIds(m.ApplyRaise(11, 4, 406, 30)), (std::vector<int32_t>{1702, 1701, 1702, 1702, 1700}));
    EXPECT_EQ(m.pages, 6);
    EXPECT_EQ(m.rememberedLevel, 30);
    // Nothing but the cost changed.
    EXPECT_EQ(EffectIds(m.ApplyRaise(12, 3, 406, 30)), (std::vector<int32_t>{1701, 1700}));
    // New cells on the same page.
    const std::vector<DemCostEffect> effects = m.ApplyRaise(13, 0, 407, 30);
    EXPECT_EQ(EffectIds(effects), (std::vector<int32_t>{1702, 1701, 1700}));
    EXPECT_EQ(effects[0].x, 602);
    EXPECT_EQ(effects[0].y, 208);
    EXPECT_TRUE(m.maxFlag);
}

TEST(DemCostModelTest, BarAndRaiseButton) {
    DemCostModel m;
    // Without a maximum there is nothing to divide by, so the width is 0.
    EXPECT_EQ(m.BarWidth(), 0) << "no maximum";
    m.ApplyInfo(10, 20, 0);
    // The bar is 300 wide at the maximum. A cost of 10 out of 10 + 20 gives 100, and 7 out of 9
    // gives 233.3, cut to 233.
    EXPECT_EQ(m.BarWidth(), 100);
    m.ApplyInfo(7, 2, 0);
    EXPECT_EQ(m.BarWidth(), 233) << "truncated";
    struct Case {
        bool maxFlag, pending, current;
        int32_t ep;
        bool running, enabled;
    };
    // With nothing pending the button needs EP, no maximum and no running effects, and its current
    // state does not matter. While a raise is pending the button keeps the state it has: the fifth
    // case stays off despite 5 EP, and the last stays on with none.
    for (const Case& c : {Case{false, false, false, 5, false, true}, Case{false, false, true, 0, false, false},
                          Case{true, false, true, 5, false, false}, Case{false, false, true, 5, true, false},
                          Case{false, true, false, 5, false, false}, Case{false, true, true, 0, false, true}}) {
        m.maxFlag = c.maxFlag;
        m.pending = c.pending;
        EXPECT_EQ(m.RaiseEnabled(c.current, c.ep, c.running), c.enabled)
            << c.maxFlag << c.pending << c.current << c.ep << c.running;
    }
    m.pending = false;
    EXPECT_EQ(m.OnRaisePressed(0), DemCostRaiseStep::kNoEp);
    EXPECT_EQ(m.OnRaisePressed(3), DemCostRaiseStep::kOpenDialog);
    m.pending = true;
    // A pending raise is reported even though there is EP to spend, so a second dialog cannot be
    // opened over a request in progress.
    EXPECT_EQ(m.OnRaisePressed(3), DemCostRaiseStep::kPending);
}

TEST(DemCostModelTest, RowsReadTheirSources) {
    DemCostSources in;
    in.status = {500, 200, 90};
    in.payloadTenths = 1234;
    in.capacityTenths = 99;
    // The two blocks are filled from 100 and from 200, so a value in a row shows both its block
    // and its index: 105 is params[5] and 208 is stats[8].
    for (int32_t i = 0; i < 26; ++i) in.params[static_cast<size_t>(i)] = 100 + i;
    for (int32_t i = 0; i < 24; ++i) in.stats[static_cast<size_t>(i)] = 200 + i;
    in.selector = 1;
    const std::array<DemCostRow, kDemCostRows> rows = DemCostRowValues(in);
    EXPECT_EQ(rows[0].right, 500);
    EXPECT_FALSE(rows[0].hasLeft);
    // Payload and capacity come in tenths and are cut, not rounded: 1234 gives 123 and 99 gives 9.
    EXPECT_EQ(rows[3].right, 123);
    EXPECT_EQ(rows[4].right, 9);
    EXPECT_TRUE(rows[5].hasLeft);
    // Rows 5 to 10 pair a stat with the one eight places further on, from stats[0] and stats[8] up
    // to stats[5] and stats[13].
    EXPECT_EQ(rows[5].left, 200);
    EXPECT_EQ(rows[5].right, 208);
    EXPECT_EQ(rows[10].left, 205);
    EXPECT_EQ(rows[10].right, 213);
    // The selector q shifts the index within params. With q = 1 the left side reads params[2],
    // which is 102, and the right side params[5], which is 105.
    EXPECT_EQ(rows[11].left, 102) << "p[1 + q]";
    EXPECT_EQ(rows[11].right, 105) << "p[4 + q]";
    EXPECT_EQ(rows[16].left, 111);
    EXPECT_EQ(rows[20].right, 125);
    EXPECT_FALSE(rows[20].hasLeft);
    in.selector = 200;  // past the block: read as 0, never past it
    EXPECT_EQ(DemCostRowValues(in)[11].right, 0);
}

class DemCostRoadTest : public dem_windows_test::Fixture {
protected:
    void CloseWindows() override { CloseDemCostWnd(); }
    void OpenFromTheRealm() {
        // The maxima the realm sends on entry (545), then the window's opening.
        Send({realm::CharaValuesRecord(545, protocol_test::kOwnId, {420, 180, 100}, 0)});
        Send(session_.CostOpening(protocol_test::kOwnId));
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsDemCostWndOpen(); }));
    }
    static std::u16string LastLine() {
        const LogLineList& lines = GetChatLogLines();
        // An empty log gives an empty text, because back() must not be called on an empty list.
        return lines.empty() ? std::u16string() : std::u16string(lines.back()->text);
    }
};

TEST_F(DemCostRoadTest, TheRealmOpensItWithTheCostAndEp) {
    OpenFromTheRealm();
    CDEMCostLimitWnd& w = CDEMCostLimitWnd::Instance();
    EXPECT_EQ(w.StaticText(CDEMCostLimitWnd::kCostId), u"12");
    EXPECT_EQ(w.StaticText(CDEMCostLimitWnd::kMaximumId), u"20");
    EXPECT_EQ(w.StaticText(CDEMCostLimitWnd::kEpId), u"30");
    EXPECT_EQ(w.RowLabel(0), u"Max HP");
    EXPECT_EQ(w.RowRight(0), u"420") << "status word 2, the maximum HP";
    EXPECT_EQ(w.RowLeft(0), u"");
    // The cost is 12 of 20, and 300 x 12 / 20 is 180.
    EXPECT_EQ(w.Model().BarWidth(), 180);
}

TEST_F(DemCostRoadTest, TheEpDialogSendsTheRaiseAndTheAnswerPlaysItsEffects) {
    OpenFromTheRealm();
    CDEMCostLimitWnd& w = CDEMCostLimitWnd::Instance();
    // The button's state is worked out in Update, so it has to run before IsEnabled is read.
    w.Update();
    EXPECT_TRUE(w.RaiseButton().IsEnabled());
    hand_->Click(test_hand::ControlById(w, CDEMCostLimitWnd::kRaise));
    ASSERT_TRUE(IsMoveEPWndOpen());
    CMoveEPWnd& dialog = CMoveEPWnd::Instance();
    EXPECT_EQ(dialog.Held(), 30) << "EP is the limit";
    EXPECT_EQ(dialog.Chosen(), 1);
    // The dialog starts at 1, so 19 clicks choose 20, and 20 is the number the 7772 record
    // carries.
    for (int i = 0; i < 19; ++i) hand_->Click(dialog.upButton);
    hand_->Click(dialog.okButton);
    EXPECT_FALSE(IsMoveEPWndOpen());
    EXPECT_TRUE(w.RaisePending());
    const std::vector<uint8_t>* sent = AwaitAndAnswer(7772);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(game_peer_test::Be16(*sent, 2), 20);
    // The cost changes only when the realm's answer is handled. The 20 EP raise it from 12 to 14,
    // and 126 cells fill one page of 81 and start a second.
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.Model().cost == 14; }));
    EXPECT_EQ(w.StaticText(CDEMCostLimitWnd::kCostId), u"14");
    EXPECT_EQ(w.StaticText(CDEMCostLimitWnd::kCellsId), u"126");
    EXPECT_EQ(w.StaticText(CDEMCostLimitWnd::kPagesId), u"2");
    EXPECT_EQ(GetOwnPlayerInfo().base.costLimit, 126) << "the own released cells";
    EXPECT_EQ(w.RunningEffects(), (std::vector<int32_t>{1702, 1701, 1702, 1702, 1700}));
    EXPECT_FALSE(w.RaiseButton().IsEnabled()) << "while the effects run";
    EXPECT_TRUE(w.RaisePending()) << "until the first effect ends";
    hand_->Click(test_hand::ControlById(w, CDEMCostLimitWnd::kRaise));
    EXPECT_FALSE(IsMoveEPWndOpen()) << "a pending raise opens nothing";
}

TEST_F(DemCostRoadTest, TheEpDialogHasItsOwnArrowsAndShowsItsEpLabels) {
    OpenFromTheRealm();
    CDEMCostLimitWnd& w = CDEMCostLimitWnd::Instance();
    w.Update();
    hand_->Click(test_hand::ControlById(w, CDEMCostLimitWnd::kRaise));
    ASSERT_TRUE(IsMoveEPWndOpen());
    CMoveEPWnd& dialog = CMoveEPWnd::Instance();
    dialog.Update();
    // The arrows answer by the EP dialog's own ids: down from 1 wraps to the EP, up wraps back.
    hand_->Click(test_hand::ControlById(dialog, CMoveEPWnd::kDownId));
    EXPECT_EQ(dialog.Chosen(), 30);
    hand_->Click(test_hand::ControlById(dialog, CMoveEPWnd::kUpId));
    EXPECT_EQ(dialog.Chosen(), 1);
    EXPECT_EQ(dialog.upButton.id, CMoveEPWnd::kUpId);
    EXPECT_EQ(dialog.downButton.id, CMoveEPWnd::kDownId);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(dialog.EpLabel(i).IsVisible()) << "label " << i;
        EXPECT_EQ(std::u16string(dialog.EpLabel(i).GetText()), u"EP");
    }
    hand_->Click(dialog.cancelButton);
    EXPECT_FALSE(IsMoveEPWndOpen());
}

TEST_F(DemCostRoadTest, NoEpIsToldAndAMaximumShowsMax) {
    OpenFromTheRealm();
    CDEMCostLimitWnd& w = CDEMCostLimitWnd::Instance();
    // Word 8 of the status is the EP. The click comes before the next Update, which turns the
    // button off at 0 EP, so the press still gets through and is answered in the log.
    GetOwnPlayerInfo().status.words[8] = 0;
    hand_->Click(test_hand::ControlById(w, CDEMCostLimitWnd::kRaise));
    EXPECT_FALSE(IsMoveEPWndOpen());
    EXPECT_EQ(LastLine(), u"You have no EP to spend.");
    w.Update();
    EXPECT_FALSE(w.RaiseButton().IsEnabled());
    // The realm raises by the whole further amount: MAX, and the button stays off.
    GetOwnPlayerInfo().status.words[8] = 30;
    // RequestRaise sends the record without the dialog. Each answer is awaited before the next
    // request: 30 EP give 3, so the cost goes 12, 15, 18, and the last raise stops at the maximum
    // of 20.
    ASSERT_EQ(w.RequestRaise(30), 0);
    ASSERT_NE(AwaitAndAnswer(7772), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.Model().cost == 15; }));
    ASSERT_EQ(w.RequestRaise(30), 0);
    ASSERT_NE(AwaitAndAnswer(7772), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.Model().cost == 18; }));
    ASSERT_EQ(w.RequestRaise(30), 0);
    ASSERT_NE(AwaitAndAnswer(7772), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return w.Model().cost == 20; }));
    EXPECT_EQ(w.StaticText(CDEMCostLimitWnd::kMaximumId), u"MAX");
    w.Update();
    EXPECT_FALSE(w.RaiseButton().IsEnabled());
    // A raise past the maximum is refused: the log says so and nothing is pending.
    ASSERT_EQ(w.RequestRaise(30), 0);
    ASSERT_NE(AwaitAndAnswer(7772), nullptr);
    ASSERT_TRUE(game_peer_test::PollUntil([&] { return !w.RaisePending(); }));
    EXPECT_EQ(LastLine(), u"The cost is at its maximum.");
    CloseDemCostWnd();
    // The close record has to be passed to the session before its count is read, since the session
    // counts a close when it handles 7771.
    EXPECT_NE(AwaitAndAnswer(7771), nullptr);
    EXPECT_EQ(session_.CostCloses(), 1);
}

}  // namespace
