// The bingo card and the theater list on their real road: the realm's event
// desk sends the card (9230); the game entry's action opens the HUD icon, a
// double click the window, which shows the cards, the stamps of the complete
// cells and the rewards; the reward button sends 9232, which the peer reads
// field by field and answers (9233, then 9231 with a new line). The theater
// schedule (6810, 6811 x 6, 6812) opens the list trimmed at its key limit,
// sorted by key, green where the bag holds the item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/window_registry.h"
#include "app/test_hand/test_hand.h"
#include "data/item_container.h"
#include "data/look_soul_tables.h"
#include "data/title_tables.h"
#include "game/item_manager.h"
#include "game/server_events.h"
#include "chara/own_player_info.h"
#include "chara/own_player_values.h"
#include "platform/font/font.h"
#include "platform/window/messages.h"
#include "session/game_msg_ids.h"
#include "session/game_session.h"
#include "protocol/tests/own_player_fixture.h"
#include "session/tests/game_peer_connection.h"
#include "windows/minigame/tests/peer_records.h"
#include "tools/event_samples.h"
#include "tools/realm/event_keeper.h"
#include "tools/realm/field_state_records.h"
#include "tools/ui_resource_samples.h"
#include "ui/framework/window_actions.h"
#include "ui/framework/window_params.h"
#include "ui/toolkit/ctrl_window.h"
#include "ui/toolkit/tex_font.h"
#include "ui/toolkit/ui_state.h"
#include "windows/minigame/bingo_state.h"
#include "windows/minigame/bingo_wnd.h"
#include "windows/minigame/hart_trans_status.h"
#include "windows/minigame/theater_list.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Drives the bingo, theater list and status transfer windows through a real client connection: the
// peer sends records, the client's shared state changes, and simulated clicks send messages back
// that the peer keeps for inspection. Windows, tables, bag and bingo state are process-wide
// singletons, so the fixture fills them before a test and empties them afterwards. Messages arrive
// asynchronously; tests wait with PollUntil for a visible effect before they read what a message
// changed. EventText turns a control's null text into an empty string, so a comparison fails
// instead of crashing.
std::u16string EventText(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }

// The string is static because the returned pointer goes to the base constructor, before any
// member of the fixture exists; a local string would leave it dangling.
const char* EventRoadTexts() {
    static const std::string texts = tools::EventSampleTexts();
    return texts.c_str();
}

// Each test gets a new fixture object but the same singletons, so anything left in a window, a
// container or the bag reaches the next test unless SetUp or TearDown clears it.
class EventWindowsRoadTest : public own_player_test::Fixture {
protected:
    EventWindowsRoadTest() : Fixture(EventRoadTexts()) {}
    // A failed ASSERT here skips the test body, yet gtest still runs TearDown, so TearDown must
    // cope with a half-finished set-up, such as a null hand_.
    void SetUp() override {
        Fixture::SetUp();
        const std::string layouts = tools::SampleWindowParamDocument();
        ASSERT_TRUE(WindowParamDoc::Instance().Parse(reinterpret_cast<const uint8_t*>(layouts.data()), layouts.size()));
        const std::string cards = tools::BingoSampleCards(), rewards = tools::BingoSampleRewards();
        ASSERT_TRUE(CBingoContainer::Instance().LoadCells(cards.data(), cards.size()));
        ASSERT_TRUE(CBingoContainer::Instance().LoadRewards(rewards.data(), rewards.size()));
        // 5001 is the item of bingo reward 0 and the one put in the bag; 5003 appears in the
        // theater list, between 5001 and the ticket items when sorted by item.
        const std::string items = "5001,0,5001,Healing potion,,POTION,100\r\n5003,0,5003,Leather helm,,HELM,100\r\n" +
                                  tools::EventSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        hand_ = std::make_unique<test_hand::Hand>();
        hand_->CheckReach(true);
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        BingoState::Instance().Reset();
        RegisterBingoWindows();
        RegisterTheaterListWindow();
        RegisterHartTransWindows();
        RunWindowLogoutResets(false);  // each test is a session of its own (the bingo notice is reported again)
        const std::string params = tools::HartTransSampleParams();
        ASSERT_TRUE(CHartTransContainer::Instance().Load(params.data(), params.size()));
        CItemManager& bag = CItemManager::Instance();
        // The bag holds item 5001 and nothing else. The theater colours depend on this: the row
        // with key 40 is shown as carried, the row with key 75 is not.
        bag.ClearAll();
        bag.AddItemFromFields(1001, 5001, kStoreBody, 12, 0, 0, 0, 0, 0, 1);
        connection_.Open();
        // The tests send from the peer straight away, so set-up ends only once the peer has its
        // client.
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
    }
    // Windows close first, while the connection, layouts and tables they were built on still
    // exist; the base fixture is torn down last because everything here was set up on top of it.
    void TearDown() override {
        CloseBingoWnd();
        CloseBingoIcon();
        CloseTheaterListWnd();
        CloseHartTransStatusWnd();
        CloseHartTransIcon();
        CHartTransStatusMng::Instance().Reset();
        connection_.Close();
        BingoState::Instance().Reset();
        CItemManager::Instance().ClearAll();
        hand_.reset();
        WindowParamDoc::Instance().Clear();
        CBingoContainer::Instance().LoadCells("", 0);
        CBingoContainer::Instance().LoadRewards("", 0);
        Fixture::TearDown();
    }
    // Gives the newest message with this id, so after a second claim the first can no longer be
    // read. Its fields are read from offset 2.
    std::vector<uint8_t> Received(uint16_t id) const { return minigame_test::LastReceived(connection_.Peer(), id); }
    // Counts add up over the whole connection; a repeated step must compare with a count taken
    // before it.
    size_t Count(uint16_t id) const { return minigame_test::ReceivedCount(connection_.Peer(), id); }

