// The reinforcement window: which supports go together and what a failure
// costs, what a step adds, the bonus experience; and the road from the
// realm's smith (his pieces and 5060) through the lists, the question, the
// cast and the request the realm reads (5061), its answer (5062 and the list
// again) in the result window and back, to the end (5063).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "chara/own_player_info.h"
#include "core/thread/frame_timer.h"
#include "data/crafting_tables.h"
#include "data/enhance_tables.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/craft_samples.h"
#include "tools/realm/smith_keeper.h"
#include "tools/realm/smith_reinforce.h"
#include "ui/framework/quit_window.h"
#include "ui/toolkit/tests/headless_font_slots.h"
#include "windows/item/reinforce_window.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/item/tests/smith_test_steps.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The sample tables and the realm smith's pieces must both carry these ids. The window's support
// list shows them in this order, so rows 0, 1 and 2 in the tests below are the luck, keeping and
// sure charm.
constexpr int32_t kLuck = 5721, kKeep = 5722, kSure = 5723;

// An ASSERT in a helper returns from the helper alone. A fixture that does more work after this
// call has to check HasFatalFailure itself, as ReinforceTest::SetUp does.
void LoadReinforceTables() {
    const std::string boost = tools::CraftSampleBoostRows();
    ASSERT_TRUE(CItemBoostContainer::Instance().Load(boost.data(), boost.size()));
    const std::string exp = tools::CraftSampleBoostExpRows();
    ASSERT_TRUE(CItemBoostExpContainer::Instance().Load(exp.data(), exp.size()));
}

// These tests need the two tables and nothing else: no window, connection or player.
class ReinforceRulesTest : public ::testing::Test {
protected:
    void SetUp() override { LoadReinforceTables(); }
    static const ItemBoostRecord* Boost(int32_t id) { return CItemBoostContainer::Instance().Find(id); }
};

TEST_F(ReinforceRulesTest, SupportsThatGoTogetherAndWhatAFailureCosts) {
    // An id of 0 stands for an empty support slot. The fail kinds rank as 0 without a charm, 1 for
    // a rate-up charm, 2 for the keeping charm and 3 for a working sure charm, and the higher kind
    // of the pair wins: luck with keeping gives 2. The kind is computed for conflicting pairs too,
    // so the sure charm with the keeping charm at target 1 is both a conflict and kind 3.
    struct Case {
        int32_t a, b, target;
        bool conflict;
        int32_t failKind;
    };
    for (const Case& c : {Case{kLuck, 0, 1, false, 1}, Case{0, kKeep, 1, false, 2}, Case{kLuck, kKeep, 1, false, 2},
                          Case{kLuck, kSure, 1, true, 3}, Case{kSure, kKeep, 1, true, 3},
                          // No value exists at level 30: the sure charm is a plain rate-up there.
                          Case{kSure, kKeep, 30, false, 2}, Case{kSure, 0, 30, false, 1}, Case{0, 0, 5, false, 0}}) {
        EXPECT_EQ(reinforce::SupportsConflict(Boost(c.a), Boost(c.b), c.target), c.conflict)
            << c.a << "+" << c.b << " at " << c.target;
        EXPECT_EQ(reinforce::FailKind(Boost(c.a), Boost(c.b), c.target), c.failKind) << c.a << "+" << c.b;
    }
}

// The slots a and b hold row numbers into ids, not item ids, and -1 means empty. A new pick goes
// into a; the old first moves to b if the two go together at the target level, and is dropped
// otherwise.
TEST_F(ReinforceRulesTest, PickingSupportsKeepsTheOldFirstOnlyWhenItFits) {
    const std::vector<int32_t> ids = {kLuck, kKeep, kSure};
    ReinforceSupportSlots s;
    s.Pick(0, ids, 1);
    EXPECT_EQ(s.a, 0);
    s.Pick(1, ids, 1);
    EXPECT_EQ(s.a, 1) << "the keeping charm first";
    EXPECT_EQ(s.b, 0) << "the luck charm moves to the second slot";
    EXPECT_FALSE(s.Dimmed(0, ids, 1));
    EXPECT_TRUE(s.Dimmed(2, ids, 1)) << "the sure charm fits neither";
    // Neither old charm survives this pick: a was the keeping charm and b the luck charm, and both
    // conflict with the sure charm at target 1.
    s.Pick(2, ids, 1);
    EXPECT_EQ(s.a, 2);
    EXPECT_EQ(s.b, -1) << "a sure charm goes with no other charm below +30";
    // Fresh slots, so that the picks at target 1 cannot colour those at target 30.
    s = ReinforceSupportSlots{};
    s.Pick(0, ids, 30);
    s.Pick(2, ids, 30);
    EXPECT_EQ(s.b, -1) << "two rate-up charms never share the slots";
    // The first slot held the sure charm (row 2). Keeping takes its place and the sure charm moves
    // to b, the pair that was refused at target 1.
    s.Pick(1, ids, 30);
    EXPECT_EQ(s.b, 2) << "at +30 the sure charm goes with the keeping charm";
    s.ClearA();
    EXPECT_EQ(s.a, 2) << "the second becomes the first";
    EXPECT_EQ(s.b, -1);
}

