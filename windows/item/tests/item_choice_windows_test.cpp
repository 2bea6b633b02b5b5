// The item unlock and choose-one windows on the real road: the
// realm's choice list (1529) through the handler and the deferred event to
// the window, the player's choice or cancel to the answer the peer reads
// (1530), and the server's result (1531) that closes the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event_world.h"
#include "data/item_container.h"
#include "game/server_events.h"
#include "platform/window/messages.h"
#include "tools/realm/item_choice_records.h"
#include "ui/framework/msg_box.h"
#include "windows/item/item_select_manager.h"
#include "windows/item/item_select_wnd.h"
#include "windows/item/item_unlock.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/shop/face_change_view.h"
#include "windows/status/motion_try_wnd.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Checks the two choice windows from the realm's offer to the result that closes them, after a
// direct check of how a click's height becomes an entry. Offer sends a list and runs the deferred
// events until its window is open, the simulated hand then chooses or cancels, and ExpectChoice
// reads the answer. If the offer asks for confirmation, the answer waits for the second window's
// OK. An answered choice leaves the window open until result 0 arrives, while cancel closes it at
// once and answers -1.
TEST(ItemSelectRowsTest, ClicksFindTheEntryOfTheRow) {
    using item_select_rows::EntryAt;
    // The arguments are the click's y, the first row's top, the distance between rows, the row
    // height, the first shown entry and the entry count. Row 0 covers 24 to 59, 60 to 67 is the
    // gap, and row 1 starts at 24 + 44 = 68.
    EXPECT_EQ(EntryAt(24, 24, 44, 36, 0, 7), 0);
    EXPECT_EQ(EntryAt(59, 24, 44, 36, 0, 7), 0);
    EXPECT_EQ(EntryAt(60, 24, 44, 36, 0, 7), -1) << "between two rows";
    EXPECT_EQ(EntryAt(68, 24, 44, 36, 0, 7), 1);
    // Row 1 with the list scrolled by 3 is entry 1 + 3 = 4.
    EXPECT_EQ(EntryAt(68, 24, 44, 36, 3, 7), 4) << "the selection follows the entry, not the row";
    // Row 2 scrolled by 5 would be entry 7, one past the last of seven.
    EXPECT_EQ(EntryAt(24 + 44 * 2, 24, 44, 36, 5, 7), -1) << "row past the entries";
    EXPECT_EQ(item_select_rows::TryOnImages(0)[0], -1);
    EXPECT_EQ(item_select_rows::TryOnImages(2)[0], 1030);
    EXPECT_EQ(item_select_rows::TryOnImages(6)[0], 1035);
}

class ItemChoiceWindowsTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        // The managers are shared instances, so an offer left by an earlier test would otherwise
        // still be there.
        CItemUnlockManager::Instance().Reset();
        CItemSelectManager::Instance().Reset();
        previous_ = SetEventWorld(std::make_unique<ShellEventWorld>());
        ClearDeferredEvents();
    }
    void TearDown() override {
        // Every window a test here may open is closed, open or not, so a test that stops halfway
        // leaves nothing to the next one.
        CloseItemUnlockWnd();
        CloseItemSelectWnd();
        CloseItemUnlockConfirmWnd();
        CloseItemSelectConfirmWnd();
        CloseMotionTryWindow();
        CloseFaceChangeViewWnd();
        ClearDeferredEvents();
        SetEventWorld(std::move(previous_));
        ItemWindowFixture::TearDown();
    }
    // The list through the handler, then the deferred event that opens its window.
    void Offer(const std::vector<uint8_t>& record, bool (*isOpen)()) {
        ASSERT_TRUE(connection_.Peer().Send(record));
        // The list's handler only queues the opening. Without running the deferred events in each
        // pass the window would not appear.
        ASSERT_TRUE(PollUntil([isOpen] {
            ProcessDeferredEvents();
            return isOpen();
        }));
    }
    void ExpectChoice(int32_t value, uint16_t count) {
        const std::vector<uint8_t>* sent = connection_.AwaitAnswer(1530);
        ASSERT_NE(sent, nullptr);
        // The value is four bytes after the two-byte id, the count two bytes after that. The cast
        // to signed lets a cancel, sent as 0xFFFFFFFF, compare equal to -1.
        EXPECT_EQ(static_cast<int32_t>(Be32(*sent, 2)), value);
        EXPECT_EQ(Be16(*sent, 6), count);
    }
    std::unique_ptr<EventWorld> previous_;
};