    // Must be declared before scopedFonts_, which refers to it: members are destroyed in reverse
    // order, so the scope ends while the font system still exists.
    std::unique_ptr<platform::font::FontSystem> fonts_ = platform::font::CreateHeadlessFontSystem();
    platform::font::ScopedFontSystem scopedFonts_{*fonts_};
    std::unique_ptr<test_hand::Hand> hand_;
    game_peer_test::GamePeerConnection connection_;
};

// One continuous session: each step builds on the claims, stamps and selection left by the one
// before, so the steps can't be reordered or run alone.
TEST_F(EventWindowsRoadTest, TheBingoCardOpensFromItsIconAndClaimsItsRewardsInOrder) {
    for (const std::vector<uint8_t>& record : connection_.Peer().Events().BingoRecords())
        ASSERT_TRUE(connection_.Peer().Send(record));
    BingoState& state = BingoState::Instance();
    // Cell 8 is the last of the nine, and its number 9 is taken as the sign that the card has
    // arrived.
    ASSERT_TRUE(PollUntil([&state] { return state.cardNumbers[8] == 9; }));
    EXPECT_EQ(state.CountLines(), 1);
    EXPECT_EQ(state.shown[0], 1) << "complete at the first card: shown without a press";

    RunWindowAction("OpenBingoIconWnd");
    ASSERT_TRUE(IsBingoIconOpen());
    hand_->DoubleClick(test_hand::At(CBingoIcon::Instance(), platform::Point{8, 8}));
    ASSERT_TRUE(IsBingoWndOpen());
    CBingoWnd& w = CBingoWnd::Instance();
    EXPECT_EQ(EventText(w.cellLabels[0]), u"Defeat\nten\nfoes");
    EXPECT_EQ(EventText(w.cellLabels[8]), u"Catch\ntwo\nfish");
    EXPECT_TRUE(w.stamps[0].IsVisible());
    EXPECT_EQ(w.stamps[0].stampNumber, CBingoWnd::kStampItemBase);
    EXPECT_EQ(w.stamps[0].revealStart, 0u) << "shown before: no press";
    EXPECT_FALSE(w.stamps[3].IsVisible());
    EXPECT_EQ(EventText(w.rewardLines[0]), u"Line 1");
    // The icon's master is null when no item is set; reading it as 0 makes a missing item a failed
    // expectation rather than a crash.
    EXPECT_EQ(w.rewardIcons[0].master != nullptr ? w.rewardIcons[0].master->id : 0, 5001);
    EXPECT_EQ(w.rewardIcons[0].badgeValue, 3);
    EXPECT_FALSE(w.rewardIcons[1].IsVisible()) << "reward 1 is a title";
    EXPECT_TRUE(w.titlePictures[1].IsVisible());
    EXPECT_EQ(EventText(w.detailText), u"Choose a cell to read its task.");
    EXPECT_TRUE(PollUntil([this] { return Count(616) == 1u; })) << "the notice is reported seen";
    EXPECT_EQ(Be32(Received(616), 2), 1u) << "the bingo notice";
    // The answer must be in before the window is closed and reopened below, since a clear bit
    // would make the second opening send 616 again. The message carries 1 and the bit set is 2,
    // which is 1 << 1.
    EXPECT_TRUE(PollUntil([] { return (GetOwnPlayerValues().noticeBits & 2u) != 0; })) << "617 brings the bit back";
    ASSERT_TRUE(w.rewardButton.IsEnabled());

    // A cell's task.
    hand_->Click(test_hand::At(w, w.CellRect(4)));
    // Cell 4 is the centre of the three by three card.
    EXPECT_EQ(w.SelectedCell(), 4);
    EXPECT_EQ(EventText(w.detailText), u"Win two games at a card table.");
    EXPECT_EQ(w.cellPictures[4].imageId, 3918);

    // The first claim: reward 0 with its item; the peer's answer claims it
    // and completes cell 8, whose stamp is pressed.
    hand_->Click(w.rewardButton);
    // Waits for the second of the two answers. The claim's own answer comes before it, so
    // claimedBits is settled too; waiting for claimedBits alone could check stamp 8 too early.
    ASSERT_TRUE(PollUntil([&state] { return state.complete[8] == 1; }));
    const std::vector<uint8_t> claim = Received(9232);
    // Twelve bytes: two before the fields, a 16-bit reward index at 2, a 32-bit item id at 4 and a
    // 32-bit title id at 8. An item reward leaves the title 0, and a title reward leaves the item
    // 0.
    ASSERT_EQ(claim.size(), 12u);
    EXPECT_EQ(Be16(claim, 2), 0);
    EXPECT_EQ(Be32(claim, 4), 5001u);
    EXPECT_EQ(Be32(claim, 8), 0u);
    EXPECT_EQ(state.claimedBits, 1u);
    EXPECT_EQ(state.CountLines(), 2);
    EXPECT_TRUE(w.stamps[8].IsVisible());
    EXPECT_NE(w.stamps[8].revealStart, 0u) << "completed while playing: pressed";
    EXPECT_TRUE(w.BingoPending()) << "a new line waits for its stamp";
    EXPECT_EQ(w.rewardIcons[0].master, nullptr) << "claimed: the claimed picture";
    // Two lines less one claim leaves one reward to take.
    EXPECT_TRUE(w.rewardButton.IsEnabled());

    // The second claim is reward 1, the title, whatever line made it.
    hand_->Click(w.rewardButton);
    // Bits 0 and 1 together make 3: rewards 0 and 1 are claimed.
    ASSERT_TRUE(PollUntil([&state] { return state.claimedBits == 3u; }));
    const std::vector<uint8_t> second = Received(9232);
    EXPECT_EQ(Be16(second, 2), 1);
    EXPECT_EQ(Be32(second, 4), 0u);
    EXPECT_EQ(Be32(second, 8), 3u);
    EXPECT_FALSE(w.rewardButton.IsEnabled()) << "two lines, two claims";
    w.OnCommand(CBingoWnd::kRewardButtonId);
    EXPECT_TRUE(PollUntil([this] { return Count(9232) == 3u; }))
        << "a command from elsewhere than the disabled button still claims the lowest unclaimed reward";
    EXPECT_EQ(Be16(Received(9232), 2), 2);

    // Closing keeps the selection for the next opening.
    CloseBingoWnd();
    OpenBingoWnd();
    EXPECT_EQ(CBingoWnd::Instance().SelectedCell(), 4);
    EXPECT_EQ(EventText(CBingoWnd::Instance().detailText), u"Win two games at a card table.");
    EXPECT_EQ(Count(616), 1u) << "the server's bit is set: not reported again";
}