TEST_F(ReinforceRulesTest, GainsAndBonusExperience) {
    const ItemBoostRecord* power = Boost(5711);
    ASSERT_NE(power, nullptr);
    // The step is changed on a copy. The container is shared by the whole test program, so its
    // record has to keep its own step.
    ItemBoostRecord fiveSteps = *power;
    fiveSteps.levelStep = 5;
    constexpr int32_t kSword = 94, kVest = 59;
    // 28 + 5 would be 33; the target stops at 30.
    EXPECT_EQ(reinforce::TargetLevel(28, &fiveSteps), 30);
    // The sum takes in the start level and leaves out the target: 28 to 30 adds the entries of 28
    // and 29, 14 + 25 = 39. In the same way 1 to 3 below adds the entries of 1 and 2, 20 + 70 =
    // 90.
    EXPECT_EQ(reinforce::StatusGain(fiveSteps, kSword, 28, 30), 14 + 25) << "only the gains of +28 and +29";
    EXPECT_EQ(reinforce::StatusGain(*power, kSword, 0, 1), 10);
    EXPECT_EQ(reinforce::StatusKind(*power, kSword), 3) << "attack: three lines";
    // A material that does not suit the item gives -1, which keeps it apart from one that suits
    // but adds nothing.
    EXPECT_EQ(reinforce::StatusGain(*Boost(5713), kSword, 0, 1), -1) << "fire does not go into a sword";
    EXPECT_EQ(reinforce::StatusKind(*Boost(5712), kVest), 0) << "HP into armor";
    EXPECT_EQ(reinforce::StatusGain(*Boost(5712), kVest, 1, 3), 20 + 70);
    // Rate 150 of the base value 3 (an item below the band at +1) is 4; the
    // job value 2 gives 3.
    const reinforce::BonusExp exp = reinforce::ComputeBonusExp(1, 1, 0, 1, 150);
    // 3 * 150 / 100 is 4.5, and the fraction is dropped; the job value is 2 * 150 / 100 = 3
    // exactly. The warning comes with the lower value for an item outside the band.
    EXPECT_EQ(exp.first, 4);
    EXPECT_EQ(exp.second, 3);
    EXPECT_TRUE(exp.warning);
    // With 5 as the third argument the item lies within the band, and rate 100 leaves the table's
    // value 7 as it is.
    const reinforce::BonusExp within = reinforce::ComputeBonusExp(1, 1, 5, 1, 100);
    EXPECT_EQ(within.first, 7);
    EXPECT_FALSE(within.warning);
    EXPECT_EQ(reinforce::ComputeBonusExp(500, 1, 5, 1, 100).first, 0) << "no row for the level";
}

// ---- the road through the realm's smith ----

class ReinforceTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        smith_test::LoadCraftingItems();
        LoadReinforceTables();
        if (HasFatalFailure()) return;
        // The session object outlives a single test; a pending request, rate or level from the
        // test before would otherwise carry over.
        ReinforceSession::Instance().Reset();
        ASSERT_TRUE(CCharaMngForCli::Create());
        // The request needs an own player: without one the cast ends and nothing is sent, which
        // the failure test relies on.
        ASSERT_TRUE(CCharaMngForCli::Get()->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
        CMyPlayerChara* me = CCharaMngForCli::Get()->GetMyPlayerChara();
        ASSERT_NE(me, nullptr);
        // The two levels choose the rows of the bonus experience; the "+ 5 / 3" expected below
        // depends on both being 1.
        me->GetBaseInfo().level = 1;
        me->GetBaseInfo().jobLevel = 1;
    }
    // The result window goes first because its close brings the reinforcement window back; closed
    // the other way round, it would act on a window already gone. The player and the connection
    // are taken down after the windows that use them.
    void TearDown() override {
        CloseReinforceResultWnd();
        CloseReinforceWnd();
        CloseGaugeWnd();
        while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();
        CCharaMngForCli::Destroy();
        ItemWindowFixture::TearDown();
    }
    // The smith's talk and his "Reinforce an item" as the realm answers
    // them: his pieces and the session's list reach the client.
    void SmithOpensReinforce() {
        ReceiveBag();
        // The realm's session answers in memory. The first two bytes of a record are its id, high
        // byte first, and only the pieces (2023) and the list (5060) are passed on to the client.
        for (const std::vector<uint8_t>& r : smith_test::SmithChoice(session_, realm::kSmithChoiceReinforce)) {
            const int id = r[0] << 8 | r[1];
            if (id == 2023 || id == 5060) {
                ASSERT_TRUE(connection_.Peer().Send(r));
            }
        }
        // The records travel over the test connection, so the window opens some polls later and
        // not within Send.
        ASSERT_TRUE(PollUntil([] { return IsReinforceWndOpen(); }));
    }
    // A label without text may return null, which must not reach the string's constructor; it
    // reads as empty here.
    static std::u16string Text(const vanta::CStatic& label) {
        const char16_t* text = label.GetText();
        return text != nullptr ? text : u"";
    }
    static std::u16string LastChatLine() {
        const LogLineList& lines = GetChatLogLines();
        return lines.empty() ? std::u16string{} : std::u16string(lines.back()->text);
    }
    static std::vector<int32_t> RowIds(const CReinforceWnd::CReinforceListBox& list) {
        std::vector<int32_t> ids;
        for (int32_t row = 0; row < list.EntryCount(); ++row) ids.push_back(list.GetEntry(row)->id);
        return ids;
    }
    // The player's click on a row of one of the window's lists.
    void Choose(CReinforceWnd& w, int32_t list, int32_t row) { hand_->Click(test_hand::ListRow(w.List(list), row)); }
    // The player's answer in the question box.
    void Answer(CReinforceWnd&, int32_t id) { AnswerBox(id); }
    // The cast gauge runs out over the frames and tells the window.
    void CastRunsOut() {
        // One frame longer than the cast ends the gauge, without real waiting. The frame time goes
        // back to zero afterwards, so that frames run later in the test do not advance other
        // timers.
        ASSERT_TRUE(GetGaugeWnd().IsCreated());
        SetFrameDeltaTime(kReinforceCastSeconds + 0.5f);
        hand_->Frames(1);
        SetFrameDeltaTime(0.0f);
        EXPECT_FALSE(GetGaugeWnd().IsCreated());
    }
};

