// The material windows on their real road: the realm's material session
// sends its items and a window's list (5090, 5070, 5130); the handlers open
// the window; the player's choice, the question box and the 1.5 s cast on
// the frame clock lead to the request (5091, 5071, 5131) that the peer reads
// field by field; the realm's answer opens the result window, whose OK
// brings the main window back; closing sends the close (5093, 5073, 5133).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "app/game_init.h"
#include "chara/chara_manager.h"
#include "chara/my_player_entry.h"
#include "chara/player.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "core/thread/frame_timer.h"
#include "data/enhance_tables.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "session/tests/game_peer_connection.h"
#include "tools/card_samples.h"
#include "tools/item_samples.h"
#include "tools/material_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/material_session.h"
#include "tools/ui_resource_samples.h"
#include "ui/toolkit/ctrl_dialog.h"
#include "ui/framework/msg_box.h"
#include "ui/framework/quit_window.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/ui_state.h"
#include "windows/card/material_window.h"
#include "windows/card/tests/card_realm_fixture.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Drives three material windows end to end through mouse clicks and realm records, and checks the
// model, the controls and the bytes sent. SetUp loads the tables and empties the shared stores
// before entering the game. Three tests open their window with OpenScene, wait for its rows,
// choose them with ClickMaterialRow, press OK, let RunCast finish the gauge and then read the
// request before the peer answers it. The scrolling test fills the item manager itself and opens
// the window by a direct call. The windows, the item manager and the request records are
// process-wide, so each test depends on SetUp and TearDown to start clean.
class MaterialRoadTest : public CardRealmRoadTest<realm::MaterialSession> {
protected:
    void SetUp() override {
        // A fatal assertion inside a helper only leaves that helper, so the wrapper is what stops
        // SetUp here when the desktop did not open.
        ASSERT_NO_FATAL_FAILURE(OpenDesktop(tools::MaterialSampleTexts()));
        // Two plain equipment rows join the sample tables. The name in the 5002 row is the one the
        // extension test expects in its caption, and the scrolling test builds its twelve records
        // from the same id.
        const std::string items = tools::MaterialSampleItemRows() + tools::CardSampleItemRows() +
                                  tools::FullItemRow({{0, "5002"}, {3, "Short sword"}, {5, "SHORT_SWORD"}}) +
                                  tools::FullItemRow({{0, "5003"}, {3, "Leather helm"}, {5, "HELM"}});
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
        const std::string slot = tools::MaterialSampleSlotEnchantRows();
        ASSERT_TRUE(CSlotEnchantContainer::Instance().Load(slot.data(), slot.size()));
        const std::string boost = tools::MaterialSampleBoostRows();
        ASSERT_TRUE(CItemBoostContainer::Instance().Load(boost.data(), boost.size()));
        const std::string assembly = tools::MaterialSampleAssemblyRows();
        ASSERT_TRUE(CCardAssemblyContainer::Instance().Load(assembly.data(), assembly.size()));
        const std::string cards = tools::CardSampleCardTable();
        ASSERT_TRUE(CIrisCardContainer::Instance().Load(cards.data(), cards.size(), 65001));
        // The item manager and the three request records outlive a test, so twelve swords or a
        // pending flag from an earlier test would otherwise leak into the next. Clearing comes
        // before EnterGame, so nothing that arrives on entering is wiped.
        CItemManager::Instance().ClearAll();
        for (MaterialFamily f : {MaterialFamily::kExtension, MaterialFamily::kReinforce, MaterialFamily::kAssemble}) {
            GetMaterialRequest(f) = MaterialRequest{};
        }
        ASSERT_NO_FATAL_FAILURE(EnterGame());
    }
    // Runs even when a test stopped at a failed assertion, so windows or a gauge may still be open
    // here. They are closed before LeaveGame because closing a material window sends a record,
    // which needs the connection.
    void TearDown() override {
        CloseMaterialWindows();
        CloseGaugeWnd();
        LeaveGame();
    }
    // Sends the scene's records in their given order and waits for the window. Its return says
    // nothing about the rows, which is why each caller polls the model again before the first
    // click.
    void OpenScene(realm::MaterialScene scene, bool (*isOpen)()) {
        for (const std::vector<uint8_t>& r : session_.OpeningRecords(scene)) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([isOpen] { return isOpen(); }));
    }
    // Frames of the gauge until its time ran out (1.5 s at 0.1 s a frame).
    static void RunCast() {
        SetFrameDeltaTime(0.1f);
        // Twenty frames make 2.0 s, a few more than the 1.5 s need, so rounding in the summed 0.1
        // steps cannot leave the cast unfinished. The loop stops as soon as the gauge is gone, and
        // the bound keeps a stuck gauge from hanging the test.
        for (int i = 0; i < 20 && GetGaugeWnd().IsCreated(); ++i) GetGaugeWnd().Update();
    }
    // The player's click on a row of one of the window's lists.
    void ClickMaterialRow(const CMaterialWnd& w, int32_t list, int32_t row) {
        // The row counts from the start of the list and not from the first visible line: the
        // scrolling test passes the box's top to hit the first line in view.
        const CMaterialListBox* box = w.ListOf(list);
        ASSERT_NE(box, nullptr) << "the window shows list " << list;
        hand_->Click(test_hand::ListRow(*box, row));
    }
    // Gives the first row with this id, or -1 when there is none. Callers assert that the result
    // is at least 0 before clicking, since -1 is no row.
    static int32_t RowOf(const CMaterialWnd& w, int32_t list, int32_t id) {
        const std::vector<MaterialRow>& rows = w.Model().List(list);
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].id == id) return static_cast<int32_t>(r);
        }
        return -1;
    }
};