// The HUD icon drags from any point of it, its lower half too, and keeps
// its place: opened again, it stands where it was left.
TEST_F(EventWindowsRoadTest, TheBingoIconDragsFromAnyPointAndKeepsItsPlace) {
    RunWindowAction("OpenBingoIconWnd");
    ASSERT_TRUE(IsBingoIconOpen());
    const vanta::Rect before = CBingoIcon::Instance().GetAbsRect();
    // The drop point is in screen coordinates: the icon's corner, plus the grabbed point (20, 28),
    // plus the wanted shift (100, 60). The corner must therefore move by exactly 100 and 60, with
    // no jump to the pointer.
    hand_->Drag(test_hand::At(CBingoIcon::Instance(), platform::Point{20, 28}),
                platform::Point{before.left + 20 + 100, before.top + 28 + 60});
    EXPECT_EQ(CBingoIcon::Instance().GetAbsRect().left, before.left + 100);
    EXPECT_EQ(CBingoIcon::Instance().GetAbsRect().top, before.top + 60);
    CloseBingoIcon();
    RunWindowAction("OpenBingoIconWnd");
    ASSERT_TRUE(IsBingoIconOpen());
    EXPECT_EQ(CBingoIcon::Instance().GetAbsRect().left, before.left + 100);
    EXPECT_EQ(CBingoIcon::Instance().GetAbsRect().top, before.top + 60);
    // Back where it stood, for the tests after this one.
    CBingoIcon::Instance().SetWindowPos(0, before.left, before.top, 0, 0, vanta::kMoveOnly);
}

