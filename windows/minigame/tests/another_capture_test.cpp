// The another-world capture window: the conditions and cost lines of a
// capture row, the category list, the preselection of the group's capture,
// and OK and Cancel by capture mode with the records the realm's peer reads
// back (8103 enter, 8106 declined, 9202 the group's capture).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "app/test_hand/test_hand.h"
#include "chara/chara_manager.h"
#include "core/fs/base_directory.h"
#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "data/area_tables.h"
#include "data/item_container.h"
#include "platform/font/font.h"
#include "protocol/group_rooms.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/tests/game_peer_connection.h"
#include "windows/minigame/tests/another_world_state.h"
#include "windows/minigame/tests/peer_records.h"
#include "tools/another_world_samples.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/popup_menu.h"
#include "ui/framework/window_params.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/minigame/another_capture.h"
#include "windows/minigame/another_world.h"
#include "windows/minigame/capture_talk_log.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/ancient_arch_visitor_wnd.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// GetText may hand back null, and building a u16string from a null pointer is undefined, so null
// becomes an empty string. Comparisons with u"" below therefore mean "no text shown", whichever of
// the two the static holds.
std::u16string CaptureText(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

// Fills the six condition columns, values8[0] to values8[5], in parameter order and leaves the two
// cost columns alone. A condition is switched off by 0 for the two levels and for netCafe, and by
// -1 for transform and month: (0, 0, -1, -1, 0, 0) yields no lines at all.
CaptureRecord CaptureConditionRow(int32_t minLevel, int32_t maxLevel, int32_t transform, int32_t month, int32_t day,
                                  int32_t netCafe) {
    CaptureRecord row;
    row.values8[0] = minLevel;
    row.values8[1] = maxLevel;
    row.values8[2] = transform;
    row.values8[3] = month;
    row.values8[4] = day;
    row.values8[5] = netCafe;
    return row;
}

// Supplies the string table and the item table that the condition and cost lines are built from.
// No window is opened at this level, so the text rules can be tested without layouts, a connection
// or a hand.
class AnotherCaptureTextTest : public own_player_test::Fixture {
protected:
    AnotherCaptureTextTest() : Fixture(Texts()) {}
    // Runs while the base class is being constructed, so it must not touch members of the fixture.
    // The string is a function-local static because the returned pointer has to stay valid after
    // the call; a plain local would leave it dangling.
    static const char* Texts() {
        static const std::string texts = tools::AnotherWorldTexts();
        return texts.c_str();
    }
    void SetUp() override {
        Fixture::SetUp();
        const std::string items = tools::AnotherWorldItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
    }
    // The item container is a singleton that outlives the test, so a fresh one is assigned over
    // it. Otherwise the rows loaded here would still be there for the next test in the process.
    void TearDown() override {
        CItemContainer::Instance() = CItemContainer{};
        Fixture::TearDown();
    }
};

// Checks which static a line lands in as well as its wording. The first line found goes to slot 2,
// and slot 3 is used here for the maximum level alone: with a minimum but no maximum, the next
// line skips to slot 4.
TEST_F(AnotherCaptureTextTest, ConditionLinesTakeTheirStatics) {
    struct Case {
        CaptureRecord row;
        std::vector<std::pair<int32_t, std::u16string>> lines;
    };
    // The fourth row shows the slots moving up: with no level and no form condition, the date 1/2
    // takes slot 2 and the net-cafe line slot 4. In the third row all four lines are present, so
    // they fill slots 2, 3, 4 and 5 without a gap.
    const std::vector<Case> cases = {
        {CaptureConditionRow(10, 0, -1, 3, 15, 1),
         {{2, u"Level 10 or above"}, {4, u"Open on 3/15"}, {5, u"Net cafe players only"}}},
        {CaptureConditionRow(0, 0, -1, -1, 0, 0), {}},
        {CaptureConditionRow(20, 40, 2, -1, 0, 1),
         {{2, u"Level 20 or above"}, {3, u"Level 40 or below"}, {4, u"In the beast form only"},
          {5, u"Net cafe players only"}}},
        {CaptureConditionRow(0, 0, -1, 1, 2, 1), {{2, u"Open on 1/2"}, {4, u"Net cafe players only"}}},
        {CaptureConditionRow(0, 0, -1, -1, 0, 1), {{2, u"Net cafe players only"}}},
    };
    // The lines are collected into pairs so that one comparison covers their number, order, slot
    // and text. A missing or an extra line fails just as a wrong text does.
    for (size_t k = 0; k < cases.size(); ++k) {
        std::vector<std::pair<int32_t, std::u16string>> got;
        for (const AnotherCaptureLine& line : AnotherCaptureConditions(cases[k].row)) got.emplace_back(line.slot, line.text);
        EXPECT_EQ(got, cases[k].lines) << "case " << k;
    }
    // This is the first case's row again. The indexes count lines, not slots: dated[0] is the
    // level line from slot 2 and dated[1] the date line from slot 4.
    const std::vector<AnotherCaptureLine> dated = AnotherCaptureConditions(CaptureConditionRow(10, 0, -1, 3, 15, 1));
    EXPECT_EQ(dated[0].colourCode, 'R');
    EXPECT_EQ(dated[1].colourCode, 10) << "the date and net-cafe lines in colour 10";
}

// The points line comes before the item line, and the item moves up when no points are asked. One
// row is changed step by step, so each expectation depends on the values left by the step before.
TEST_F(AnotherCaptureTextTest, CostLines) {
    CaptureRecord row;
    row.values8[6] = 0;
    row.values8[7] = 0;
    EXPECT_EQ(AnotherCaptureCost(row), (std::array<std::u16string, 2>{u"Free to enter", u""}));
    row.values8[7] = static_cast<int32_t>(tools::kSampleRiftPassId);
    EXPECT_EQ(AnotherCaptureCost(row), (std::array<std::u16string, 2>{u"Rift pass", u""}));
    row.values8[6] = 200;
    EXPECT_EQ(AnotherCaptureCost(row), (std::array<std::u16string, 2>{u"Needs 200 rift points", u"Rift pass"}));
    // The id is not among the loaded items, so no name is found and the second line stays empty.
    // The 200 points set above still give the first line.
    row.values8[7] = 99999;
    EXPECT_EQ(AnotherCaptureCost(row), (std::array<std::u16string, 2>{u"Needs 200 rift points", u""})) << "unknown item";
}

// Adds what the window itself needs: layouts, capture rows, a headless font system, a hand to
// click with and a connected peer that logs what the client sends.
class AnotherCaptureWndTest : public AnotherCaptureTextTest {
protected:
    // The order matters. Layouts and capture rows are loaded before a test can open the window,
    // and the available captures are set after the state reset so that the reset cannot undo them.
    // Just two captures are offered, which leaves the third row of the first category listed but
    // not enterable.
    void SetUp() override {
        AnotherCaptureTextTest::SetUp();
        base_ = std::make_unique<vyr_test::TempBaseDirectory>("another_capture");
        std::filesystem::create_directories(base_->root() / "data");
        SettingsStore::Init(nullptr, "vyrwnd");
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        std::string captures = tools::AnotherWorldCaptureRows();
        // A long category: captures 50..59.
        for (int32_t id = 50; id < 60; ++id) {
            // Column 0 is the id, column 2 the category and column 3 the category's title; unused
            // columns stay "0". The ids are consecutive, so a row's position in the list is its id
            // less 50: capture 57 stands at position 7.
            std::vector<std::string> cols(64, "0");
            cols[0] = std::to_string(id);
            cols[1] = "1";
            cols[2] = "5";
            cols[3] = "Long list";
            cols[5] = "Stage " + std::to_string(id);
            for (const std::string& c : cols) captures += c + ",";
            captures += "\r\n";
        }
        ASSERT_TRUE(CCaptureContainer::Instance().Load(captures.data(), captures.size()));
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
        minigame_test::ResetAnotherWorldState();
        GetAArchCaptureSelection().SetAvailableCaptures({tools::kSampleRiftCapture, tools::kSampleMirrorCapture});
        connection_.Open();
        // The clicks below send records, so the test waits until the peer has seen the client.
        // Without the wait a test could look for a record before there is a connection to carry
        // it.
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    // The connection goes first, so no further record arrives while the windows close. The windows
    // are closed before the layouts and the capture rows they were built from are cleared, and the
    // base fixture is torn down last.
    void TearDown() override {
        connection_.Close();
        CloseAAVisitorListWnd();
        CloseAnotherCaptureWnd();
        CloseAnotherTalkWnd();
        ClearAnotherTalkLog();
        minigame_test::ResetAnotherWorldState();
        hand_.reset();
        WindowParamDoc::Instance().Clear();
        CCaptureContainer::Instance() = CCaptureContainer{};
        base_.reset();
        AnotherCaptureTextTest::TearDown();
    }
    // The mode has to be written before the window opens, because the opening shapes the window by
    // it: in mode 2 the OK button is hidden from the start. The returned reference is to the
    // singleton, so tests may still ask it IsCreated() after it was closed.
    static CAnotherCaptureWnd& Open(int32_t mode) {
        GetAnotherWorldTeam().captureMode = mode;
        OpenAnotherCaptureWnd();
        return CAnotherCaptureWnd::Instance();
    }
    std::vector<uint8_t> Received(uint16_t id) const { return minigame_test::LastReceived(connection_.Peer(), id); }
    // Waits for the first record of this id. One that came earlier ends the wait at once, so a
    // second record of the same id cannot be awaited this way. A timeout is noted as a failure but
    // the test goes on with an empty vector, which is why callers assert the size before reading
    // bytes.
    std::vector<uint8_t> AwaitRecord(uint16_t id) {
        EXPECT_TRUE(PollUntil([this, id] { return !Received(id).empty(); })) << id;
        return Received(id);
    }

    // Must be declared before scopedFonts_. Members are constructed in declaration order and
    // destroyed in reverse, so the scope that refers to this font system never outlives it.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    std::unique_ptr<vyr_test::TempBaseDirectory> base_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(AnotherCaptureWndTest, TheFirstCategoryShowsItsRowsAndTheFirstRowsPanel) {
    CAnotherCaptureWnd& w = Open(0);
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.Category(), 1);
    EXPECT_EQ(CaptureText(w.TitleStatic()), u"Tales of the rift");
    ASSERT_EQ(w.List().GetCount(), 3);
    EXPECT_EQ(std::u16string(w.List().GetItemText(0)), u"Rift of embers");
    ASSERT_NE(w.SelectedRow(), nullptr);
    EXPECT_EQ(CaptureText(w.Info(0)), u"Rift of embers");
    EXPECT_EQ(CaptureText(w.Info(1)), u"Time limit: 30 minutes");
    // The info index is the slot number of the text functions: 2 is the first condition line, and
    // 7 and 8 are the two lines of AnotherCaptureCost.
    EXPECT_EQ(CaptureText(w.Info(2)), u"Level 10 or above");
    EXPECT_EQ(CaptureText(w.Info(7)), u"Needs 200 rift points");
    EXPECT_EQ(CaptureText(w.Info(8)), u"Rift pass");
    EXPECT_EQ(CaptureText(w.RewardName(0)), u"Ember core");
    EXPECT_EQ(CaptureText(w.RewardName(2)), u"Warden's token");
    EXPECT_EQ(w.CharaTip(0), u"Warden");
    EXPECT_EQ(w.CharaTip(2), u"") << "no third character";
    EXPECT_NE(CaptureText(w.Story()).find(u'\n'), std::u16string::npos) << "$R breaks the story's lines";
    EXPECT_TRUE(w.OkButton().IsEnabled());
    EXPECT_FALSE(w.ReplayButton().IsEnabled()) << "no talk log yet";

    hand_->Click(test_hand::ListRow(w.List(), 2));  // the sealed archive is not offered
    EXPECT_EQ(w.List().GetCurSel(), 2);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    // No press empties the list's choice (one past the rows keeps it): the
    // window's guard for a choice outside the rows, set here.
    w.List().SetCurSel(-1);
    // The panel is rebuilt from the list's selection here. With -1 there is no row to show, so the
    // texts are emptied and both buttons go off rather than keeping those of the last row.
    w.Refresh();
    EXPECT_EQ(w.SelectedRow(), nullptr) << "a selection outside the rows empties the panel";
    EXPECT_EQ(CaptureText(w.Info(0)), u"");
    EXPECT_FALSE(w.OkButton().IsEnabled());
    EXPECT_FALSE(w.ReplayButton().IsEnabled());
}

TEST_F(AnotherCaptureWndTest, TheCategoryPopupSwitchesTheList) {
    CAnotherCaptureWnd& w = Open(0);
    hand_->Click(test_hand::ControlById(w, kAnotherCaptureTitleId));
    EXPECT_TRUE(w.PopupOpen());
    // The menu's row of category 2 (command 2 + 1).
    int32_t row = -1;
    const CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr);
    // The row is looked up by its command, which is the category plus one, so the test does not
    // depend on where the menu places category 2.
    for (int32_t r = 0; r < menu->itemCount; ++r) {
        if (menu->items[r].command == 2 + 1) row = r;
    }
    hand_->Click(test_hand::PopupMenuRow(row));
    EXPECT_FALSE(w.PopupOpen());
    EXPECT_EQ(w.Category(), 2);
    EXPECT_EQ(CaptureText(w.TitleStatic()), u"Trials of the deep");
    ASSERT_EQ(w.List().GetCount(), 1);
    EXPECT_EQ(CaptureText(w.Info(7)), u"Rift pass") << "no points, an item: only its name";
    hand_->Click(test_hand::ControlById(w, kAnotherCaptureTitleId));
    hand_->RightClick(test_hand::PopupMenuRow(0));  // a right press cancels the menu
    EXPECT_EQ(w.Category(), 2) << "nothing chosen";
}