// The full road of a success: choice, supports, question, cast, request, answer, result window and
// end. The steps build on each other, so a choice made early is still in force in the later
// checks.
TEST_F(ReinforceTest, TheSmithsSwordIsReinforcedAndTheWindowComesBackWithTheSameChoice) {
    const vanta_test::ScopedHeadlessFontSlots fonts;  // the slot and name texts lay out their lines
    SmithOpensReinforce();
    CReinforceWnd& w = CReinforceWnd::Instance();
    EXPECT_EQ(RowIds(w.List(0)), (std::vector<int32_t>{5701, 5702})) << "the sword and the vest are the bases";
    EXPECT_FALSE(w.OkButton().IsEnabled());
    EXPECT_TRUE(w.BonusMode());
    EXPECT_TRUE(w.Caption(6).IsVisible()) << "the price warning";
    EXPECT_EQ(Text(w.Caption(6)), u"Reinforcing costs 100 G.");

    // There are three lists (bases, materials, supports) but four slots, since the supports fill
    // slots 2 and 3. SlotRow gives the row chosen in the slot's list, or -1 for an empty slot.
    Choose(w, 0, 0);
    EXPECT_EQ(RowIds(w.List(1)), (std::vector<int32_t>{5711})) << "only the power stone goes into a sword";
    EXPECT_EQ(w.SlotRow(1), 0) << "the only material is chosen at once";
    EXPECT_EQ(RowIds(w.List(2)), (std::vector<int32_t>{kLuck, kKeep, kSure}));
    EXPECT_TRUE(w.OkButton().IsEnabled());
    EXPECT_EQ(Text(w.SlotText(0)), u"Item: Training sword");
    EXPECT_EQ(Text(w.SlotText(1)), u"Material: Power stone");
    EXPECT_EQ(w.SlotText(0).mode, 6) << "drawn in its box";
    EXPECT_EQ(w.SlotText(0).DisplayText(), u"Item: Training sword") << "a line fits the 16-pixel box";
    EXPECT_FALSE(w.SlotIcon(2).IsVisible());
    ASSERT_EQ(w.Lines().size(), 3u) << "attack, defence and magic attack";
    EXPECT_EQ(w.Lines()[0].name, u"Attack");
    EXPECT_EQ(w.Lines()[0].value, u"+ 10");
    EXPECT_EQ(Text(w.FailComment()), u"the level falls to +0.");
    EXPECT_EQ(Text(w.BonusNumbers()), u"+ 5 / 3") << "an item of level 1 at +0, within the band of level 1";
    EXPECT_FALSE(w.BonusWarning().IsVisible());

    // The supports: luck, then keeping (luck moves to the second slot); a
    // double click on the list takes the first away.
    Choose(w, 2, 0);
    EXPECT_EQ(w.FailKind(), 1);
    Choose(w, 2, 1);
    EXPECT_EQ(w.SlotRow(2), 1);
    EXPECT_EQ(w.SlotRow(3), 0);
    EXPECT_EQ(Text(w.SlotText(3)), u"Support: Luck charm");
    EXPECT_TRUE(w.List(2).GetEntry(2)->dimmed) << "the sure charm fits neither";
    EXPECT_EQ(w.FailKind(), 2);
    // The point does not decide which charm goes. The same spot removes row 1 here and row 0 at
    // the next double click, whichever is in the first support slot.
    hand_->DoubleClick(test_hand::At(w.List(2), platform::Point{5, 5}));
    EXPECT_EQ(w.SlotRow(2), 0) << "the luck charm is the first again";
    EXPECT_EQ(w.SlotRow(3), -1);
    EXPECT_FALSE(w.List(2).GetEntry(1)->dimmed) << "the keeping charm goes with the luck charm";
    EXPECT_TRUE(w.List(2).GetEntry(2)->dimmed) << "two luck charms do not";
    hand_->DoubleClick(test_hand::At(w.List(2), platform::Point{5, 5}));
    EXPECT_EQ(w.SlotRow(2), -1);

    // Without a support OK asks first; Cancel leaves the window as it was.
    ClickButton(w, kIdOk);
    ASSERT_TRUE(w.NoSupportBoxOpen());
    ClickButton(w, kIdOk);
    EXPECT_EQ(GetOpenMsgBoxes().size(), 1u) << "one question at a time";
    Answer(w, kIdCancel);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(connection_.AwaitAnswer(5061), nullptr);
    while (!GetOpenMsgBoxes().empty()) GetOpenMsgBoxes().back()->Destroy();

    // OK asks again: the cast hides the window and runs the gauge; its end sends.
    ClickButton(w, kIdOk);
    Answer(w, kReinforceNoSupportAnswer);
    EXPECT_FALSE(w.IsVisible());
    EXPECT_EQ(w.forceHidden, 1);
    EXPECT_TRUE(GetGaugeWnd().IsCreated());
    CastRunsOut();
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(5061);
    ASSERT_NE(sent, nullptr);
    // The record is the id (2 bytes), four 32-bit values at 2, 6, 10 and 14, two bytes at 18 that
    // this test does not check, then the bonus rate at 20 and the reinforcement rate at 22.
    ASSERT_EQ(sent->size(), 2u + 16 + 2 + 4);
    EXPECT_EQ(Be32(*sent, 2), 1240u) << "the sword's serial";
    EXPECT_EQ(Be32(*sent, 6), 5711u) << "the power stone";
    EXPECT_EQ(Be32(*sent, 10), 0u);
    EXPECT_EQ(Be32(*sent, 14), 0u);
    EXPECT_EQ((*sent)[20] << 8 | (*sent)[21], 100) << "the active bonus rate";
    EXPECT_EQ((*sent)[22] << 8 | (*sent)[23], realm::kSmithReinforceRate);
    EXPECT_FALSE(w.IsVisible()) << "hidden while the request waits";

    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return IsReinforceResultWndOpen(); }));
    // The result window can open before the new list has been handled. The rows and levels checked
    // below hold only once the re-selection is done, hence the second wait.
    ASSERT_TRUE(PollUntil([] { return !ReinforceSession::Instance().request.pendingReselect; }))
        << "the list again re-selects the same choice";
    EXPECT_EQ(w.SlotRow(1), 0);
    const CReinforceResultWnd& result = CReinforceResultWnd::Instance();
    EXPECT_EQ(Text(result.ResultText()), u"Reinforced!");
    EXPECT_EQ(Text(result.NameText()), u"Training sword");
    EXPECT_EQ(result.NameText().mode, 2) << "the part of the name that fits";
    EXPECT_EQ(result.NameText().DisplayText(), u"Training sword") << "a line fits the 20-pixel box";
    EXPECT_EQ(result.Icon().serial, 1240);
    EXPECT_EQ(LastChatLine(), u"Training sword is reinforced.");
    ASSERT_NE(CItemManager::Instance().FindItem(1240), nullptr);
    EXPECT_EQ(reinforce::LevelOf(*CItemManager::Instance().FindItem(1240)), 1);
    EXPECT_EQ(CItemManager::Instance().FindItem(1242)->Count, 4) << "one power stone used";
    EXPECT_EQ(w.ShownLevel(), 1) << "the window now counts from +1";
    EXPECT_EQ(ReinforceSession::Instance().levelBefore, 0) << "the result window counts from where the request was";
    EXPECT_EQ(ReinforceSession::Instance().levelAfter, 1);
    EXPECT_EQ(w.SlotRow(0), 0);
    EXPECT_FALSE(w.IsVisible()) << "behind the result window";

    CloseReinforceResultWnd();
    EXPECT_TRUE(w.IsVisible()) << "the result window's close brings it back";
    EXPECT_EQ(w.forceHidden, 0);
    // Cancel works in two steps: with a base chosen it empties the slots and keeps the window, and
    // with none it closes the window and ends the session.
    ClickButton(w, kIdCancel);
    EXPECT_EQ(w.SlotRow(0), -1) << "Cancel with a base clears the choice";
    EXPECT_TRUE(IsReinforceWndOpen());
    ClickButton(w, kIdCancel);
    EXPECT_FALSE(IsReinforceWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(5063), nullptr) << "the close ends the session";
}