TEST_F(MaterialRoadTest, ACardSlotIsAddedAfterTheQuestionAndTheCast) {
    OpenScene(realm::MaterialScene::kExtension, IsIrisCardExtensionWndOpen);
    CIrisCardExtensionWnd& window = CIrisCardExtensionWnd::Instance();
    ASSERT_TRUE(PollUntil([&window] { return window.Model().List(0).size() == 2; })) << "the sword and the helm";
    EXPECT_FALSE(window.OkButton().IsEnabled());
    // Only the base is clicked. That the caption then names the slot stone and OK becomes enabled
    // shows that the single material row is chosen along with the base.
    ClickMaterialRow(window, 0, 0);
    EXPECT_EQ(window.Model().List(0)[0].serial, static_cast<int32_t>(realm::kMaterialSwordSerial));
    EXPECT_EQ(window.Model().List(1).size(), 1u) << "the slot stone";
    EXPECT_TRUE(window.OkButton().IsEnabled());
    EXPECT_EQ(window.Caption(0), u"Short sword");
    EXPECT_EQ(window.Caption(1), u"Slot stone");
    EXPECT_EQ(window.CaptionText(0).mode, 6) << "the name is laid out in the caption's box";
    ASSERT_EQ(window.StatusLines().size(), 2u);
    // One slot now and two after a success; the same 2 is looked for in the sword's record once
    // the realm has answered.
    EXPECT_EQ(window.StatusLines()[1].value, u"1 -> 2");
    EXPECT_EQ(std::u16string(window.Warning().GetText()), u"Fee: 0 gold") << "grade 0 times the fee";

    // No support: the question; Cancel keeps the window as it was.
    hand_->Click(test_hand::ControlById(window, kIdOk));
    // The base and the stone must survive this Cancel, because the steps below only add the guard
    // stone and press OK again.
    ASSERT_TRUE(window.Asking());
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    EXPECT_FALSE(window.Asking());
    EXPECT_TRUE(window.IsVisible());

    // With the guard stone: the cast starts at once and hides the window.
    const int32_t guard = RowOf(window, 2, realm::kSlotGuardId);
    ASSERT_GE(guard, 0);
    ClickMaterialRow(window, 2, guard);
    EXPECT_EQ(std::u16string(window.FailComment().GetText()), u"the item is protected.");
    hand_->Click(test_hand::ControlById(window, kIdOk));
    // Hidden is not closed: the window keeps its model through the cast and the result, and is
    // shown again by the result's OK.
    EXPECT_TRUE(window.HiddenForCast());
    EXPECT_FALSE(window.IsVisible());
    ASSERT_TRUE(GetGaugeWnd().IsCreated());
    RunCast();
    // Offsets count from the start of the record. The 32-bit fields at 2, 6, 10 and 14 are
    // followed by a 16-bit rate at 20; bytes 18 and 19 are not checked here.
    const std::vector<uint8_t>* request = connection_.AwaitAnswer(5091);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be32(*request, 2), realm::kMaterialSwordSerial);
    EXPECT_EQ(Be32(*request, 6), realm::kSlotStoneId);
    EXPECT_EQ(Be32(*request, 10), 0u) << "no rate-up";
    EXPECT_EQ(Be32(*request, 14), realm::kSlotGuardId);
    EXPECT_EQ(Be16(*request, 20), 100) << "the active entry rate";
    // Checked before the peer answers, as the flag is expected to stay set until then and to be
    // down again once the fresh list has come in.
    EXPECT_TRUE(IrisCardExtensionRequest::Get().pending);

    PeerAnswers(*request);
    ASSERT_TRUE(PollUntil([] { return CIrisCardExtensionResultWnd::Instance().IsOpen(); }));
    CIrisCardExtensionResultWnd& result = CIrisCardExtensionResultWnd::Instance();
    EXPECT_EQ(std::u16string(result.ResultText().GetText()), u"Success!");
    EXPECT_EQ(std::u16string(result.NameText().GetText()), u"Short sword");
    EXPECT_FALSE(window.IsVisible()) << "hidden while the result shows";
    // The result window can open before the item's own record has been updated, so the slot count
    // gets a wait of its own. The null test covers a moment in which the sword is not in the
    // manager.
    ASSERT_TRUE(PollUntil([] {
        const ItemRecord* sword = CItemManager::Instance().FindItem(static_cast<int32_t>(realm::kMaterialSwordSerial));
        return sword != nullptr && sword->Pair0[2] == 2;
    })) << "the sword gained its slot";
    // The fresh list keeps the choice that was sent.
    ASSERT_TRUE(PollUntil([&window] { return window.Model().HasBase(); }));
    EXPECT_FALSE(IrisCardExtensionRequest::Get().pending);
    hand_->Click(test_hand::ControlById(result, kIdOk));
    EXPECT_FALSE(result.IsOpen());
    EXPECT_TRUE(window.IsVisible());

    // Cancel clears the choice, a second Cancel closes and sends 5093.
    hand_->Click(test_hand::ControlById(window, kIdCancel));
    EXPECT_FALSE(window.Model().HasBase());
    hand_->Click(test_hand::ControlById(window, kIdCancel));
    EXPECT_FALSE(IsIrisCardExtensionWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(5093), nullptr);
}

