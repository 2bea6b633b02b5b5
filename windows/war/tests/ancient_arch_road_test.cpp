// The ancient arch on its real road: the game peer offers the captures
// (8101, 8102), the capture window lists the group's captures, OK hands over
// to the visitor list, whose OK sends the choice (8106) that the peer reads;
// the peer then starts the capture and the information window shows its
// gimmicks and time. Cancel declines with -1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/test_hand/test_hand.h"
#include "core/text/text_table.h"
#include "data/area_tables.h"
#include "data/look_soul_tables.h"
#include "field/map_services.h"
#include "game/member_manager.h"
#include "platform/font/font.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "session/tests/game_peer_connection.h"
#include "tools/realm/ancient_arch_keeper.h"
#include "tools/war_samples.h"
#include "ui/framework/popup_menu.h"
#include "ui/toolkit/ctrl_list.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/war/ancient_arch_capture_wnd.h"
#include "windows/war/ancient_arch_info_wnd.h"
#include "windows/war/ancient_arch_state.h"
#include "windows/war/ancient_arch_visitor_wnd.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF505050;

class AncientArchRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        hand_ = std::make_unique<test_hand::Hand>();
        const std::string texts = tools::WarSampleTexts() + "FONT_3POINT_LEADER,\"...\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string captures = tools::WarSampleCaptureTable();
        ASSERT_TRUE(CCaptureContainer::Instance().Load(captures.data(), captures.size()));
        const std::string gimmicks = tools::WarSampleGimmickTable();
        ASSERT_TRUE(CGimmickContainer::Instance().Load(gimmicks.data(), gimmicks.size()));
        CAncientArchInfoMng::Instance().Reset();
        GetAArchCaptureSelection() = AArchCaptureSelection{};
        CPartyMng::GetInstance().Clear();
        RegisterAncientArchWindows();
        connection_.Open();
        ASSERT_TRUE(game_peer_test::PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    void TearDown() override {
        CloseAAVisitorListWnd();
        CloseAArchCaptureWnd();
        CloseAncientArchInfoWnd();
        connection_.Close();
        CAncientArchInfoMng::GetHooks() = {};
        hand_.reset();
    }
    void Offer() {
        for (const std::vector<uint8_t>& r : realm::AncientArchKeeper::OfferRecords()) {
            ASSERT_TRUE(connection_.Peer().Send(r));
        }
        ASSERT_TRUE(game_peer_test::PollUntil([] { return IsAArchCaptureWndOpen(); }));
    }
    static int32_t ChoiceOf(const std::vector<uint8_t>& r) {
        return static_cast<int32_t>(game_peer_test::Be32(r, 2));
    }

    // A row of the capture window's list, where the player presses it.
    static test_hand::At CaptureRow(const CAArchCaptureWnd& capture, int32_t row) {
        const vanta::CCtrlBase& list = test_hand::ControlById(capture, CAArchCaptureWnd::kListId);
        return test_hand::ListRow(static_cast<const vanta::CListBox&>(list), row);
    }

    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(AncientArchRoadTest, AChosenCaptureIsSentAndItsGimmicksShow) {
    Offer();
    CAArchCaptureWnd& capture = CAArchCaptureWnd::Instance();
    EXPECT_EQ(capture.Title(), u"Ancient arches");
    ASSERT_EQ(capture.Rows(), 3);
    EXPECT_EQ(capture.RowText(0), u"Sunken hall");
    EXPECT_FALSE(capture.OkEnabled()) << "nothing chosen yet";
    // The closed capture shows its details, yet OK stays off.
    hand_->Click(CaptureRow(capture, 2));
    EXPECT_EQ(capture.Difficulty(), u"Hard");
    EXPECT_EQ(capture.TimeLimit(), u"60");
    EXPECT_FALSE(capture.OkEnabled());
    hand_->Click(CaptureRow(capture, 1));
    EXPECT_EQ(capture.Difficulty(), u"Normal");
    EXPECT_EQ(capture.TimeLimit(), u"40");
    ASSERT_TRUE(capture.OkEnabled());
    hand_->Click(test_hand::ControlById(capture, CAArchCaptureWnd::kOkId));
    ASSERT_TRUE(IsAAVisitorListWndOpen());
    EXPECT_FALSE(capture.IsEnabled()) << "the capture window waits for the visitor list";
    EXPECT_EQ(GetAArchCaptureSelection().PendingCaptureId, 2);
    CAAVisitorListWnd& visitors = CAAVisitorListWnd::Instance();
    EXPECT_EQ(visitors.Rows(), 1) << "alone: the own row";
    EXPECT_EQ(visitors.RowColour(0), kWhite);
    hand_->Click(test_hand::ControlById(visitors, CAAVisitorListWnd::kOkId));
    const std::vector<uint8_t>* choice = connection_.AwaitAnswer(realm::kRealmArchChoiceMsg);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(ChoiceOf(*choice), 2);
    EXPECT_FALSE(IsAAVisitorListWndOpen());
    EXPECT_FALSE(IsAArchCaptureWndOpen());

    // The peer starts the capture: stage 1's gimmicks reach the state.
    CAncientArchInfoMng& state = CAncientArchInfoMng::Instance();
    ASSERT_TRUE(game_peer_test::PollUntil([&state] { return state.Section(1).size() == 5 && state.counts[1] == 5; }));
    ASSERT_TRUE(game_peer_test::PollUntil([&state] { return state.Section(1)[0].flags == 3; }));
    EXPECT_EQ(state.captureId, 2);
    EXPECT_EQ(state.Section(0).size(), 2u);
    EXPECT_EQ(state.Section(2).size(), 1u);
    EXPECT_EQ(state.Section(1)[0].target - state.Section(1)[0].current, 8);

    // On the arch map the information window lists them.
    UpdateAncientArchInfoWnd(11);
    ASSERT_TRUE(IsAncientArchInfoWndOpen());
    CAncientArchInfoWnd& info = CAncientArchInfoWnd::Instance();
    EXPECT_TRUE(info.SectionShown(0));
    EXPECT_TRUE(info.SectionShown(1));
    EXPECT_TRUE(info.SectionShown(2));
    EXPECT_TRUE(info.BarShown(1)) << "five goals: four rows and a scroll bar";
    EXPECT_FALSE(info.BarShown(0));
    EXPECT_EQ(info.RowText(0, 0), u"Open the sealed gate");
    EXPECT_TRUE(info.LocateShown(0, 0)) << "the gate has a marker";
    EXPECT_FALSE(info.LocateShown(0, 1));
    info.Timer(platform::TimeGetTime());
    EXPECT_EQ(info.TimeText(), u"30:00");

    // The wheel over the goals scrolls them by a row, toward the player down.
    hand_->Click(test_hand::At(info, vanta::Point{20, 8}));  // the window becomes the active one
    hand_->Wheel(info.Row(1, 1), -1);
    EXPECT_EQ(state.scroll[1], 1);
    EXPECT_EQ(info.RowText(1, 0).substr(0, 20), u"Break the crystal pi") << "the second goal on top";
    hand_->Wheel(info.Row(1, 1), 1);
    EXPECT_EQ(state.scroll[1], 0);

    // On the map the realm adds time: the time line flashes.
    for (const std::vector<uint8_t>& r : realm::AncientArchKeeper::ArrivalRecords(50, 50)) {
        ASSERT_TRUE(connection_.Peer().Send(r));
    }
    ASSERT_TRUE(game_peer_test::PollUntil([&info] { return info.TimeAddedEffectRunning(); }));
    EXPECT_EQ(state.secondsLeft, static_cast<int32_t>(realm::kRealmArchSeconds + realm::kRealmArchAddedSeconds));
    UpdateAncientArchInfoWnd(0);
    EXPECT_FALSE(IsAncientArchInfoWndOpen()) << "another map kind closes it";
}

TEST_F(AncientArchRoadTest, CancelDeclinesWithMinusOneAndTheVisitorListGoesBack) {
    Offer();
    CAArchCaptureWnd& capture = CAArchCaptureWnd::Instance();
    hand_->Click(CaptureRow(capture, 0));
    hand_->Click(test_hand::ControlById(capture, CAArchCaptureWnd::kOkId));
    ASSERT_TRUE(IsAAVisitorListWndOpen());
    hand_->Click(test_hand::ControlById(CAAVisitorListWnd::Instance(), CAAVisitorListWnd::kCancelId));
    EXPECT_FALSE(IsAAVisitorListWndOpen());
    EXPECT_TRUE(capture.IsEnabled());
    EXPECT_EQ(capture.SelectedCapture(), 1) << "the selection is restored";
    // The drop-down's other group.
    hand_->Click(test_hand::ControlById(capture, CAArchCaptureWnd::kDropId));
    ASSERT_TRUE(capture.DropOpen());
    hand_->Click(test_hand::PopupMenuRow(1));
    EXPECT_EQ(capture.Title(), u"Trials");
    ASSERT_EQ(capture.Rows(), 1);
    EXPECT_EQ(capture.RowText(0), u"Trial of roots");
    hand_->Click(test_hand::ControlById(capture, CAArchCaptureWnd::kCancelId));
    const std::vector<uint8_t>* choice = connection_.AwaitAnswer(realm::kRealmArchChoiceMsg);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(ChoiceOf(*choice), -1);
    EXPECT_FALSE(IsAArchCaptureWndOpen());
    EXPECT_TRUE(GetAArchCaptureSelection().available.empty());
}

// A group longer than the list: the wheel in the scroll bar's band across
// the window scrolls the list a row a turn, wherever the focus is; elsewhere
// the wheel leaves it.
TEST_F(AncientArchRoadTest, TheWheelScrollsALongGroup) {
    // A third group of more rows than the list shows, whatever its font's
    // line height (the table keeps it for later tests: ids and group of its own).
    constexpr int32_t kCaptures = 100;
    std::string table;
    for (int32_t id = 91001; id < 91001 + kCaptures; ++id) {
        std::vector<std::string> cells(64, "0");
        cells[0] = std::to_string(id);
        cells[2] = "2";
        cells[3] = "Deep halls";
        cells[4] = "Hall " + std::to_string(id);
        cells[5] = "Easy";
        cells[6] = "30";
        cells[7] = "";
        for (const std::string& c : cells) table += (&c == &cells.front() ? "" : ",") + c;
        table += "\r\n";
    }
    ASSERT_TRUE(CCaptureContainer::Instance().Load(table.data(), table.size()));
    Offer();
    CAArchCaptureWnd& capture = CAArchCaptureWnd::Instance();
    hand_->Click(test_hand::ControlById(capture, CAArchCaptureWnd::kDropId));
    hand_->Click(test_hand::PopupMenuRow(2));
    ASSERT_EQ(capture.Title(), u"Deep halls");
    ASSERT_EQ(capture.Rows(), kCaptures);
    ASSERT_TRUE(capture.BarShown());
    // The drop-down opened and closed again leaves the focus on the title.
    hand_->Click(test_hand::ControlById(capture, CAArchCaptureWnd::kDropId));
    hand_->Click(test_hand::ControlById(capture, CAArchCaptureWnd::kDropId));
    ASSERT_FALSE(capture.DropOpen());
    ASSERT_NE(vanta::CCtrlBase::GetFocus(), &test_hand::ControlById(capture, CAArchCaptureWnd::kListId));
    const vanta::Rect window = capture.GetAbsRect(), bar = capture.BarRect();
    const int32_t middle = (bar.top + bar.bottom) / 2;
    hand_->Wheel(test_hand::At(platform::Point{window.left + 4, middle}), -1);
    EXPECT_EQ(capture.ListTop(), 1) << "a turn toward the player: one row down";
    hand_->Wheel(test_hand::At(platform::Point{window.right - 3, middle}), -2);
    EXPECT_EQ(capture.ListTop(), 2) << "one row a frame";
    hand_->Wheel(test_hand::At(platform::Point{window.left + 4, middle}), 1);
    EXPECT_EQ(capture.ListTop(), 1);
    ASSERT_LT(bar.bottom + 4, window.bottom);
    hand_->Wheel(test_hand::At(platform::Point{window.left + 4, bar.bottom + 4}), -1);
    EXPECT_EQ(capture.ListTop(), 1) << "below the band the wheel does nothing";
}

// The group list drops down under the title wherever the client's window
// stands on the screen.
TEST_F(AncientArchRoadTest, TheGroupListDropsDownUnderTheTitle) {
    test_hand::Hand hand;
    Offer();
    CAArchCaptureWnd& capture = CAArchCaptureWnd::Instance();
    hand.Click(test_hand::ControlById(capture, CAArchCaptureWnd::kDropId));
    ASSERT_TRUE(capture.DropOpen());
    const CPopupMenu* menu = GetCurrentPopupMenu();
    ASSERT_NE(menu, nullptr);
    const vanta::Rect title = capture.TitleRect();
    const vanta::Rect at = menu->GetAbsRect();
    EXPECT_NEAR(at.left, title.left + 8, 8);
    EXPECT_NEAR(at.top, title.bottom, 8);
    hand.Click(test_hand::ControlById(capture, CAArchCaptureWnd::kDropId));
    EXPECT_FALSE(capture.DropOpen()) << "a second press closes it";
}

TEST_F(AncientArchRoadTest, AMemberFailingAConditionIsGreyAndOkAsksFirst) {
    CPartyMng::GetInstance().SetMember(0, 501, u"Brandt");
    CPartyMng::GetInstance().SetMember(1, 502, u"Wren");
    GetAArchCaptureSelection().PendingCaptureId = 2;
    OpenAAVisitorListWnd();
    CAAVisitorListWnd& visitors = CAAVisitorListWnd::Instance();
    // 503 is not in the party: left out.
    visitors.FillVisitors(2, {501, 503, 502}, {0, 0, 5});
    ASSERT_EQ(visitors.Rows(), 2);
    EXPECT_EQ(visitors.RowText(1), u"Wren");
    EXPECT_EQ(visitors.RowColour(0), kWhite);
    EXPECT_EQ(visitors.RowColour(1), kGrey);
    EXPECT_FALSE(visitors.AllClear());
    EXPECT_EQ(visitors.RowTip(0), u"");
    EXPECT_EQ(visitors.RowTip(1), u"A member's level is too low.\nBring the ashen key.")
        << "bit 2 names the capture's own help";
    // A party change redraws the members online on this map, in white; the
    // conditions and the all-clear flag stay.
    CPartyMng::GetInstance().SetMemberOnline(501, 1);
    CPartyMng::GetInstance().SetMemberLocation(501, GetCurrentMapId(), 10, 10);
    RefreshAAVisitorListWnd();
    ASSERT_EQ(visitors.Rows(), 2) << "the own row, then Brandt";
    EXPECT_EQ(visitors.RowText(1), u"Brandt");
    EXPECT_FALSE(visitors.AllClear());
    EXPECT_EQ(visitors.RowTip(1), u"A member's level is too low.\nBring the ashen key.");
    hand_->Click(test_hand::ControlById(visitors, CAAVisitorListWnd::kOkId));
    EXPECT_TRUE(visitors.ConfirmShown());
    EXPECT_TRUE(IsAAVisitorListWndOpen()) << "nothing is sent before the box is answered";
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* choice = connection_.AwaitAnswer(realm::kRealmArchChoiceMsg);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(ChoiceOf(*choice), 2);
    EXPECT_FALSE(IsAAVisitorListWndOpen());
}

}  // namespace