// The category menu opens under the title wherever the client's window
// stands on the screen (the hand's stands away from its corner).
TEST_F(AnotherCaptureWndTest, TheCategoryMenuOpensUnderTheTitle) {
    test_hand::Hand hand;
    CAnotherCaptureWnd& w = Open(0);
    ASSERT_TRUE(w.IsCreated());
    hand.Click(test_hand::ControlById(w, kAnotherCaptureTitleId));
    ASSERT_TRUE(w.PopupOpen());
    const CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr);
    const vanta::Rect title = w.TitleStatic().GetAbsRect();
    const vanta::Rect at = menu->GetAbsRect();
    EXPECT_NEAR(at.left, title.left, 8);
    EXPECT_NEAR(at.top, title.bottom, 8);
    // Nothing is chosen in this test, so the menu is still open and is closed by hand before
    // TearDown closes the window it belongs to.
    ClosePopupMenus();
}

TEST_F(AnotherCaptureWndTest, TheGroupsCaptureIsPreselectedOnlyOnTheFirstPage) {
    GetGroupInfo().groupValue = 57;  // position 7
    CAnotherCaptureWnd& w = Open(1);
    EXPECT_EQ(w.Category(), 5);
    EXPECT_EQ(w.List().GetCurSel(), 7);
    // With the selection at position 7 and the top at 1, positions 1 to 7 fill the page. Position
    // 8 is past what is preselected: the category is still the group's, but the choice falls back
    // to the first row.
    EXPECT_EQ(w.List().top, 1) << "the seventh row at the bottom of the page";
    CloseAnotherCaptureWnd();
    GetGroupInfo().groupValue = 58;  // position 8
    CAnotherCaptureWnd& again = Open(1);
    EXPECT_EQ(again.Category(), 5);
    EXPECT_EQ(again.List().GetCurSel(), 0);
}