TEST_F(MaterialRoadTest, ADemPartIsReinforcedWithACharm) {
    OpenScene(realm::MaterialScene::kReinforce, IsDemReinforceWndOpen);
    CDemReinforceWnd& window = CDemReinforceWnd::Instance();
    ASSERT_TRUE(PollUntil([&window] { return !window.Model().List(0).empty(); }));
    ClickMaterialRow(window, 0, 0);
    ASSERT_EQ(window.Model().List(1).size(), 1u) << "the power crystal only: fire gives a sword nothing";
    // Both rows are looked up before the first click, which relies on a click leaving the order of
    // list 2 as it was.
    const int32_t luck = RowOf(window, 2, realm::kBoostLuckId), keep = RowOf(window, 2, realm::kBoostKeepId);
    ASSERT_GE(luck, 0);
    ASSERT_GE(keep, 0);
    ClickMaterialRow(window, 2, luck);
    // The second support must join the first and not replace it: the request below carries the
    // luck id at 14 and the keep id at 18.
    ClickMaterialRow(window, 2, keep);
    EXPECT_EQ(window.Model().FailLevel(), 2);
    // With supports chosen, OK goes straight to the cast, so no question box is answered here.
    hand_->Click(test_hand::ControlById(window, kIdOk));
    RunCast();
    const std::vector<uint8_t>* request = connection_.AwaitAnswer(5071);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be32(*request, 2), realm::kMaterialSwordSerial);
    EXPECT_EQ(Be32(*request, 6), realm::kPowerCrystalId);
    EXPECT_EQ(Be32(*request, 10), 0u);
    EXPECT_EQ(Be32(*request, 14), realm::kBoostLuckId);
    EXPECT_EQ(Be32(*request, 18), realm::kBoostKeepId);
    PeerAnswers(*request);
    ASSERT_TRUE(PollUntil([] { return CDemReinforceResultWnd::Instance().IsOpen(); }));
    EXPECT_EQ(CDemReinforceResultWnd::Instance().Code(), 1);
    // The level change is read from the shared request record, which holds the step from 0 to 1
    // after the answer, and not from the window.
    EXPECT_EQ(DemReinforceRequest::Get().levelFrom, 0);
    EXPECT_EQ(DemReinforceRequest::Get().levelTo, 1);
    EXPECT_FALSE(DemReinforceRequest::Get().statusLines.empty()) << "the result window shows the gains";
}

// Cancel with a base chosen starts the choice over: the rebuilt base list
// shows its first row again, even though its rows did not change.
TEST_F(MaterialRoadTest, ClearingTheBaseScrollsTheBaseListBackToItsTop) {
    std::vector<uint32_t> serials;
    // Twelve rows are meant to be more than the box shows at once; if all of them fitted, the list
    // could not scroll and top would stay 0.
    for (uint32_t i = 0; i < 12; ++i) {
        ItemRecord r{};
        r.Serial = 2400 + i;  // only in this test's item manager
        r.ItemId = 5002;
        r.Count = 1;
        r.Place = 2;
        CItemManager::Instance().PutItemRecord(r);
        serials.push_back(r.Serial);
    }
    OpenMaterialRequest(MaterialFamily::kExtension, serials.data(), static_cast<int32_t>(serials.size()), 0, 0, 100);
    ASSERT_TRUE(IsIrisCardExtensionWndOpen());
    CIrisCardExtensionWnd& window = CIrisCardExtensionWnd::Instance();
    // Nothing in this test waits with PollUntil, so the window's frames are run by hand after each
    // step.
    window.Update();
    // This pointer is still used after the Cancel, so the box itself has to live on while its rows
    // are rebuilt.
    const CMaterialListBox* bases = window.ListOf(0);
    ASSERT_NE(bases, nullptr);
    ASSERT_EQ(window.Model().List(0).size(), 12u);
    // A press on the scroll bar's track below its thumb pages down.
    hand_->Click(test_hand::ControlById(window, 5714));
    window.Update();
    ASSERT_GT(bases->top, 0) << "the press scrolled the base list";
    // Clicks the first row in view, since row 0 has been scrolled out of the box by now.
    ClickMaterialRow(window, 0, bases->top);
    window.Update();
    ASSERT_TRUE(window.Model().HasBase());
    hand_->Click(test_hand::ControlById(window, kIdCancel));
    window.Update();
    EXPECT_FALSE(window.Model().HasBase());
    EXPECT_EQ(bases->top, 0);
}