TEST_F(EventWindowsRoadTest, TheBingoNoticeGoesOutWhileTheServersSeenBitIsClear) {
    // Bit 0 is another notice's.
    const struct {
        // Only the bit of value 2 decides: 1 & 2 is 0, so the notice is sent; 0xFF & 2 is 2, so it
        // is not.
        uint32_t bits;
        bool sent;
    } cases[] = {{0u, true}, {1u, true}, {2u, false}, {0xFFu, false}};
    for (const auto& c : cases) {
        // The previous pass left the window open, and only a fresh opening can send the notice.
        CloseBingoWnd();
        ResetOwnPlayerValues();
        ASSERT_TRUE(connection_.Peer().Send(realm::PlayerValueRecord(0, c.bits)));
        ASSERT_TRUE(PollUntil([&c] { return GetOwnPlayerValues().noticeBits == c.bits; }));
        const size_t before = Count(616), alive = Count(kGameMsgKeepAlive);
        OpenBingoWnd();
        ASSERT_TRUE(IsBingoWndOpen());
        // The peer reads the keep-alive after anything the opening sent.
        ASSERT_EQ(SendGameServerKeepAlive(), 0);
        // Messages on one connection keep their order, so once the keep-alive is counted a 616
        // would have been counted as well. This lets the cases that send nothing be checked
        // without a fixed delay.
        ASSERT_TRUE(PollUntil([&] { return Count(kGameMsgKeepAlive) == alive + 1; }));
        EXPECT_EQ(Count(616), before + (c.sent ? 1u : 0u)) << "seen bits " << c.bits;
        if (c.sent) {
            // Takes in the answer before the next pass resets the values; arriving later, it would
            // set the bit in the middle of that case.
            ASSERT_TRUE(PollUntil([] { return (GetOwnPlayerValues().noticeBits & 2u) != 0; }));
        }
    }
}

TEST_F(EventWindowsRoadTest, TheTheaterScheduleShowsTrimmedSortedAndGreenForCarriedItems) {
    for (const std::vector<uint8_t>& record : realm::EventKeeper::TheaterRecords())
        ASSERT_TRUE(connection_.Peer().Send(record));
    CTheaterListWnd& w = CTheaterListWnd::Instance();
    // The window is shown by a deferred event, so the wait has to run those events itself; polling
    // the flag alone would time out.
    ASSERT_TRUE(PollUntil([&w] {
        ProcessDeferredEvents();
        return IsTheaterListWndShown();
    }));
    // Six entries were sent, and dropping 620 leaves five, one more than the four rows can show.
    EXPECT_EQ(w.Model().Count(), 5) << "620 is past the key limit 500";
    EXPECT_EQ(w.rows[0].key, 40);
    EXPECT_EQ(EventText(w.rows[0].first), u"The lantern thief");
    EXPECT_EQ(w.rows[0].first.textColour, CTheaterListWnd::kCarriedColour) << "the bag holds potions";
    EXPECT_TRUE(w.rows[0].icon.IsVisible());
    EXPECT_EQ(w.rows[1].key, 75);
    EXPECT_FALSE(w.rows[1].icon.IsVisible()) << "no item record: no icon";
    EXPECT_EQ(w.rows[1].second.textColour, CTheaterListWnd::kNotCarriedColour);
    EXPECT_EQ(w.rows[3].key, 210);
    EXPECT_TRUE(w.keyHeader.marked);

    // The item header sorts by item (potion 5001, helm 5003, tickets 6201 and 6202, then the unknown one).
    hand_->Click(test_hand::ControlById(w, TheaterListModel::kItemHeader));
    // By item the five keys run from 40 (5001) and 210 (5003) through the two tickets to 75, whose
    // item has no record.
    EXPECT_EQ(w.rows[0].key, 40);
    EXPECT_EQ(w.rows[1].key, 210);
    EXPECT_TRUE(w.itemHeader.marked);
    EXPECT_FALSE(w.keyHeader.marked);
    // The scroll bar moves the rows.
    w.scrollBar.SetPos(1);
    w.Activate();
    w.Update();
    // Position 1 skips the first entry, so the four rows show the second to the fifth: 210 on top
    // and 75 at the bottom.
    EXPECT_EQ(w.rows[0].key, 210);
    EXPECT_EQ(w.rows[3].key, 75);
    // A list id that is not the window's changes nothing.
    ASSERT_TRUE(connection_.Peer().Send(realm::EventKeeper::TheaterRecords().front()));
    // The schedule's first record on its own begins a new list: it drops the five entries and
    // hides the window.
    ASSERT_TRUE(PollUntil([] { return !IsTheaterListWndShown(); })) << "a new list hides the window";
    EXPECT_EQ(w.Model().Count(), 0);
}