TEST_F(AnotherCaptureWndTest, OkAndCancelFollowTheCaptureMode) {
    // Mode 0: OK enters the capture and waits disabled; Cancel declines.
    CAnotherCaptureWnd& w = Open(0);
    hand_->Click(w.OkButton());
    const std::vector<uint8_t> enter = AwaitRecord(8103);
    // Two bytes of header come before the value, so a record with one 32-bit number is six bytes
    // long and the number is read big-endian from offset 2.
    ASSERT_EQ(enter.size(), 6u);
    EXPECT_EQ(Be32(enter, 2), static_cast<uint32_t>(tools::kSampleRiftCapture));
    EXPECT_FALSE(w.IsEnabled());
    EXPECT_EQ(GetAArchCaptureSelection().PendingCaptureId, tools::kSampleRiftCapture);
    // OK left the window disabled to wait for the server, and no answer comes in this test. It is
    // enabled by hand so that the click on Cancel can reach it.
    w.EnableWindow(1);
    hand_->Click(w.CancelButton());
    const std::vector<uint8_t> declined = AwaitRecord(8106);
    ASSERT_EQ(declined.size(), 6u);
    EXPECT_EQ(Be32(declined, 2), 0xFFFFFFFFu);
    CloseAnotherCaptureWnd();

    // Mode 1: another capture goes to the group; the group's own one closes.
    GetGroupInfo().groupValue = tools::kSampleRiftCapture;
    CAnotherCaptureWnd& leader = Open(1);
    hand_->Click(test_hand::ListRow(leader.List(), 1));
    hand_->Click(leader.OkButton());
    const std::vector<uint8_t> change = AwaitRecord(9202);
    ASSERT_EQ(change.size(), 6u);
    EXPECT_EQ(Be32(change, 2), static_cast<uint32_t>(tools::kSampleMirrorCapture));
    // Sending the choice does not close the window. It stays open until the realm answers, and
    // nothing answers here, so the test can go on to pick the group's own capture in the same
    // window.
    EXPECT_TRUE(leader.IsCreated());
    hand_->Click(test_hand::ListRow(leader.List(), 0));
    hand_->Click(leader.OkButton());
    EXPECT_FALSE(leader.IsCreated()) << "the group's capture: OK just closes";

    // Mode 2: no OK; Cancel closes without a request.
    const size_t before = connection_.Peer().Log().records.size();
    CAnotherCaptureWnd& look = Open(2);
    EXPECT_FALSE(look.OkButton().IsVisible());
    hand_->Click(look.CancelButton());
    EXPECT_FALSE(look.IsCreated());
    EXPECT_EQ(connection_.Peer().Log().records.size(), before);
}

