// The warehouse transport: the selection limit, and the road from the
// warehouse window's transport button through the realm's list to the grid
// and back to the transfer the peer reads, whole entries and a part of a
// stack through the quantity dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/item_container.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/warehouse/warehouse_transport.h"

namespace {

using game_peer_test::Be16;
using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The window and its manager are reached through Instance(), so what one test leaves in them would
// still be there for the next; each test starts by filling them itself.
class WarehouseTransportTest : public ItemWindowFixture {
protected:
    void TearDown() override {
        // Closed before the fixture's own teardown, so that a test that ended early leaves no
        // transport window open.
        CloseWarehouseMoveWnd();
        ItemWindowFixture::TearDown();
    }
    // The player's click on a row of the place list.
    void ClickPlace(CWarehouseMoveWnd& w, int32_t row) {
        vanta::CListBox& list = w.PlaceList();
        const int32_t h = list.GetItemHeight();
        // Aims at the middle of the row, counted from the first row shown: with a row height of 14
        // and nothing scrolled, row 1 is clicked at 1 * 14 + 7 = 21.
        hand_->Click(test_hand::At(list, platform::Point{list.Width() / 2, (row - list.top) * h + h / 2}));
    }
    // The bag, the keeper's warehouse, then the transport button and the
    // realm's new list of the shown warehouse.
    void OpenTransport() {
        ReceiveBag();
        for (const std::vector<uint8_t>& r : realm::WarehouseOpeningRecords(0)) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return CWarehouseManager::Instance().WindowShown(); }));
        // The button opens the window hidden and asks for the list with message 2558. The peer's
        // answer to that request is what makes the window visible, so the answer is given by hand
        // after the hidden state has been checked.
        ClickButton(CWarehouseWnd::Instance(), 616);
        ASSERT_TRUE(IsWarehouseMoveWndOpen());
        EXPECT_FALSE(CWarehouseMoveWnd::Instance().IsVisible()) << "hidden until the list ends";
        const std::vector<uint8_t>* listed = connection_.AwaitAnswer(2558);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(Be32(*listed, 2), 0u) << "the shown warehouse again";
        PeerAnswers(*listed);
        ASSERT_TRUE(PollUntil([] { return CWarehouseMoveWnd::Instance().IsVisible(); }));
    }
};

// Adds 101 entries so that index 100 exists: its refusal can then come only from the limit of 100,
// while index 1000 tests the missing entry.
TEST_F(WarehouseTransportTest, TheHundredAndFirstSelectionIsRefused) {
    CWarehouseMoveManager& m = CWarehouseMoveManager::Instance();
    m.Reset();
    ItemRecord r{};
    r.Master = CItemContainer::Instance().Find(5002);
    ASSERT_NE(r.Master, nullptr);
    for (uint32_t i = 0; i < 101; ++i) {
        r.Serial = 200000100 + i;
        m.AddItem(r);
    }
    r.Master = nullptr;
    m.AddItem(r);
    EXPECT_EQ(m.Entries().size(), 101u) << "an entry without its master record is dropped";
    for (int32_t i = 0; i < 100; ++i) ASSERT_TRUE(m.ToggleSelection(i));
    EXPECT_FALSE(m.ToggleSelection(100));
    EXPECT_FALSE(m.Entries()[100].selected);
    EXPECT_EQ(m.SelectedCount(), 100);
    // Unselecting entry 0 brings the count from 100 to 99, which makes room for the entry refused
    // just before.
    EXPECT_TRUE(m.ToggleSelection(0)) << "unselecting is always allowed";
    EXPECT_TRUE(m.ToggleSelection(100));
    EXPECT_FALSE(m.ToggleSelection(1000)) << "no such entry";
    m.Reset();
}

// The wheel scrolls the icon rows with the pointer over the window, not
// beside it nor over the place list.
TEST_F(WarehouseTransportTest, TheWheelOverTheWindowScrollsTheIconRows) {
    OpenTransport();
    CWarehouseMoveManager& m = CWarehouseMoveManager::Instance();
    ItemRecord r{};
    r.Master = CItemContainer::Instance().Find(5002);
    ASSERT_NE(r.Master, nullptr);
    // The realm's list has only three entries, too few to scroll; sixty more give the wheel rows
    // to move.
    for (uint32_t i = 0; i < 60; ++i) {
        r.Serial = 200000100 + i;
        m.AddItem(r);
    }
    CWarehouseMoveWnd& w = CWarehouseMoveWnd::Instance();
    // The new entries went straight to the manager, so the window is told by hand that the list
    // ended before its icons are read.
    w.ListEnded();
    const int32_t first = w.Icon(0).entry;
    const vanta::Rect abs = w.GetAbsRect();
    hand_->Click(test_hand::At(w, platform::Point{w.Width() / 2, 8}));  // the caption: the window takes the focus
    // 40 to the right of the window's edge, but at a height within it, so only the horizontal
    // place rules the wheel out.
    hand_->Wheel(test_hand::At(abs.right + 40, abs.top + 60), -1);
    EXPECT_EQ(w.Icon(0).entry, first) << "the wheel beside the window";
    hand_->Wheel(test_hand::At(w.PlaceList()), -1);
    EXPECT_EQ(w.Icon(0).entry, first) << "the wheel over the place list";
    hand_->Wheel(test_hand::At(w.Icon(0)), -1);
    EXPECT_GT(w.Icon(0).entry, first) << "a notch toward the player over the icons";
}