TEST_F(ItemChoiceWindowsTest, UnlockListChosenThroughTheConfirmation) {
    ReceiveBag();
    Offer(realm::UnlockOfferRecord(), IsItemUnlockWndOpen);
    CItemUnlockWnd& w = CItemUnlockWnd::Instance();
    EXPECT_EQ(std::u16string(w.GetText()), u"Item unlock");
    CUnlockIconListBox& list = w.List();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetEntry(0)->serial, 1005);
    EXPECT_EQ(list.GetEntry(1)->serial, 1007);
    EXPECT_FALSE(w.OkEnabled()) << "disabled until a row is selected";
    // Two pixels below the first row's height lands in the second row, serial 1007.
    hand_->Click(test_hand::At(list, platform::Point{10, list.GetItemHeight() + 2}));
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_TRUE(w.OkEnabled());
    hand_->Key(platform::VK_RETURN);  // Enter chooses
    ASSERT_TRUE(IsItemUnlockConfirmWndOpen()) << "the realm asks for confirmation";
    EXPECT_EQ(CItemUnlockConfirmWnd::Instance().Item().Serial, 1007u);
    EXPECT_EQ(connection_.AwaitAnswer(1530), nullptr) << "only the confirmation's OK answers";
    ClickButton(CItemUnlockConfirmWnd::Instance(), kIdOk);
    EXPECT_FALSE(IsItemUnlockConfirmWndOpen());
    // An unlock answers with the item's serial and a count of 0, unlike a reward, which answers
    // with item id and count.
    ExpectChoice(1007, 0);
    EXPECT_TRUE(IsItemUnlockWndOpen()) << "the window waits for the server";
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemChoiceResultRecord(0)));
    ASSERT_TRUE(PollUntil([] { return !IsItemUnlockWndOpen(); }));
}

TEST_F(ItemChoiceWindowsTest, UnlockCancelAndTheServersRefusal) {
    ReceiveBag();
    // This offer asks for no confirmation, so OK below answers directly.
    Offer(realm::ItemSelectListRecord("Unlock", {1005, 99999}, {}, 2, 0, ""), IsItemUnlockWndOpen);
    CItemUnlockWnd& w = CItemUnlockWnd::Instance();
    EXPECT_EQ(w.List().GetCount(), 1) << "a serial that is not owned adds nothing";
    hand_->Click(test_hand::At(w.List(), platform::Point{10, 2}));
    ClickButton(w, kIdOk);
    ExpectChoice(1005, 0);
    // Counted beforehand so that the wait sees exactly the one box the refusal adds.
    const size_t boxes = GetOpenMsgBoxes().size();
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemChoiceResultRecord(1)));
    ASSERT_TRUE(PollUntil([boxes] { return GetOpenMsgBoxes().size() == boxes + 1; }));
    EXPECT_TRUE(IsItemUnlockWndOpen()) << "result 1 keeps the window";
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    ClickButton(w, kIdCancel);
    EXPECT_FALSE(IsItemUnlockWndOpen());
    // Cancel still answers after an earlier choice was refused, so the realm reads two 1530
    // records in this test.
    ExpectChoice(-1, 0);
}