TEST_F(AnotherCaptureWndTest, TheVisitorListGivesTheWindowBackOrClosesItWithTheChoice) {
    RegisterAnotherWorldWindows();
    CAnotherCaptureWnd& w = Open(0);
    hand_->Click(w.OkButton());
    (void)AwaitRecord(8103);
    ASSERT_FALSE(w.IsEnabled());

    // The server's visitor list (8104) comes; its Cancel hands the choice back.
    OpenAAVisitorListWnd();
    ASSERT_TRUE(IsAAVisitorListWndOpen());
    hand_->Click(test_hand::ControlById(CAAVisitorListWnd::Instance(), CAAVisitorListWnd::kCancelId));
    EXPECT_FALSE(IsAAVisitorListWndOpen());
    ASSERT_TRUE(w.IsCreated());
    EXPECT_TRUE(w.IsEnabled()) << "the cancelled list enables the capture window again";
    EXPECT_TRUE(w.OkButton().IsEnabled()) << "its panel is refreshed for the selected row";

    // Entering again: the list's OK sends the choice and closes the capture window.
    hand_->Click(w.OkButton());
    OpenAAVisitorListWnd();
    hand_->Click(test_hand::ControlById(CAAVisitorListWnd::Instance(), CAAVisitorListWnd::kOkId));
    const std::vector<uint8_t> chosen = AwaitRecord(8106);
    ASSERT_EQ(chosen.size(), 6u);
    // The same record declines with 0xFFFFFFFF when Cancel is pressed; here it carries the id of
    // the capture that was entered.
    EXPECT_EQ(Be32(chosen, 2), static_cast<uint32_t>(tools::kSampleRiftCapture));
    EXPECT_FALSE(IsAAVisitorListWndOpen());
    EXPECT_FALSE(IsAnotherCaptureWndOpen()) << "the sent choice closes the capture window";
}