// Whole entries need no quantity dialog: the sword and the candle go out directly. The click on OK
// without a place must keep the selection, since the later transfer still carries both.
TEST_F(WarehouseTransportTest, TwoSelectedEntriesGoToTheChosenWarehouse) {
    OpenTransport();
    CWarehouseMoveWnd& w = CWarehouseMoveWnd::Instance();
    EXPECT_EQ(w.Icon(0).serial, 200000001);
    EXPECT_EQ(w.Icon(1).serial, 200000002);
    EXPECT_EQ(w.Icon(1).badgeValue, 30);
    EXPECT_EQ(w.Icon(3).serial, 0);
    EXPECT_EQ(w.CurrentPlaceText(), u"Main warehouse");
    ASSERT_EQ(w.PlaceList().GetCount(), 1) << "the other warehouse of the tab mask";
    EXPECT_EQ(std::u16string(w.PlaceList().GetItemText(0)), u"Harbour warehouse");
    hand_->Click(w.Icon(0));
    hand_->Click(w.Icon(2));
    hand_->Click(w.OkButton());
    EXPECT_TRUE(IsWarehouseMoveWndOpen()) << "no place chosen: nothing happens";
    ClickPlace(w, 0);
    hand_->Click(w.OkButton());
    EXPECT_FALSE(IsWarehouseMoveWndOpen());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(2563);
    ASSERT_NE(sent, nullptr);
    // Transfer layout: the target warehouse at 2, the number of serials at 6, then four bytes for
    // each serial. Two serials fill 7 to 14, so the second number stands at 15 and the two-byte
    // counts at 16 and 18.
    EXPECT_EQ(Be32(*sent, 2), 100u);
    ASSERT_EQ((*sent)[6], 2);
    EXPECT_EQ(Be32(*sent, 7), 200000001u);
    EXPECT_EQ(Be32(*sent, 11), 200000003u);
    ASSERT_EQ((*sent)[15], 2);
    EXPECT_EQ(Be16(*sent, 16), 1u);
    EXPECT_EQ(Be16(*sent, 18), 1u);
    EXPECT_TRUE(CWarehouseManager::Instance().Busy()) << "the warehouse waits for its new list";
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return !CWarehouseManager::Instance().Busy(); }));
    ASSERT_EQ(CWarehouseManager::Instance().Items().size(), 1u) << "the sword and the candle left";
    EXPECT_EQ(CWarehouseManager::Instance().Items()[0].Serial, 200000002u);
}

// A single selected stack goes through the quantity dialog, and the transfer is sent only after
// the count is answered.
TEST_F(WarehouseTransportTest, OneSelectedStackAsksHowMany) {
    OpenTransport();
    CWarehouseMoveWnd& w = CWarehouseMoveWnd::Instance();
    hand_->Click(w.Icon(1));  // the 30 potions
    ClickPlace(w, 0);
    hand_->Click(w.OkButton());
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    CMoveItem& dialog = CMoveItem::Instance();
    EXPECT_EQ(dialog.Mode(), kWarehouseMoveQuantityMode);
    EXPECT_EQ(dialog.Held(), 30);
    EXPECT_TRUE(IsWarehouseMoveWndOpen()) << "the window waits for the count";
    AnswerQuantity(u"12");
    EXPECT_FALSE(IsWarehouseMoveWndOpen());
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(2563);
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ((*sent)[6], 1);
    EXPECT_EQ(Be32(*sent, 7), 200000002u);
    // With one serial the second number stands at 11, so the count starts at 12.
    EXPECT_EQ(Be16(*sent, 12), 12u);
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] {
        const auto& items = CWarehouseManager::Instance().Items();
        // Checked together, so the wait ends only when the new list is complete: 30 - 12 leaves
        // 18, and the stack keeps its place among three entries.
        return !CWarehouseManager::Instance().Busy() && items.size() == 3 && items[1].Count == 18;
    })) << "the warehouse keeps the other 18";
}

// Closing the warehouse must also empty the transport's entries, not just hide its window.
TEST_F(WarehouseTransportTest, ClosingTheWarehouseClosesTheTransport) {
    OpenTransport();
    CloseWarehouseWnd();
    EXPECT_FALSE(IsWarehouseMoveWndOpen());
    EXPECT_TRUE(CWarehouseMoveManager::Instance().Entries().empty());
}

}  // namespace