TEST_F(MaterialRoadTest, CardsAreAssembledAndAnErrorClosesTheWindow) {
    OpenScene(realm::MaterialScene::kAssemble, IsIrisCardAssembleWndOpen);
    CIrisCardAssembleWnd& window = CIrisCardAssembleWnd::Instance();
    ASSERT_TRUE(PollUntil([&window] { return window.Model().List(0).size() == 2; })) << "the fox and the star";
    const int32_t fox = RowOf(window, 0, static_cast<int32_t>(realm::kAssembleCardId));
    ASSERT_GE(fox, 0);
    ClickMaterialRow(window, 0, fox);
    EXPECT_EQ(window.Caption(0), u"Ember fox x10");
    EXPECT_EQ(window.Caption(1), u"Gale hawk x1");
    // The use and get lines carry their counts in the texts' {NUM} fields.
    ASSERT_EQ(window.LineRuns().size(), 2u);
    const struct {
        std::u16string text, number;
        uint32_t colour;
    } kLines[] = {{u"Uses Ember fox x10", u"10", material_colour::kNegative},
                  {u"Gives Gale hawk x1", u"1", material_colour::kPositive}};
    for (size_t k = 0; k < 2; ++k) {
        std::u16string text;
        uint32_t numberColour = 0;
        // The runs joined together must give the whole line, while the number has to be a run of
        // its own. For the first line the run "10" supplies the colour; were it merged into its
        // neighbours, numberColour would stay 0.
        for (const CdxTexFont::TextRun& run : window.LineRuns()[k]) {
            text += run.text;
            if (run.text == kLines[k].number) numberColour = run.colour;
        }
        EXPECT_EQ(text, kLines[k].text);
        EXPECT_EQ(numberColour, kLines[k].colour) << "line " << k;
    }
    EXPECT_TRUE(window.OkButton().IsEnabled());
    // A dual job sends its own level.
    CPlayer* player = dynamic_cast<CPlayer*>(CCharaMngForCli::GetMyPlayer());
    ASSERT_NE(player, nullptr);
    player->GetBaseInfo().dualJobId = 3;
    player->GetBaseInfo().dualJobLevel = 7;
    hand_->Click(test_hand::ControlById(window, kIdOk));
    ASSERT_TRUE(window.Asking());
    // No support was chosen, so the question must be accepted before there is a gauge for RunCast
    // to run. The zeros at offsets 6 and 10 show the same empty choice.
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    RunCast();
    const std::vector<uint8_t>* request = connection_.AwaitAnswer(5131);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Be32(*request, 2), realm::kAssembleCardId);
    EXPECT_EQ(Be32(*request, 6), 0u);
    EXPECT_EQ(Be32(*request, 10), 0u);
    EXPECT_EQ((*request)[15], 7) << "the dual job's level";
    EXPECT_EQ(Be16(*request, 16), 100) << "no active entry: 100";
    PeerAnswers(*request);
    ASSERT_TRUE(PollUntil([] { return CIrisCardAssembleResultWnd::Instance().IsOpen(); }));
    EXPECT_EQ(std::u16string(CIrisCardAssembleResultWnd::Instance().NameText().GetText()), u"Gale hawk")
        << "success shows the next card";
    hand_->Click(test_hand::ControlById(CIrisCardAssembleResultWnd::Instance(), kIdOk));
    // A refusal (-3): the line and the box, then the window closes.
    ASSERT_TRUE(connection_.Peer().Send(realm::GameRecordWriter(5132).U8(static_cast<uint8_t>(-3)).U16(0).Record()));
    ASSERT_TRUE(PollUntil([] { return !IsIrisCardAssembleWndOpen(); }));
    // A close forced by the realm's answer still has to send the close record, just as the
    // player's own Cancel does.
    EXPECT_NE(connection_.AwaitAnswer(5133), nullptr);
}

}  // namespace