TEST_F(ReinforceTest, TheCaptionsCloseIconEndsTheSessionAndTheResultWindowHasNone) {
    SmithOpensReinforce();
    CReinforceWnd& w = CReinforceWnd::Instance();
    OpenReinforceResultWnd();
    ASSERT_TRUE(IsReinforceResultWndOpen());
    vanta::Rect icon{};
    EXPECT_FALSE(CReinforceResultWnd::Instance().GetBtnIconRect(vanta::kIconTypeClose, &icon))
        << "the result window closes through its OK only";
    CloseReinforceResultWnd();
    hand_->Click(test_hand::CaptionIcon(w, vanta::kIconTypeClose));
    EXPECT_FALSE(IsReinforceWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(5063), nullptr) << "the close ends the session";
}

TEST_F(ReinforceTest, AFailureKeptByTheCharmAndTheRefusals) {
    SmithOpensReinforce();
    CReinforceWnd& w = CReinforceWnd::Instance();
    // The smith's vest comes at +3; it takes a vital stone (two steps) with
    // the keeping charm: the smith fails it without a luck charm, and the
    // charm keeps the level.
    ASSERT_EQ(reinforce::LevelOf(*CItemManager::Instance().FindItem(1241)), 3);
    Choose(w, 0, 1);
    // Two materials suit the vest, so none is chosen by itself and the test has to pick one; the
    // sword above had a single one.
    EXPECT_EQ(RowIds(w.List(1)), (std::vector<int32_t>{5711, 5712}));
    Choose(w, 1, 1);
    ASSERT_EQ(w.Lines().size(), 1u);
    EXPECT_EQ(w.Lines()[0].name, u"HP");
    EXPECT_EQ(w.Lines()[0].value, u"+ 110") << "the HP gains of +3 and +4";
    EXPECT_EQ(w.ShownTarget(), 5);
    Choose(w, 2, 1);
    ASSERT_EQ(w.SlotRow(2), 1);
    EXPECT_EQ(Text(w.FailComment()), u"the level is kept.");
    ClickButton(w, kIdOk);
    EXPECT_FALSE(w.NoSupportBoxOpen()) << "with a support the cast starts at once";
    CastRunsOut();
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(5061);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 1241u);
    EXPECT_EQ(Be32(*sent, 6), 5712u);
    EXPECT_EQ(Be32(*sent, 10), 0u);
    // The keeping charm sits in the first support slot, yet it travels in the second support field
    // and the first stays 0: the field follows the kind of charm, not its slot.
    EXPECT_EQ(Be32(*sent, 14), static_cast<uint32_t>(kKeep));
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return IsReinforceResultWndOpen(); }));
    ASSERT_TRUE(PollUntil([] { return !ReinforceSession::Instance().request.pendingReselect; }));
    const CReinforceResultWnd& result = CReinforceResultWnd::Instance();
    EXPECT_EQ(result.Result(), 0);
    EXPECT_EQ(Text(result.ResultText()), u"Failed...");
    EXPECT_TRUE(result.Icon().IsEnabled()) << "kept by the charm: the item is not dimmed";
    EXPECT_EQ(LastChatLine(), u"Padded vest could not be reinforced.");
    // The charm is spent although the attempt failed; its removal is waited for, as it may arrive
    // after the result.
    ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1246) == nullptr; })) << "the charm is used";
    EXPECT_EQ(reinforce::LevelOf(*CItemManager::Instance().FindItem(1241)), 3);
    CloseReinforceResultWnd();

    // A cast whose request cannot go out (no own player) brings the window
    // back instead of leaving it hidden with nothing to answer it.
    CCharaMngForCli::Destroy();
    Choose(w, 0, 0);
    ClickButton(w, kIdOk);
    Answer(w, kReinforceNoSupportAnswer);
    ASSERT_FALSE(w.IsVisible());
    CastRunsOut();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.forceHidden, 0);
    EXPECT_FALSE(ReinforceSession::Instance().request.pendingReselect);
    EXPECT_EQ(connection_.AwaitAnswer(5061), nullptr);
    // Closing while a cast runs ends the gauge with the session.
    ClickButton(w, kIdOk);
    // The choice outlived the request that could not go out, so OK leads straight to the question
    // again.
    Answer(w, kReinforceNoSupportAnswer);
    ASSERT_TRUE(GetGaugeWnd().IsCreated());
    CloseReinforceWnd();
    EXPECT_FALSE(GetGaugeWnd().IsCreated());
    EXPECT_NE(connection_.AwaitAnswer(5063), nullptr);
    // The list is sent directly this time, without the smith's talk; it alone is enough to open
    // the window again.
    ASSERT_TRUE(connection_.Peer().Send(realm::SmithReinforceListRecord(realm::SmithReinforcePieces())));
    ASSERT_TRUE(PollUntil([] { return IsReinforceWndOpen(); }));

    // -5: the new rate, the window shown again; -4: the window closes.
    ASSERT_TRUE(connection_.Peer().Send(realm::ReinforceResultRecord(-5, 120)));
    ASSERT_TRUE(PollUntil([] { return ReinforceSession::Instance().rate == 120; }));
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(LastChatLine(), u"The reinforcement rate has changed.");
    ASSERT_TRUE(connection_.Peer().Send(realm::ReinforceResultRecord(-4, 0)));
    ASSERT_TRUE(PollUntil([] { return !IsReinforceWndOpen(); }));
    EXPECT_EQ(LastChatLine(), u"The item cannot be reinforced further.");
    EXPECT_NE(connection_.AwaitAnswer(5063), nullptr);
    // A list of materials only ends the session at once.
    ASSERT_TRUE(connection_.Peer().Send(realm::ReinforceOpenRecord({1242, 1245}, 0, 0, 100, 0)));
    EXPECT_NE(connection_.AwaitAnswer(5063), nullptr);
    EXPECT_FALSE(IsReinforceWndOpen());
}

}  // namespace