TEST_F(EventWindowsRoadTest, ACandidateChosenStartsTheTransferAndTheIconReleasesIt) {
    // The candidate view: the values of job class 1 at the own level against none.
    GetOwnPlayerInfo().base.level = 20;
    // Opens the view for candidate 1201 of job class 1 at a rate of 250, in thousandths taken off
    // the value.
    OpenHartTransStatusWnd(1201, 1, 250);
    ASSERT_TRUE(IsHartTransStatusWndOpen());
    CHartTransStatusWnd& w = CHartTransStatusWnd::Instance();
    EXPECT_EQ(w.layoutMode, 1);
    EXPECT_TRUE(w.okButton.IsVisible());
    EXPECT_FALSE(w.timeText.IsVisible());
    const HartTransBlock candidate = HartTransParamsOf(1, GetOwnPlayerInfo().base.level);
    // A value of 0 would give an empty or raised text, and the expected string below would not
    // hold.
    ASSERT_GT(candidate[0], 0);
    // 1000 - 250 leaves 750 thousandths, and the integer division drops the remainder: 500 would
    // show as +375.
    const std::string shown = "+" + std::to_string(candidate[0] * 750 / 1000);
    EXPECT_EQ(EventText(w.values[0]), std::u16string(shown.begin(), shown.end()));
    EXPECT_EQ(w.values[0].textColour, 0xFF0099FFu) << "better than no transfer";

    // OK sends the choice; the realm starts the transfer: the icon opens, the state holds the class.
    hand_->Click(w.okButton);
    EXPECT_FALSE(IsHartTransStatusWndOpen());
    // The icon opens only after the realm has answered, so the choice is certain to be at the peer
    // when it is read next.
    ASSERT_TRUE(PollUntil([] { return IsHartTransIconOpen(); }));
    const std::vector<uint8_t> choice = Received(8882);
    // Seven bytes: two before the fields, the candidate's id in four, and a last byte that is 0
    // here.
    ASSERT_EQ(choice.size(), 7u);
    EXPECT_EQ(Be32(choice, 2), 1201u);
    EXPECT_EQ(choice[6], 0);
    const CHartTransStatusMng& state = CHartTransStatusMng::Instance();
    EXPECT_EQ(state.jobClass, 1);
    // The running transfer takes its rate from the realm, not from the 250 given to the candidate
    // view.
    EXPECT_EQ(state.rate, realm::kRealmHartTransRate);
    EXPECT_EQ(state.block, candidate);

    // The icon's menu: the own view with its time, then the release.
    CHartTransIcon& icon = CHartTransIcon::Instance();
    // The same window instance serves both views; the layout mode changes from 1 to 0 and the OK
    // button goes.
    icon.Choose(CHartTransIcon::kShowCommand);
    ASSERT_TRUE(IsHartTransStatusWndOpen());
    EXPECT_EQ(w.layoutMode, 0);
    EXPECT_FALSE(w.okButton.IsVisible());
    w.Update();
    EXPECT_NE(EventText(w.timeText), u"");
    EXPECT_EQ(w.values[0].textColour, 0xFF86411Fu);
    icon.Choose(CHartTransIcon::kReleaseCommand);
    EXPECT_TRUE(icon.ConfirmOpen());
    // Choosing release again while the question is open must not stack a second one: a single
    // answer closes it.
    icon.Choose(CHartTransIcon::kReleaseCommand);
    icon.Answer(2);
    EXPECT_EQ(Count(8884), 0u) << "Cancel sends nothing";
    EXPECT_FALSE(icon.ConfirmOpen());
    icon.Choose(CHartTransIcon::kReleaseCommand);
    icon.Answer(CHartTransIcon::kConfirmAnswer);
    // The icon closes on the realm's answer, so by then the one release message has been counted.
    ASSERT_TRUE(PollUntil([] { return !IsHartTransIconOpen(); }));
    EXPECT_EQ(Count(8884), 1u);
    EXPECT_FALSE(IsHartTransStatusWndOpen()) << "the end closes the status window too";
    EXPECT_EQ(state.jobClass, -1);
}

}  // namespace