TEST_F(AnotherCaptureWndTest, TheReplayButtonFollowsTheTalkLog) {
    ASSERT_NE(EnterOwnPlayer(), nullptr);
    HeardTalkList() = {tools::kSampleWardenTalk};
    // Saved before the window opens, and for the capture the window selects first, so the replay
    // button is already enabled when it appears.
    ASSERT_TRUE(SaveCaptureTalkLog(tools::kSampleRiftCapture));
    const std::string talks = tools::AnotherWorldTalkRows();
    ASSERT_TRUE(CAnotherTalkContainer::Instance().Load(talks.data(), talks.size()));
    CAnotherCaptureWnd& w = Open(2);
    EXPECT_TRUE(w.ReplayButton().IsEnabled());
    hand_->Click(w.ReplayButton());
    ASSERT_TRUE(IsAnotherTalkWndOpen());
    EXPECT_EQ(CAnotherTalkWnd::Instance().Mode(), CAnotherTalkWnd::kReplay);
    // One heard talk id expands to three log entries through the talk table loaded above.
    EXPECT_EQ(CAnotherTalkWnd::Instance().Log().size(), 3u);
    CloseAnotherCaptureWnd();
    EXPECT_FALSE(IsAnotherTalkWndOpen()) << "closing the capture window closes the talk window";
    // This table is loaded by this test and not by SetUp, so TearDown does not clear it and the
    // test has to.
    CAnotherTalkContainer::Instance() = CAnotherTalkContainer{};
}

}  // namespace