TEST_F(ItemChoiceWindowsTest, RewardPickedAndConfirmed) {
    Offer(realm::RewardPickRecord(), IsItemSelectWndOpen);
    CItemSelectWnd& w = CItemSelectWnd::Instance();
    // 5302, 5001, 5303, 5105, 5301, 5107 shown; 5108 past the sixth row.
    EXPECT_EQ(w.RowIcon(0).badgeValue, 1);
    EXPECT_EQ(std::u16string(w.RowName(1).GetText()), CItemContainer::Instance().Find(5001)->name);
    EXPECT_EQ(w.RowIcon(1).badgeValue, 10);
    EXPECT_FALSE(w.OkEnabled());
    ClickButton(w, kIdOk);
    EXPECT_EQ(connection_.AwaitAnswer(1530), nullptr) << "nothing without a selection";
    // Seven entries over six rows leave one step of scrolling, so position 1 is the end of the
    // list.
    hand_->Wheel(test_hand::At(w, platform::Point{120, w.RowTop(0) + 10}), -1);
    EXPECT_EQ(w.ScrollPosition(), 1);
    hand_->Wheel(test_hand::At(w.GetAbsRect().right + 40, w.GetAbsRect().top + 60), 1);
    EXPECT_EQ(w.ScrollPosition(), 1) << "the wheel beside the window";
    hand_->Click(test_hand::At(w, platform::Point{120, w.RowTop(0) + 10}));  // the potions, now in row 0
    // Selected is an entry index: row 0 shows entry 1 after the scroll.
    EXPECT_EQ(w.Selected(), 1);
    EXPECT_TRUE(w.OkEnabled());
    hand_->Click(test_hand::At(w, platform::Point{120, w.RowTop(0) - 6}));
    EXPECT_EQ(w.Selected(), -1) << "a click outside the rows clears it";
    EXPECT_FALSE(w.OkEnabled());
    // The click above cleared the selection, so the double click has to select entry 1 again
    // before it chooses. Its count of 10 goes through the confirmation into the answer.
    hand_->DoubleClick(test_hand::At(w, platform::Point{120, w.RowTop(0) + 10}));
    ASSERT_TRUE(IsItemSelectConfirmWndOpen()) << "a double click chooses";
    EXPECT_EQ(CItemSelectConfirmWnd::Instance().Count(), 10);
    ClickButton(CItemSelectConfirmWnd::Instance(), kIdOk);
    ExpectChoice(5001, 10);
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemChoiceResultRecord(0)));
    ASSERT_TRUE(PollUntil([] { return !IsItemSelectWndOpen(); }));
}

// The server's close of the pick (1531) takes the previews its rows' try-on
// buttons open with it: the motion try-on and the face-change view too.
TEST_F(ItemChoiceWindowsTest, ThePicksCloseTakesItsPreviewsWithIt) {
    Offer(realm::RewardPickRecord(), IsItemSelectWndOpen);
    // The previews are opened directly instead of through the rows' buttons; the test only needs
    // them open when the result arrives. No choice has been made, and result 0 closes the pick all
    // the same.
    OpenMotionTryWindow(0, 0);
    OpenFaceChangeViewWnd(0, true);
    ASSERT_TRUE(IsMotionTryWindowOpen());
    ASSERT_TRUE(CFaceChangeViewWnd::Instance().IsOpen());
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemChoiceResultRecord(0)));
    ASSERT_TRUE(PollUntil([] { return !IsItemSelectWndOpen(); }));
    EXPECT_FALSE(IsMotionTryWindowOpen());
    EXPECT_FALSE(CFaceChangeViewWnd::Instance().IsOpen());
}

TEST_F(ItemChoiceWindowsTest, RewardCancelAnswersMinusOne) {
    // Counts belong to ids by position, so 5001 comes with 4. The unknown id drops out together
    // with its 9.
    Offer(realm::ItemSelectListRecord("Pick", {5001, 424242}, {4, 9}, 3, 0, ""), IsItemSelectWndOpen);
    CItemSelectWnd& w = CItemSelectWnd::Instance();
    EXPECT_EQ(CItemSelectManager::Instance().Entries().size(), 1u) << "an id without a master record is not listed";
    EXPECT_FALSE(w.RowIcon(1).IsVisible());
    hand_->Click(test_hand::At(w, platform::Point{120, w.RowTop(0) + 10}));
    ClickButton(w, kIdOk);
    ExpectChoice(5001, 4);
    // The choice was answered but no result came, so the window is still open and cancel sends a
    // second answer.
    ClickButton(w, kIdCancel);
    EXPECT_FALSE(IsItemSelectWndOpen());
    ExpectChoice(-1, 0);
}

}  // namespace
